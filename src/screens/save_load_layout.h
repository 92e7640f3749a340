// save_load_layout.h: where the save and load screen's elements lie on the
// screen and on its page sheets "p_save" and "p_load" (1024 x 1118: the page
// picture on top, every highlight and digit strip below it).
#pragma once

#include "graphics/surface_rect.h"

namespace save_load_layout {

struct Place {
  int x, y, width, height;
};

// Screen places; rows step down by kRowPitch, tabs right by kTabPitch.
constexpr int kRowPitch = 59;
constexpr int kTabPitch = 58;
constexpr Place kDeleteBox{27, 148, 56, 13};
constexpr Place kRow{13, 114, 208, 50};
constexpr Place kTab{233, 24, 48, 35};
constexpr Place kModeSwitch{629, 715, 176, 35};
constexpr Place kDeleteAll{829, 24, 176, 35};
constexpr Place kBack{829, 715, 176, 35};

// Sheet rectangles.
constexpr SurfaceRect kPagePicture{0, 0, 1024, 768};
constexpr SurfaceRect kRowLit{608, 768, 816, 818};
constexpr int kRowLitMaskX = 608, kRowLitMaskY = 818;
constexpr SurfaceRect kDeleteLit{552, 768, 608, 781};
// Tab t of the current page at (kCurrentTabX, kTabSheetY + 35 t), hovered at kHoverTabX.
constexpr int kCurrentTabX = 448, kHoverTabX = 400, kTabSheetY = 768, kTabSheetPitch = 35;
constexpr SurfaceRect kBackLit{176, 768, 352, 803};
constexpr SurfaceRect kModeSwitchLit{176, 803, 352, 838};
constexpr SurfaceRect kDeleteAllLit{176, 838, 352, 873};

// A digit strip: the colour cell, and the shape of digit d at
// shape_x + shape_pitch d on the same row, used as the colour's mask.
struct DigitStrip {
  int colour_x, y, width, height, shape_x, shape_pitch;
};
constexpr DigitStrip kListDigits{0, 873, 16, 24, 16, 16};
constexpr DigitStrip kDateDigits{0, 897, 12, 18, 12, 12};
constexpr DigitStrip kDetailDigits{0, 915, 16, 20, 16, 16};

// The slot list: row r's first line at y = kListTop + 59 r.
constexpr int kListTop = 120;
constexpr int kSecondLine = 22;
constexpr int kYearX[4] = {90, 103, 116, 129};  // "20" and the year's last two digits
constexpr int kMonthX[2] = {154, 167};
constexpr int kDayX[2] = {192, 205};
constexpr int kHourX[2] = {116, 129};
constexpr int kMinuteX[2] = {154, 167};
constexpr int kSecondX[2] = {192, 205};
constexpr int kSlotNumberX[3] = {27, 45, 63};
constexpr int kSlotNumberTop = 119;

// The detail of the hovered slot.
constexpr int kThumbnailX = 235, kThumbnailY = 118;
constexpr int kThumbnailWidth = 768, kThumbnailHeight = 576;
constexpr int kDetailNumberX[3] = {328, 344, 360};
constexpr int kDetailNumberY = 80;
constexpr int kCommentX = 519, kCommentY = 80;
constexpr SurfaceRect kCommentShown{0, 0, 400, 120};
constexpr int kCommentWidth = 1000, kCommentHeight = 300;

}  // namespace save_load_layout
