// sj_literal_bad.cc: compiled by sj_literal_check.cmake, never built into a
// test binary. A _sj literal with a character that CP932 cannot hold must not
// compile; the same file with valid characters must, with their exact bytes.
#include "platform/sj_literal.h"

#ifdef QUILVE_SJ_GOOD
constexpr const char* kText = u8"表ＱＵＩＬＶＥ"_sj;

// Every compiler must produce iconv's CP932 bytes, trail byte 0x5C included.
constexpr bool SameBytes(const char* text, const unsigned char* bytes, int n) {
  for (int i = 0; i < n; ++i)
    if (static_cast<unsigned char>(text[i]) != bytes[i]) return false;
  return text[n] == '\0';
}
constexpr unsigned char kOmote[] = {0x95, 0x5C};
constexpr unsigned char kCaption[] = {0x82, 0x70, 0x82, 0x74, 0x82, 0x68, 0x82, 0x6B, 0x82, 0x75, 0x82,
                                      0x64, 0x81, 0x40, 0x56, 0x65, 0x72, 0x20, 0x31, 0x2E, 0x30, 0x30};
static_assert(SameBytes(u8"表"_sj, kOmote, 2));
static_assert(SameBytes(u8"ＱＵＩＬＶＥ　Ver 1.00"_sj, kCaption, 22));
#else
constexpr const char* kText = u8"表😀"_sj;
#endif

int main() { return kText[0] == 0; }
