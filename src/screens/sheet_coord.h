// sheet_coord.h: sheet coordinates computed from flag values.
#pragma once

#include <cstdint>

// Held within reach of any sheet, so that an extreme flag clips to nothing
// instead of overflowing. Compute the value itself in 64 bits.
inline int32_t SheetCoord(int64_t v) {
  constexpr int64_t kFar = int64_t{1} << 20;
  return static_cast<int32_t>(v < -kFar ? -kFar : v > kFar ? kFar : v);
}
