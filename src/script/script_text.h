// script_text.h: small CP932-aware helpers of the scenario compiler: character
// boundaries, ASCII-folded keys, and the C runtime's decimal prefix reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/encoding.h"

namespace script_text {

// The largest cut at or before max that does not split a double-byte character
// of the len bytes at s.
inline size_t CharBoundaryAtOrBefore(const char* s, size_t len, size_t max) {
  if (max >= len) return len;
  size_t i = 0;
  while (i < max) {
    const size_t width = (platform::IsLeadByte(s[i]) && i + 1 < len) ? 2 : 1;
    if (i + width > max) break;
    i += width;
  }
  return i;
}

// ASCII letters folded to lower case, trail bytes left alone: two keys are equal
// exactly when platform::CompareNoCase calls the texts equal.
inline std::string FoldKey(const std::string& s) {
  std::string key = s;
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (platform::IsLeadByte(key[i]) && i + 1 < key.size()) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      key[i] = static_cast<char>(c + 32);
    }
  }
  return key;
}

// The value of the leading decimal number as atoi reads it: blanks, a sign,
// digits, the rest ignored; out-of-range values saturate.
inline int32_t DecimalPrefix(const char* s) {
  if (!s) return 0;
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\v' || *s == '\f') ++s;
  bool negative = false;
  if (*s == '-' || *s == '+') negative = *s++ == '-';
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    if (v > int64_t{1} << 32) v = int64_t{1} << 32;  // far past either limit
  }
  if (negative) v = -v;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// The number after a flag token's first character (0 for an empty token).
inline int32_t NumberAfterFirst(const char* s) { return (s && *s) ? DecimalPrefix(s + 1) : 0; }

// Copies text into a fixed field cut at a character boundary, NUL-terminated
// and zero-padded; at most max_text bytes of text are read, for source fields
// that may lack their NUL.
template <size_t N>
inline void CopyToField(char (&field)[N], const char* text, size_t max_text = SIZE_MAX) {
  const size_t len = text ? strnlen(text, max_text) : 0;
  const size_t n = CharBoundaryAtOrBefore(text, len, N - 1);
  if (n) std::memcpy(field, text, n);
  std::memset(field + n, 0, N - n);
}

}  // namespace script_text
