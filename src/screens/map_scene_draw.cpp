// map_scene_draw.cpp: the map's picture for one hover: the map band, the
// lit area or button, the markers, the place name and the help strip.
#include "graphics/draw_surface.h"
#include "screens/map_scene.h"
#include "screens/screens_globals.h"
#include "screens/sheet_coord.h"

namespace {

using namespace map_layout;

// A row of a sheet by a flag's value.
int32_t SheetRow(int base, int pitch, int64_t n) { return SheetCoord(base + pitch * n); }

}  // namespace

// Each strip's corner is its column and row times the strip size. The plain copy covers the whole
// strip, so when Draw calls this twice the marker's help replaces the area's.
void MapScene::DrawHelp(DrawSurface* target, int column, int row) {
  DrawSurface* help = help_sheet_.get();
  if (!help) return;
  const int x = column * kHelpStripWidth, y = row * kHelpStripHeight;
  const SurfaceRect strip{x, y, x + kHelpStripWidth, y + kHelpStripHeight};
  target->Blt(kHelpX, kHelpY, help, &strip);
}

// The marker's looks lie side by side on one sheet row: unlit, lit, then the mask both share. For
// a width of 40 they start 0, 40 and 80 pixels from kMarkerPictureX.
void MapScene::DrawMarker(DrawSurface* target, int m, bool lit) {
  DrawSurface* sheet = map_sheet_.get();
  if (!sheet) return;
  const Marker& look = kMarkers[m];
  const int x0 = kMarkerPictureX + (lit ? look.width : 0);
  const SurfaceRect picture{x0, look.row, x0 + look.width, look.row + look.height};
  const int mask_x = kMarkerPictureX + 2 * look.width;
  target->BltMasked(markers_[m].x, markers_[m].y, sheet, &picture, sheet, mask_x, look.row);
}

void MapScene::Draw(DrawSurface* target, int hover) {
  if (!target) return;
  DrawSurface* sheet = map_sheet_.get();
  if (sheet) target->Blt(kMapBand.x0, kMapBand.y0, sheet, &kMapBand);
  DrawBottomPanel(0, nullptr, nullptr, 0);  // always on the screen

  int help_row = 0, place = 0;
  if (hover >= 1 && hover <= kAreaCount) {
    const Area& a = kAreas[hover - 1];
    // The lit pixels start at the same corner of the sheet for each area. Only the mask position
    // belongs to the area.
    const SurfaceRect patch{kAreaPatchX, kAreaPatchY, kAreaPatchX + a.width,
                            kAreaPatchY + a.height};
    if (sheet) target->BltMasked(a.x, a.y, sheet, &patch, sheet, a.mask_x, a.mask_y);
    help_row = place = hover;
  }
  for (const Button& b : kButtons) {
    if (b.hit != hover) continue;
    if (sheet) target->Blt(b.x, b.y, sheet, &b.lit);
    // A button changes the help row but leaves place at 0, so place strip 0 is drawn below.
    help_row = b.help_row;
  }
  if (hover >= MAP_HIT_SAVE && hover <= MAP_HIT_TITLE) {
    // One hit index further is 32 pixels on the source sheet but 42 on the screen.
    const int sx = 32 * hover - 80;
    Copy(target, 42 * hover + 51, 4, {sx, 246, sx + kMenuButtonSize, 246 + kMenuButtonSize});
  }
  DrawHelp(target, kHelpColumnArea, help_row);
  if (sheet) {
    const SurfaceRect strip{0, SheetRow(kPlaceStripY, kPlaceStripPitch, place), kPlaceStripWidth,
                            SheetRow(kPlaceStripY + kPlaceStripPitch, kPlaceStripPitch, place)};
    target->Blt(kPlaceX, kPlaceY, sheet, &strip);
  }

  // Below zero when the hover comes before the markers, so the loop then skips none of the visible
  // ones.
  const int lit = hover - MAP_HIT_MARKER_FIRST;
  for (int m = 0; m < kMarkerCount; ++m) {
    if (markers_[m].visible && m != lit) DrawMarker(target, m, false);
  }
  if (lit < 0 || lit >= kMarkerCount || !markers_[lit].visible) return;
  // The lit marker goes on after all the others, so it stays on top where pictures overlap.
  DrawMarker(target, lit, true);
  const int32_t state = LocalFlag(FLAG_MAP_MARKER_STATE_FIRST + lit);
  DrawHelp(target, state == 0 ? kHelpColumnMarker : kHelpColumnMarkerSet, kMarkers[lit].help_row);
  if (state == 0) return;
  if (DrawSurface* help = help_sheet_.get()) {
    // State 0 has no label, so state 1 takes the first label row and state 3 starts two label
    // heights lower.
    const int32_t y = SheetRow(kLabelY, kLabelHeight, int64_t{state} - 1);
    const SurfaceRect label{kLabelX, y, kLabelX + kLabelWidth, SheetRow(y, kLabelHeight, 1)};
    target->Blt(kLabelAtX, kLabelAtY, help, &label);
  }
}
