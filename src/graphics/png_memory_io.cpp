// png_memory_io.cpp: the libpng memory callbacks, error functions, bounded header read and writer.
#include "graphics/png_memory_io.h"

#include <csetjmp>
#include <cstring>

#include "graphics/pixel_format.h"

namespace {

// Connects libpng to memory buffers: reads come from a PngByteSource, writes are appended to a
// PngByteSink. PngStartRead or PngStartWrite sets up the structs, and PngEndRead or PngEndWrite
// frees them. Any libpng error jumps to the caller's setjmp point, so one must be set before calls
// that can fail, PngReadInfo among them. PngWriteRows runs the whole write path and turns such
// jumps into error codes.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// A short read is an error: the picture cannot be complete.
void ReadCallback(png_structp png, png_bytep buffer, size_t n) {
  auto* src = static_cast<PngByteSource*>(png_get_io_ptr(png));
  // Written as a subtraction because pos + n could overflow; pos never passes size, so the
  // difference cannot wrap.
  if (n > src->size - src->pos) png_error(png, "short read");
  std::memcpy(buffer, src->data + src->pos, n);
  src->pos += n;
}

void WriteCallback(png_structp png, png_bytep buffer, size_t n) {
  auto* sink = static_cast<PngByteSink*>(png_get_io_ptr(png));
  // The exception must not travel through libpng's C frames, and png_error jumps away, so it is
  // raised only after the catch block has ended.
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

// Nothing to flush in a vector, but a null flush function would make libpng fall back to its stdio
// default.
void FlushCallback(png_structp) {}

// State that must survive a longjmp lives here, outside the jumping frame.
struct WriteJob {
  png_structp png;
  png_infop info;
  png_bytep* rows;
  int32_t width, height;
  int colour_type;
  StreamError result;
};

// Holds no objects with destructors, because a jump back to setjmp would skip them. The row vector
// and the sink live in PngWriteRows, which returns normally.
void RunWrite(WriteJob* job) {
  if (setjmp(png_jmpbuf(job->png))) {
    job->result = kStreamPng;
    return;
  }
  png_set_IHDR(job->png, job->info, static_cast<png_uint_32>(job->width),
               static_cast<png_uint_32>(job->height), 8, job->colour_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(job->png, job->info);
  png_write_image(job->png, job->rows);
  png_write_end(job->png, nullptr);
  job->result = kStreamOk;
}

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

void PngReadInfo(png_structp png, png_infop info) {
  // Must come before png_read_info, which checks the header against these limits: a width of 16385
  // ends in PngError.
  png_set_user_limits(png, kMaxSurfaceSide, kMaxSurfaceSide);
  png_read_info(png, info);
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

StreamError PngWriteRows(const uint8_t* pixels, int32_t width, int32_t height, size_t row_bytes,
                         int colour_type, std::vector<uint8_t>* out) {
  if (!pixels || !out) return kStreamNullArgument;
  std::vector<png_bytep> rows;
  try {
    // At least one entry, so rows.data() is not null; libpng itself rejects a height of 0, which
    // comes back as kStreamPng.
    rows.resize(height > 0 ? static_cast<size_t>(height) : 1);
  } catch (...) {
    return kStreamOutOfMemory;
  }
  for (int32_t y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * row_bytes);
  PngByteSink sink;
  png_infop info = nullptr;
  png_structp png = PngStartWrite(&sink, &info);
  if (!png) return kStreamPng;
  WriteJob job{png, info, rows.data(), width, height, colour_type, kStreamOk};
  RunWrite(&job);
  PngEndWrite(&png, &info);
  // Tested first, since a failed append also jumps and leaves kStreamPng in job.result.
  if (sink.failed) return kStreamOutOfMemory;
  if (job.result != kStreamOk) return job.result;
  // Reached on success only, so a failed write leaves the caller's vector as it was.
  out->swap(sink.bytes);
  return kStreamOk;
}
