// window.h: the window, its message queue and its timers, shaped like the
// Windows calls the engine was written against. Messages carry Windows'
// numbers; key messages carry Windows virtual-key codes; mouse positions are
// client coordinates of the 1024x768 picture, also in scaled full screen.
//
// Everything here runs on the window thread except PostMessage, which any
// thread may call. The same calls drive a real SDL window or, when
// QUILVE_HEADLESS=1 (or a test installed it, see headless.h), a headless one
// whose input is injected by tests and whose timers follow platform::TimeGetTime.
#pragma once

#include <cstdint>

namespace platform {

using WindowHandle = uint32_t;  // 0 is no window
using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam,
                                intptr_t lparam);

// Message numbers.
constexpr uint32_t kWmDestroy = 0x0002;
constexpr uint32_t kWmPaint = 0x000F;
constexpr uint32_t kWmClose = 0x0010;
constexpr uint32_t kWmQuit = 0x0012;
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
constexpr uint32_t kWmSysKeyDown = 0x0104;
constexpr uint32_t kWmSysKeyUp = 0x0105;
constexpr uint32_t kWmTimer = 0x0113;
constexpr uint32_t kWmMouseMove = 0x0200;
constexpr uint32_t kWmLButtonDown = 0x0201;
constexpr uint32_t kWmLButtonUp = 0x0202;
constexpr uint32_t kWmRButtonDown = 0x0204;
constexpr uint32_t kWmRButtonUp = 0x0205;
constexpr uint32_t kWmMButtonDown = 0x0207;
constexpr uint32_t kWmMButtonUp = 0x0208;
constexpr uint32_t kWmMouseWheel = 0x020A;
constexpr uint32_t kWmSoundTimer = 0x8001;

// Button-state bits of wParam in mouse-move, button-down and wheel messages.
constexpr uintptr_t kMkLButton = 0x0001;
constexpr uintptr_t kMkRButton = 0x0002;
constexpr uintptr_t kMkShift = 0x0004;
constexpr uintptr_t kMkControl = 0x0008;
constexpr uintptr_t kMkMButton = 0x0010;

// One wheel notch.
constexpr int kWheelDelta = 120;

// Virtual-key codes of the mouse buttons; a button-up message carries the
// code of the button that was released in wParam.
constexpr int kVkLButton = 1;
constexpr int kVkRButton = 2;
constexpr int kVkMButton = 4;

// Timer periods below this run at this.
constexpr uint32_t kMinTimerPeriodMs = 10;

// Held keys repeat their key-down: the first repeat after the delay, then one
// per interval, for the most recently pressed key only (the system's own
// keyboard repeat is not relied on: it skips modifier keys such as Ctrl).
constexpr uint32_t kKeyRepeatDelayMs = 500;
constexpr uint32_t kKeyRepeatIntervalMs = 33;

// Size of the main window's client area (the picture).
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;

struct Message {
  WindowHandle window = 0;
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  uint32_t time = 0;  // platform::TimeGetTime() when it was queued
};

struct Point {
  int x = 0;
  int y = 0;
};

// Rectangle with exclusive right and bottom edges.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// lParam of mouse messages: x in the low 16 bits, y in the next 16, each signed.
constexpr intptr_t MakeMouseLParam(int x, int y) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr int MouseX(intptr_t lparam) {
  return static_cast<int16_t>(static_cast<uint32_t>(lparam) & 0xFFFF);
}
constexpr int MouseY(intptr_t lparam) {
  return static_cast<int16_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF);
}
// Signed wheel delta in the high word of a wheel message's wParam.
constexpr int WheelDelta(uintptr_t wparam) {
  return static_cast<int16_t>((static_cast<uint32_t>(wparam) >> 16) & 0xFFFF);
}
// Key messages: bit 30 of lParam is set on a repeat (the key was already down).
constexpr intptr_t kKeyRepeatBit = intptr_t{1} << 30;

// Registers a window class: its name and window procedure. False when the
// name is empty, the procedure null, or the class already registered.
bool RegisterWindowClass(const char* class_name, WindowProc proc);

// Creates a window of a registered class with a CP932 caption and a client
// area of width x height (the main window: kClientWidth x kClientHeight). The
// window starts hidden, black, and not yet active. 0 on failure (class not
// registered, no display, size below 1).
WindowHandle CreateWindow(const char* class_name, const char* caption, int width, int height);

// Shows the window and makes it the active window with the input focus.
void ShowWindow(WindowHandle window);

// Sends kWmDestroy to the window's procedure, then removes the window, its
// timers and its waiting messages. Harmless for a handle that is gone.
void DestroyWindow(WindowHandle window);

bool IsWindow(WindowHandle window);

// The default handling: kWmClose destroys the window (the destroy path),
// Alt+F4 as a system key closes it, kWmPaint validates the window; every other
// message gives 0.
intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Waits for the next message for any window of this thread. Returns 0 for
// kWmQuit, 1 for any other message, -1 when no message can ever arrive (no
// window, no timer: only the headless implementation reaches that).
int GetMessage(Message* msg);

// Takes (remove true) or looks at the next message without waiting.
bool PeekMessage(Message* msg, bool remove);

// Calls the procedure of the message's window; 0 when it has none.
intptr_t DispatchMessage(const Message& msg);

// Calls the window's procedure at once, bypassing the queue; 0 for no window.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Queues a message (any thread). False for a window that does not exist
// (0 queues a message for the thread, which no procedure receives).
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Queues kWmQuit with the exit code in wParam, after every other waiting message.
void PostQuitMessage(int exit_code);

// Window timers: kWmTimer with the id in wParam every period (at least
// kMinTimerPeriodMs). Setting an id again replaces its period and restarts it;
// at most one kWmTimer per id ever waits in the queue.
bool SetTimer(WindowHandle window, uint32_t id, uint32_t period_ms);
bool KillTimer(WindowHandle window, uint32_t id);

// Marks a rectangle (null: the whole client area) for painting; kWmPaint
// follows once no other message waits.
void InvalidateRect(WindowHandle window, const Rect* rect);
// Inside kWmPaint: the rectangle to paint (clamped to the client area); the
// window counts as painted from here on.
Rect BeginPaint(WindowHandle window);
void EndPaint(WindowHandle window);

// The active window (the window with the input focus), 0 when another
// program's window is active.
WindowHandle GetActiveWindow();
void SetFocus(WindowHandle window);

// The cursor position in the window's client coordinates (the GetCursorPos and
// ScreenToClient pair): 1024x768 picture coordinates, also in scaled full
// screen; outside the picture the values fall outside 0..1023 x 0..767.
bool GetCursorPos(WindowHandle window, Point* point);

// Destroys every window and timer and closes the display connection. The
// next call that needs a window starts afresh (tests call it between cases).
void ShutdownWindowSystem();

}  // namespace platform
