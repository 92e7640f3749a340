// png_memory_io.cpp: the libpng memory callbacks and error functions.
#include "graphics/png_memory_io.h"

#include <cstring>

namespace {

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// A short read is an error: the picture cannot be complete.
void ReadCallback(png_structp png, png_bytep buffer, size_t n) {
  auto* src = static_cast<PngByteSource*>(png_get_io_ptr(png));
  if (n > src->size - src->pos) png_error(png, "short read");
  std::memcpy(buffer, src->data + src->pos, n);
  src->pos += n;
}

void WriteCallback(png_structp png, png_bytep buffer, size_t n) {
  auto* sink = static_cast<PngByteSink*>(png_get_io_ptr(png));
  bool ok = true;
  try {
    sink->bytes.insert(sink->bytes.end(), buffer, buffer + n);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    sink->failed = true;
    png_error(png, "out of memory");
  }
}

void FlushCallback(png_structp) {}

}  // namespace

png_structp PngStartRead(PngByteSource* source, png_infop* info) {
  // The installed library's version, so libpng accepts the call.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return nullptr;
  *info = png_create_info_struct(png);
  if (!*info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return nullptr;
  }
  png_set_read_fn(png, source, ReadCallback);
  return png;
}

png_structp PngStartWrite(PngByteSink* sink, png_infop* info) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return nullptr;
  *info = png_create_info_struct(png);
  if (!*info) {
    png_destroy_write_struct(&png, nullptr);
    return nullptr;
  }
  png_set_write_fn(png, sink, WriteCallback, FlushCallback);
  return png;
}

void PngEndRead(png_structp* png, png_infop* info) {
  if (*png) png_destroy_read_struct(png, info, nullptr);
  *png = nullptr;
  *info = nullptr;
}

void PngEndWrite(png_structp* png, png_infop* info) {
  if (*png) png_destroy_write_struct(png, info);
  *png = nullptr;
  *info = nullptr;
}
