// main_loop.cpp: the main message loop.
#include "core/main_loop.h"

#include "core/globals.h"
#include "platform/window.h"

void RunMessageLoop() {
  platform::Message msg{};
  // A quit message is dispatched like any other; only the quit scene ends the loop.
  while (g_app.current_scene() != SCENE_QUIT) {
    if (platform::GetMessage(&msg) != -1) platform::DispatchMessage(msg);
    g_app.Tick();
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
  }
}
