// window_headless.cpp: windows without a display, for tests: input is injected,
// the picture stays in memory, waits sleep on the installed clock.
#include <map>
#include <vector>

#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/message_queue.h"
#include "platform/window_backend.h"

namespace platform {

namespace {

// Keeps windows as plain records in a map and lets tests play the part of the user. Injected input
// passes through the functions in namespace headless to the queue's On... calls, and from there
// travels like real input; drawing comes back through BeginPicture and EndPicture into a vector
// that tests can read. Those functions reach the backend through Headless(), which gives null
// while another implementation is installed, so they then do nothing or return defaults. This
// desktop mode sits outside the backend and therefore outlasts a Reset.
DisplayMode g_desktop{1920, 1080, 32, 60};

class HeadlessWindowBackend : public WindowBackend {
 public:
  explicit HeadlessWindowBackend(MessageQueue& queue) : queue_(queue) {}

  // What one window would have on a real display. The picture holds width * height pixels without
  // row padding; CreateNative and ResizeNative change all three together.
  struct Native {
    int width = 0;
    int height = 0;
    bool full_screen = false;
    Point cursor;
    Point position;
    int shown = 0;
    Rect last_shown;
    bool cursor_shown = true;
    std::vector<uint32_t> picture;
  };

  Native* Find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
  }

  bool CreateNative(WindowHandle window, const std::string&, int width, int height) override {
    Native& n = windows_[window];
    n.width = width;
    n.height = height;
    n.picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
  }
  void ShowNative(WindowHandle, bool) override {}
  void DestroyNative(WindowHandle window) override {
    // Runs before the erase so that sound_window_ does not go on naming a window that is gone.
    if (window == sound_window_) StopSoundTimer();
    windows_.erase(window);
  }
  void PumpEvents(MessageQueue&) override {}
  bool Wait(uint32_t timeout_ms) override {
    // No native events arrive here and Wake does nothing, so an endless wait could not end.
    if (timeout_ms == kWaitForever) return false;
    Sleep(timeout_ms);
    return true;
  }
  void Wake() override {}
  uint32_t* BeginPicture(WindowHandle window, const Rect& rect, int* pitch) override {
    Native* n = Find(window);
    if (!n) return nullptr;
    *pitch = n->width;
    // With a width of 1024, a rectangle at left 10, top 2 starts at pixel 2 * 1024 + 10 = 2058.
    // Nothing is clamped, so the caller must pass a rectangle inside the picture.
    return n->picture.data() + static_cast<size_t>(rect.top) * n->width + rect.left;
  }
  void EndPicture(WindowHandle window, const Rect& rect, bool show) override {
    if (show) Shown(window, rect);
  }
  void ShowPicture(WindowHandle window) override {
    if (Native* n = Find(window)) Shown(window, Rect{0, 0, n->width, n->height});
  }
  const uint32_t* Picture(WindowHandle window) override {
    Native* n = Find(window);
    return n ? n->picture.data() : nullptr;
  }
  void Shown(WindowHandle window, const Rect& rect) {
    if (Native* n = Find(window)) {
      // Partial and whole showings count alike, and last_shown is replaced, not merged with the
      // earlier rectangle.
      ++n->shown;
      n->last_shown = rect;
    }
  }
  bool SetFullScreen(WindowHandle window, bool on) override {
    Native* n = Find(window);
    if (!n) return false;
    // Just the flag changes: the picture keeps its size, while PixelSize starts to report the
    // desktop's, so a 1024x768 window on the default desktop reads 1920x1080.
    n->full_screen = on;
    return true;
  }
  void Center(WindowHandle) override {}
  void PixelSize(WindowHandle window, int* width, int* height) override {
    // For an unknown window both outputs are left untouched.
    if (Native* n = Find(window)) {
      *width = n->full_screen ? g_desktop.width : n->width;
      *height = n->full_screen ? g_desktop.height : n->height;
    }
  }
  bool CursorInWindow(WindowHandle window, Point* point) override {
    Native* n = Find(window);
    if (!n) return false;
    *point = n->cursor;
    return true;
  }
  DisplayMode Desktop() override { return g_desktop; }
  bool PositionNative(WindowHandle window, Point* top_left) override {
    Native* n = Find(window);
    if (!n) return false;
    *top_left = n->position;
    return true;
  }
  void MoveNative(WindowHandle window, int x, int y) override {
    if (Native* n = Find(window)) n->position = Point{x, y};
  }
  bool ResizeNative(WindowHandle window, int width, int height) override {
    Native* n = Find(window);
    if (!n) return false;
    n->width = width;
    n->height = height;
    // Clears the old pixels too, and may move the storage, so pointers from BeginPicture or
    // Picture must not be kept across a resize.
    n->picture.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
  }
  Rect DesktopBounds() override { return Rect{0, 0, g_desktop.width, g_desktop.height}; }
  bool ShowMessageBox(WindowHandle, uint32_t, const std::string&, const std::string&) override {
    return false;
  }

  void ShowCursor(WindowHandle window, bool shown) override {
    if (Native* n = Find(window)) n->cursor_shown = shown;
  }

  // The fake sound timer is a queue timer of its own message, so it follows the clock.
  bool StartSoundTimer(WindowHandle window, uint32_t period_ms) override {
    // The earlier timer may belong to another window, so it is stopped while sound_window_ still
    // names that one. If SetTimer then fails, no sound timer is left.
    StopSoundTimer();
    if (!queue_.SetTimer(window, 0, period_ms, kWmSoundTimer)) return false;
    sound_window_ = window;
    return true;
  }
  void StopSoundTimer() override {
    // The id and message are the pair given to SetTimer. Zero in sound_window_ means no timer,
    // which makes a second stop harmless.
    if (sound_window_ != 0) queue_.KillTimer(sound_window_, 0, kWmSoundTimer);
    sound_window_ = 0;
  }

 private:
  MessageQueue& queue_;
  std::map<WindowHandle, Native> windows_;
  WindowHandle sound_window_ = 0;
};

HeadlessWindowBackend* Headless() {
  MessageQueue& q = MessageQueue::Instance();
  // The cast relies on headless() being true just when the backend is this class.
  return q.headless() ? static_cast<HeadlessWindowBackend*>(&q.backend()) : nullptr;
}

}  // namespace

std::unique_ptr<WindowBackend> MakeHeadlessWindowBackend(MessageQueue& queue) {
  return std::make_unique<HeadlessWindowBackend>(queue);
}

namespace headless {

// Goes through the same Reset as ShutdownWindowSystem, so install before creating windows.
void Install() { MessageQueue::Reset(true); }
void Uninstall() { MessageQueue::Reset(false); }

void KeyDown(WindowHandle window, int vk) {
  if (Headless()) MessageQueue::Instance().OnKey(window, vk, true);
}

void KeyUp(WindowHandle window, int vk) {
  if (Headless()) MessageQueue::Instance().OnKey(window, vk, false);
}

void MouseMove(WindowHandle window, int x, int y) {
  HeadlessWindowBackend* b = Headless();
  if (!b) return;
  // Stored before the queue is told, so the cursor position already agrees with the move; later
  // button and wheel calls reuse it.
  if (auto* n = b->Find(window)) n->cursor = Point{x, y};
  MessageQueue::Instance().OnMouseMove(window, x, y);
}

void MouseButton(WindowHandle window, int vk_button, bool down) {
  HeadlessWindowBackend* b = Headless();
  if (!b) return;
  auto* n = b->Find(window);
  // The press lands where the last MouseMove left the cursor: after a move to 30,40 it reports
  // 30,40, and before any move 0,0.
  if (n) MessageQueue::Instance().OnButton(window, vk_button, down, n->cursor.x, n->cursor.y);
}

void MouseWheel(WindowHandle window, int delta) {
  HeadlessWindowBackend* b = Headless();
  if (!b) return;
  auto* n = b->Find(window);
  if (n) MessageQueue::Instance().OnWheel(window, delta, n->cursor.x, n->cursor.y);
}

void Close(WindowHandle window) {
  if (Headless()) MessageQueue::Instance().OnClose(window);
}

void Expose(WindowHandle window) {
  if (Headless()) MessageQueue::Instance().OnExpose(window);
}

void SetActiveWindow(WindowHandle window) {
  if (Headless()) MessageQueue::Instance().SetActive(window);
}

// Needs no headless backend, so a test may set the desktop before Install.
void SetDesktop(const DisplayMode& mode) { g_desktop = mode; }

int ShowCount(WindowHandle window) {
  HeadlessWindowBackend* b = Headless();
  auto* n = b ? b->Find(window) : nullptr;
  return n ? n->shown : 0;
}

Rect LastShown(WindowHandle window) {
  HeadlessWindowBackend* b = Headless();
  auto* n = b ? b->Find(window) : nullptr;
  return n ? n->last_shown : Rect{};
}

bool CursorShown(WindowHandle window) {
  HeadlessWindowBackend* b = Headless();
  auto* n = b ? b->Find(window) : nullptr;
  // An unknown window reads as shown, the same as a new window's default.
  return n ? n->cursor_shown : true;
}

}  // namespace headless

}  // namespace platform
