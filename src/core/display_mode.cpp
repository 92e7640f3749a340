// display_mode.cpp: full-screen switching through the platform display.
#include "core/display_mode.h"

#include "core/globals.h"

// Switches the window to full screen and back, with g_full_screen_active making a second
// EnterFullScreen return 0 without switching.
platform::DisplayMode g_saved_display_mode;
int g_full_screen_active = 0;

void SaveDisplayMode() {
  g_saved_display_mode = platform::GetDesktopMode();
  g_full_screen_active = 0;
}

int EnterFullScreen(int width, int height) {
  if (g_full_screen_active == 1) return 0;
  const platform::WindowHandle window = g_app.window();
  if (window == 0 || !platform::EnterFullScreen(window, width, height)) return 0;
  g_full_screen_active = 1;
  return 1;
}

void RestoreDisplayMode() {
  // At shut-down the application is released before this runs, so the window is checked first.
  if (const platform::WindowHandle window = g_app.window();
      window != 0 && platform::IsWindow(window))
    platform::RestoreDisplayMode(window);
  g_full_screen_active = 0;
}
