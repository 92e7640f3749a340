// text_rasterizer.h: the one text output the fonts use (TextOut with a
// transparent background and left-top alignment). The glyphs piece does the
// work; tests put a recording one in its place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/device_context.h"
#include "text/log_font.h"

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // Draws the n bytes of CP932 text with its top-left cell corner at (x, y).
  virtual void TextOut(DeviceContext* dc, const LogFont& font, uint32_t colorref, int x, int y,
                       const char* text, size_t n) = 0;
};

// The rasteriser in force: the glyphs piece unless a test replaced it.
TextRasterizer& CurrentTextRasterizer();

// Replaces the rasteriser for its lifetime (tests).
class ScopedTextRasterizer {
 public:
  explicit ScopedTextRasterizer(TextRasterizer* rasterizer);
  ~ScopedTextRasterizer();
  ScopedTextRasterizer(const ScopedTextRasterizer&) = delete;
  ScopedTextRasterizer& operator=(const ScopedTextRasterizer&) = delete;

 private:
  TextRasterizer* previous_;
};

// The glyphs piece's drawing target for a device context: 16-bit RGB555 or
// 32-bit pixels; other formats give a target without pixels.
platform::PixelTarget PixelTargetOf(const DeviceContext& dc);
