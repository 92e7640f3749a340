// menu_sheets.h: the map's and the action menu's sheets for tests, in plain
// colours a test can tell apart on the presented picture: every element its
// own colour, every mask white (opaque) unless said otherwise.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "graphics/bmp_codec.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "screens/map_layout.h"
#include "screens/part_menu_layout.h"

namespace menu_sheets {

// Presented pixels (0x00RRGGBB); the sheets are filled with the same values
// as COLORREF, so each is given byte-swapped.
constexpr uint32_t Ref(uint32_t pixel) {
  // Swaps the red and blue bytes and leaves green in place: 0x00204060 becomes 0x00604020.
  // Applying it twice gives the first value back.
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// Goes by the same index as kMapSheets. The picture colour is what tells a test which of the four
// sheets was loaded.
constexpr uint32_t kMapPicture[4] = {0x00204060, 0x00602040, 0x00406020, 0x00103050};  // by sheet
constexpr const char* kMapSheets[4] = {"map_morning", "map_evening", "map_night", "map_midnight"};
constexpr uint32_t kAreaLit = 0x00E0C000;
constexpr uint32_t kMarker = 0x000000F0;
constexpr uint32_t kMarkerLit = 0x00F0F000;
constexpr uint32_t kOverlay = 0x0080FF80;
constexpr uint32_t kButtonLit = 0x00FF8000;
// One colour per strip, 0x10 apart in blue: strip 0 is 0x00300000 and strip 3 is 0x00300030.
constexpr uint32_t PlaceStrip(int n) { return 0x00300000 + 0x10 * n; }
constexpr uint32_t HelpStrip(int column, int row) {
  // The column goes into red and the row into blue, so HelpStrip(2, 14) is 0x0080080E.
  // Neighbouring rows differ by just one step of blue.
  return 0x00000000 + 0x40 * column * 0x10000 + 0x800 + row;
}
// Steps in green, so Label(3) is 0x00A003A0.
constexpr uint32_t Label(int v) { return 0x00A000A0 + 0x100 * v; }

constexpr uint32_t kHudStrip = 0x00102030;
constexpr uint32_t kHudLit = 0x00C0C0C0;
constexpr uint32_t kHudGrey = 0x00707070;
constexpr uint32_t kPanel = 0x00203020;
constexpr uint32_t kGauge = 0x0040D040;
constexpr uint32_t kGaugeEmpty = 0x00101810;

constexpr uint32_t kTopStrip = 0x00505050;
// The look steps in red and the category in green: CategoryLook(5, 2) is 0x00605000. Both can be
// read off a single pixel.
constexpr uint32_t CategoryLook(int c, int look) {
  return 0x00400000 + 0x100000 * look + 0x1000 * c;
}
constexpr uint32_t kItemColumn = 0x00305070;
constexpr uint32_t kUnavailable = 0x00404040;
constexpr uint32_t ItemLit(int t) { return 0x0000A000 + 0x10 * t; }
constexpr uint32_t kBackLit = 0x0000A0A0;
constexpr uint32_t kHelpNone = 0x00600060;
constexpr uint32_t kHelpOpen = 0x00600070;
constexpr uint32_t ItemHelp(int t) { return 0x00600080 + t; }
constexpr uint32_t kHelpBack = 0x006000F0;
constexpr uint32_t kStatusPanel = 0x00E08040;

// A rectangle on a sheet and the colour it should have once presented. Write does the byte swap,
// so patches are given without Ref.
struct Patch {
  SurfaceRect r;
  uint32_t pixel;
};

// Builds one sheet in memory and saves it. The background goes first, then the patches in their
// order, then the details from more, so a later step covers an earlier one where they overlap. The
// surface belongs to this function, which destroys it after saving. A failed ASSERT leaves only
// this function, not the caller.
inline void Write(Renderer* renderer, const std::string& cg, const char* name, int w, int h,
                  uint32_t background, std::initializer_list<Patch> patches,
                  void (*more)(DrawSurface*) = nullptr) {
  DrawSurface* s = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Create(w, h), 0);
  s->Fill(Ref(background), nullptr);
  for (const Patch& p : patches) s->Fill(Ref(p.pixel), &p.r);
  if (more) more(s);
  BmpCodec codec;
  EXPECT_EQ(codec.SaveFile(s, (cg + name).c_str()), kStreamOk) << name;
  renderer->DestroySurface(s);
}

// Takes a presented colour, like Patch. The right and bottom edges are where the next strip
// begins, which lets neighbouring strips share a coordinate.
inline void FillPixel(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t pixel) {
  const SurfaceRect r{x0, y0, x1, y1};
  s->Fill(Ref(pixel), &r);
}

inline void MapSheetDetails(DrawSurface* s) {
  using namespace map_layout;
  FillPixel(s, kAreaPatchX, kAreaPatchY, kAreaPatchX + 408, kAreaPatchY + 256, kAreaLit);
  // Runs to kAreaCount inclusive: there is a strip 0 besides one for each area number.
  for (int n = 0; n <= kAreaCount; ++n)
    FillPixel(s, 0, kPlaceStripY + kPlaceStripPitch * n, kPlaceStripWidth,
              kPlaceStripY + kPlaceStripPitch * (n + 1), PlaceStrip(n));
  // The lit picture of a marker lies directly to the right of its normal one, one marker width
  // further on.
  for (const Marker& m : kMarkers) {
    FillPixel(s, kMarkerPictureX, m.row, kMarkerPictureX + m.width, m.row + m.height, kMarker);
    FillPixel(s, kMarkerPictureX + m.width, m.row, kMarkerPictureX + 2 * m.width, m.row + m.height,
              kMarkerLit);
  }
  for (const Button& b : kButtons) s->Fill(Ref(kButtonLit), &b.lit);
  s->Fill(Ref(kOverlay), &kHelpOverlay);
}

inline void HelpSheetDetails(DrawSurface* s) {
  using namespace map_layout;
  for (int column = 0; column < 3; ++column)
    for (int row = 0; row < 15; ++row)
      FillPixel(s, column * kHelpStripWidth, row * kHelpStripHeight, (column + 1) * kHelpStripWidth,
                (row + 1) * kHelpStripHeight, HelpStrip(column, row));
  // Labels are numbered from 1 but stacked from the top, so label v sits at position v - 1. They
  // are painted after the strips and win where both would fall.
  for (int v = 1; v <= 9; ++v)
    FillPixel(s, kLabelX, kLabelY + kLabelHeight * (v - 1), kLabelX + kLabelWidth,
              kLabelY + kLabelHeight * v, Label(v));
}

// Green = the area number; two stray colours that name no area.
inline void MaskDetails(DrawSurface* s) {
  using namespace map_layout;
  // Area numbers start at 1 and the table at 0, so area 3 is kAreas[2] and gets 0x00000300. Ref
  // does not move the green byte, so the number reaches the file unchanged.
  for (int a = 1; a <= kAreaCount; ++a) {
    const Area& r = kAreas[a - 1];
    FillPixel(s, r.x, r.y, r.x + r.width, r.y + r.height, 0x100u * a);
  }
  // Both numbers still fit the green byte, 0x1700 and 0xC800, so they are read back as 23 and 200.
  FillPixel(s, 0, 600, 50, 616, 0x100u * 23);
  FillPixel(s, 60, 600, 110, 616, 0x100u * 200);
}

inline void PartSheetDetails(DrawSurface* s) {
  using namespace part_menu_layout;
  for (int c = 0; c < kCategoryCount; ++c) {
    // One row per category, with its looks side by side: 0 is normal, 1 hovered and 2 open.
    const int y = kCategorySheetY + kCategoryHeight * c;
    for (int look = 0; look < 3; ++look)
      FillPixel(s, kLookWidth * look, y, kLookWidth * (look + 1), y + kCategoryHeight,
                CategoryLook(c, look));
    // The normal look's right edge is soft: the picture below shows there.
    FillPixel(s, kLookMaskOffset + 190, y, kLookMaskOffset + 200, y + kCategoryHeight, 0);
  }
  // The lit item pictures lie side by side while their help texts are stacked, both by item row.
  for (int t = 0; t < kItemRows; ++t) {
    FillPixel(s, kLitItemX + kItemSize * t, kLitItemY, kLitItemX + kItemSize * (t + 1),
              kLitItemY + kItemSize, ItemLit(t));
    FillPixel(s, 0, kHelpItemTop + kHelpItemPitch * t, kHelpWidth,
              kHelpItemTop + kHelpItemPitch * (t + 1), ItemHelp(t));
  }
}

// Every sheet the two screens load, into the cg folder (ending in '/').
inline void WriteMenuSheets(Renderer* renderer, const std::string& cg) {
  using namespace map_layout;
  // The four sheets share every detail and differ only in the colour of the large picture.
  for (int t = 0; t < 4; ++t)
    Write(renderer, cg, kMapSheets[t], 1024, 3225, 0x00FFFFFF, {{kPicture, kMapPicture[t]}},
          MapSheetDetails);
  Write(renderer, cg, "map_help", 2064, 1536, 0x00FFFFFF, {}, HelpSheetDetails);
  Write(renderer, cg, "p_map_area", 1024, 768, 0, {}, MaskDetails);
  Write(renderer, cg, "p_message", 1024, 1089, 0x00FFFFFF,
        {{{0, 0, 1024, 40}, kHudStrip},
         {{432, 246, 656, 278}, kHudLit},
         {{432, 434, 560, 466}, kHudGrey},
         {{0, 40, 1024, 192}, kPanel},
         {{0, 914, 1024, 924}, kGauge},
         {{0, 938, 1024, 948}, kGaugeEmpty}});
  using namespace part_menu_layout;
  // Several names, such as kTopStrip, are a rectangle in the layout and a colour here. With both
  // namespaces in reach they have to be qualified.
  Write(renderer, cg, "p_tavrin_part", 1200, 1636, 0x00FFFFFF,
        {{part_menu_layout::kTopStrip, menu_sheets::kTopStrip},
         {part_menu_layout::kItemColumn, menu_sheets::kItemColumn},
         {part_menu_layout::kUnavailable, menu_sheets::kUnavailable},
         {part_menu_layout::kLitBack, kBackLit},
         {part_menu_layout::kHelpNone, menu_sheets::kHelpNone},
         {part_menu_layout::kHelpOpen, menu_sheets::kHelpOpen},
         {part_menu_layout::kHelpBack, menu_sheets::kHelpBack},
         {part_menu_layout::kStatusPanel, menu_sheets::kStatusPanel}},
        PartSheetDetails);
}

// Once for the process: the game folder is the process's own.
inline void WriteMenuSheetsOnce(Renderer* renderer, const std::string& cg) {
  // A static local of an inline function is one object for the whole program, so test files that
  // include this header share the flag. The folder passed by later calls is not looked at.
  static bool written = false;
  if (written) return;
  WriteMenuSheets(renderer, cg);
  written = true;
}

}  // namespace menu_sheets
