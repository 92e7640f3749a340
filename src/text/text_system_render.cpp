// text_system_render.cpp: runs rendered into the glyph surface (coverage
// masks or keyed text), glyph measures, and the page drawn step by step.
#include <algorithm>
#include <cstring>

#include "base/game_mode.h"
#include "graphics/draw_surface.h"
#include "graphics/pixel_format.h"
#include "platform/encoding.h"
#include "text/text_host.h"
#include "text/text_rasterizer.h"
#include "text/text_system.h"

namespace {

// Runs from run_list_ are drawn into glyph_surface_, as coverage masks when AntiAliased() is 1 and
// as keyed text otherwise; queued glyphs are then copied from that surface to the target.
// RenderLayout must have filled the surface before DrawQueuedGlyphs copies from it, and both must
// see the same AntiAliased() value, because the two kinds of pixels are copied differently.
// BeginPage puts glyph_cursor_ at the head of the queue, and each DrawQueuedGlyphs call moves it
// on and tells the host when to wait or end the page.
constexpr uint32_t kGlyphKey = 0xFFFF00FF;
// Older history entries on the keyed path (the log) are drawn in fixed colours.
constexpr uint32_t kOldShadowColour = 0x00FF0000;
constexpr uint32_t kOldFaceColour = 0x00FFFF00;
constexpr uint32_t kCoverageOpaque = 0xFF000000;
constexpr int kCursorHeight = 24;

// A double-byte character becomes lead << 8 | trail, so bytes 0x83 0x41 give 0x8341. A lead byte
// right before the terminator counts as a single byte, so the terminator is not taken for a trail
// byte.
platform::CharCode CodeAt(const char* ch, int single_byte) {
  const auto lead = static_cast<uint8_t>(ch[0]);
  if (single_byte || !platform::IsLeadByte(ch[0]) || ch[1] == '\0') return lead;
  return static_cast<platform::CharCode>(lead << 8 | static_cast<uint8_t>(ch[1]));
}

bool IsEmptyBox(const platform::GlyphBitmap& g) { return g.width == 1 && g.height == 1; }

}  // namespace

// Returns how far the pen moves, while abc receives the unwidened widths. A null ch returns 0 and
// leaves abc unwritten.
int TextSystem::GlyphAdvance(const LogFont& font, const char* ch, platform::GlyphAbc* abc,
                             int single_byte) {
  if (!ch) return 0;
  const platform::GlyphBitmap& g = CurrentTextRasterizer().Glyph(font, CodeAt(ch, single_byte));
  const platform::GlyphAbc w = g.Abc();
  if (abc) *abc = w;
  // A bitmap wider than b takes the place of b so that the next glyph clears it: a=1, b=10, c=1
  // and width 12 advance by 14, not 12.
  if (AntiAliased() == 1 && g.width > w.b) return w.a + w.c + g.width;
  return w.a + w.b + w.c;
}

int TextSystem::DrawGlyphString(const LogFont& font, int x, int y, const char* text,
                                DrawSurface* surface) {
  if (!surface || !text) return kStreamNullArgument;
  // The pixels are written as 32-bit words: any other format would be overrun.
  if (surface->PixelFormat() != PIXEL_FORMAT_XRGB32) return kStreamCodecFormat;
  auto* pixels = static_cast<uint32_t*>(surface->Lock());
  if (!pixels) return kStreamNoPixels;
  const int pitch = surface->Pitch(), width = surface->Width(), height = surface->Height();
  TextRasterizer& r = CurrentTextRasterizer();
  const int ascent = r.Metrics(font).ascent;
  const size_t n = std::strlen(text);
  int pen = x;
  for (size_t i = 0; i < n;) {
    const char* ch = text + i;
    // NextCharCode moves i, the only step this loop has; ch was taken before it and still points
    // at the current character.
    const platform::CharCode code = platform::NextCharCode(text, n, &i);
    platform::GlyphAbc abc;
    const int advance = GlyphAdvance(font, ch, &abc, code <= 0xFF ? 1 : 0);
    const platform::GlyphBitmap& g = r.Glyph(font, code);
    if (IsEmptyBox(g)) {
      // A 1x1 box has nothing to draw, but the pen still moves by the plain widths.
      pen += abc.a + abc.b + abc.c;
      continue;
    }
    // origin_y counts upwards from the baseline, which lies at y + ascent: y=10, ascent=20 and
    // origin_y=15 put the top row at 15.
    const int left = pen + g.origin_x, top = y + ascent - g.origin_y;
    // The box clipped to the surface once, so the rows run without tests.
    const int col0 = std::max(0, -left), col1 = std::min(g.width, width - left);
    // With top=-3 and height 10 on a tall surface, rows 3 to 9 are drawn. A box wholly outside
    // gives row1 <= row0 and the loop does not run.
    const int row0 = std::max(0, -top), row1 = std::min(g.height, height - top);
    for (int row = row0; row < row1; ++row) {
      const uint8_t* m = g.coverage.data() + static_cast<size_t>(row) * g.pitch;
      // pitch is added to a uint32_t pointer, so it counts pixels, not bytes. left may be
      // negative; line is only indexed from col0, where left + col is at least 0.
      uint32_t* line = pixels + static_cast<ptrdiff_t>(top + row) * pitch + left;
      // Branch-free so the loop vectorises: uncovered pixels are stored back unchanged.
      for (int col = col0; col < col1; ++col) {
        const uint32_t c = m[col];
        // Coverage runs from 0 to 64: 1 gives 0xFF030303 and 64 gives 0xFFFFFFFF. A larger value
        // would carry from one colour channel into the next.
        line[col] = c != 0 ? kCoverageOpaque + (4u * c - 1u) * 0x010101u : line[col];
      }
    }
    pen += advance;
  }
  surface->Unlock();
  return kStreamOk;
}

// The walk stops at the first run that is not valid, even if more are linked behind it. index
// matters only on the keyed path.
void TextSystem::RenderLayout(int index) {
  if (!glyph_surface_) return;
  const bool anti_aliased = AntiAliased() == 1;
  for (const TextRun* run = run_list_; run && run->valid; run = run->next) {
    if (anti_aliased) {
      DrawGlyphString(run->font, run->x, run->row, run->text, glyph_surface_);
    } else {
      RenderRunKeyed(*run, index);
    }
  }
}

void TextSystem::RenderRunKeyed(const TextRun& run, int index) {
  // Bounded by the array size, so a text that fills the whole array without a terminator is still
  // measured correctly.
  const size_t n = strnlen(run.text, sizeof run.text);
  if (n == 0) return;
  DeviceContext* dc = glyph_surface_->GetDC();
  if (!dc) return;
  const uint32_t shadow = index == 0 ? run.shadow_colour : kOldShadowColour;
  const uint32_t face = index == 0 ? run.text_colour : kOldFaceColour;
  TextRasterizer& out = CurrentTextRasterizer();
  // Shadow goes first so that the face covers it where they overlap. Bold is the same text drawn
  // again one pixel to the right, for shadow and face alike.
  out.TextOut(dc, run.font, shadow, run.x + 1, run.row + 1, run.text, n);
  if (run.bold == 1) out.TextOut(dc, run.font, shadow, run.x + 2, run.row + 1, run.text, n);
  out.TextOut(dc, run.font, face, run.x, run.row, run.text, n);
  if (run.bold == 1) out.TextOut(dc, run.font, face, run.x + 1, run.row, run.text, n);
  glyph_surface_->ReleaseDC();
}

// Needed before each page: DrawQueuedGlyphs leaves the cursor null once the queue is used up, and
// draws nothing more until it is set again.
void TextSystem::BeginPage(DrawSurface* target, int style) {
  glyph_cursor_ = glyph_list_;
  if (host_) host_->DrawBottomPanel(target, style);
}

void TextSystem::DrawGlyph(DrawSurface* target, const QueuedGlyph& g) {
  const int x = text_rect_.x0 + g.dest_x, y = text_rect_.y0 + g.dest_y;
  if (AntiAliased() == 1) {
    if (!shadow_surface_ || !face_surface_) return;
    const SurfaceRect r{0, 0, g.width, g.height};
    // The colour surfaces are refilled only when the colour changes, so a line in one colour fills
    // once. Code that fills either surface elsewhere must keep its cache value in step.
    if (g.shadow_colour != shadow_fill_cache_) {
      shadow_surface_->Fill(g.shadow_colour, nullptr);
      shadow_fill_cache_ = g.shadow_colour;
    }
    target->BltMaskedScaled(x + 1, y + 1, shadow_surface_, &r, glyph_surface_, g.source_x,
                            g.source_y, 1.0f);
    if (g.face_colour != face_fill_cache_) {
      face_surface_->Fill(g.face_colour, nullptr);
      face_fill_cache_ = g.face_colour;
    }
    target->BltMaskedScaled(x, y, face_surface_, &r, glyph_surface_, g.source_x, g.source_y, 1.0f);
  } else {
    // Here the rectangle selects the glyph inside glyph_surface_, with exclusive right and bottom
    // edges: source_x=32 and width=24 span 32 to 56. On the masked path it starts at 0,0 because
    // it selects from the solid colour surface.
    const SurfaceRect r{g.source_x, g.source_y, g.source_x + g.width, g.source_y + g.height};
    target->BltKey(x, y, glyph_surface_, &r, kGlyphKey);
  }
}

// Draws the leading instant glyphs in one go and then one timed glyph. Returns 1 while another
// glyph is waiting, and 0 when the page is done or cannot be drawn.
int TextSystem::DrawQueuedGlyphs(DrawSurface* target, int index, int) {
  if (page_ready_ == 0 || !host_ || !glyph_surface_) return 0;
  if (index < 0) index = last_index_;
  if (!target) target = host_->Screen();
  if (!target) return 0;
  while (glyph_cursor_ && glyph_cursor_->valid && glyph_cursor_->instant) {
    DrawGlyph(target, *glyph_cursor_);
    QueuedGlyph* next = glyph_cursor_->next;
    glyph_cursor_ = next && next->valid ? next : nullptr;
  }
  if (!glyph_cursor_ || !glyph_cursor_->valid) return 0;
  const QueuedGlyph& g = *glyph_cursor_;
  DrawGlyph(target, g);
  host_->SetWaitOverride(g.interval);
  const int cursor_x = text_rect_.x0 + g.dest_x + g.width;
  // Lines the cursor's bottom edge up with the glyph's: top 100 and height 30 give 106.
  const int cursor_y = text_rect_.y0 + g.dest_y + g.height - kCursorHeight;
  // Only index 0 changes the scene mode. If the waiting glyph is also the last one,
  // GAME_MODE_PAGE_END below replaces this mode.
  if (index == 0 && g.code == GLYPH_CODE_WAIT) {
    host_->SetSceneMode(GAME_MODE_PAGE_WAIT);
    host_->SetCursorPos(cursor_x, cursor_y);
    host_->RestartCursor();
  }
  if (g.next && g.next->valid) {
    glyph_cursor_ = g.next;
    return 1;
  }
  if (index == 0) {
    host_->SetSceneMode(GAME_MODE_PAGE_END);
    host_->SetCursorPos(cursor_x, cursor_y);
    host_->ShowCursor();
  }
  glyph_cursor_ = nullptr;
  return 0;
}
