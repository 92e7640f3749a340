// display_mode.h: the desktop mode remembered at start-up and the switch to a
// 1024x768 full screen and back.
#pragma once

#include "platform/display.h"

// The desktop's mode as read at start-up (all four fields valid).
extern platform::DisplayMode g_saved_display_mode;
// 1 while the display is switched to full screen.
extern int g_full_screen_active;

void SaveDisplayMode();
// 1 when the display was switched; 0 when it already was, or the switch failed.
int EnterFullScreen(int width, int height);
// Safe in desktop mode too.
void RestoreDisplayMode();
