// window_backend.h: what a window implementation (SDL or headless) does for the
// shared message queue. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/window.h"

namespace platform {

class MessageQueue;

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  virtual bool CreateNative(WindowHandle window, const std::string& caption_utf8, int width,
                            int height) = 0;
  // Shows the window; activate also raises it and asks for the input focus.
  virtual void ShowNative(WindowHandle window, bool activate) = 0;
  virtual void DestroyNative(WindowHandle window) = 0;

  // Turns waiting native events into calls on the queue's input side.
  virtual void PumpEvents(MessageQueue& queue) = 0;
  // Blocks until a native event or Wake, or for timeout_ms. False when nothing
  // can ever arrive (the headless implementation with no timeout).
  virtual bool Wait(uint32_t timeout_ms) = 0;
  // Ends a Wait from another thread.
  virtual void Wake() = 0;

  // The window's picture, 0x00RRGGBB, black when made. BeginPicture gives
  // the place of rect's top-left pixel, rows *pitch pixels apart, where every
  // pixel of rect is written before EndPicture (null: no such window);
  // EndPicture shows the rectangle when show is set.
  virtual uint32_t* BeginPicture(WindowHandle window, const Rect& rect, int* pitch) = 0;
  virtual void EndPicture(WindowHandle window, const Rect& rect, bool show) = 0;
  // Shows the whole picture again.
  virtual void ShowPicture(WindowHandle window) = 0;
  // The picture as kept in memory, width x height with rows of width pixels;
  // null where it lives only on the screen.
  virtual const uint32_t* Picture(WindowHandle window) = 0;

  virtual bool SetFullScreen(WindowHandle window, bool on) = 0;
  virtual void Center(WindowHandle window) = 0;
  // The window's size in pixels of the screen (full screen: the screen's size).
  virtual void PixelSize(WindowHandle window, int* width, int* height) = 0;
  // The cursor relative to the window's top-left corner, in screen pixels.
  virtual bool CursorInWindow(WindowHandle window, Point* point) = 0;
  virtual DisplayMode Desktop() = 0;

  // Placement in screen pixels: the client area's top-left corner, and a new
  // client size whose picture starts black. The desktop's usable area.
  virtual bool PositionNative(WindowHandle window, Point* top_left) = 0;
  virtual void MoveNative(WindowHandle window, int x, int y) = 0;
  virtual bool ResizeNative(WindowHandle window, int width, int height) = 0;
  virtual Rect DesktopBounds() = 0;

  // A modal box over the owner (0: none); false when it could not be shown.
  virtual bool ShowMessageBox(WindowHandle owner, uint32_t style, const std::string& caption_utf8,
                              const std::string& text_utf8) = 0;

  // The mouse cursor over the window shown or hidden.
  virtual void ShowCursor(WindowHandle window, bool shown) = 0;

  // A periodic kWmSoundTimer for the window; restarts when called again.
  virtual bool StartSoundTimer(WindowHandle window, uint32_t period_ms) = 0;
  virtual void StopSoundTimer() = 0;
};

std::unique_ptr<WindowBackend> MakeSdlWindowBackend();
std::unique_ptr<WindowBackend> MakeHeadlessWindowBackend(MessageQueue& queue);

}  // namespace platform
