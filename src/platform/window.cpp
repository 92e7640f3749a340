// window.cpp: the window, display and present calls, forwarded to the one
// message queue and its implementation.
#include "platform/window.h"

#include <cstdlib>

#include "platform/display.h"
#include "platform/message_queue.h"
#include "platform/present.h"

namespace platform {

namespace {
// Turns the free window functions into calls on the one MessageQueue, fetched anew each time so
// that no reference kept here outlives a Reset. Windows, messages and timers belong to the queue;
// desktop queries and centring go through it to its backend. Default message handling, the depth
// override, the full-screen size check and the fitting arithmetic are decided here.
MessageQueue& Q() { return MessageQueue::Instance(); }
}  // namespace

bool RegisterWindowClass(const char* class_name, WindowProc proc) {
  return Q().RegisterClass(class_name, proc);
}
WindowHandle CreateWindow(const char* class_name, const char* caption, int width, int height) {
  return Q().Create(class_name, caption, width, height);
}
void ShowWindow(WindowHandle window) { Q().Show(window); }
void DestroyWindow(WindowHandle window) { Q().Destroy(window); }
bool IsWindow(WindowHandle window) { return window != 0 && Q().Exists(window); }

intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  constexpr uintptr_t kVkF4 = 115;
  // Bit 29 of a key message's lParam is Windows' context code, set while Alt is held.
  constexpr intptr_t kAltBit = intptr_t{1} << 29;
  if (message == kWmClose) {
    DestroyWindow(window);
  } else if (message == kWmSysKeyDown && wparam == kVkF4 && (lparam & kAltBit)) {
    // Posted instead of destroying at once, so the window's own procedure sees kWmClose first and
    // can handle it itself.
    PostMessage(window, kWmClose, 0, 0);
  } else if (message == kWmPaint) {
    // The rectangle is dropped; the call matters because it marks the window as painted.
    BeginPaint(window);
  }
  return 0;
}

int GetMessage(Message* msg) { return msg ? Q().Get(msg) : -1; }
bool PeekMessage(Message* msg, bool remove) { return msg && Q().Peek(msg, remove); }
intptr_t DispatchMessage(const Message& msg) { return Q().Dispatch(msg); }
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return Q().Send(window, message, wparam, lparam);
}
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  return Q().Post(window, message, wparam, lparam);
}
void PostQuitMessage(int exit_code) { Q().PostQuit(exit_code); }

bool SetTimer(WindowHandle window, uint32_t id, uint32_t period_ms) {
  return Q().SetTimer(window, id, period_ms);
}
bool KillTimer(WindowHandle window, uint32_t id) { return Q().KillTimer(window, id); }

void InvalidateRect(WindowHandle window, const Rect* rect) { Q().Invalidate(window, rect); }
Rect BeginPaint(WindowHandle window) { return Q().BeginPaint(window); }
void EndPaint(WindowHandle) {}

WindowHandle GetActiveWindow() { return Q().active(); }
void SetFocus(WindowHandle window) { Q().SetActive(window); }
bool GetCursorPos(WindowHandle window, Point* point) { return Q().CursorPos(window, point); }

// Passes the current headless setting back in, so a test that installed headless windows still has
// them after a shutdown.
void ShutdownWindowSystem() { MessageQueue::Reset(MessageQueue::HeadlessInstalled()); }

DisplayMode GetDesktopMode() {
  DisplayMode mode = Q().backend().Desktop();
  if (const char* forced = std::getenv("QUILVE_DEPTH")) {
    const int depth = std::atoi(forced);
    // Text that is no number gives 0 from atoi and falls outside the range, so "abc" or "64"
    // leaves the desktop's own depth.
    if (depth >= 1 && depth <= 32) mode.depth = depth;
  }
  return mode;
}

int GetDesktopDepth() { return GetDesktopMode().depth; }

bool EnterFullScreen(WindowHandle window, int width, int height) {
  int w = 0, h = 0;
  // The size must equal the window's picture: a 1024x768 window asked for 800x600 is refused and
  // stays as it was.
  if (!Q().PictureSize(window, &w, &h) || width != w || height != h) return false;
  return Q().SetFullScreen(window, true);
}

bool RestoreDisplayMode(WindowHandle window) { return Q().SetFullScreen(window, false); }
bool IsFullScreen(WindowHandle window) { return Q().IsFullScreen(window); }

void CenterWindow(WindowHandle window) {
  if (Q().Exists(window) && !Q().IsFullScreen(window)) Q().backend().Center(window);
}

Rect FitPicture(int picture_w, int picture_h, int area_w, int area_h) {
  // Sizes below 1 give an empty rectangle, which also keeps zero out of the divisions below.
  if (picture_w < 1 || picture_h < 1 || area_w < 1 || area_h < 1) return Rect{};
  int w = area_w, h = area_h;
  // Compares the aspect ratios by cross-multiplying in 64 bits, without rounding or int overflow.
  // For 1024x768 in 1920x1080, 1474560 > 1105920, so the height limits: w = 1024 * 1080 / 768 =
  // 1440, and the result is 240,0 to 1680,1080.
  if (int64_t{area_w} * picture_h > int64_t{area_h} * picture_w)
    w = static_cast<int>(int64_t{picture_w} * area_h / picture_h);
  else
    h = static_cast<int>(int64_t{picture_h} * area_w / picture_w);
  const int left = (area_w - w) / 2, top = (area_h - h) / 2;
  return Rect{left, top, left + w, top + h};
}

bool Present(WindowHandle window, const void* pixels, int width, int height, int pitch, int bits,
             const Rect* rect) {
  return Q().Present(window, pixels, width, height, pitch, bits, rect);
}

const uint32_t* WindowImage(WindowHandle window, int* width, int* height) {
  return Q().Image(window, width, height);
}

}  // namespace platform
