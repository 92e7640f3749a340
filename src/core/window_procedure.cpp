// window_procedure.cpp: the main window's message table.
#include "core/window_procedure.h"

#include "core/display_mode.h"
#include "core/globals.h"
#include "graphics/renderer.h"

namespace {

using Handler = void (*)(platform::WindowHandle window, uintptr_t wparam);

// Turns window messages into engine calls: WndProc looks the message number up in kMessageTable
// and runs that row's handler, and a message without a row goes to the platform's default
// procedure. The key and mouse handlers meet in g_input, where a press, drag or wheel step sets
// the input code and a release hands its code to KeyUp. Destroying the window switches to
// SCENE_QUIT, stops the music and restores the display mode.
void OnDestroy(platform::WindowHandle, uintptr_t) {
  g_app.SetScene(SCENE_QUIT);
  g_app.StopBgm(1);
  RestoreDisplayMode();
}

void OnPaint(platform::WindowHandle window, uintptr_t) {
  // BeginPaint and EndPaint stay paired even when there is no renderer yet; only the present
  // between them is skipped.
  const platform::Rect r = platform::BeginPaint(window);
  if (Renderer* renderer = g_app.renderer()) {
    const SurfaceRect rect{r.left, r.top, r.right, r.bottom};
    renderer->Present(&rect);
  }
  platform::EndPaint(window);
}

void OnKeyDown(platform::WindowHandle, uintptr_t wparam) {
  g_input.SetCode(static_cast<int>(wparam));
}
void OnKeyUp(platform::WindowHandle, uintptr_t wparam) { g_input.KeyUp(static_cast<int>(wparam)); }
// Button-up messages carry button state, not a key code: release the button's own code.
void OnLButtonUp(platform::WindowHandle, uintptr_t) { g_input.KeyUp(KEY_LBUTTON); }
void OnRButtonUp(platform::WindowHandle, uintptr_t) { g_input.KeyUp(KEY_RBUTTON); }
void OnMButtonUp(platform::WindowHandle, uintptr_t) { g_input.KeyUp(KEY_MBUTTON); }
void OnLButtonDown(platform::WindowHandle, uintptr_t) { g_input.SetCode(KEY_LBUTTON); }
void OnRButtonDown(platform::WindowHandle, uintptr_t) { g_input.SetCode(KEY_RBUTTON); }
void OnMButtonDown(platform::WindowHandle, uintptr_t) { g_input.SetCode(KEY_MBUTTON); }

void OnMouseMove(platform::WindowHandle, uintptr_t wparam) {
  // A move replaces only nothing or a drag, so a press that waits in the same
  // batch of messages reaches the screen.
  const int code = g_input.code();
  // A waiting KEY_LBUTTON ends the handler here, while a waiting KEY_DRAG goes on: it is set again
  // while the button is held and cleared by the first move without it.
  if (code != 0 && code != KEY_DRAG) return;
  if (wparam & platform::kMkLButton) {
    g_input.SetCode(KEY_DRAG);
  } else {
    g_input.ClearKey();
  }
}

void OnWheel(platform::WindowHandle, uintptr_t wparam) {
  // Only the sign counts: deltas of 120 and 240 both give one KEY_WHEEL_UP.
  g_input.SetCode(platform::WheelDelta(wparam) > 0 ? KEY_WHEEL_UP : KEY_WHEEL_DOWN);
}

// Empty, yet its rows matter: they make WndProc answer 0 instead of passing the message to
// DefWindowProc.
void OnWake(platform::WindowHandle, uintptr_t) {}
void OnSoundTimer(platform::WindowHandle, uintptr_t) { g_app.UpdateBgmStream(); }

struct MessageRow {
  uint32_t message;
  Handler handler;
};

constexpr MessageRow kMessageTable[] = {
    {platform::kWmDestroy, OnDestroy},
    {platform::kWmPaint, OnPaint},
    {platform::kWmKeyDown, OnKeyDown},
    {platform::kWmKeyUp, OnKeyUp},
    {platform::kWmLButtonUp, OnLButtonUp},
    {platform::kWmRButtonUp, OnRButtonUp},
    {platform::kWmMButtonUp, OnMButtonUp},
    {platform::kWmMouseMove, OnMouseMove},
    {platform::kWmLButtonDown, OnLButtonDown},
    {platform::kWmRButtonDown, OnRButtonDown},
    {platform::kWmMButtonDown, OnMButtonDown},
    {platform::kWmMouseWheel, OnWheel},
    {platform::kWmTimer, OnWake},
    {kMmMciNotify, OnWake},
    {platform::kWmSoundTimer, OnSoundTimer},
};

}  // namespace

intptr_t WndProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                 intptr_t lparam) {
  for (const MessageRow& row : kMessageTable) {
    if (row.message == message) {
      row.handler(window, wparam);
      return 0;
    }
  }
  // System keys (Alt+F4 closes), double-clicks and the rest.
  return platform::DefWindowProc(window, message, wparam, lparam);
}
