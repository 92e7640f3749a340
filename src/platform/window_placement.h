// window_placement.h: where a window stands on the desktop and how big it is,
// shaped like GetWindowRect and SetWindowPos. Coordinates are screen pixels of
// the client area (the windows have no frame of their own to count).
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace platform {

// SetWindowPos flags.
constexpr uint32_t kSwpNoSize = 0x0001;
constexpr uint32_t kSwpNoMove = 0x0002;
constexpr uint32_t kSwpNoActivate = 0x0010;
constexpr uint32_t kSwpShowWindow = 0x0040;

// The client area's rectangle on the screen; false for an unknown window.
bool GetWindowRect(WindowHandle window, Rect* rect);

// Moves the window's top-left corner to (x, y) unless kSwpNoMove, gives it a
// client area of width x height unless kSwpNoSize (a new size starts black
// and is painted again), and shows it with kSwpShowWindow, making it the
// active window unless kSwpNoActivate. False for an unknown window or a size
// below 1.
bool SetWindowPos(WindowHandle window, int x, int y, int width, int height, uint32_t flags);

// The desktop's usable area in screen pixels (headless: the desktop set by
// headless::SetDesktop, from 0, 0).
Rect GetDesktopRect();

}  // namespace platform
