// filter_sums.h: channel sums and their exact averages, shared by the mosaic
// and blur loops. Used only by draw_ops_filter.cpp and draw_ops_blur.cpp.
// Internal linkage, as when both lived in one file: the loops built on them
// compile to the same code as before.
#pragma once

#include <cstdint>

namespace {

struct ChannelSums {
  uint64_t r = 0, g = 0, b = 0;
};

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// sum / count truncated. Both are far below 2^53 and a quotient that is not
// an integer lies at least 1 / count below the next one, so the correctly
// rounded double quotient truncates to the exact result.
inline uint16_t Quotient(double sum, double count) {
  return static_cast<uint16_t>(static_cast<int32_t>(sum / count));
}

}  // namespace
