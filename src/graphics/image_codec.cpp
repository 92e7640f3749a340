// image_codec.cpp: the shared conversion tables and the ordered dither.
#include "graphics/image_codec.h"

#include <new>

#include "graphics/rgb555_table.h"

namespace {

// Builds the lookup tables that the picture codecs share and widens RGB555 pixels through two of
// them. A table is made on first use and kept as long as the codec lives. A failed allocation
// comes back as an error code and leaves the table null, so a later call tries again. The dither
// tables must exist before Dither5 or Dither6 index them.
constexpr int kChannelValues = 256;
constexpr uint8_t kNoRank = 0xFF;

// Rank of each position in the 5-bit dither cell, by (row + (bit 1 of column
// ? 2 : 0)) mod 4 and column mod 2. The cell's pairs in order are (0,0), (0,2),
// (1,1), (1,3), (0,1), (0,3), (1,0) as (column, row); (1,2) never rounds up.
constexpr uint8_t kRank5[4][2] = {{0, 6}, {4, 2}, {1, kNoRank}, {5, 3}};
// The 6-bit cell: (0,0), (1,1), (0,1) by row mod 2 and column mod 2.
constexpr uint8_t kRank6[2][2] = {{0, kNoRank}, {2, 1}};

// Scales 0..255 to 0..numerator, rounded down: with 31, x = 128 gives 3968 / 255 = 15. Returns
// null when the allocation fails, which the caller has to check.
std::unique_ptr<uint16_t[]> NewTable(uint32_t numerator) {
  std::unique_ptr<uint16_t[]> t(new (std::nothrow) uint16_t[kChannelValues]);
  if (t)
    for (uint32_t x = 0; x < kChannelValues; ++x) t[x] = static_cast<uint16_t>(x * numerator / 255);
  return t;
}

}  // namespace

ImageCodec::~ImageCodec() = default;

StreamError ImageCodec::BuildTable32() {
  if (table32_) return kStreamOk;
  table32_.reset(new (std::nothrow) uint32_t[kRgb555TableSize]);
  if (!table32_) return kStreamOutOfMemory;
  BuildRgb555Table(table32_.get(), 0);
  return kStreamOk;
}

StreamError ImageCodec::BuildTable32Alpha() {
  if (table32_alpha_) return kStreamOk;
  table32_alpha_.reset(new (std::nothrow) uint32_t[kRgb555TableSize]);
  if (!table32_alpha_) return kStreamOutOfMemory;
  BuildRgb555Table(table32_alpha_.get(), 0xFF000000u);
  return kStreamOk;
}

StreamError ImageCodec::BuildDitherTables() {
  if (dither5_ && dither6_) return kStreamOk;
  value5_ = NewTable(31);
  threshold5_ = NewTable(248);
  value6_ = NewTable(63);
  threshold6_ = NewTable(252);
  dither5_.reset(new (std::nothrow) uint8_t[16 * kChannelValues]);
  dither6_.reset(new (std::nothrow) uint8_t[4 * kChannelValues]);
  // All six stand or fall together: with dither5_ and dither6_ freed, the test at the top fails
  // and the next call builds the whole set again.
  if (!value5_ || !threshold5_ || !value6_ || !threshold6_ || !dither5_ || !dither6_) {
    value5_.reset();
    threshold5_.reset();
    value6_.reset();
    threshold6_.reset();
    dither5_.reset();
    dither6_.reset();
    return kStreamOutOfMemory;
  }
  // A channel rounds up where its remainder r (eighths, or quarters for 6
  // bits) exceeds the position's rank by more than 1.
  for (int32_t i = 0; i < 4; ++i)
    for (int32_t j = 0; j < 4; ++j)
      for (uint32_t x = 0; x < kChannelValues; ++x) {
        const uint32_t v = value5_[x];
        // Signed, so that r = 0 gives r - 1 = -1 and no rank passes. For x = 128, v = 15 and r =
        // 124 - 120 = 4, so ranks 0 to 2 round up to 16. At x = 255 r is 0, which keeps the result
        // within 31.
        const int32_t r = static_cast<int32_t>(threshold5_[x]) - static_cast<int32_t>(8 * v);
        const uint8_t rank = kRank5[(i + ((j & 2) ? 2 : 0)) & 3][j & 1];
        // The index must match Dither5: row 1, column 2, x = 128 lands at 6 * 256 + 128 = 1664.
        dither5_[(i << 2 | j) << 8 | x] =
            static_cast<uint8_t>((rank != kNoRank && rank < r - 1) ? v + 1 : v);
      }
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < 2; ++j)
      for (uint32_t x = 0; x < kChannelValues; ++x) {
        const uint32_t v = value6_[x];
        // For x = 128, v = 31 and r = 126 - 124 = 2, so only rank 0 rounds up, to 32.
        const int32_t r = static_cast<int32_t>(threshold6_[x]) - static_cast<int32_t>(4 * v);
        const uint8_t rank = kRank6[i][j];
        dither6_[(i << 1 | j) << 8 | x] =
            static_cast<uint8_t>((rank != kNoRank && rank < r - 1) ? v + 1 : v);
      }
  return kStreamOk;
}

StreamError ImageCodec::Convert555To32(uint32_t* dest, const uint16_t* source, int32_t width,
                                       int32_t height) {
  if (!dest || !source) return kStreamNullArgument;
  if (const StreamError err = BuildTable32(); err != kStreamOk) return err;
  if (width <= 0 || height <= 0) return kStreamOk;
  // Widened before the product, which could overflow int32_t for large sides.
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  // The mask holds the index within 0..32767 even when bit 15 is set.
  for (size_t k = 0; k < n; ++k) dest[k] = table32_[source[k] & 0x7FFF];
  return kStreamOk;
}

StreamError ImageCodec::Convert555To32Alpha(uint32_t* dest, const uint16_t* source, int32_t width,
                                            int32_t height) {
  if (!dest || !source) return kStreamNullArgument;
  if (const StreamError err = BuildTable32Alpha(); err != kStreamOk) return err;
  if (width <= 0 || height <= 0) return kStreamOk;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t k = 0; k < n; ++k) dest[k] = table32_alpha_[source[k] & 0x7FFF];
  return kStreamOk;
}
