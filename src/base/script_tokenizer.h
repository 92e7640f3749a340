// script_tokenizer.h: ScriptTokenizer, the tokenizer of the scenario and define
// sources and settings files: // and /* */ comments, double-quoted tokens that may
// span lines, and number readers in decimal, hexadecimal and bit-pattern forms.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/tokenizer.h"

class ScriptTokenizer : public Tokenizer {
 public:
  ScriptTokenizer() = default;

  void SkipDelimiters() override;
  void ReadTokenN(char* buffer, int max) override;

  // Each reads the next token into the caller's buffer (which keeps its text),
  // stores the read's result in LastError() and returns 0 when it failed.
  // Overflow wraps (unsigned arithmetic).
  int ReadIntN(char* buffer, int max);
  unsigned ReadUIntN(char* buffer, int max);
  unsigned ReadHexN(char* buffer, int max);
  unsigned ReadHex8N(char* buffer, int max);
  double ReadFloatN(char* buffer, int max);

  template <size_t N>
  int ReadInt(char (&b)[N]) {
    return ReadIntN(b, static_cast<int>(N - 1));
  }
  template <size_t N>
  unsigned ReadUInt(char (&b)[N]) {
    return ReadUIntN(b, static_cast<int>(N - 1));
  }
  template <size_t N>
  unsigned ReadHex(char (&b)[N]) {
    return ReadHexN(b, static_cast<int>(N - 1));
  }
  template <size_t N>
  unsigned ReadHex8(char (&b)[N]) {
    return ReadHex8N(b, static_cast<int>(N - 1));
  }
  template <size_t N>
  double ReadFloat(char (&b)[N]) {
    return ReadFloatN(b, static_cast<int>(N - 1));
  }

  StreamError LastError() const { return last_error_; }

  // The conversions alone, on a NUL-terminated token.
  static int ParseInt(const char* t);
  static unsigned ParseUInt(const char* t);
  static unsigned ParseHex(const char* t);
  static unsigned ParseHex8(const char* t);
  static double ParseFloat(const char* t);

 private:
  // A comment starts at the position (which is not at the end).
  bool AtComment() const;
  void SkipComments();
  void ReadQuoted(char* buffer, int max);
  // The next token converted by parse; 0 when it could not be read.
  template <typename T>
  T ReadConverted(char* buffer, int max, T (*parse)(const char*));

  StreamError last_error_ = kStreamOk;
};
