// text_rasterizer.h: the one text output the fonts use (TextOut with a
// transparent background and left-top alignment) and the glyph measures the
// message window reads (outlines, boxes, metrics). The glyphs piece does the
// work; tests put a recording one, or one of fixed shapes, in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/device_context.h"
#include "text/log_font.h"

class TextRasterizer {
 public:
  virtual ~TextRasterizer() = default;
  // Draws the n bytes of CP932 text with its top-left cell corner at (x, y).
  virtual void TextOut(DeviceContext* dc, const LogFont& font, uint32_t colorref, int x, int y,
                       const char* text, size_t n) = 0;
  // The character's coverage, black box and advance, as the glyph outline and
  // the ABC widths give them; valid until the next call. The glyphs piece's.
  virtual const platform::GlyphBitmap& Glyph(const LogFont& font, platform::CharCode code);
  // The text metrics of the font (ascent for placing coverage). The glyphs piece's.
  virtual platform::FontMetrics Metrics(const LogFont& font);

 private:
  platform::GlyphFont& FontFor(const LogFont& font);

  // The font of the last measure: a page asks for one font many times in a row.
  std::shared_ptr<platform::GlyphFont> font_;
  LogFont last_font_{};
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
