// font.cpp: the Font record's setters and its shadow-then-face drawing.
#include "text/font.h"

#include <cstring>

#include "graphics/draw_surface.h"
#include "graphics/graphics_error.h"
#include "platform/glyphs.h"
#include "text/text_rasterizer.h"

namespace {

// Keeps one font record and draws a line of text from it through the current rasterizer. The
// setters only change the record, and DrawText reads it afresh on each call, so a change shows
// from the next drawing on. Drawing on a surface borrows its device context for the length of one
// DrawText call.
constexpr uint32_t kDefaultTextColour = 0xFFFFFF;
constexpr int32_t kDefaultHeight = 16;
constexpr int32_t kDefaultWidth = 8;
constexpr int32_t kDefaultWeight = 400;

}  // namespace

// SetDefaults does not write the reserved fields; they start at 0 because the record is zeroed
// first.
Font::Font() : desc_(std::make_unique<FontDesc>()) {
  std::memset(desc_.get(), 0, sizeof *desc_);
  Reset();
}

Font::~Font() = default;

// With shadow and bold both 1, text at (10, 20) is struck four times: shadow at (11, 21) and (12,
// 21), then face at (11, 20) and (10, 20).
int Font::DrawText(DeviceContext* dc, int x, int y, const char* text) {
  if (!dc || !text) return kStreamNullArgument;
  const size_t n = std::strlen(text);
  TextRasterizer& out = CurrentTextRasterizer();
  const FontDesc& d = *desc_;
  // The shadow goes first so the face covers it; each bold copy lies one pixel right.
  if (d.shadow == 1) {
    out.TextOut(dc, d.log_font, d.shadow_colour, x + 1, y + 1, text, n);
    if (d.bold == 1) out.TextOut(dc, d.log_font, d.shadow_colour, x + 2, y + 1, text, n);
  }
  if (d.bold == 1) out.TextOut(dc, d.log_font, d.text_colour, x + 1, y, text, n);
  out.TextOut(dc, d.log_font, d.text_colour, x, y, text, n);
  return kStreamOk;
}

int Font::DrawTextOnSurface(DrawSurface* surface, int x, int y, const char* text) {
  if (!surface || !text) return kStreamNullArgument;
  if ((surface->Flags() & kSurfaceFlagHasDc) == 0) return kStreamNoDc;
  DeviceContext* dc = surface->GetDC();
  if (!dc) return kStreamNoDc;
  const int r = DrawText(dc, x, y, text);
  // The context is released even when drawing failed; the drawing error then takes precedence over
  // the release error.
  const int e = surface->ReleaseDC();
  return r != 0 ? r : e;
}

int Font::SetDefaults(FontDesc* desc) {
  if (!desc) return kStreamNullArgument;
  desc->size = kFontDescSize;
  LogFont& f = desc->log_font;
  f.height = kDefaultHeight;
  f.width = kDefaultWidth;
  f.escapement = 0;
  f.orientation = 0;
  f.weight = kDefaultWeight;
  f.italic = 0;
  f.underline = 0;
  f.strike_out = 0;
  f.char_set = kShiftJisCharset;
  f.out_precision = 0;
  f.clip_precision = 0;
  f.quality = 0;
  f.pitch_and_family = 0;
  SetLogFontFace(&f, platform::DefaultFaceName());
  desc->text_colour = kDefaultTextColour;
  desc->shadow_colour = 0;
  desc->shadow = 0;
  desc->bold = 1;
  return kStreamOk;
}

void Font::Reset() { SetDefaults(desc_.get()); }

int Font::SetDesc(const FontDesc* desc) {
  if (!desc) return kStreamNullArgument;
  // The check comes before the copy, so a rejected record leaves the current one unchanged.
  if (desc->size != kFontDescSize) return kStreamBadRecordSize;
  *desc_ = *desc;
  return kStreamOk;
}

// Width follows as half the height: 24 gives 12. A height of 1 keeps the old width, since half of
// it would be 0, and zero or negative heights change nothing.
void Font::SetSize(int height) {
  if (height > 0) desc_->log_font.height = height;
  if (height > 1) desc_->log_font.width = height / 2;
}

void Font::SetSizeWH(int width, int height) {
  if (width > 0) desc_->log_font.width = width;
  if (height > 0) desc_->log_font.height = height;
}

void Font::SetFace(const char* text) {
  if (text) SetLogFontFace(&desc_->log_font, text);
}

void Font::SetItalic(int value) { desc_->log_font.italic = static_cast<uint8_t>(value); }
// Only the low byte is kept and DrawText tests for exactly 1, so 2 or 256 turns bold off.
void Font::SetBold(int value) { desc_->bold = static_cast<uint8_t>(value); }
void Font::SetShadow(int value) { desc_->shadow = static_cast<uint8_t>(value); }
void Font::SetColor(uint32_t colorref) { desc_->text_colour = colorref; }
void Font::SetShadowColor(uint32_t colorref) { desc_->shadow_colour = colorref; }
// This is the live record, still owned by the Font: writes through it take effect without the size
// check of SetDesc.
FontDesc* Font::GetDesc() { return desc_.get(); }
