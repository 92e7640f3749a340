// script_tokenizer.cpp: ScriptTokenizer, comments, quoted tokens and numbers.
#include "base/script_tokenizer.h"

// Cuts script text into tokens and turns tokens into numbers. ReadTokenN gathers one token into
// the caller's buffer, passing over comments as it meets them and leaving a token that opens with
// a quote to ReadQuoted. The number readers go through ReadConverted, which fetches a token with
// NextTokenN and hands it to one of the static Parse functions. The scanning methods share the
// position pos_; the parsers use nothing but their NUL-terminated argument.
void ScriptTokenizer::SkipComments() {
  while (!AtEnd() && data_[pos_] == '/' && pos_ + 1 < length_) {
    const uint8_t next = data_[pos_ + 1];
    if (next == '/') {
      pos_ += 2;
      while (!AtEndOrNul() && data_[pos_] != '\n') ++pos_;
      if (!AtEnd() && data_[pos_] == '\n') Advance();
    } else if (next == '*') {
      pos_ += 2;
      while (!AtEndOrNul()) {
        if (data_[pos_] == '*' && pos_ + 1 < length_ && data_[pos_ + 1] == '/') {
          pos_ += 2;
          break;
        }
        Advance();
      }
    } else {
      return;
    }
  }
}

bool ScriptTokenizer::AtComment() const {
  // A slash that is the last byte has no partner and counts as text.
  return data_[pos_] == '/' && pos_ + 1 < length_ &&
         (data_[pos_ + 1] == '/' || data_[pos_ + 1] == '*');
}

void ScriptTokenizer::SkipDelimiters() {
  while (!AtEnd()) {
    if (AtComment()) {
      SkipComments();
      continue;
    }
    if (!IsDelimiter(data_[pos_])) return;
    Advance();
  }
}

// Delimiters and comment marks between the quotes are plain text. Without a closing quote the
// token stops at the end or at a NUL, and no error is raised here.
void ScriptTokenizer::ReadQuoted(char* buffer, int max) {
  Advance();  // the opening quote
  int n = 0;
  while (!AtEndOrNul() && data_[pos_] != '"') {
    if (class_[data_[pos_]] & kLineFeedByte)
      CopyCharacter(buffer, &n, max);
    else
      CopyRun(buffer, &n, max, kQuoteByte | kNulByte | kLineFeedByte);
  }
  if (!AtEnd() && data_[pos_] == '"') Advance();
  buffer[n] = '\0';
  token_length_ = n;
}

void ScriptTokenizer::ReadTokenN(char* buffer, int max) {
  int n = 0;
  bool any = false;  // characters taken, whether or not they fitted
  while (!AtEnd()) {
    if (AtComment()) {
      SkipComments();
      continue;
    }
    const uint8_t c = data_[pos_];
    if (c == '"') {
      // The quote stays unread and opens the next token, so ab"cd" gives ab, then cd.
      if (any) break;
      ReadQuoted(buffer, max);
      return;
    }
    if (IsDelimiter(c)) break;
    // A slash may start a comment and a line feed outside the set is
    // counted: one character at a time; else up to the next of either.
    if (class_[c] & (kSlashByte | kLineFeedByte))
      CopyCharacter(buffer, &n, max);
    else
      CopyRun(buffer, &n, max, kDelimiterByte | kLineFeedByte | kQuoteByte | kSlashByte);
    any = true;
  }
  buffer[n] = '\0';
  token_length_ = n;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// In each loop the value is shifted or multiplied before the character is
// examined, so a character that ends a number early still counts once
// ("12a" gives 120): scripts were written against that behaviour.
unsigned Hex(const char* t) {
  unsigned v = 0;
  for (; *t; ++t) {
    v *= 16u;
    const int d = HexDigit(*t);
    if (d < 0) break;
    v += static_cast<unsigned>(d);
  }
  return v;
}

int BitOf(char c, bool with_digits) {
  if (c == '*' || c == 'O' || c == 'o' || (with_digits && c == '1')) return 1;
  if (c == '-' || c == 'X' || c == 'x' || (with_digits && c == '0')) return 0;
  return -1;
}

// The first character is the highest bit: "OXO" runs through 1, 2 and 5.
unsigned Bits(const char* t, bool with_digits) {
  unsigned v = 0;
  for (; *t; ++t) {
    v *= 2u;
    const int b = BitOf(*t, with_digits);
    if (b < 0) break;
    v += static_cast<unsigned>(b);
  }
  return v;
}

unsigned Decimal(const char* t) {
  unsigned v = 0;
  for (; *t; ++t) {
    v *= 10u;
    if (*t < '0' || *t > '9') break;
    v += static_cast<unsigned>(*t - '0');
  }
  return v;
}

bool HasPrefix(const char* t, char lower) {
  return t[0] == '0' && (t[1] == lower || t[1] == lower - 32);
}

}  // namespace

// The prefixes are tested first. A leading '-' is a sign here, whereas ParseUInt takes it as a
// zero bit: "-12" gives -12 here and 0 there.
int ScriptTokenizer::ParseInt(const char* t) {
  if (HasPrefix(t, 'x')) return static_cast<int>(Hex(t + 2));
  if (HasPrefix(t, 'b')) return static_cast<int>(Bits(t + 2, true));
  if (t[0] == 'O' || t[0] == 'X' || t[0] == 'o' || t[0] == 'x')
    return static_cast<int>(Bits(t, false));
  // Negating as unsigned lets "-2147483648" through without signed overflow.
  if (t[0] == '-') return static_cast<int>(0u - Decimal(t + 1));
  return static_cast<int>(Decimal(t));
}

unsigned ScriptTokenizer::ParseUInt(const char* t) {
  if (HasPrefix(t, 'x')) return Hex(t + 2);
  if (HasPrefix(t, 'b')) return Bits(t + 2, true);
  if (t[0] == 'O' || t[0] == 'X' || t[0] == 'o' || t[0] == 'x' || t[0] == '*' || t[0] == '-')
    return Bits(t, false);
  return Decimal(t);
}

unsigned ScriptTokenizer::ParseHex(const char* t) {
  if (HasPrefix(t, 'x')) t += 2;
  return Hex(t);
}

// Stops after eight digits, so "123456789" gives 0x12345678, where Hex would wrap to 0x23456789. A
// "0x" prefix is not skipped.
unsigned ScriptTokenizer::ParseHex8(const char* t) {
  unsigned v = 0;
  for (int i = 0; i < 8 && t[i]; ++i) {
    const int d = HexDigit(t[i]);
    if (d < 0) return v * 16u;
    v = v * 16u + static_cast<unsigned>(d);
  }
  return v;
}

// Collects all digits as one whole number and scales afterwards: "-1.25" becomes 125 with two
// decimals, then 1.25, then -1.25. Unlike in the integer loops, the character that ends the number
// does not multiply the value.
double ScriptTokenizer::ParseFloat(const char* t) {
  bool negative = false;
  if (*t == '-') {
    negative = true;
    ++t;
  }
  double v = 0.0;
  int decimals = 0;
  bool point = false;
  for (; *t; ++t) {
    if (*t == '.' && !point) {
      point = true;
      continue;
    }
    if (*t < '0' || *t > '9') break;
    v = v * 10.0 + (*t - '0');
    if (point) ++decimals;
  }
  for (int i = 0; i < decimals; ++i) v *= 0.1;
  return negative ? -v : v;
}

// Each call overwrites last_error_, so LastError() must be asked before the next read; it is what
// tells a failed read from a real 0.
template <typename T>
T ScriptTokenizer::ReadConverted(char* buffer, int max, T (*parse)(const char*)) {
  last_error_ = NextTokenN(buffer, max);
  return last_error_ == kStreamOk ? parse(buffer) : T{};
}

int ScriptTokenizer::ReadIntN(char* buffer, int max) {
  return ReadConverted(buffer, max, &ParseInt);
}
unsigned ScriptTokenizer::ReadUIntN(char* buffer, int max) {
  return ReadConverted(buffer, max, &ParseUInt);
}
unsigned ScriptTokenizer::ReadHexN(char* buffer, int max) {
  return ReadConverted(buffer, max, &ParseHex);
}
unsigned ScriptTokenizer::ReadHex8N(char* buffer, int max) {
  return ReadConverted(buffer, max, &ParseHex8);
}
double ScriptTokenizer::ReadFloatN(char* buffer, int max) {
  return ReadConverted(buffer, max, &ParseFloat);
}
