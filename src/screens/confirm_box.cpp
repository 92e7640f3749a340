// confirm_box.cpp: the sheet "p_MsgBox", its placements and drawing.
#include "screens/confirm_box.h"

#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"

namespace {

// Shows a yes/no question over a darkened screen, with all its pictures cut from one sheet. Load
// has to come before Open, because without the sheet only the darkening appears. Open fixes the
// placement and the two hit indices, which DrawConfirmButtons reads on later calls. The backup
// holds the frame and question without buttons, so each redraw starts from a bare box.
constexpr const char* kSheetName = "p_MsgBox";
constexpr uint32_t kDarken = 0x88888888;  // each channel times 0x88 / 256

// The two placements differ only in y, by 56 pixels: the frame moves from 243 to 299, the question
// from 255 to 311 and the buttons from 339 to 395.
constexpr ConfirmLayout kUpper{248, 243, 261, 255, 338, 339, 526, 339};
constexpr ConfirmLayout kLower{248, 299, 261, 311, 338, 395, 526, 395};

// Sheet elements: picture and mask position.
struct SheetPart {
  SurfaceRect picture;
  int mask_x, mask_y;
};
constexpr SheetPart kFrame{{0, 0, 528, 170}, 0, 170};
constexpr SheetPart kYes{{0, 340, 160, 390}, 0, 440};
constexpr SheetPart kYesLit{{160, 340, 320, 390}, 160, 440};
constexpr SheetPart kNo{{0, 390, 160, 440}, 0, 490};
constexpr SheetPart kNoLit{{160, 390, 320, 440}, 160, 490};
constexpr int kRowX = 320, kRowWidth = 504, kRowHeight = 66, kRowMaskX = 824;

}  // namespace

const ConfirmLayout& ConfirmBox::Layout(ConfirmPlacement placement) {
  return placement == ConfirmPlacement::kUpper ? kUpper : kLower;
}

void ConfirmBox::Load() {
  // Repeated calls are harmless: the picture is read only while there is no sheet.
  if (!sheet_) {
    if (sheet_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(sheet_.get(), kSheetName);
  }
  backup_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
}

void ConfirmBox::Unload() {
  sheet_.Release();
  backup_.Release();
}

void ConfirmBox::Open(DrawSurface* screen, ConfirmRow row, ConfirmPlacement placement,
                      int yes_index, int no_index) {
  placement_ = placement;
  yes_index_ = yes_index;
  no_index_ = no_index;
  const ConfirmLayout& at = Layout(placement);
  if (screen) {
    screen->MulColor(kDarken, nullptr);
    if (DrawSurface* sheet = sheet_.get()) {
      screen->BltMasked(at.box_x, at.box_y, sheet, &kFrame.picture, sheet, kFrame.mask_x,
                        kFrame.mask_y);
      // The enum value is itself the sheet row: CONFIRM_ROW_QUIT is 868, so the question is cut
      // from 320,868 to 824,934, with its mask directly to the right at x 824.
      const int y = static_cast<int>(row);
      const SurfaceRect question{kRowX, y, kRowX + kRowWidth, y + kRowHeight};
      screen->BltMasked(at.row_x, at.row_y, sheet, &question, sheet, kRowMaskX, y);
    }
    // Copied before the buttons are drawn; a copy taken later would carry the unlit buttons into
    // every restore.
    if (DrawSurface* backup = backup_.get()) {
      const SurfaceRect all{0, 0, kScreenWidth, kScreenHeight};
      backup->Blt(0, 0, screen, &all);
    }
    DrawConfirmButtons(screen, -1);
  }
  g_input.DisableHitAreas();
  g_input.SetHitArea(yes_index, at.yes_x, at.yes_y, kButtonWidth, kButtonHeight);
  g_input.SetHitArea(no_index, at.no_x, at.no_y, kButtonWidth, kButtonHeight);
}

void ConfirmBox::DrawConfirmButtons(DrawSurface* target, int hover) {
  if (!target) return;
  const ConfirmLayout& at = Layout(placement_);
  if (DrawSurface* backup = backup_.get()) {
    const SurfaceRect box{at.box_x, at.box_y, at.box_x + kBoxWidth, at.box_y + kBoxHeight};
    target->Blt(at.box_x, at.box_y, backup, &box);
  }
  DrawSurface* sheet = sheet_.get();
  if (!sheet) return;
  const SheetPart& yes = hover == yes_index_ ? kYesLit : kYes;
  const SheetPart& no = hover == no_index_ ? kNoLit : kNo;
  target->BltMasked(at.yes_x, at.yes_y, sheet, &yes.picture, sheet, yes.mask_x, yes.mask_y);
  target->BltMasked(at.no_x, at.no_y, sheet, &no.picture, sheet, no.mask_x, no.mask_y);
}
