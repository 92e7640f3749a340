// part_menu_scene_draw.cpp: the action menu's picture for one hover: the
// categories, the open category's items with their counts, the help line,
// the status panel and the HUD buttons.
#include <algorithm>

#include "graphics/draw_surface.h"
#include "screens/part_menu_scene.h"
#include "screens/screens_globals.h"
#include "screens/sheet_coord.h"

namespace {

using namespace part_menu_layout;

constexpr int kCountLimit = 99;  // two digits
// The left column as the layout restores it; more categories reach lower.
constexpr int kLeftColumnBottom = 595;

}  // namespace

// The backdrop is read at the same coordinates it is drawn to, so it has to line up with the
// target pixel for pixel. With no backdrop picture the old pixels stay.
void PartMenuScene::Restore(DrawSurface* target, const SurfaceRect& r) {
  if (DrawSurface* backdrop = backdrop_.get()) target->Blt(r.x0, r.y0, backdrop, &r);
}

void PartMenuScene::Draw(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  if (!target || !sheet) return;
  // The last visible category sits at index visible_count_ - 1, so this is the lower edge of its
  // button. With no visible category the result lies above the first button, and the max below
  // keeps the restored column down to 595.
  const int drawn_bottom = kCategoryTop + kCategoryPitch * (visible_count_ - 1) + kCategoryHeight;
  Restore(target, {0, kCategoryTop, kCategoryWidth, std::max(kLeftColumnBottom, drawn_bottom)});
  Restore(target, kItemColumnBackground);
  target->Blt(kTopStrip.x0, kTopStrip.y0, sheet, &kTopStrip);
  if (Replaying()) {
    for (int k = 0; k < kGreyButtons; ++k) {
      // Both steps run leftwards from the rightmost button: 32 per picture on the sheet, 42 per
      // button on the screen.
      const int sx = kGreySheetX - 32 * k;
      Copy(target, kGreyAtX - 42 * k, 4,
           {sx, kGreySheetY, sx + kMenuButtonSize, kGreySheetY + kMenuButtonSize});
    }
  }
  if (LocalFlag(FLAG_PART_STATUS_SHOWN) == 1) DrawStatusPanel(target);
  DrawItems(target);
  const SurfaceRect& help = open_ >= 0 ? kHelpOpen : kHelpNone;
  target->Blt(kHelpX, kHelpY, sheet, &help);
  for (int k = 0; k < visible_count_; ++k) {
    const int hit = PART_HIT_CATEGORY_FIRST + visible_[k];
    // The hovered and the open category are left out because they get their own look further down;
    // being masked, a second picture would not fully hide a normal one underneath.
    if (hit != hover && hit != open_) DrawCategory(target, hit, kLookNormal);
  }
  if (open_ >= 0) DrawCategory(target, open_, kLookOpen);
  DrawHover(target, hover);
}

void PartMenuScene::DrawStatusPanel(DrawSurface* target) {
  DrawSurface* sheet = sheet_.get();
  Restore(target, kStatusPatch);
  target->BltMasked(kStatusPatch.x0, kStatusPatch.y0, sheet, &kStatusPanel, sheet,
                    kStatusPanelMaskX, kStatusPanelMaskY);
  // The product is formed in 64 bits, so an extreme flag value cannot overflow before SheetCoord
  // brings it back to 32.
  const int32_t x1 =
      SheetCoord(kFirstValueX + int64_t{kFirstValuePitch} * LocalFlag(FLAG_PART_STATUS_FIRST));
  const SurfaceRect first{x1, kFirstValueY, SheetCoord(int64_t{x1} + kFirstValuePitch),
                          kFirstValueY + kFirstValueHeight};
  // The mask lies directly below the digit picture, at the same x and one picture height further
  // down.
  target->BltMasked(kFirstValueAtX, kFirstValueAtY, sheet, &first, sheet, x1,
                    kFirstValueY + kFirstValueHeight);
  const int64_t v = LocalFlag(FLAG_PART_STATUS_SECOND);
  const int32_t x2 = SheetCoord(kSecondValuePitch * (v + kSecondValueFirst));
  const SurfaceRect second{x2, kSecondValueY, SheetCoord(int64_t{x2} + kSecondValuePitch),
                           kSecondValueY + kSecondValueHeight};
  target->BltMasked(kSecondValueAtX, kSecondValueAtY, sheet, &second, sheet, x2,
                    kSecondValueY + kSecondValueHeight);
}

void PartMenuScene::DrawItems(DrawSurface* target) {
  DrawSurface* sheet = sheet_.get();
  target->BltMasked(kItemColumnX, kItemColumnY, sheet, &kItemColumn, sheet, kItemColumnMaskX,
                    kItemColumnMaskY);
  // An open category missing from the visible list counts as none. Available has to answer false
  // for -1, because a true answer leads to kRowFlags[category] below.
  const int category = Position(open_) >= 0 ? open_ - PART_HIT_CATEGORY_FIRST : -1;
  for (int row = 0; row <= kBackRow; ++row) {
    const bool available = row == kBackRow ? BackAvailable() : Available(category, row);
    const int y = row == kBackRow ? kBackY : kItemTop + kItemPitch * row;
    if (!available) {
      target->BltMasked(kItemX, y, sheet, &kUnavailable, sheet, kUnavailableMaskX,
                        kUnavailableMaskY);
    } else if (row != kBackRow) {
      DrawCount(target, row, LocalFlag(kRowFlags[category][row]));
    }
  }
}

// Keeps both digit indices in 0..9: -3 shows as 00 and 120 as 99.
int PartMenuScene::CountShown(int32_t value) { return std::clamp(value, 0, kCountLimit); }

void PartMenuScene::DrawCount(DrawSurface* target, int row, int32_t value) {
  DrawSurface* sheet = sheet_.get();
  const int v = CountShown(value);
  const int y = kDigitTop + kItemPitch * row;
  // The source is one plain colour block, and the mask gives the digit its shape. For 47 the tens
  // use shape 4 and the units shape 7; 5 is drawn as 05.
  target->BltMasked(kTensX, y, sheet, &kDigitColour, sheet, kDigitShapeX + kDigitWidth * (v / 10),
                    kDigitShapeY);
  target->BltMasked(kUnitsX, y, sheet, &kDigitColour, sheet, kDigitShapeX + kDigitWidth * (v % 10),
                    kDigitShapeY);
}

void PartMenuScene::DrawCategory(DrawSurface* target, int hit, CategoryLook look) {
  // The place on the screen and the place on the sheet are counted differently. If categories 0, 2
  // and 5 are visible, hit 10 is category 2: it is drawn in the second slot (k = 1) but taken from
  // sheet row 2.
  const int k = Position(hit);
  if (k < 0) return;
  DrawSurface* sheet = sheet_.get();
  const int c = hit - PART_HIT_CATEGORY_FIRST;
  const int x = kLookWidth * look, y = kCategorySheetY + kCategoryHeight * c;
  const SurfaceRect picture{x, y, x + kLookWidth, y + kCategoryHeight};
  target->BltMasked(0, kCategoryTop + kCategoryPitch * k, sheet, &picture, sheet,
                    x + kLookMaskOffset, y);
}

// Runs last in Draw, so its help line replaces the general one already drawn there. A hover of -1
// matches no branch and leaves the picture as it is.
void PartMenuScene::DrawHover(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  if (hover >= 0 && hover < kItemRows) {
    const int sx = kLitItemX + kItemSize * hover;
    const SurfaceRect lit{sx, kLitItemY, sx + kItemSize, kLitItemY + kItemSize};
    target->BltMasked(kItemX, kItemTop + kItemPitch * hover, sheet, &lit, sheet, kLitMaskX,
                      kLitMaskY);
    const int hy = kHelpItemTop + kHelpItemPitch * hover;
    const SurfaceRect help{0, hy, kHelpWidth, hy + kHelpItemPitch};
    target->Blt(kHelpX, kHelpY, sheet, &help);
  } else if (hover == kBackRow) {
    target->BltMasked(kItemX, kBackY, sheet, &kLitBack, sheet, kLitMaskX, kLitMaskY);
    target->Blt(kHelpX, kHelpY, sheet, &kHelpBack);
  } else if (hover >= PART_HIT_CATEGORY_FIRST && hover < PART_HIT_CATEGORY_FIRST + kCategoryCount) {
    // The open category keeps its open look under the pointer.
    if (hover != open_) DrawCategory(target, hover, kLookHovered);
  } else if (hover >= PART_HIT_SAVE && hover <= PART_HIT_TITLE) {
    // Hits 14 to 20 map straight to positions: 14 reads the sheet at x 432 and lands at x 723, 20
    // reads at 624 and lands at 975.
    const int sx = 32 * hover - 16;
    Copy(target, 42 * hover + 135, 4, {sx, 246, sx + kMenuButtonSize, 246 + kMenuButtonSize});
  }
}
