// part_menu_layout.h: the action menu's layout: which item flag fills which
// row of each category, the hit areas and the rectangles of "p_tavrin_part".
#pragma once

#include "graphics/surface_rect.h"

namespace part_menu_layout {

constexpr int kCategoryCount = 6;
constexpr int kItemRows = 7;  // rows 0..6; row 7 is back
constexpr int kBackRow = 7;

// The item flag of each row of each category, 0 where the row has none. An
// item's action code is its flag less 300.
constexpr int kRowFlags[kCategoryCount][kItemRows] = {
    {303, 304, 0, 305, 306, 308, 307}, {315, 316, 317, 318, 319, 321, 320},
    {309, 310, 311, 312, 313, 0, 314}, {0, 0, 0, 0, 0, 302, 301},
    {0, 323, 0, 324, 0, 322, 0},       {0, 326, 0, 0, 0, 0, 325},
};

// The order in which the item flags are walked to find the visible
// categories, with the category each belongs to (-1: the back flag, none).
struct WalkStep {
  int first, last, category;
};
constexpr WalkStep kWalk[] = {
    {303, 308, 0}, {315, 321, 1}, {309, 314, 2},  {301, 302, 3},
    {322, 324, 4}, {325, 326, 5}, {327, 327, -1},
};

// Category buttons: list position k at (0, 366 + 58 k), 200 x 54.
constexpr int kCategoryTop = 366, kCategoryPitch = 58, kCategoryWidth = 200, kCategoryHeight = 54;
// Sheet: category c's looks from (0, 768 + 54 c), 200 apart; masks 600 to the right.
constexpr int kCategorySheetY = 768, kLookWidth = 200, kLookMaskOffset = 600;
enum CategoryLook { kLookNormal = 0, kLookHovered = 1, kLookOpen = 2 };

// Item rows: row r at (966, 78 + 52 r), 36 x 36; back at (966, 455).
constexpr int kItemX = 966, kItemTop = 78, kItemPitch = 52, kItemSize = 36, kBackY = 455;

constexpr SurfaceRect kTopStrip{719, 0, 1024, 40};
constexpr SurfaceRect kItemColumn{1024, 56, 1104, 533};
constexpr int kItemColumnMaskX = 1104, kItemColumnMaskY = 56, kItemColumnX = 944, kItemColumnY = 56;
constexpr SurfaceRect kItemColumnBackground{944, 56, 1024, 533};
constexpr SurfaceRect kUnavailable{916, 1092, 952, 1128};
constexpr int kUnavailableMaskX = 952, kUnavailableMaskY = 1092;
constexpr int kLitItemX = 592, kLitItemY = 1092, kLitMaskX = 880, kLitMaskY = 1092;
constexpr SurfaceRect kLitBack{844, 1092, 880, 1128};

// Counts: two digits of 6 x 8 at x 998 and 1004, y 114 + 52 r; one colour
// cell and a shape per digit.
constexpr SurfaceRect kDigitColour{592, 1128, 598, 1136};
constexpr int kDigitShapeX = 598, kDigitShapeY = 1128, kDigitWidth = 6;
constexpr int kTensX = 998, kUnitsX = 1004, kDigitTop = 114;

// Help lines at (7, 635).
constexpr int kHelpX = 7, kHelpY = 635, kHelpWidth = 592;
constexpr SurfaceRect kHelpNone{0, 1092, 592, 1126};
constexpr SurfaceRect kHelpOpen{0, 1330, 592, 1364};
constexpr int kHelpItemTop = 1364, kHelpItemPitch = 34;
constexpr SurfaceRect kHelpBack{0, 1602, 592, 1636};

// The status panel, shown while local flag 0 is 1, over the picture's patch.
constexpr SurfaceRect kStatusPatch{8, 47, 152, 133};
constexpr SurfaceRect kStatusPanel{592, 1270, 736, 1356};
constexpr int kStatusPanelMaskX = 736, kStatusPanelMaskY = 1270;
constexpr int kFirstValueX = 592, kFirstValuePitch = 34, kFirstValueY = 1136,
              kFirstValueHeight = 45;
constexpr int kFirstValueAtX = 106, kFirstValueAtY = 55;
constexpr int kSecondValuePitch = 16, kSecondValueFirst = 37, kSecondValueY = 1226,
              kSecondValueHeight = 22;
constexpr int kSecondValueAtX = 66, kSecondValueAtY = 104;

// HUD menu buttons 14..20 (save, load, flow chart, play data, configuration,
// volume, title) at 42 t + 135, 4; lit from the HUD sheet at 32 t - 16, 246.
constexpr int kMenuButtonSize = 32;
// Greyed while replaying: HUD sheet x 528, 496, 464, 432 at y 434 to x 849, 807, 765, 723.
constexpr int kGreyButtons = 4, kGreySheetX = 528, kGreySheetY = 434, kGreyAtX = 849;

}  // namespace part_menu_layout
