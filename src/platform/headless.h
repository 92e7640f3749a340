// headless.h: test controls of the headless window implementation. With it,
// tests create windows, inject input as the system would deliver it, run the
// message loop on the fake clock (timers and key repeat follow TimeGetTime, and
// a wait with nothing due moves a FakeClock on by Sleep) and read the
// presented picture with WindowImage (present.h). Every call is a no-op while
// the SDL implementation runs.
#pragma once

#include "platform/display.h"
#include "platform/window.h"

namespace platform::headless {

// Whether QUILVE_HEADLESS asks for the headless pieces (window, message boxes,
// audio): set to anything but empty or "0". The one reading of the variable.
bool Requested();

// Uses the headless implementation from now on, whatever QUILVE_HEADLESS says.
// Every window is destroyed first.
void Install();
// Back to choosing by QUILVE_HEADLESS; every window is destroyed first.
void Uninstall();

// Input at a position in screen pixels relative to the window's corner: in a
// window these are picture coordinates; in full screen they are scaled.
void KeyDown(WindowHandle window, int vk);
void KeyUp(WindowHandle window, int vk);
void MouseMove(WindowHandle window, int x, int y);
// At the last position given to MouseMove; vk_button is kVkLButton, kVkRButton or kVkMButton.
void MouseButton(WindowHandle window, int vk_button, bool down);
// Delta in wheel units: kWheelDelta per notch, positive away from the user.
void MouseWheel(WindowHandle window, int delta);
// The window's close button.
void Close(WindowHandle window);
// The window was uncovered and must be drawn again.
void Expose(WindowHandle window);
// Another program's window becomes active (0), or this one does.
void SetActiveWindow(WindowHandle window);

// The desktop the headless implementation reports (default 1920x1080, 32 bits).
void SetDesktop(const DisplayMode& mode);

// How often the window's picture went to the screen, and the last rectangle.
int ShowCount(WindowHandle window);
Rect LastShown(WindowHandle window);
// Whether the cursor is shown over the window (it is hidden over a movie).
bool CursorShown(WindowHandle window);

}  // namespace platform::headless
