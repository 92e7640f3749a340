// map_layout.h: the map screen's layout: its eleven areas, fifteen markers,
// where each marker type stands, and the rectangles of its sheets.
#pragma once

#include "graphics/surface_rect.h"

namespace map_layout {

constexpr int kAreaCount = 11;
constexpr int kMarkerCount = 15;

// Area a (1..11) lights up at x, y with the colour patch from (520, 768) of
// the area's size, through the area's mask at mask x, mask y.
struct Area {
  int x, y, mask_x, mask_y, width, height;
};
constexpr Area kAreas[kAreaCount] = {
    {542, 262, 0, 768, 408, 256},  {137, 133, 0, 1024, 344, 246}, {118, 445, 408, 1153, 24, 35},
    {803, 192, 408, 970, 80, 61},  {147, 113, 408, 899, 96, 71},  {612, 211, 408, 768, 112, 65},
    {322, 380, 408, 1100, 32, 53}, {118, 378, 408, 833, 96, 66},  {409, 402, 408, 1031, 96, 69},
    {476, 42, 0, 1270, 216, 115},  {497, 491, 0, 1385, 168, 118},
};
constexpr int kAreaPatchX = 520, kAreaPatchY = 768;

// Marker m is placed by local flag 217 + m. Its pictures start at (424, row):
// normal, then highlighted, then the mask, each width wide.
struct Marker {
  int result;  // stored in local flag 234 when it is chosen
  int row;
  int width;
  int height;
  int help_row;
  int advance;  // how far the next marker of the same type stands to the right
};
constexpr Marker kMarkers[kMarkerCount] = {
    {0, 1629, 48, 92, 0, 48},   {2, 1721, 48, 92, 1, 48},   {4, 1813, 48, 92, 2, 48},
    {5, 1905, 48, 92, 3, 48},   {6, 1997, 48, 92, 4, 48},   {7, 2181, 48, 92, 6, 48},
    {8, 2273, 48, 92, 7, 48},   {9, 2733, 80, 92, 12, 80},  {10, 2089, 48, 92, 5, 48},
    {11, 2365, 48, 92, 8, 48},  {12, 2457, 48, 92, 9, 48},  {13, 2549, 48, 92, 10, 48},
    {14, 2641, 48, 92, 11, 48}, {19, 2825, 32, 32, 13, 48}, {20, 2825, 32, 32, 14, 48},
};
constexpr int kMarkerPictureX = 424;

// Where the first marker of each area type stands; type 0 is every value
// outside 1..11.
struct Point {
  int x, y;
};
constexpr Point kMarkerHome[kAreaCount + 1] = {
    {0, 0},     {650, 337}, {218, 216}, {76, 412},  {768, 154}, {121, 58},
    {614, 161}, {314, 405}, {116, 337}, {425, 366}, {482, 50},  {527, 472},
};

// The three buttons of the map sheet, by hit index 13, 14, 15.
struct Button {
  int hit;
  SurfaceRect lit;
  int x, y;
  int help_row;
};
constexpr Button kButtons[] = {
    {13, {176, 1526, 352, 1549}, 817, 114, 13},
    {14, {176, 1503, 352, 1526}, 817, 82, 12},
    {15, {80, 1549, 160, 1629}, 919, 511, 14},
};
// Hit areas of the buttons (the second exit is 80 x 80).
constexpr int kHelpButtonX = 817, kHelpButtonY = 114, kLeaveButtonY = 82, kWideButtonWidth = 176,
              kWideButtonHeight = 23;
constexpr int kSecondExitX = 919, kSecondExitY = 511, kSecondExitSize = 80;

// Map sheet.
constexpr SurfaceRect kPicture{0, 0, 1024, 768};
constexpr SurfaceRect kMapBand{0, 40, 1024, 509};  // what every frame redraws
constexpr SurfaceRect kComposedTop{0, 0, 1024, 616};
constexpr int kPlaceStripY = 1629, kPlaceStripPitch = 96, kPlaceStripWidth = 424;
constexpr int kPlaceX = 13, kPlaceY = 509;
constexpr SurfaceRect kHelpOverlay{0, 2857, 1024, 3041};
constexpr int kHelpOverlayMaskY = 3041, kHelpOverlayY = 292;

// Help sheet "map_help": strips of 688 x 96 in three columns, shown in the
// message window; the state labels below column 2.
constexpr int kHelpStripWidth = 688, kHelpStripHeight = 96;
constexpr int kHelpX = 7, kHelpY = 635;
constexpr int kHelpColumnArea = 0, kHelpColumnMarker = 1, kHelpColumnMarkerSet = 2;
constexpr int kLabelX = 1376, kLabelY = 1248, kLabelWidth = 128, kLabelHeight = 27;
constexpr int kLabelAtX = 175, kLabelAtY = 668;

// The time gauge: a strip of the HUD sheet, 1024 pixels a gauge base step.
constexpr int kGaugeTop = 914, kGaugeBottom = 924, kGaugeSpan = 1024;

// HUD menu buttons 16..22: at 42 h + 51, 4; lit from the HUD sheet at 32 h - 80, 246.
constexpr int kMenuButtonSize = 32;

}  // namespace map_layout
