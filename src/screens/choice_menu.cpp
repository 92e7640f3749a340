// choice_menu.cpp: the layout, the two ways of drawing a choice, and the life
// of the menu from Open to Close.
#include "screens/choice_menu.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"
#include "screens/screens_globals.h"
#include "script/fatal_exit.h"

namespace {

// Lays the choices out by count, keeps their texts and draws them over a saved copy of the screen.
// Open copies the screen and sets the count, SetChoice then fills each entry and registers its hit
// area, and Draw restores the band behind the choices before painting them with one lit. In full
// colour a choice is a masked bar with its text drawn through glyph coverage; otherwise TextLayout
// renders the text and a key colour is left out. Close drops the texts and surfaces and turns the
// hit areas off.
constexpr const char* kSheetName = "p_select";
constexpr int kGlyphWidth = 800;
constexpr int kGlyphHeight = 60;
constexpr int kColourHeight = 40;
constexpr int kTextHeight = 24;
constexpr int kBarHeight = 60;
constexpr int kBarAbove = 19;  // a bar starts this far above its text
constexpr int kHitX = 144;
constexpr int kHitWidth = 736;
constexpr int kBandTop = 40;
constexpr int kBandBottom = 616;

// y of choice 0 and the step to the next, by count. The table stops at five;
// six keep the five-choice step, centred on the picture like the others.
struct LayoutRow {
  int first;
  int step;
};
// Indexed by count, so row 0 only fills the place: LayoutY clamps the count to at least 1. The
// third of three choices sits at 188 + 2 * 110 = 408.
constexpr LayoutRow kLayout[kChoiceLimit + 1] = {
    {0, 0}, {303, 0}, {243, 110}, {188, 110}, {143, 110}, {40, 74}, {118, 74},
};

// Bars on the sheet: picture row and mask row, normal and lit.
constexpr SurfaceRect kBarNormal{0, 0, 1024, 60};
constexpr SurfaceRect kBarLit{0, 60, 1024, 120};
constexpr int kBarNormalMaskY = 120;
constexpr int kBarLitMaskY = 180;

constexpr uint32_t kGlyphClear = 0xFF000000;
constexpr uint32_t kShadowFill = 0xFF444444;
constexpr uint32_t kLitGlyphColour = 0xFF99F999;
constexpr uint32_t kTextColour = 0x00FFFFFF;
constexpr uint32_t kLitLayoutColour = 0x0000FFFF;
constexpr uint32_t kLayoutKey = 0x00FF00FF;
constexpr const char* kOutOfMemory = u8"メモリ確保に失敗しました"_sj;

}  // namespace

ChoiceMenu::ChoiceMenu() : text_layout_(std::make_unique<TextLayout>()) {}

ChoiceMenu::~ChoiceMenu() { Close(); }

int ChoiceMenu::LayoutY(int count, int index) {
  const int c = std::clamp(count, 1, kChoiceLimit);
  return kLayout[c].first + kLayout[c].step * index;
}

// Covers the full height of all the bars but never less than y 40 to 616. Five choices start at 40
// - 19 = 21, so there the band grows upward to 21.
SurfaceRect ChoiceMenu::RestoreRect(int count) {
  const int c = std::clamp(count, 1, kChoiceLimit);
  const int top = LayoutY(c, 0) - kBarAbove;
  const int bottom = LayoutY(c, c - 1) - kBarAbove + kBarHeight;
  return {0, std::min(kBandTop, top), kScreenWidth, std::max(kBandBottom, bottom)};
}

const char* ChoiceMenu::Text(int index) const {
  return Valid(index) && entries_[index].text ? entries_[index].text.get() : "";
}

void ChoiceMenu::Open(DrawSurface* screen, const SurfaceRect* rect, int count, int /*unused*/) {
  if (!screen || !rect || count < 1) return;
  rect_ = *rect;
  // The count and the open flag are set only after this succeeds, so a failed Open leaves both as
  // they were.
  if (!PrepareSurfaces(screen)) return;
  count_ = std::min(count, kChoiceLimit);
  open_ = 1;
  DisableHitAreas();
  last_drawn_ = kChoiceNothingDrawn;
}

bool ChoiceMenu::PrepareSurfaces(DrawSurface* screen) {
  ReleaseLayout();
  Renderer* renderer = g_app.renderer();
  text_layout_->Attach(renderer, kGlyphWidth, kGlyphHeight);
  layout_owner_ = renderer;
  TextStyle style{};
  // A missing default style is the only failure reported; surfaces that could not be made are
  // tested for where they are drawn.
  if (text_layout_->GetDefaultStyle(&style) != 0) return false;
  LogFont& font = style.font.log_font;
  font.height = kTextHeight;
  font.width = kTextHeight / 2;
  style.font.bold = 1;
  style.font.shadow = 1;
  style.font.text_colour = kTextColour;
  style.font.shadow_colour = 0;
  SetLogFontFace(&font, g_text_system.message_font(0).CStr());
  normal_ = style;
  text_layout_->SetStyle(&normal_);

  if (glyphs_.EnsureSized(SURFACE_KIND_DIB, kGlyphWidth, kGlyphHeight))
    glyphs_.get()->Fill(kGlyphClear, nullptr);
  colour_.EnsureSized(SURFACE_KIND_HEAP, kGlyphWidth, kColourHeight);
  if (sheet_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(sheet_.get(), kSheetName);
  lit_ = normal_;
  lit_.font.text_colour = kLitLayoutColour;
  if (screen_copy_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight)) {
    const SurfaceRect all{0, 0, kScreenWidth, kScreenHeight};
    // This must run before a choice is drawn: Draw puts these pixels back to wipe the last
    // highlight.
    screen_copy_.get()->Blt(0, 0, screen, &all);
  }
  return true;
}

void ChoiceMenu::SetChoice(int index, const char* text) {
  if (!text || !Valid(index)) return;
  Entry& e = entries_[index];
  const size_t n = std::strlen(text);
  // The length is in bytes, so a double-byte character counts as two of the half-width columns.
  e.x = LayoutX(static_cast<int>(n));
  // The y depends on count_, so Open has to come first.
  e.y = LayoutY(count_, index);
  e.text.reset(new (std::nothrow) char[n + 1]);
  if (!e.text) FatalExit(kOutOfMemory, g_app.title().CStr(), 0);
  std::memcpy(e.text.get(), text, n + 1);
  g_input.SetHitArea(kChoiceHitAreaFirst + index, kHitX, e.y - kBarAbove, kHitWidth, kBarHeight);
}

void ChoiceMenu::RegisterHitAreas() {
  for (int i = 0; i < count_; ++i)
    g_input.SetHitArea(kChoiceHitAreaFirst + i, kHitX, entries_[i].y - kBarAbove, kHitWidth,
                       kBarHeight);
}

void ChoiceMenu::Draw(DrawSurface* target, int highlight) {
  if (!target || !screen_copy_ || count_ == 0) return;
  // An unchanged highlight needs no repaint, except -1, which repaints on each call.
  if (highlight == last_drawn_ && last_drawn_ != -1) return;
  last_drawn_ = highlight;
  const SurfaceRect band = RestoreRect(count_);
  target->Blt(band.x0, band.y0, screen_copy_.get(), &band);
  const bool glyph_path = g_app.full_colour() == 1;
  for (int i = 0; i < count_; ++i) {
    const bool lit = highlight == kChoiceHitAreaFirst + i;
    if (glyph_path)
      DrawGlyphChoice(target, entries_[i], lit);
    else
      DrawLayoutChoice(target, entries_[i], lit);
  }
}

void ChoiceMenu::DrawGlyphChoice(DrawSurface* target, const Entry& e, bool lit) {
  if (sheet_) {
    target->BltMasked(0, e.y - kBarAbove, sheet_.get(), lit ? &kBarLit : &kBarNormal, sheet_.get(),
                      0, lit ? kBarLitMaskY : kBarNormalMaskY);
  }
  if (!glyphs_ || !colour_ || !e.text) return;
  DrawSurface* glyphs = glyphs_.get();
  DrawSurface* colour = colour_.get();
  const LogFont& font = (lit ? lit_ : normal_).font.log_font;
  // The text goes into glyphs_ as coverage, and colour_ filled with one colour is drawn through it
  // twice: the shadow one pixel right and down, then the text over it.
  g_text_system.DrawGlyphString(font, 0, 0, e.text.get(), glyphs);
  const SurfaceRect line{0, 0, kGlyphWidth, kTextHeight};
  colour->Fill(kShadowFill, nullptr);
  target->BltMasked(e.x + 1, e.y + 1, colour, &line, glyphs, 0, 0);
  colour->Fill(lit ? kLitGlyphColour : normal_.font.text_colour, nullptr);
  target->BltMasked(e.x, e.y, colour, &line, glyphs, 0, 0);
  // Emptied for the next choice, whose mask would otherwise still hold this text.
  glyphs->Fill(kGlyphClear, nullptr);
}

void ChoiceMenu::DrawLayoutChoice(DrawSurface* target, const Entry& e, bool lit) {
  if (!e.text) return;
  text_layout_->SetStyle(lit ? &lit_ : &normal_);
  text_layout_->ClearAndRender(e.text.get());
  DrawSurface* surface = text_layout_->GetSurface();
  if (!surface) return;
  const SurfaceRect r{0, 0, rect_.x1 - rect_.x0, kTextHeight};
  target->BltKey(e.x, e.y, surface, &r, kLayoutKey);
}

void ChoiceMenu::Close() {
  for (Entry& e : entries_) e = Entry{};
  screen_copy_.Release();
  glyphs_.Release();
  colour_.Release();
  sheet_.Release();
  ReleaseLayout();
  count_ = 0;
  open_ = 0;
  DisableHitAreas();
}

void ChoiceMenu::ReleaseLayout() { ReleaseScreenLayout(&text_layout_, &layout_owner_); }

// Runs over kChoiceLimit, not count_, because Close has already zeroed count_ and an earlier menu
// may have had more choices.
void ChoiceMenu::DisableHitAreas() {
  for (int i = 0; i < kChoiceLimit; ++i) g_input.area(kChoiceHitAreaFirst + i).enabled = 0;
}
