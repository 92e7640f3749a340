// display.h: the desktop's mode and the switch to a 1024x768 full screen.
// Full screen keeps the desktop resolution and shows the 1024x768 picture
// scaled to fit with its aspect kept (black bars); cursor positions still come
// back in picture coordinates (window.h).
#pragma once

#include "platform/window.h"

namespace platform {

struct DisplayMode {
  int width = 0;
  int height = 0;
  int depth = 0;    // bits per pixel: 16 or 32 (QUILVE_DEPTH=16 forces 16)
  int refresh = 0;  // Hz, 0 when unknown
};

// The desktop's mode. QUILVE_DEPTH (a number of bits) overrides the depth so
// that a test or a player can run the RGB555 renderer on any desktop.
DisplayMode GetDesktopMode();
int GetDesktopDepth();

// Shows the window full screen with its width x height picture scaled to the
// screen. True on success; the window stays as it is on failure.
bool EnterFullScreen(WindowHandle window, int width, int height);
// Back to a window of its own size on the desktop. True on success (also when
// the window was not full screen).
bool RestoreDisplayMode(WindowHandle window);
bool IsFullScreen(WindowHandle window);

// Places the window in the middle of the desktop (full screen: nothing to do).
void CenterWindow(WindowHandle window);

// Where a picture of picture_w x picture_h appears in an area of area_w x
// area_h when scaled to fit with its aspect kept, centred.
Rect FitPicture(int picture_w, int picture_h, int area_w, int area_h);

}  // namespace platform
