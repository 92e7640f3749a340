// sheet_draw.h: copying elements of a screen's picture sheet, plain or
// through a mask stored on the same sheet (a missing surface draws nothing),
// and the names of numbered sheets.
#pragma once

#include <string>

#include "graphics/draw_surface.h"

// rect of the sheet to (x, y) of the target.
inline void SheetCopy(DrawSurface* target, int x, int y, DrawSurface* sheet,
                      const SurfaceRect& rect) {
  if (target && sheet) target->Blt(x, y, sheet, &rect);
}

// rect of the sheet to (x, y) of the target, through the mask of the same
// size at (mask_x, mask_y) of the sheet.
inline void SheetMasked(DrawSurface* target, int x, int y, DrawSurface* sheet,
                        const SurfaceRect& rect, int mask_x, int mask_y) {
  if (target && sheet) target->BltMasked(x, y, sheet, &rect, sheet, mask_x, mask_y);
}

// The same place of the sheet to the target: restoring a clean area.
inline void SheetRestore(DrawSurface* target, DrawSurface* sheet, const SurfaceRect& rect) {
  SheetCopy(target, rect.x0, rect.y0, sheet, rect);
}

// A w x h rectangle at (x, y).
constexpr SurfaceRect SheetRect(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

// The name of a numbered sheet: the prefix and the number in two digits.
inline std::string NumberedSheet(const char* prefix, int n) {
  std::string name(prefix);
  if (n >= 0 && n < 10) name += '0';
  return name + std::to_string(n);
}
