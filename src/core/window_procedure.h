// window_procedure.h: WndProc, the main window's procedure: input messages
// become input codes, paint presents, destroy ends the main loop.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The multimedia notification that, like the frame timer, only wakes the loop.
constexpr uint32_t kMmMciNotify = 0x03B9;

intptr_t WndProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                 intptr_t lparam);
