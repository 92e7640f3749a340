// png_picture.cpp: ordinary PNG files through libpng's transformations.
#include "graphics/png_picture.h"

#include <csetjmp>
#include <cstring>
#include <new>

#include "base/memory_stream.h"
#include "graphics/png_memory_io.h"
#include "graphics/rgb555_table.h"
#include "graphics/surface.h"

namespace {

// State that must survive a longjmp lives here, outside the jumping frame.
struct ReadJob {
  png_structp png;
  png_infop info;
  // Both vectors belong to Read, whose frame a longjmp never unwinds, so their storage is still
  // freed normally after a libpng error.
  std::vector<uint8_t>* rgba;
  std::vector<png_bytep>* rows;
  png_uint_32 width, height;
  StreamError result;
};

// Turns an allocation failure into false here, so that no C++ exception leaves RunRead while
// libpng's structures are still open.
bool Resize(std::vector<uint8_t>* rgba, std::vector<png_bytep>* rows, size_t bytes, size_t n) {
  try {
    rgba->resize(bytes);
    rows->resize(n);
    return true;
  } catch (...) {
    return false;
  }
}

// Every libpng error raised below lands back at the setjmp with a nonzero value. The frame holds
// no object with a destructor, because a jump would skip it, and job itself is not changed after
// setjmp, so it is still valid there.
void RunRead(ReadJob* job) {
  if (setjmp(png_jmpbuf(job->png))) {
    job->result = kStreamPng;
    return;
  }
  PngReadInfo(job->png, job->info);
  // Everything becomes 8-bit RGBA.
  png_set_expand(job->png);
  png_set_strip_16(job->png);
  png_set_gray_to_rgb(job->png);
  // Pictures without alpha get 0xFF as a fourth byte, so they count as opaque; those with alpha
  // keep their own.
  png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(job->png);
  // Applies the requests above to info, so it must follow them and precede the row size query.
  png_read_update_info(job->png, job->info);
  job->width = png_get_image_width(job->png, job->info);
  job->height = png_get_image_height(job->png, job->info);
  // The row pointers are laid out at width * 4 bytes, so any other row size would make libpng
  // write across row boundaries.
  if (png_get_rowbytes(job->png, job->info) != static_cast<size_t>(job->width) * 4) {
    job->result = kStreamPng;
    return;
  }
  if (!Resize(job->rgba, job->rows, static_cast<size_t>(job->width) * job->height * 4,
              job->height)) {
    job->result = kStreamOutOfMemory;
    return;
  }
  // The pointers are taken after the resize, which may move the storage. At width 3, row 2 starts
  // at byte 2 * 3 * 4 = 24.
  for (png_uint_32 y = 0; y < job->height; ++y)
    (*job->rows)[y] = job->rgba->data() + static_cast<size_t>(y) * job->width * 4;
  png_read_image(job->png, job->rows->data());
  // Reads on to the end of the file, so damage after the pixel data also fails the picture.
  png_read_end(job->png, nullptr);
  job->result = kStreamOk;
}

}  // namespace

// Decodes into local buffers first and packs the result afterwards, so a file that fails to decode
// leaves the previous picture unchanged.
StreamError PngPicture::Read(const uint8_t* data, size_t size) {
  if (!data) return kStreamNullArgument;
  // The read context keeps using this source, so it has to live until PngEndRead.
  PngByteSource source{data, size, 0};
  png_infop info = nullptr;
  png_structp png = PngStartRead(&source, &info);
  if (!png) return kStreamPng;
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  ReadJob job{png, info, &rgba, &rows, 0, 0, kStreamOk};
  RunRead(&job);
  // Runs for success and failure alike, before the result is examined.
  PngEndRead(&png, &info);
  if (job.result != kStreamOk) return job.result;
  const size_t n = static_cast<size_t>(job.width) * job.height;
  try {
    pixels_.assign(n, 0);
  } catch (...) {
    return kStreamOutOfMemory;
  }
  for (size_t k = 0; k < n; ++k) {
    const uint8_t* p = &rgba[k * 4];
    // Alpha is stored inverted: bytes 10 20 30 FF (hex) become 0x00102030, and with alpha 40 they
    // become 0xBF102030.
    pixels_[k] = (static_cast<uint32_t>(255 - p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                 (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }
  width_ = static_cast<int32_t>(job.width);
  height_ = static_cast<int32_t>(job.height);
  return kStreamOk;
}

StreamError PngPicture::LoadFile(const char* path) {
  if (!path) return kStreamNullArgument;
  MemoryStream stream;
  if (const StreamError err = stream.LoadFromFile(path, 0); err != kStreamOk) return err;
  return Read(stream.Data(), static_cast<size_t>(stream.Length()));
}

StreamError PngPicture::Write(std::vector<uint8_t>* out) const {
  if (!out) return kStreamNullArgument;
  std::vector<uint8_t> rgb;
  try {
    // Three bytes per pixel with no padding between rows, matching the row size given to
    // PngWriteRows.
    rgb.resize(pixels_.size() * 3);
  } catch (...) {
    return kStreamOutOfMemory;
  }
  for (size_t k = 0; k < pixels_.size(); ++k) {
    rgb[k * 3] = static_cast<uint8_t>(pixels_[k] >> 16);
    rgb[k * 3 + 1] = static_cast<uint8_t>(pixels_[k] >> 8);
    rgb[k * 3 + 2] = static_cast<uint8_t>(pixels_[k]);
  }
  return PngWriteRows(rgb.data(), width_, height_, static_cast<size_t>(width_) * 3,
                      PNG_COLOR_TYPE_RGB, out);
}

// Encodes completely in memory before the path is used, so a failed encoding never touches an
// existing file.
StreamError PngPicture::SaveFile(const char* path) const {
  if (!path) return kStreamNullArgument;
  std::vector<uint8_t> bytes;
  if (const StreamError err = Write(&bytes); err != kStreamOk) return err;
  MemoryStream stream;
  stream.Alloc(static_cast<int>(bytes.size()));
  // A length other than the one asked for is how a failed allocation shows.
  if (static_cast<size_t>(stream.Length()) != bytes.size()) return kStreamOutOfMemory;
  stream.Seek(0);
  stream.Write(bytes.data(), static_cast<int>(bytes.size()));
  return stream.SaveToFile(path, 0);
}

StreamError PngPicture::ToSurface(Surface* surface) const {
  if (!surface) return kStreamNullArgument;
  if (const StreamError err = surface->Create(width_, height_); err != kStreamOk) return err;
  void* bits = surface->Lock();
  if (!bits) return surface->LastError();
  // Asked only after Create, since creating the pixels is what sets the surface's format.
  const PIXEL_FORMAT format = surface->PixelFormat();
  const bool wide = format == PIXEL_FORMAT_XRGB32 || format == PIXEL_FORMAT_32;
  if (!wide && format != PIXEL_FORMAT_RGB555) {
    surface->Unlock();
    return kStreamCodecFormat;
  }
  for (int32_t y = 0; y < height_; ++y) {
    const uint32_t* src = pixels_.data() + static_cast<size_t>(y) * width_;
    if (wide) {
      // Pitch counts pixels, not bytes, so it is added to a typed pointer. Only width pixels are
      // copied per row, byte 3 included.
      std::memcpy(static_cast<uint32_t*>(bits) + static_cast<size_t>(y) * surface->Pitch(), src,
                  static_cast<size_t>(width_) * 4);
      continue;
    }
    uint16_t* d = static_cast<uint16_t*>(bits) + static_cast<size_t>(y) * surface->Pitch();
    for (int32_t x = 0; x < width_; ++x) {
      const uint32_t p = src[x];
      // Drops the low three bits of each channel: 0x00FF8040 gives 31, 16 and 8, packed as 0x7E08.
      d[x] = static_cast<uint16_t>((((p >> 19) & 31) << 10) | (((p >> 11) & 31) << 5) |
                                   ((p >> 3) & 31));
    }
  }
  return surface->Unlock();
}

StreamError PngPicture::FromSurface(Surface* surface) {
  if (!surface) return kStreamNullArgument;
  // Flags are zero until pixels have been created and again after Destroy, so there would be
  // nothing to read.
  if (surface->Flags() == 0) return kStreamNotOwned;
  const PIXEL_FORMAT format = surface->PixelFormat();
  const bool wide = format == PIXEL_FORMAT_XRGB32 || format == PIXEL_FORMAT_32;
  if (!wide && format != PIXEL_FORMAT_RGB555) return kStreamCodecFormat;
  const void* bits = surface->Lock();
  if (!bits) return surface->LastError();
  const int32_t w = surface->Width(), h = surface->Height();
  try {
    pixels_.assign(static_cast<size_t>(w) * h, 0);
  } catch (...) {
    surface->Unlock();
    return kStreamOutOfMemory;
  }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const size_t at = static_cast<size_t>(y) * surface->Pitch() + x;
      // The picture's rows are packed at w while the surface's are pitch apart. Widening does not
      // restore dropped bits: 0x7E08 comes back as 0x00FF8442, not 0x00FF8040.
      pixels_[static_cast<size_t>(y) * w + x] =
          wide ? static_cast<const uint32_t*>(bits)[at]
               : Rgb555To32(static_cast<const uint16_t*>(bits)[at]);
    }
  width_ = w;
  height_ = h;
  return surface->Unlock();
}
