// bmp_row_converters.cpp: BMP pixel rows to RGB555, RGB565 and 32-bit rows.
// Destination row 0 receives the file's last stored row.
#include <algorithm>

#include "graphics/bmp_codec.h"

namespace {

// Walks the rows and columns both images share, calling put(dest_row,
// file_row, columns, i) with destination row i at the top.
template <class Pixel, class Put>
void ForRows(void* dest, int32_t pitch, int32_t height, const uint8_t* data, int32_t file_width,
             int32_t file_height, int32_t bits, Put put) {
  // A zero or negative pitch or height leaves the destination untouched, and the 16-to-555
  // converter, for one, still reports kStreamOk.
  if (pitch <= 0 || height <= 0) return;
  const int32_t rows = std::min(height, file_height);
  // Pitch counts pixels here, not bytes, because it is added to a Pixel pointer. A 10-pixel file
  // row going into a pitch of 8 loses its last two pixels, while a narrower file leaves the rest
  // of each destination row as it was.
  const int32_t columns = std::min(pitch, file_width);
  // The stride comes from the full file width, not the clipped column count, or later rows would
  // start in the wrong place. At 24 bits a width of 5 needs 15 bytes and is stored in 16.
  const int64_t row_size = BmpCodec::RowSize(file_width, bits);
  for (int32_t i = 0; i < rows; ++i) {
    Pixel* d = static_cast<Pixel*>(dest) + static_cast<size_t>(i) * pitch;
    // Stored rows run bottom-up, so with a file height of 4, destination row 0 reads stored row 3.
    // When the destination is shorter, the rows dropped are the bottom ones of the picture. The
    // data must hold file_height full strides.
    put(d, data + (file_height - 1 - i) * row_size, columns, i);
  }
}

// Puts the pixel together low byte first, whatever the machine's byte order, and drops the top
// bit. The result is at most 0x7FFF, which Bmp16To32 relies on when it uses the value as a table
// index.
uint32_t U16At(const uint8_t* row, int32_t j) {
  return static_cast<uint32_t>(row[2 * j] | (row[2 * j + 1] << 8)) & 0x7FFF;
}

}  // namespace

// Selects a converter by file depth first and target format second. The calls go through pointers
// to virtual members, so an override in a derived class is still the one that runs.
StreamError BmpCodec::ConvertRows(PIXEL_FORMAT format, void* pixels, int32_t pitch, int32_t height,
                                  int32_t bits, const uint8_t* data, int32_t file_width,
                                  int32_t file_height) {
  using Converter =
      StreamError (BmpCodec::*)(void*, int32_t, int32_t, const uint8_t*, int32_t, int32_t);
  // By target format 2, 3, 5/6 for each file depth.
  struct Row {
    int32_t bits;
    Converter to555, to565, to32;
  };
  static constexpr Row kTable[] = {
      {16, &BmpCodec::Bmp16To555, &BmpCodec::Bmp16To565, &BmpCodec::Bmp16To32},
      {24, &BmpCodec::Bmp24To555, &BmpCodec::Bmp24To565, &BmpCodec::Bmp24To32},
  };
  for (const Row& row : kTable) {
    if (row.bits != bits) continue;
    // Stays null for a target format that has no column in the table, which the check below turns
    // into an error before any pixel is written.
    Converter c = nullptr;
    if (format == PIXEL_FORMAT_RGB555) c = row.to555;
    if (format == PIXEL_FORMAT_RGB565) c = row.to565;
    if (format == PIXEL_FORMAT_XRGB32 || format == PIXEL_FORMAT_32) c = row.to32;
    if (!c) return kStreamBmpFormat;
    return (this->*c)(pixels, pitch, height, data, file_width, file_height);
  }
  // A depth that is neither 16 nor 24 gives the same error as an unsupported target format.
  return kStreamBmpFormat;
}

StreamError BmpCodec::Bmp16To555(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height) {
  ForRows<uint16_t>(dest, pitch, height, data, file_width, file_height, 16,
                    [](uint16_t* d, const uint8_t* s, int32_t n, int32_t) {
                      // Both sides use the same 5-5-5 layout, so clearing the unused top bit is
                      // the whole conversion.
                      for (int32_t j = 0; j < n; ++j) d[j] = static_cast<uint16_t>(U16At(s, j));
                    });
  return kStreamOk;
}

StreamError BmpCodec::Bmp16To565(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height) {
  ForRows<uint16_t>(dest, pitch, height, data, file_width, file_height, 16,
                    [](uint16_t* d, const uint8_t* s, int32_t n, int32_t) {
                      for (int32_t j = 0; j < n; ++j) {
                        const uint32_t p = U16At(s, j);
                        // Widens green from 5 to 6 bits by repeating its top bit at the bottom, so
                        // that the ends of the range map to each other: 0 stays 0, 16 becomes 33
                        // and 31 becomes 63.
                        const uint32_t g6 = (((p >> 5) & 31) << 1) | ((p >> 9) & 1);
                        d[j] =
                            static_cast<uint16_t>((((p >> 10) & 31) << 11) | (g6 << 5) | (p & 31));
                      }
                    });
  return kStreamOk;
}

StreamError BmpCodec::Bmp16To32(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                int32_t file_width, int32_t file_height) {
  // The table must be built before its pointer is taken, and a failure returns before the
  // destination is touched.
  if (const StreamError err = BuildTable32(); err != kStreamOk) return err;
  const uint32_t* table = table32_.get();
  ForRows<uint32_t>(dest, pitch, height, data, file_width, file_height, 16,
                    [table](uint32_t* d, const uint8_t* s, int32_t n, int32_t) {
                      for (int32_t j = 0; j < n; ++j) d[j] = table[U16At(s, j)];
                    });
  return kStreamOk;
}

StreamError BmpCodec::Bmp24To32(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                int32_t file_width, int32_t file_height) {
  ForRows<uint32_t>(dest, pitch, height, data, file_width, file_height, 24,
                    [](uint32_t* d, const uint8_t* s, int32_t n, int32_t) {
                      // The file stores blue, green, red, so bytes 10 20 30 (hex) become
                      // 0x00302010. Row padding needs no handling here because ForRows works out
                      // the start of each row afresh.
                      for (int32_t j = 0; j < n; ++j, s += 3)
                        d[j] = (static_cast<uint32_t>(s[2]) << 16) | (s[1] << 8) | s[0];
                    });
  return kStreamOk;
}

StreamError BmpCodec::Bmp24To555(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height) {
  // Building comes before the loop so that a failure leaves the destination unchanged.
  if (const StreamError err = BuildDitherTables(); err != kStreamOk) return err;
  ForRows<uint16_t>(dest, pitch, height, data, file_width, file_height, 24,
                    [this](uint16_t* d, const uint8_t* s, int32_t n, int32_t i) {
                      // The dither position is the column and the destination row counted from the
                      // top, not the stored row, so it does not depend on the file's height.
                      for (int32_t j = 0; j < n; ++j, s += 3)
                        d[j] =
                            static_cast<uint16_t>((Dither5(s[2], j, i) << 10) |
                                                  (Dither5(s[1], j, i) << 5) | Dither5(s[0], j, i));
                    });
  return kStreamOk;
}

StreamError BmpCodec::Bmp24To565(void* dest, int32_t pitch, int32_t height, const uint8_t* data,
                                 int32_t file_width, int32_t file_height) {
  if (const StreamError err = BuildDitherTables(); err != kStreamOk) return err;
  ForRows<uint16_t>(dest, pitch, height, data, file_width, file_height, 24,
                    [this](uint16_t* d, const uint8_t* s, int32_t n, int32_t i) {
                      // Same as the 555 version, except that green is dithered to 6 bits and red
                      // therefore moves up to bit 11.
                      for (int32_t j = 0; j < n; ++j, s += 3)
                        d[j] =
                            static_cast<uint16_t>((Dither5(s[2], j, i) << 11) |
                                                  (Dither6(s[1], j, i) << 5) | Dither5(s[0], j, i));
                    });
  return kStreamOk;
}
