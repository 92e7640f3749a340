// bmp_codec.cpp: BMP headers, loading, size queries and the 24-bit writer.
#include "graphics/bmp_codec.h"

#include <cstring>

#include "base/little_endian.h"
#include "base/memory_stream.h"
#include "graphics/surface.h"
#include "platform/encoding.h"

namespace {

// Reads exactly n bytes at the stream's position; a short read is 16.
StreamError ReadExactly(MemoryStream* stream, void* buffer, int n) {
  int moved = 0;
  if (const StreamError err = stream->Read(buffer, n, &moved); err != kStreamOk) return err;
  return moved == n ? kStreamOk : kStreamPastEnd;
}

// The file header's signature and the info header's size fields.
StreamError ReadHeaders(MemoryStream* stream, BmpHeader* header) {
  uint8_t file[kBmpFileHeaderSize];
  int moved = 0;
  // Read directly and not through ReadExactly, because the signature has to be looked at even when
  // the header is cut short.
  if (const StreamError err = stream->Read(file, kBmpFileHeaderSize, &moved); err != kStreamOk)
    return err;
  // Something that is not a BMP file says so even when it is short.
  if (moved >= 2 && (file[0] != 'B' || file[1] != 'M')) return kStreamNotBmp;
  if (moved != kBmpFileHeaderSize) return kStreamPastEnd;
  uint8_t info[kBmpInfoHeaderSize];
  if (const StreamError err = ReadExactly(stream, info, kBmpInfoHeaderSize); err != kStreamOk)
    return err;
  // Offsets count from the start of each header, so the width at info + 4 is the field Encode
  // writes at byte 18 of the whole file.
  header->data_offset = LoadU32Le(file + 10);
  header->width = static_cast<int32_t>(LoadU32Le(info + 4));
  // Read as signed, since BMP marks a top-down picture with a negative height.
  header->height = static_cast<int32_t>(LoadU32Le(info + 8));
  header->bits = LoadU16Le(info + 14);
  header->compression = LoadU32Le(info + 16);
  return kStreamOk;
}

}  // namespace

std::string BmpCodec::NameWithExtension(const char* name, const char* ext) {
  // Only the file's own name decides: a dot in a folder name (a game installed
  // under "quilve.v1/") must not suppress the extension. Walk characters, since
  // '\\' can be a trail byte.
  std::string out(name);
  size_t base = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    // Steps over the trail byte of a two-byte character, so that one equal to '\\' is not taken
    // for a separator. A lead byte at the very end has no partner and is looked at as a single
    // byte.
    if (platform::IsLeadByte(out[i]) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (out[i] == '/' || out[i] == '\\') base = i + 1;
  }
  // For "a.b/c" base is 4, the search finds no dot from there on and the extension is added;
  // "a.b/c.bmp" stays as it is.
  if (out.find('.', base) == std::string::npos) out += ext;
  return out;
}

StreamError BmpCodec::ReadCheckedHeader(MemoryStream* stream, BmpHeader* header) {
  // Goes back to the start, so the stream's position on entry does not matter.
  if (const StreamError err = stream->Seek(0); err != kStreamOk) return err;
  if (const StreamError err = ReadHeaders(stream, header); err != kStreamOk) return err;
  if (header->bits != 16 && header->bits != 24) return kStreamBmpFormat;
  if (header->compression != 0) return kStreamBmpFormat;
  // Top-down files (negative height) are refused with the other bad sizes.
  if (header->width <= 0 || header->height <= 0 || header->width > kMaxSurfaceSide ||
      header->height > kMaxSurfaceSide)
    return kStreamOutOfRange;
  // Computed in 64 bits from the stated sizes: 100 x 50 pixels at 24 bits take 300 * 50 = 15000
  // bytes, and with an offset of 54 the stream must hold 15054. Load and LoadToBuffer rely on this
  // check when they hand out a bare pointer into the stream's data.
  const int64_t end = static_cast<int64_t>(header->data_offset) +
                      RowSize(header->width, header->bits) * header->height;
  if (end > stream->Length()) return kStreamPastEnd;
  return kStreamOk;
}

StreamError BmpCodec::Load(Surface* surface, MemoryStream* stream) {
  if (!surface || !stream) return kStreamNullArgument;
  BmpHeader h;
  if (const StreamError err = ReadCheckedHeader(stream, &h); err != kStreamOk) return err;
  // Create comes after the header checks, so a refused file leaves the surface as it was.
  if (const StreamError err = surface->Create(h.width, h.height); err != kStreamOk) return err;
  void* pixels = surface->Lock();
  if (!pixels) return surface->LastError();
  // The surface's own format decides the converter: a renderer's reported
  // format can differ from its surfaces' and must not pick the pixel size.
  const StreamError result =
      ConvertRows(surface->PixelFormat(), pixels, surface->Pitch(), surface->Height(), h.bits,
                  stream->Data() + h.data_offset, h.width, h.height);
  // Unlock must run even when the conversion failed. The conversion's error takes precedence, and
  // the unlock error is returned only when there is no other.
  const StreamError unlock = surface->Unlock();
  return result != kStreamOk ? result : unlock;
}

StreamError BmpCodec::LoadToBuffer(void* pixels, PIXEL_FORMAT format, int32_t pitch, int32_t height,
                                   MemoryStream* stream) {
  if (!pixels || !stream) return kStreamNullArgument;
  // Here the format comes from the caller and not from a surface, so it is checked to be 1 to 6
  // before it selects a converter.
  if (format <= 0 || format > 6) return kStreamOutOfRange;
  BmpHeader h;
  if (const StreamError err = ReadCheckedHeader(stream, &h); err != kStreamOk) return err;
  return ConvertRows(format, pixels, pitch, height, h.bits, stream->Data() + h.data_offset, h.width,
                     h.height);
}

StreamError BmpCodec::LoadFile(Surface* surface, const char* path) {
  if (!surface || !path) return kStreamNullArgument;
  MemoryStream stream;
  if (const StreamError err = stream.LoadFromFile(path, 0); err != kStreamOk) return err;
  return Load(surface, &stream);
}

StreamError BmpCodec::LoadToBufferFile(void* pixels, PIXEL_FORMAT format, int32_t pitch,
                                       int32_t height, const char* path) {
  if (!pixels || !path) return kStreamNullArgument;
  MemoryStream stream;
  if (const StreamError err = stream.LoadFromFile(path, 0); err != kStreamOk) return err;
  return LoadToBuffer(pixels, format, pitch, height, &stream);
}

// Unlike ReadCheckedHeader this reads from the stream's current position and does not check depth,
// compression or size, so the height can come back negative. Either output may be null when the
// caller does not need it.
StreamError BmpCodec::GetBmpSize(int32_t* width, int32_t* height, MemoryStream* stream) {
  if (!stream) return kStreamNullArgument;
  BmpHeader h;
  if (const StreamError err = ReadHeaders(stream, &h); err != kStreamOk) return err;
  if (width) *width = h.width;
  if (height) *height = h.height;
  return kStreamOk;
}

StreamError BmpCodec::GetBmpSizeFile(int32_t* width, int32_t* height, const char* path) {
  if (!path) return kStreamNullArgument;
  MemoryStream stream;
  if (const StreamError err = stream.LoadFromFile(path, 0); err != kStreamOk) return err;
  return GetBmpSize(width, height, &stream);
}

namespace {

// One surface row as the B, G, R bytes of a 24-bit BMP row.
void EncodeRow(PIXEL_FORMAT format, const uint8_t* src, int32_t width, uint8_t* out) {
  for (int32_t x = 0; x < width; ++x, out += 3) {
    if (format == PIXEL_FORMAT_RGB555 || format == PIXEL_FORMAT_RGB565) {
      const uint32_t p = reinterpret_cast<const uint16_t*>(src)[x];
      const uint32_t r = format == PIXEL_FORMAT_RGB555 ? (p >> 10) & 31 : (p >> 11) & 31;
      const uint32_t b = p & 31;
      // Widens 5 bits to 8 by repeating the top bits in the low ones, so that full intensity stays
      // full: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
      out[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
      if (format == PIXEL_FORMAT_RGB555) {
        const uint32_t g = (p >> 5) & 31;
        out[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
      } else {
        const uint32_t g = (p >> 5) & 63;
        // The 6-bit green of RGB565 needs other shifts: 63 becomes 252 | 3 = 255, and 32 becomes
        // 128 | 2 = 130.
        out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
      }
      out[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
    } else {
      const int32_t step = format == PIXEL_FORMAT_RGB24 ? 3 : 4;
      // The first three bytes of the pixel are copied in their stored order; in a 4-byte pixel the
      // last one is dropped.
      std::memcpy(out, src + static_cast<size_t>(x) * step, 3);
    }
  }
}

}  // namespace

StreamError BmpCodec::Encode(MemoryStream* stream, Surface* surface) {
  if (!stream || !surface) return kStreamNullArgument;
  if (surface->Flags() == 0) return kStreamNotOwned;
  const int32_t width = surface->Width();
  const int32_t height = surface->Height();
  const int64_t row_size = RowSize(width, 24);
  // Added up in 64 bits, because Alloc takes an int and a large surface could exceed it.
  const int64_t total = kBmpHeadersSize + row_size * height;
  if (total > INT32_MAX) return kStreamOutOfRange;
  // From here on the stream's earlier contents are gone, even if a later step fails.
  stream->Free();
  stream->Alloc(static_cast<int>(total));
  // The length shows whether Alloc got the memory.
  if (stream->Length() != total) return kStreamOutOfMemory;
  stream->Seek(0);
  // The remaining bytes start at zero, so the fields not stored below, such as compression, read
  // as 0.
  uint8_t headers[kBmpHeadersSize] = {'B', 'M'};
  StoreU32Le(headers + 2, static_cast<uint32_t>(total));
  StoreU32Le(headers + 10, kBmpHeadersSize);
  StoreU32Le(headers + 14, kBmpInfoHeaderSize);
  StoreU32Le(headers + 18, static_cast<uint32_t>(width));
  StoreU32Le(headers + 22, static_cast<uint32_t>(height));
  // One colour plane, then 24 bits per pixel.
  StoreU16Le(headers + 26, 1);
  StoreU16Le(headers + 28, 24);
  StoreU32Le(headers + 38, kBmpPixelsPerMetre);
  StoreU32Le(headers + 42, kBmpPixelsPerMetre);
  stream->Write(headers, kBmpHeadersSize);
  const PIXEL_FORMAT format = surface->PixelFormat();
  // When this test or the lock fails, the stream already has its full length and its headers but
  // no picture, so callers must go by the returned error.
  if (format < PIXEL_FORMAT_RGB555 || format > PIXEL_FORMAT_32) return kStreamCodecFormat;
  const auto* pixels = static_cast<const uint8_t*>(surface->Lock());
  if (!pixels) return surface->LastError();
  // Pitch() counts pixels, while the row steps below are in bytes: 640 pixels of 2 bytes make
  // 1280.
  const size_t src_pitch =
      static_cast<size_t>(surface->Pitch()) * PixelFormatOf(format).bytes_per_pixel;
  // Rows go bottom-up, straight into the stream's buffer; padding stays zero.
  uint8_t* rows = stream->Data() + kBmpHeadersSize;
  std::memset(rows, 0, static_cast<size_t>(row_size) * height);
  // With height 3, surface row 0 goes to file row 2 and row 2 to file row 0. A row 5 pixels wide
  // fills 15 bytes, and the 16th is padding.
  for (int32_t y = 0; y < height; ++y)
    EncodeRow(format, pixels + y * src_pitch, width, rows + (height - 1 - y) * row_size);
  stream->Seek(static_cast<uint32_t>(total));  // past the end: the position is the length
  return surface->Unlock();
}

StreamError BmpCodec::SaveFile(Surface* surface, const char* name) {
  if (!surface || !name) return kStreamNullArgument;
  MemoryStream stream;
  // The picture is encoded completely in memory first, so an encoding error leaves a file of that
  // name on disk untouched.
  if (const StreamError err = Encode(&stream, surface); err != kStreamOk) return err;
  // "shot" is saved as "shot.bmp", while a name that already has a dot is kept, whatever its
  // extension; the contents are BMP in either case.
  return stream.SaveToFile(NameWithExtension(name, ".bmp").c_str(), 0);
}
