// cg_gallery_draw.cpp: the gallery's grid screen drawn from "p_cg" and the
// page's thumbnail sheet: tabs, group tiles, counts, completion.
#include "graphics/draw_surface.h"
#include "screens/cg_gallery_scene.h"
#include "screens/screens_globals.h"
#include "screens/sheet_draw.h"

namespace {

// Paints the grid screen in layers from one sheet, with the thumbnails from a second. DrawHover is
// the entry: it lays the background, then DrawGrid, DrawCompletion and the current tab, and last
// the hovered item on top. Because it repaints everything, an old highlight needs no erasing. What
// is locked or seen comes from cg_seen in the system data, and page_ chooses the groups.
constexpr SurfaceRect kBackground{0, 0, 1024, 768};
constexpr int kTabX = 233, kTabStep = 58, kTabY = 24, kTabWidth = 48, kTabHeight = 35;
// On the sheet the tabs stand in two columns, hovered at 400 and current at 448, with one row of
// 35 pixels for each page.
constexpr int kCurrentTabX = 448, kHoveredTabX = 400, kTabSheetY = 768;
constexpr SurfaceRect kBackLit{176, 768, 352, 803};
constexpr int kBackX = 829, kBackY = 715;
constexpr SurfaceRect kCompletionMark{848, 768, 992, 812};
constexpr int kCompletionMarkX = 825, kCompletionY = 51, kCompletionTensX = 857,
              kCompletionOnesX = 889;
// One colour block serves all ten digits; the mask gives the shape. The mask of digit d starts at
// 528 + 32 * d, so 9 covers 816 to 848.
constexpr SurfaceRect kCompletionColour{496, 768, 528, 816};
constexpr int kCompletionMaskX = 528, kCompletionMaskY = 768, kCompletionDigitWidth = 32;
// Group tiles, 216 x 122.
constexpr int kSlotX = 54, kSlotStepX = 232, kSlotY = 131, kSlotStepY = 136;
constexpr int kTileWidth = 216, kTileHeight = 122;
constexpr SurfaceRect kFrame{712, 843, 928, 965};  // the backdrop, and the mask of every tile
constexpr SurfaceRect kLockedTile{496, 843, 712, 965};
constexpr int kHoverMaskX = 712, kHoverMaskY = 965;
// Count digits, 16 x 27, one row below the tile's picture.
constexpr int kCountY = 94, kCountWidth = 16, kCountHeight = 27;
// Colours and masks each hold ten digits with the slash straight after them: 496 + 160 = 656 and
// 672 + 160 = 832.
constexpr int kCountColourX = 496, kCountMaskX = 672, kCountSheetY = 816;
constexpr SurfaceRect kSlashColour{656, 816, 672, 843};
constexpr int kSlashMaskX = 832;

// Slots run left to right in rows of four: slot 5 is column 1, row 1, at (286, 267).
int SlotX(int slot) { return kSlotX + kSlotStepX * (slot % 4); }
int SlotY(int slot) { return kSlotY + kSlotStepY * (slot / 4); }
// The cells on the thumbnail sheet touch each other, unlike the tiles on screen: slot 5 is at
// (216, 122).
SurfaceRect ThumbnailCell(int slot) {
  return SheetRect(kTileWidth * (slot % 4), kTileHeight * (slot / 4), kTileWidth, kTileHeight);
}
SurfaceRect Tab(int sheet_x, int t) {
  return SheetRect(sheet_x, kTabSheetY + kTabHeight * t, kTabWidth, kTabHeight);
}

}  // namespace

// The group's pictures are a run of indexes into cg_seen, with GroupEnd exclusive. Only the value
// 1 counts as seen.
int CgGalleryScene::SeenIn(int group) const {
  const int32_t* seen = g_system_data.payload().cg_seen;
  int count = 0;
  for (int i = groups_.GroupStart(group); i < groups_.GroupEnd(group); ++i) count += seen[i] == 1;
  return count;
}

// x and y are the tile's top-left corner; the glyph offsets from CountGlyphs are relative to it.
void CgGalleryScene::DrawCount(DrawSurface* target, int seen, int total, int x, int y) {
  CgCountGlyph glyphs[kCgCountGlyphMax];
  const int n = CountGlyphs(seen, total, glyphs);
  DrawSurface* sheet = sheet_.get();
  for (int i = 0; i < n; ++i) {
    const CgCountGlyph& g = glyphs[i];
    if (g.digit == kCgCountSlash) {
      SheetMasked(target, x + g.x, y + kCountY, sheet, kSlashColour, kSlashMaskX, kCountSheetY);
    } else {
      // Digit 7 takes its colour from x = 608 and its mask from x = 784.
      const SurfaceRect colour =
          SheetRect(kCountColourX + kCountWidth * g.digit, kCountSheetY, kCountWidth, kCountHeight);
      SheetMasked(target, x + g.x, y + kCountY, sheet, colour, kCountMaskX + kCountWidth * g.digit,
                  kCountSheetY);
    }
  }
}

void CgGalleryScene::DrawCompletion(DrawSurface* target) {
  const int percent = CompletionPercent(g_system_data.payload().cg_seen, PictureCount());
  DrawSurface* sheet = sheet_.get();
  // A finished gallery shows a ready-made mark, so the digits below need no third place.
  if (percent == 100) {
    SheetCopy(target, kCompletionMarkX, kCompletionY, sheet, kCompletionMark);
    return;
  }
  const auto digit = [&](int x, int d) {
    SheetMasked(target, x, kCompletionY, sheet, kCompletionColour,
                kCompletionMaskX + kCompletionDigitWidth * d, kCompletionMaskY);
  };
  // No leading zero: 7 percent draws one digit, in the ones place.
  if (percent >= 10) digit(kCompletionTensX, percent / 10);
  digit(kCompletionOnesX, percent % 10);
}

void CgGalleryScene::DrawGrid(DrawSurface* target) {
  DrawSurface* sheet = sheet_.get();
  if (!target || !sheet) return;
  for (int slot = 0; slot < CgGroups::kSlotsPerPage; ++slot) {
    const int g = groups_.GroupAt(page_, slot);
    // Groups fill a page from the front, so the first empty slot ends it.
    if (g < 0) break;
    const int x = SlotX(slot), y = SlotY(slot);
    const int seen = SeenIn(g);
    if (seen == 0) {
      target->BltMasked(x, y, sheet, &kLockedTile, sheet, kFrame.x0, kFrame.y0);
    } else {
      // The backdrop goes down first and remains visible when there is no thumbnail sheet. The
      // same rectangle is the mask that trims the thumbnail.
      target->Blt(x, y, sheet, &kFrame);
      const SurfaceRect cell = ThumbnailCell(slot);
      if (DrawSurface* thumbs = thumbs_.get())
        target->BltMasked(x, y, thumbs, &cell, sheet, kFrame.x0, kFrame.y0);
    }
    DrawCount(target, seen, groups_.GroupEnd(g) - groups_.GroupStart(g), x, y);
  }
}

// A hover of -1 matches no branch and draws the plain grid.
void CgGalleryScene::DrawHover(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  SheetCopy(target, 0, 0, sheet, kBackground);
  DrawGrid(target);
  DrawCompletion(target);
  // Drawn before the hovered tab, so pointing at the current tab shows its hovered look.
  SheetCopy(target, kTabX + kTabStep * page_, kTabY, sheet, Tab(kCurrentTabX, page_));
  if (hover >= kCgFirstTab && hover < kCgFirstSlot) {
    const int t = hover - kCgFirstTab;
    SheetCopy(target, kTabX + kTabStep * t, kTabY, sheet, Tab(kHoveredTabX, t));
  } else if (hover >= kCgFirstSlot && hover <= kCgLastSlot) {
    const int slot = hover - kCgFirstSlot;
    const int g = groups_.GroupAt(page_, slot);
    if (g < 0) return;
    const int x = SlotX(slot), y = SlotY(slot);
    const int seen = SeenIn(g);
    // A locked tile is drawn again through the hover mask; a seen one gets its whole thumbnail,
    // unmasked, over the frame.
    if (seen == 0)
      SheetMasked(target, x, y, sheet, kLockedTile, kHoverMaskX, kHoverMaskY);
    else
      SheetCopy(target, x, y, thumbs_.get(), ThumbnailCell(slot));
    // The tile just drawn covered the count, which lies inside it at y + 94, so it is drawn again.
    DrawCount(target, seen, groups_.GroupEnd(g) - groups_.GroupStart(g), x, y);
  } else if (hover == kCgBack) {
    SheetCopy(target, kBackX, kBackY, sheet, kBackLit);
  }
}
