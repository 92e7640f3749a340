// png_memory_io.h: libpng reading from and writing to memory, with quiet
// error functions that jump back to the caller's jump buffer, and the one
// writer of PNG pictures.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/graphics_error.h"

struct PngByteSource {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};

struct PngByteSink {
  std::vector<uint8_t> bytes;
  bool failed = false;  // ran out of memory
};

// A read or write context (and its info block) with the quiet error
// functions and memory I/O registered; null when libpng could not start.
png_structp PngStartRead(PngByteSource* source, png_infop* info);
png_structp PngStartWrite(PngByteSink* sink, png_infop* info);
void PngEndRead(png_structp* png, png_infop* info);
// Reads the header of a picture no side of which passes kMaxSurfaceSide; a
// larger one is a libpng error. Call it under the caller's setjmp.
void PngReadInfo(png_structp png, png_infop info);
void PngEndWrite(png_structp* png, png_infop* info);

// A plain PNG (8 bits per channel, no interlace) of height rows of width
// pixels, each row_bytes after the last, in the libpng colour type (RGB or
// RGBA); the whole file into *out. kStreamPng when libpng fails,
// kStreamOutOfMemory when memory runs out.
StreamError PngWriteRows(const uint8_t* pixels, int32_t width, int32_t height, size_t row_bytes,
                         int colour_type, std::vector<uint8_t>* out);
