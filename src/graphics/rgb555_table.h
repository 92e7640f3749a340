// rgb555_table.h: the RGB555 to 0x00RRGGBB widening table of the 16-bit
// present path and the codecs: each 5-bit channel c becomes (c << 3) | (c >> 2).
#pragma once

#include <cstdint>

constexpr int32_t kRgb555TableSize = 32768;

constexpr uint32_t Widen5(uint32_t c) { return (c << 3) | (c >> 2); }

constexpr uint32_t Rgb555To32(uint32_t p) {
  return (Widen5((p >> 10) & 31) << 16) | (Widen5((p >> 5) & 31) << 8) | Widen5(p & 31);
}

// Fills kRgb555TableSize entries, each ORed with high (0 or 0xFF000000).
inline void BuildRgb555Table(uint32_t* table, uint32_t high) {
  for (uint32_t v = 0; v < static_cast<uint32_t>(kRgb555TableSize); ++v)
    table[v] = Rgb555To32(v) | high;
}
