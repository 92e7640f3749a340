// vxp_codec.cpp: reading and writing .vxp files through libpng with memory
// callbacks. libpng reports errors by longjmp to the jump buffer set in the
// two Run functions; no C++ object with a destructor lives in their frames.
#include "graphics/vxp_codec.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "base/memory_stream.h"
#include "graphics/png_memory_io.h"
#include "graphics/surface.h"

namespace {

constexpr uint8_t kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint8_t kIhdrHead[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
constexpr uint8_t kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// Offsets in an encoded PNG stream of the pieces a .vxp file keeps.
constexpr int32_t kPngIhdrDataAt = 16;  // IHDR data, its CRC, the first IDAT length
constexpr int32_t kPngIhdrKeptSize = 21;
constexpr int32_t kPngIdatTypeAt = 37;
constexpr int32_t kPngIdatDataAt = 41;

// Everything a read needs across the jump buffer, kept outside its frame.
struct ReadJob {
  png_structp png;
  png_infop info;
  Surface* surface;
  VxpCodec* codec;
  uint8_t* pixels;  // the surface's, locked
  uint32_t* temp;   // 16-bit targets decode here first
  png_bytep* rows;
  StreamError result;
  bool locked;
};

// Allocations stay out of the frame that holds the jump buffer.
bool AllocRows(ReadJob* job, png_uint_32 height) {
  job->rows = new (std::nothrow) png_bytep[height ? height : 1];
  return job->rows != nullptr;
}

bool AllocTemp(ReadJob* job, size_t pixels) {
  job->temp = new (std::nothrow) uint32_t[pixels ? pixels : 1];
  return job->temp != nullptr;
}

// Steps 6 to 9 of a read; job->result holds the outcome.
void RunRead(ReadJob* job) {
  if (setjmp(png_jmpbuf(job->png))) {
    job->result = kStreamPng;
    return;
  }
  PngReadInfo(job->png, job->info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(job->png, job->info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  // Only what Encode makes: rows pass untransformed as 4 bytes per pixel.
  if (depth != 8 || colour != PNG_COLOR_TYPE_RGB_ALPHA || interlace != PNG_INTERLACE_NONE ||
      png_get_rowbytes(job->png, job->info) != static_cast<size_t>(w) * 4) {
    job->result = kStreamPng;
    return;
  }
  Surface* s = job->surface;
  if (const StreamError err = s->Create(static_cast<int32_t>(w), static_cast<int32_t>(h));
      err != kStreamOk) {
    job->result = err;
    return;
  }
  const PIXEL_FORMAT format = s->PixelFormat();
  const bool wide = format == PIXEL_FORMAT_XRGB32 || format == PIXEL_FORMAT_32;
  const bool narrow = format == PIXEL_FORMAT_RGB555 || format == PIXEL_FORMAT_RGB565;
  if (!wide && !narrow) {
    job->result = kStreamCodecFormat;
    return;
  }
  job->pixels = static_cast<uint8_t*>(s->Lock());
  if (!job->pixels) {
    job->result = s->LastError();
    return;
  }
  job->locked = true;
  if (!AllocRows(job, h) || (narrow && !AllocTemp(job, static_cast<size_t>(w) * h))) {
    job->result = kStreamOutOfMemory;
    return;
  }
  for (png_uint_32 y = 0; y < h; ++y) {
    job->rows[y] = wide ? job->pixels + static_cast<size_t>(y) * s->Pitch() * 4
                        : reinterpret_cast<png_bytep>(job->temp + static_cast<size_t>(y) * w);
  }
  png_read_image(job->png, job->rows);
  png_read_end(job->png, nullptr);
  if (narrow) {
    const auto width = static_cast<int32_t>(w), height = static_cast<int32_t>(h);
    job->result = format == PIXEL_FORMAT_RGB555
                      ? job->codec->To555Dithered(job->pixels, s->Pitch(), s->Height(), job->temp,
                                                  width, height)
                      : job->codec->To565Dithered(job->pixels, s->Pitch(), s->Height(), job->temp,
                                                  width, height);
  }
}

// min(height, source height) rows of min(pitch, source width) pixels from
// 32-bit surface-order rows; pack makes the 16-bit pixel at column j, row i.
template <class Pack>
void DitherRows(void* dest, int32_t pitch, int32_t height, const uint32_t* source,
                int32_t source_width, int32_t source_height, Pack pack) {
  const int32_t rows = std::min(height, source_height);
  const int32_t columns = std::min(pitch, source_width);
  for (int32_t i = 0; i < rows; ++i) {
    auto* d = static_cast<uint16_t*>(dest) + static_cast<size_t>(i) * pitch;
    const auto* s =
        reinterpret_cast<const uint8_t*>(source + static_cast<size_t>(i) * source_width);
    for (int32_t j = 0; j < columns; ++j, s += 4) d[j] = static_cast<uint16_t>(pack(s, j, i));
  }
}

bool TryAssign(std::vector<uint8_t>& v, size_t n) {
  try {
    v.assign(n, 0);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

bool VxpCodec::RebuildPngStream(const uint8_t* file, int32_t size, uint8_t* out) {
  if (size < kVxpMinFileSize || std::memcmp(file, kVxpMagic, 4) != 0) return false;
  const int32_t m = size - 1;  // the last byte is the first of IEND's length
  uint8_t* p = out;
  p = std::copy(kPngSignature, kPngSignature + 8, p);
  p = std::copy(kIhdrHead, kIhdrHead + 8, p);
  p = std::copy(file + 4, file + 21, p);
  p = std::copy(file + 21, file + 25, p);
  p = std::copy(reinterpret_cast<const uint8_t*>("IDAT"),
                reinterpret_cast<const uint8_t*>("IDAT") + 4, p);
  p = std::copy(file + 25, file + m, p);
  std::copy(kIend, kIend + 12, p);
  return true;
}

StreamError VxpCodec::Load(Surface* surface, MemoryStream* stream) {
  if (!surface || !stream) return kStreamNullArgument;
  if (const StreamError err = stream->SeekEnd(); err != kStreamOk) return err;
  const int32_t size = stream->Tell() + 1;
  stream->Seek(0);
  char magic[5] = {};
  int moved = 0;
  stream->Read(magic, 4, &moved);
  if (moved != 4 || std::strcmp(magic, kVxpMagic) != 0) return BmpCodec::Load(surface, stream);
  // Too short to hold the stored framing (the 4 is this format's old code).
  if (size < kVxpMinFileSize) return kStreamOutOfMemory;
  std::vector<uint8_t> png;
  if (!TryAssign(png, static_cast<size_t>(size) + kVxpFramingBytes)) return kStreamOutOfMemory;
  RebuildPngStream(stream->Data(), size, png.data());
  return DecodePng(surface, png.data(), png.size());
}

StreamError VxpCodec::DecodePng(Surface* surface, const uint8_t* png, size_t size) {
  if (!surface || !png) return kStreamNullArgument;
  PngByteSource source{png, size, 0};
  png_ = PngStartRead(&source, &info_);
  if (!png_) return kStreamPng;
  ReadJob job{png_, info_, surface, this, nullptr, nullptr, nullptr, kStreamOk, false};
  RunRead(&job);
  PngEndRead(&png_, &info_);
  delete[] job.rows;
  delete[] job.temp;
  if (!job.locked) return job.result;
  const StreamError unlock = surface->Unlock();
  return job.result != kStreamOk ? job.result : unlock;
}

StreamError VxpCodec::LoadFile(Surface* surface, const char* path) {
  if (!surface || !path) return kStreamNullArgument;
  MemoryStream stream;
  if (const StreamError err = stream.LoadFromFile(path, 0); err != kStreamOk) return err;
  return Load(surface, &stream);
}

StreamError VxpCodec::Encode(MemoryStream* stream, Surface* surface) {
  if (!stream || !surface) return kStreamNullArgument;
  if (surface->Flags() == 0) return kStreamNotOwned;
  const PIXEL_FORMAT format = surface->PixelFormat();
  if (format != PIXEL_FORMAT_XRGB32 && format != PIXEL_FORMAT_32) return kStreamCodecFormat;
  const int32_t width = surface->Width(), height = surface->Height();
  const auto* pixels = static_cast<const uint8_t*>(surface->Lock());
  if (!pixels) return surface->LastError();

  std::vector<uint8_t> bytes;
  const size_t estimate = static_cast<size_t>(width) * height * 4 + 54;
  const StreamError result =
      PngWriteRows(pixels, width, height, static_cast<size_t>(surface->Pitch()) * 4,
                   PNG_COLOR_TYPE_RGB_ALPHA, &bytes);
  const StreamError unlock = surface->Unlock();
  if (result != kStreamOk) return result;

  // A stream larger than the first estimate grows the buffer rather than being cut.
  const size_t length = bytes.size();
  if (length > INT32_MAX) return kStreamOutOfRange;
  stream->Free();
  stream->Alloc(static_cast<int>(std::max(estimate, length)));
  if (static_cast<size_t>(stream->Length()) < length) return kStreamOutOfMemory;
  stream->Seek(0);
  stream->Write(bytes.data(), static_cast<int>(length));
  return unlock;
}

StreamError VxpCodec::SaveFile(Surface* surface, const char* name) {
  if (!surface || !name) return kStreamNullArgument;
  MemoryStream png;
  if (const StreamError err = Encode(&png, surface); err != kStreamOk) return err;
  const int32_t length = png.Tell();
  const uint8_t* p = png.Data();
  // The pieces copied below must be where a plain IHDR, IDAT..., IEND stream has them.
  const bool framed = length >= kPngIdatDataAt + 12 && std::memcmp(p, kPngSignature, 8) == 0 &&
                      std::memcmp(p + 8, kIhdrHead, 8) == 0 &&
                      std::memcmp(p + kPngIdatTypeAt, "IDAT", 4) == 0 &&
                      std::memcmp(p + length - 12, kIend, 12) == 0;
  if (!framed) return kStreamPng;
  MemoryStream vxp;
  vxp.Alloc(length - kVxpFramingBytes);
  if (vxp.Length() != length - kVxpFramingBytes) return kStreamOutOfMemory;
  vxp.Seek(0);
  vxp.Write(kVxpMagic, 4);
  vxp.Write(p + kPngIhdrDataAt, kPngIhdrKeptSize);
  vxp.Write(p + kPngIdatDataAt, length - 52);
  png.Free();
  // Write's cut at the end leaves the position at the length; SaveToFile (0) writes up to it.
  return vxp.SaveToFile(NameWithExtension(name, ".vxp").c_str(), 0);
}

StreamError VxpCodec::To555Dithered(void* dest, int32_t pitch, int32_t height,
                                    const uint32_t* source, int32_t source_width,
                                    int32_t source_height) {
  if (const StreamError err = BuildDitherTables(); err != kStreamOk) return err;
  DitherRows(dest, pitch, height, source, source_width, source_height,
             [this](const uint8_t* s, int32_t j, int32_t i) {
               return (Dither5(s[2], j, i) << 10) | (Dither5(s[1], j, i) << 5) |
                      Dither5(s[0], j, i);
             });
  return kStreamOk;
}

StreamError VxpCodec::To565Dithered(void* dest, int32_t pitch, int32_t height,
                                    const uint32_t* source, int32_t source_width,
                                    int32_t source_height) {
  if (const StreamError err = BuildDitherTables(); err != kStreamOk) return err;
  DitherRows(dest, pitch, height, source, source_width, source_height,
             [this](const uint8_t* s, int32_t j, int32_t i) {
               return (Dither5(s[2], j, i) << 11) | (Dither6(s[1], j, i) << 5) |
                      Dither5(s[0], j, i);
             });
  return kStreamOk;
}
