// codec_fixture.h: BMP files built in memory and streams holding bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/memory_stream.h"

inline void PutLe(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}

// A BMP file whose stored rows (bottom-up, unpadded pixel bytes) are given;
// padding bytes are filled with 0xEE so a reader that uses them shows it.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, int bits,
                                    const std::vector<std::vector<uint8_t>>& stored_rows,
                                    uint32_t extra_offset = 0) {
  const size_t row_size = (static_cast<size_t>(width) * bits / 8 + 3) & ~size_t{3};
  const size_t offset = 54 + extra_offset;
  std::vector<uint8_t> b(offset + row_size * stored_rows.size(), 0xEE);
  std::fill(b.begin(), b.begin() + static_cast<long>(offset), 0);
  b[0] = 'B';
  b[1] = 'M';
  PutLe(b, 2, static_cast<uint32_t>(b.size()), 4);
  PutLe(b, 10, static_cast<uint32_t>(offset), 4);
  PutLe(b, 14, 40, 4);
  PutLe(b, 18, static_cast<uint32_t>(width), 4);
  PutLe(b, 22, static_cast<uint32_t>(height), 4);
  PutLe(b, 26, 1, 2);
  PutLe(b, 28, static_cast<uint32_t>(bits), 2);
  for (size_t r = 0; r < stored_rows.size(); ++r)
    std::memcpy(&b[offset + r * row_size], stored_rows[r].data(), stored_rows[r].size());
  return b;
}

inline void Fill(MemoryStream& s, const std::vector<uint8_t>& bytes) {
  s.Free();
  s.Alloc(static_cast<int>(bytes.size()));
  if (!bytes.empty()) {
    s.Seek(0);
    s.Write(bytes.data(), static_cast<int>(bytes.size()));
  }
}

inline std::vector<uint8_t> Bytes(const MemoryStream& s, int n) {
  return std::vector<uint8_t>(s.Data(), s.Data() + n);
}
