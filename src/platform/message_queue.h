// message_queue.h: the windows, their message queue, timers, paint state and
// present, shared by the SDL and headless implementations. The implementation
// feeds native input in through the On* calls; window.h's functions forward here.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/window.h"
#include "platform/window_backend.h"

namespace platform {

class MessageQueue {
 public:
  // The one queue of the process, made with its implementation on first use.
  static MessageQueue& Instance();
  // The queue when one exists, else null: for calls that must not bring the
  // window system back after it was shut down (a timer stopped at exit).
  static MessageQueue* IfCreated();
  // Destroys every window and the implementation; headless decides the next one.
  static void Reset(bool headless);
  static bool HeadlessInstalled();

  explicit MessageQueue(bool headless);
  ~MessageQueue();
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  WindowBackend& backend() { return *backend_; }
  bool headless() const { return headless_; }

  bool RegisterClass(const char* class_name, WindowProc proc);
  WindowHandle Create(const char* class_name, const char* caption, int width, int height);
  // Shows the window; activate makes it the active window as well.
  void Show(WindowHandle window, bool activate = true);
  // A new client size: the picture starts black and the whole window waits
  // for a paint. False for an unknown window or a size out of range.
  bool Resize(WindowHandle window, int width, int height);
  void Destroy(WindowHandle window);
  bool Exists(WindowHandle window) const { return windows_.count(window) != 0; }
  void DestroyAll();

  int Get(Message* msg);
  bool Peek(Message* msg, bool remove);
  intptr_t Dispatch(const Message& msg);
  intptr_t Send(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  bool Post(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  // Posts unless the same message for the same window already waits (any thread).
  bool PostOnce(WindowHandle window, uint32_t message);
  void PostQuit(int exit_code);

  bool SetTimer(WindowHandle window, uint32_t id, uint32_t period_ms, uint32_t message = kWmTimer);
  bool KillTimer(WindowHandle window, uint32_t id, uint32_t message = kWmTimer);

  void Invalidate(WindowHandle window, const Rect* rect);
  Rect BeginPaint(WindowHandle window);

  WindowHandle active() const { return active_; }
  void SetActive(WindowHandle window);
  bool CursorPos(WindowHandle window, Point* point);

  bool Present(WindowHandle window, const void* pixels, int width, int height, int pitch, int bits,
               const Rect* rect);
  // The picture's size; false for an unknown window.
  bool PictureSize(WindowHandle window, int* width, int* height) const;
  // The picture as kept in memory (the headless implementation); null
  // where it lives only on the screen or for an unknown window.
  const uint32_t* Image(WindowHandle window, int* width, int* height);
  bool SetFullScreen(WindowHandle window, bool on);
  bool IsFullScreen(WindowHandle window) const;

  // Native input, in screen pixels relative to the window's corner.
  void OnKey(WindowHandle window, int vk, bool down);
  void OnMouseMove(WindowHandle window, int x, int y);
  void OnButton(WindowHandle window, int vk_button, bool down, int x, int y);
  void OnWheel(WindowHandle window, int delta, int x, int y);
  void OnClose(WindowHandle window);
  void OnExpose(WindowHandle window);
  void OnFocus(WindowHandle window, bool gained);

  // Screen pixels relative to the window's corner to picture coordinates.
  Point ToClient(WindowHandle window, int x, int y);

  // A picture laid over the window's own (a playing movie): presents beneath
  // it never show through, and the cursor is hidden over it. The pixels are
  // rect-sized XRGB rows `pitch` pixels apart, read again on every present, so
  // the caller keeps them alive until RemoveOverlay. Setting an id again moves
  // or refreshes it and shows it at once.
  void SetOverlay(WindowHandle window, int id, const Rect& rect, const uint32_t* pixels, int pitch);
  // The area it covered is invalidated, so the program paints it again.
  void RemoveOverlay(WindowHandle window, int id);

  // Window-thread work between messages: every service runs before each wait
  // and each peek, and returns the milliseconds until it wants to run again
  // (kWaitForever for not until something changes). Ids are never reused.
  using Service = std::function<uint32_t()>;
  int AddService(Service service);
  void RemoveService(int id);

 private:
  struct Overlay {
    int id;
    Rect rect;
    const uint32_t* pixels;
    int pitch;
  };
  struct WindowRecord {
    std::string class_name;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool full_screen = false;
    bool destroying = false;
    Rect invalid;
    bool mouse_known = false;
    Point mouse;
    std::vector<Overlay> overlays;
    bool cursor_hidden = false;
  };
  struct TimerRecord {
    WindowHandle window;
    uint32_t id;
    uint32_t message;
    uint32_t period;
    uint32_t last;
  };
  struct KeyRepeat {
    WindowHandle window = 0;
    int vk = 0;
    uint32_t next = 0;
  };

  bool Take(Message* msg, bool remove);
  void GenerateDue(uint32_t now);
  uint32_t NextDueIn(uint32_t now) const;
  void PostInput(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  uintptr_t ButtonState() const;
  bool AltHeld() const { return key_down_[18]; }
  WindowRecord* Find(WindowHandle window);
  // The overlays over area, written into the picture rows at out (area's top-left).
  void CompositeOverlays(const WindowRecord& w, const Rect& area, uint32_t* out, int out_pitch);
  void UpdateCursor(WindowHandle window, WindowRecord& w);
  uint32_t RunServices();

  bool headless_;
  std::unique_ptr<WindowBackend> backend_;
  std::map<std::string, WindowProc> classes_;
  std::map<WindowHandle, WindowRecord> windows_;
  WindowHandle next_handle_ = 1;
  std::vector<TimerRecord> timers_;

  std::mutex posted_mutex_;  // guards posted_, live_ and the quit state
  std::deque<Message> posted_;
  std::set<WindowHandle> live_;
  bool quit_pending_ = false;
  int quit_code_ = 0;

  WindowHandle active_ = 0;
  bool key_down_[256] = {};
  KeyRepeat repeat_;
  uintptr_t buttons_ = 0;

  std::map<int, Service> services_;
  bool in_services_ = false;
};

}  // namespace platform
