// tokenizer.h: Tokenizer, a MemoryStream holding a whole text read as tokens
// between delimiter bytes, with the count of line feeds passed.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // The length of the token the last successful read stored.
  int TokenLength() const { return token_length_; }

  int GetLine() const { return line_; }
  void SetLine(int n) { line_ = n; }

  virtual void SkipDelimiters();
  // Copies at most max bytes (never half a character) and terminates.
  virtual void ReadTokenN(char* buffer, int max);

 protected:
  // What a byte is, bits of the class table: set and the bytes the readers
  // stop at. A lead byte starts a two-byte character.
  enum ByteClass : uint8_t {
    kDelimiterByte = 1,
    kLeadByte = 2,
    kLineFeedByte = 4,
    kQuoteByte = 8,
    kSlashByte = 16,
    kNulByte = 32,
  };

  bool AtEnd() const { return pos_ >= length_; }
  bool AtEndOrNul() const { return pos_ >= length_ || data_[pos_] == 0; }
  bool IsDelimiter(uint8_t c) const { return (class_[c] & kDelimiterByte) != 0; }
  // Moves one byte on, counting a line feed passed.
  void Advance();
  // Stores a character (1 or 2 bytes) at buffer[*n] when it fits in max;
  // otherwise marks the token as truncated. Advances past it either way.
  void CopyCharacter(char* buffer, int* n, int max);
  // Copies the whole characters from the position up to the first one that
  // starts with a byte of a class in stop (which must include line feeds),
  // as one block where the token has room; at least one character unless
  // the position's own byte is of such a class.
  void CopyRun(char* buffer, int* n, int max, uint8_t stop);

  int line_ = 0;
  std::string delimiters_;   // includes the terminating NUL
  uint8_t class_[256] = {};  // ByteClass bits of every byte value
  // No delimiter is a possible trail byte, so a run ends at the first byte of
  // a stop class whether or not it follows a lead byte.
  bool delimiters_below_trail_ = true;
  bool truncated_ = false;
  int token_length_ = 0;
};
