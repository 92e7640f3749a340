// sj_literal_bad.cc: compiled by sj_literal_check.cmake, never built into a
// test binary. A _sj literal with a character that CP932 cannot hold must not
// compile; the same file with a valid character must.
#include "platform/sj_literal.h"

#ifdef QUILVE_SJ_GOOD
constexpr const char* kText = u8"表ＱＵＩＬＶＥ"_sj;
#else
constexpr const char* kText = u8"表😀"_sj;
#endif

int main() { return kText[0] == 0; }
