// encoding.h: CP932 text at the edges of the system: the lead-byte test, the one
// case-insensitive compare, and conversion to and from UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Shift-JIS lead bytes (with the Windows extensions): 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
constexpr bool IsLeadByte(char c) { return IsLeadByte(static_cast<uint8_t>(c)); }

// Case-insensitive compare in place of the Windows one: folds ASCII letters only,
// walks characters, never folds a trail byte. <0, 0 or >0 like strcmp.
int CompareNoCase(const char* a, const char* b);
// The same over at most n bytes (a double-byte character straddling n compares whole).
int CompareNoCaseN(const char* a, const char* b, size_t n);

// Conversions return false when some input did not convert; what did not convert
// becomes '?' in the output and the rest is kept. A truncated final lead byte is
// never read past.
bool Cp932ToUtf8(std::string_view cp932, std::string* utf8);
bool Utf8ToCp932(std::string_view utf8, std::string* cp932);

// Convenience forms for log and caption text where a '?' is acceptable.
std::string ToUtf8(std::string_view cp932);
std::string ToCp932(std::string_view utf8);

}  // namespace platform
