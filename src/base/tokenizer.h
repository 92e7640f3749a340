// tokenizer.h: Tokenizer, a MemoryStream holding a whole text read as tokens
// between delimiter bytes, with the count of line feeds passed.
#pragma once

#include <cstddef>
#include <string>

#include "base/memory_stream.h"

class Tokenizer : public MemoryStream {
 public:
  Tokenizer();
  ~Tokenizer() override;

  // Line and position 0, then the whole file.
  StreamError Load(const char* path);
  // Line and position 0, then a copy of the bytes (for texts made in memory).
  StreamError LoadFromMemory(const void* text, int n);
  // The set is kept with its NUL, so a NUL in the text always delimits.
  StreamError SetDelimiters(const char* text);
  void SetDefaultDelimiters();

  // The next token into buffer, which holds max + 1 bytes. 3 null buffer, 5 no
  // text, 16 at the end (the buffer is then untouched), else 0. A token longer
  // than max is cut at a character boundary, the rest of it is passed over, and
  // TokenTruncated() says so until the next read.
  StreamError NextTokenN(char* buffer, int max);
  // The same, bounded by the array's size.
  template <size_t N>
  StreamError NextToken(char (&buffer)[N]) {
    static_assert(N >= 2);
    return NextTokenN(buffer, static_cast<int>(N - 1));
  }
  bool TokenTruncated() const { return truncated_; }

  int GetLine() const { return line_; }
  void SetLine(int n) { line_ = n; }

  virtual void SkipDelimiters();
  // Copies at most max bytes (never half a character) and terminates.
  virtual void ReadTokenN(char* buffer, int max);

 protected:
  bool AtEnd() const { return pos_ >= length_; }
  bool AtEndOrNul() const { return pos_ >= length_ || data_[pos_] == 0; }
  bool IsDelimiter(uint8_t c) const;
  // Moves one byte on, counting a line feed passed.
  void Advance();
  // Stores a character (1 or 2 bytes) at buffer[*n] when it fits in max;
  // otherwise marks the token as truncated. Advances past it either way.
  void CopyCharacter(char* buffer, int* n, int max);

  int line_ = 0;
  std::string delimiters_;  // includes the terminating NUL
  bool truncated_ = false;
};
