// save_load_scene_draw.cpp: the page of the save and load screen: the slot
// list with dates and digit strips, the current tab, the hovered element and
// the detail of the hovered slot (thumbnail, number, comment).
#include <cstring>
#include <string>

#include "graphics/draw_surface.h"
#include "screens/save_load_layout.h"
#include "screens/save_load_scene.h"
#include "screens/screens_globals.h"
#include "text/text_layout.h"

namespace {

namespace layout = save_load_layout;

constexpr uint32_t kCommentColour = 0x00FFFFFF;
constexpr uint32_t kCommentShadow = 0x00444444;
constexpr int kCommentFontHeight = 20;
constexpr int kCommentFontWidth = 10;
constexpr char kCommentPrefix[] = "@s020";

// The last `count` decimal digits of value at the strip's cells, x by x; a
// value past what the digits hold shows its last digits.
void DrawNumber(DrawSurface* target, DrawSurface* sheet, const layout::DigitStrip& strip,
                const int* xs, int count, int y, unsigned value) {
  // The colour cell is the same for every digit; the mask alone gives the digit its shape.
  const SurfaceRect colour{strip.colour_x, strip.y, strip.colour_x + strip.width,
                           strip.y + strip.height};
  // Works from the last digit to the first and keeps leading zeros: 7 with a count of 3 is drawn
  // as 007. For digit 7 of kDateDigits the mask starts at x 12 + 12 x 7 = 96.
  for (int i = count - 1; i >= 0; --i) {
    const int d = static_cast<int>(value % 10);
    target->BltMasked(xs[i], y, sheet, &colour, sheet, strip.shape_x + strip.shape_pitch * d,
                      strip.y);
    value /= 10;
  }
}

// Sheet rectangle of tab t in the column at x. Tab 3 in the current column covers x 448 to 496 and
// y 873 to 908.
SurfaceRect TabRect(int x, int t) {
  const int y = layout::kTabSheetY + layout::kTabSheetPitch * t;
  return {x, y, x + layout::kTab.width, y + layout::kTab.height};
}

}  // namespace

void SaveLoadScene::AttachCommentLayout() {
  // Load can run many times in the life of the scene, so an earlier attachment is given up before
  // a new one is made.
  ReleaseCommentLayout();
  Renderer* renderer = g_app.renderer();
  if (!renderer ||
      comment_layout_->Attach(renderer, layout::kCommentWidth, layout::kCommentHeight) != 0)
    return;
  // Recorded before the style is set, so that ReleaseCommentLayout knows the renderer even when
  // the default style cannot be read.
  layout_owner_ = renderer;
  TextStyle style{};
  if (comment_layout_->GetDefaultStyle(&style) != 0) return;
  style.font.log_font.height = kCommentFontHeight;
  style.font.log_font.width = kCommentFontWidth;
  style.font.text_colour = kCommentColour;
  style.font.shadow = 1;
  style.font.shadow_colour = kCommentShadow;
  style.font.bold = 0;
  // Only the top left of the surface is shown: lines break at its right edge,
  // not at the surface's, so a long comment wraps instead of being cut.
  style.right_margin = static_cast<uint16_t>(layout::kCommentShown.x1);
  comment_layout_->SetStyle(&style);
}

// Also runs while layout_owner_ is still null: at the first Load, and when a scene that was never
// loaded is unloaded.
void SaveLoadScene::ReleaseCommentLayout() {
  ReleaseScreenLayout(&comment_layout_, &layout_owner_);
}

// Paints the complete page each time, from the background up, so an old highlight or detail needs
// no erasing. The hover part comes last and lies over the list and the current tab. A hover of -1
// gives the plain page, as ShowPage wants it for the transition.
void SaveLoadScene::DrawSlotDetail(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  if (!target || !sheet) return;
  target->Blt(0, 0, sheet, &layout::kPagePicture);
  DrawSlotList(target);
  const SurfaceRect tab = TabRect(layout::kCurrentTabX, page_);
  target->Blt(layout::kTab.x + layout::kTabPitch * page_, layout::kTab.y, sheet, &tab);

  // A delete box shows its slot's detail just as the row does, so the player sees what would be
  // deleted.
  if (hover >= SAVELOAD_HIT_DELETE && hover < SAVELOAD_HIT_DELETE + kRows) {
    const int r = hover - SAVELOAD_HIT_DELETE;
    target->Blt(layout::kDeleteBox.x, layout::kDeleteBox.y + layout::kRowPitch * r, sheet,
                &layout::kDeleteLit);
    DrawDetail(target, SlotOfRow(r));
  } else if (hover >= SAVELOAD_HIT_ROW && hover < SAVELOAD_HIT_ROW + kRows) {
    const int r = hover - SAVELOAD_HIT_ROW;
    target->BltMasked(layout::kRow.x, layout::kRow.y + layout::kRowPitch * r, sheet,
                      &layout::kRowLit, sheet, layout::kRowLitMaskX, layout::kRowLitMaskY);
    DrawDetail(target, SlotOfRow(r));
  } else if (hover >= SAVELOAD_HIT_TAB && hover < SAVELOAD_HIT_TAB + kPages) {
    const int t = hover - SAVELOAD_HIT_TAB;
    // Drawn after the current tab, so hovering that tab replaces its current look with the hovered
    // one.
    const SurfaceRect lit = TabRect(layout::kHoverTabX, t);
    target->Blt(layout::kTab.x + layout::kTabPitch * t, layout::kTab.y, sheet, &lit);
  } else {
    DrawButtonHighlight(target, hover);
  }
}

void SaveLoadScene::DrawButtonHighlight(DrawSurface* target, int hover) {
  struct Lit {
    int hit;
    const layout::Place& at;
    const SurfaceRect& from;
  };
  // Both mode switches use one place and one sheet rectangle; the picture differs because sheet_
  // holds the sheet of the current mode. A hover that is not listed, such as -1 or a box button,
  // draws nothing.
  const Lit lits[] = {
      {SAVELOAD_HIT_TO_LOAD, layout::kModeSwitch, layout::kModeSwitchLit},
      {SAVELOAD_HIT_TO_SAVE, layout::kModeSwitch, layout::kModeSwitchLit},
      {SAVELOAD_HIT_DELETE_ALL, layout::kDeleteAll, layout::kDeleteAllLit},
      {SAVELOAD_HIT_BACK, layout::kBack, layout::kBackLit},
  };
  for (const Lit& lit : lits)
    if (lit.hit == hover) target->Blt(lit.at.x, lit.at.y, sheet_.get(), &lit.from);
}

void SaveLoadScene::DrawSlotList(DrawSurface* target) {
  DrawSurface* sheet = sheet_.get();
  for (int r = 0; r < kRows; ++r) {
    const int slot = SlotOfRow(r);
    const int y = layout::kListTop + layout::kRowPitch * r;
    if (SlotUsed(slot)) {
      // SlotUsed has just ruled out a null record.
      const SaveRecord& s = *g_save_store.slot(slot);
      // The list always shows the year as 20yy.
      const unsigned year = 2000u + s.year % 100u;
      // A stored year of 2024 or of 24 both give 2024. For row 2 the date stands at y 120 + 118 =
      // 238 and the time 22 below it, at 260.
      DrawNumber(target, sheet, layout::kDateDigits, layout::kYearX, 4, y, year);
      DrawNumber(target, sheet, layout::kDateDigits, layout::kMonthX, 2, y, s.month);
      DrawNumber(target, sheet, layout::kDateDigits, layout::kDayX, 2, y, s.day);
      const int y2 = y + layout::kSecondLine;
      DrawNumber(target, sheet, layout::kDateDigits, layout::kHourX, 2, y2, s.hour);
      DrawNumber(target, sheet, layout::kDateDigits, layout::kMinuteX, 2, y2, s.minute);
      DrawNumber(target, sheet, layout::kDateDigits, layout::kSecondX, 2, y2, s.second);
    }
    // Unused slots get their number too. Counting from 1, a page's slots run from 001 on the first
    // page to 100 on the last, which fits the three cells.
    DrawNumber(target, sheet, layout::kListDigits, layout::kSlotNumberX, 3,
               layout::kSlotNumberTop + layout::kRowPitch * r, static_cast<unsigned>(slot + 1));
  }
}

// The order matters: the comment area covers y 80 to 200 and the thumbnail starts at y 118, so a
// thumbnail drawn later would cover part of the comment. The test for a used slot also lets
// DrawComment dereference the record.
void SaveLoadScene::DrawDetail(DrawSurface* target, int slot) {
  if (!SlotUsed(slot)) return;
  DrawThumbnail(target, slot);
  DrawNumber(target, sheet_.get(), layout::kDetailDigits, layout::kDetailNumberX, 3,
             layout::kDetailNumberY, static_cast<unsigned>(slot + 1));
  DrawComment(target, slot);
}

void SaveLoadScene::DrawThumbnail(DrawSurface* target, int slot) {
  const std::string name = ThumbnailName(slot);
  // A slot may have no picture file, as SaveThumbnailFile deletes it when the codec cannot write
  // one; the page background then stays visible.
  if (!g_app.ImageExists(name.c_str()) || !thumbnail_.Ensure(SURFACE_KIND_HEAP)) return;
  DrawSurface* thumbnail = thumbnail_.get();
  if (g_app.LoadImage(thumbnail, name.c_str()) == 1) {
    const SurfaceRect all{0, 0, layout::kThumbnailWidth, layout::kThumbnailHeight};
    target->Blt(layout::kThumbnailX, layout::kThumbnailY, thumbnail, &all);
  }
  // The picture is not kept: the surface goes back to an empty thumbnail.
  thumbnail->Destroy();
  // Brought back to the size that Load and MakeSlotThumbnail ask for, so the next save can draw
  // its picture into it.
  thumbnail_.EnsureSized(SURFACE_KIND_HEAP, layout::kThumbnailWidth, layout::kThumbnailHeight);
}

void SaveLoadScene::DrawComment(DrawSurface* target, int slot) {
  // There is no surface to draw from if the layout could not be attached; the number and thumbnail
  // are shown all the same.
  DrawSurface* surface = comment_layout_->GetSurface();
  if (!surface) return;
  const SaveRecord& record = *g_save_store.slot(slot);
  // A record's field need not end in a NUL: never read past it.
  std::string text(kCommentPrefix);
  text.append(record.comment, strnlen(record.comment, sizeof record.comment));
  // The one layout serves all slots, so the text of the slot hovered before must be cleared first.
  comment_layout_->ClearAndRender(text.c_str());
  // The key colour is left out of the copy, so the thumbnail shows through around the letters.
  // Only the top left 400 x 120 of the 1000 x 300 surface is copied; lines beyond that height are
  // not seen.
  target->BltKey(layout::kCommentX, layout::kCommentY, surface, &layout::kCommentShown,
                 kLayoutKeyColour);
}
