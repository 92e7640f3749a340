// sj_literal.h: u8"..."_sj, the system's Japanese texts as CP932 bytes made at
// compile time, so every compiler (and every plain ASCII literal rule) sees the
// same bytes. A character with no CP932 form does not compile.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::sj_detail {

struct Cp932Pair {
  uint32_t code_point;
  uint16_t code;
};

inline constexpr Cp932Pair kCp932Table[] = {
#include "platform/cp932_table.inc"
};

// Reached only from a constant expression when a character has no CP932 form:
// calling a non-constexpr function there is the compile error.
void NoCp932FormFor(uint32_t code_point);
void InvalidUtf8InLiteral();

constexpr uint16_t Lookup(uint32_t cp) {
  if (cp < 0x80) return static_cast<uint16_t>(cp);
  size_t lo = 0, hi = sizeof kCp932Table / sizeof kCp932Table[0];
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (kCp932Table[mid].code_point < cp)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == sizeof kCp932Table / sizeof kCp932Table[0] || kCp932Table[lo].code_point != cp)
    NoCp932FormFor(cp);
  return kCp932Table[lo].code;
}

template <size_t N>
struct U8Text {
  char8_t text[N]{};
  constexpr U8Text(const char8_t (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// Decodes one UTF-8 sequence at i; returns the code point and advances i.
template <size_t N>
constexpr uint32_t NextCodePoint(const U8Text<N>& s, size_t& i) {
  const uint8_t c = static_cast<uint8_t>(s.text[i]);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    cp = c;
  } else if ((c & 0xE0) == 0xC0) {
    cp = c & 0x1F;
    extra = 1;
  } else if ((c & 0xF0) == 0xE0) {
    cp = c & 0x0F;
    extra = 2;
  } else if ((c & 0xF8) == 0xF0) {
    cp = c & 0x07;
    extra = 3;
  } else
    InvalidUtf8InLiteral();
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= N - 1 || (static_cast<uint8_t>(s.text[i]) & 0xC0) != 0x80) InvalidUtf8InLiteral();
    cp = (cp << 6) | (static_cast<uint8_t>(s.text[i]) & 0x3F);
  }
  return cp;
}

template <size_t N>
constexpr size_t EncodedLength(const U8Text<N>& s) {
  size_t n = 0;
  for (size_t i = 0; i < N - 1;) n += Lookup(NextCodePoint(s, i)) > 0xFF ? 2 : 1;
  return n;
}

template <size_t M>
struct SjText {
  char text[M]{};
};

template <U8Text S>
constexpr auto Encode() {
  SjText<EncodedLength(S) + 1> out{};
  size_t o = 0;
  for (size_t i = 0; i < sizeof S.text - 1;) {
    const uint16_t code = Lookup(NextCodePoint(S, i));
    if (code > 0xFF) out.text[o++] = static_cast<char>(code >> 8);
    out.text[o++] = static_cast<char>(code & 0xFF);
  }
  return out;
}

template <U8Text S>
struct SjStorage {
  static constexpr auto value = Encode<S>();
};

}  // namespace platform::sj_detail

// The CP932 bytes of a UTF-8 literal, NUL-terminated, in static storage.
// clang 14's front end crashes on a _sj literal written directly inside an
// expression that builds a std::string and goes on with run-time values, as in
// std::string(u8"..."_sj) + name: name the literal first (a constant or a
// const char* local), then build the string from the name.
template <platform::sj_detail::U8Text S>
constexpr const char* operator""_sj() {
  return platform::sj_detail::SjStorage<S>::value.text;
}
