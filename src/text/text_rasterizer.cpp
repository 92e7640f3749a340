// text_rasterizer.cpp: the glyphs-backed text output and the test seam.
#include "text/text_rasterizer.h"

#include <cstring>

#include "graphics/pixel_format.h"

namespace {

class GlyphTextRasterizer : public TextRasterizer {
 public:
  void TextOut(DeviceContext* dc, const LogFont& font, uint32_t colorref, int x, int y,
               const char* text, size_t n) override {
    if (!dc || !text) return;
    platform::GlyphFont::Get(ToFontRequest(font))
        ->DrawText(PixelTargetOf(*dc), x, y, text, n, colorref);
  }
};

// Null selects the built-in glyphs rasteriser. The pointer is borrowed and never deleted here.
TextRasterizer* g_rasterizer = nullptr;

}  // namespace

platform::GlyphFont& TextRasterizer::FontFor(const LogFont& font) {
  // The font_ test comes first because last_font_ starts zeroed and would match an all-zero
  // LogFont before a font was fetched. The comparison covers every byte, so stray differences only
  // cost another lookup.
  if (!font_ || std::memcmp(&font, &last_font_, sizeof font) != 0) {
    font_ = platform::GlyphFont::Get(ToFontRequest(font));
    last_font_ = font;
  }
  return *font_;
}

const platform::GlyphBitmap& TextRasterizer::Glyph(const LogFont& font, platform::CharCode code) {
  return FontFor(font).Glyph(code);
}

platform::FontMetrics TextRasterizer::Metrics(const LogFont& font) {
  return FontFor(font).Metrics();
}

TextRasterizer& CurrentTextRasterizer() {
  static GlyphTextRasterizer glyphs;
  return g_rasterizer ? *g_rasterizer : glyphs;
}

// Saves the rasteriser in force before replacing it, so scopes can nest if they end in reverse
// order. The object passed must outlive the scope.
ScopedTextRasterizer::ScopedTextRasterizer(TextRasterizer* rasterizer) : previous_(g_rasterizer) {
  g_rasterizer = rasterizer;
}

ScopedTextRasterizer::~ScopedTextRasterizer() { g_rasterizer = previous_; }

platform::PixelTarget PixelTargetOf(const DeviceContext& dc) {
  platform::PixelTarget t;
  const int bits = dc.format == PIXEL_FORMAT_RGB555   ? 16
                   : dc.format == PIXEL_FORMAT_XRGB32 ? 32
                                                      : 0;
  if (bits == 0 || !dc.bits || dc.pitch_bytes <= 0) return t;
  t.bits = bits;
  t.pixels = dc.bits;
  // The target's pitch counts pixels: 2048 bytes at 16 bits are 1024.
  t.pitch = dc.pitch_bytes / (bits / 8);
  // Keeps the width within one row, so that drawing does not run into the next.
  t.width = dc.width < t.pitch ? dc.width : t.pitch;
  t.height = dc.height;
  return t;
}
