// lit_button.h: a plain button of a screen's page: its hit area and the
// sheet picture drawn over it while it is lit.
#pragma once

#include "graphics/surface_rect.h"

struct LitButton {
  int index;
  int x, y, w, h;
  SurfaceRect lit;
};
