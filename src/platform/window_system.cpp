// window_system.cpp: the SDL2 windows. Each window keeps a streaming texture
// of its picture; a present updates the texture's rectangle and redraws it
// scaled to the window (letterboxed in full screen), without vsync.
#include <SDL2/SDL.h>

#include <climits>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/key_map.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "platform/window_backend.h"

namespace platform {

namespace {

// Creates SDL windows for the queue's handles, lets the caller write pictures into their textures,
// and turns SDL events into MessageQueue calls. SDL starts on the first call that needs it. A
// present goes through BeginPicture, the caller's pixel writes, EndPicture and Render; events go
// through PumpEvents and Translate to the queue. windows_ leads from a handle to its SDL objects
// and ids_ from an SDL window ID back to the handle, so both must change together. The sound
// timer's callback runs on another thread and shares two fields under timer_mutex_.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;

struct SdlButton {
  Uint8 sdl;
  int vk;
};
// A button without a row here, such as a side button, matches nothing in Translate and is dropped.
constexpr SdlButton kSdlButtons[] = {
    {SDL_BUTTON_LEFT, kVkLButton},
    {SDL_BUTTON_RIGHT, kVkRButton},
    {SDL_BUTTON_MIDDLE, kVkMButton},
};

class SdlWindowBackend : public WindowBackend {
 public:
  // The timer goes first because its callback uses this object; the windows go before the
  // subsystems they depend on.
  ~SdlWindowBackend() override {
    StopSoundTimer();
    for (auto& entry : windows_) Release(entry.second);
    windows_.clear();
    if (started_) SDL_QuitSubSystem(kSubsystems);
  }

  // The window stays hidden until ShowNative. Each step runs only if the one before it worked, so
  // a missing texture at the end stands for a failure anywhere in the chain.
  bool CreateNative(WindowHandle window, const std::string& caption_utf8, int width,
                    int height) override {
    if (!Start()) return false;
    Native n;
    n.width = width;
    n.height = height;
    n.window = SDL_CreateWindow(caption_utf8.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_HIDDEN);
    // Index -1 lets SDL pick a render driver; the software renderer is tried only when that fails.
    if (n.window) n.renderer = SDL_CreateRenderer(n.window, -1, 0);
    if (!n.renderer && n.window)
      n.renderer = SDL_CreateRenderer(n.window, -1, SDL_RENDERER_SOFTWARE);
    if (n.renderer)
      n.texture = SDL_CreateTexture(n.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
    // Release skips null members, so it can clean up a half-built window. The maps are filled only
    // after this point and never hold a failed one.
    if (!n.texture || !ClearTexture(n)) {
      SDL_Log("window: %s", SDL_GetError());
      Release(n);
      return false;
    }
    ids_[SDL_GetWindowID(n.window)] = window;
    windows_[window] = n;
    return true;
  }

  void ShowNative(WindowHandle window, bool activate) override {
    if (Native* n = Find(window)) {
      SDL_ShowWindow(n->window);
      if (activate) SDL_RaiseWindow(n->window);
      // The engine reads keys, never typed text: keep the input method out of the way.
      SDL_StopTextInput();
    }
  }

  void DestroyNative(WindowHandle window) override {
    Native* n = Find(window);
    if (!n) return;
    if (window == sound_window_) StopSoundTimer();
    // The ID has to be read while the SDL window still exists, so this comes before Release.
    ids_.erase(SDL_GetWindowID(n->window));
    Release(*n);
    windows_.erase(window);
  }

  void PumpEvents(MessageQueue& queue) override {
    if (!started_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(queue, e);
  }

  bool Wait(uint32_t timeout_ms) override {
    if (!started_) return false;
    // A null event leaves what arrived in SDL's queue for PumpEvents. Timeouts of INT_MAX or more
    // become -1, which waits without limit; a plain cast of 0x80000000 would give a negative
    // number by accident.
    SDL_WaitEventTimeout(
        nullptr, timeout_ms >= static_cast<uint32_t>(INT_MAX) ? -1 : static_cast<int>(timeout_ms));
    // True means that SDL could wait, not that an event came: a timeout returns true as well.
    return true;
  }

  // The pushed event has no case in Translate and is discarded there; its whole effect is to end a
  // Wait. The type is still -1 before Start, or if SDL had no event number left to give.
  void Wake() override {
    if (wake_event_ == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }

  // The present writes straight into the locked streaming texture, which
  // keeps the picture: there is no copy of it in memory to update it from.
  uint32_t* BeginPicture(WindowHandle window, const Rect& rect, int* pitch) override {
    Native* n = Find(window);
    if (!n || rect.Empty()) return nullptr;
    const SDL_Rect r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    void* pixels = nullptr;
    int bytes = 0;
    // Only the given rectangle is locked, and the returned pointer is its top-left pixel. The
    // texture stays locked until EndPicture. SDL gives the pitch in bytes and the caller gets it
    // in pixels: 4096 bytes become 1024.
    if (SDL_LockTexture(n->texture, &r, &pixels, &bytes) != 0) {
      SDL_Log("present: %s", SDL_GetError());
      return nullptr;
    }
    *pitch = bytes / static_cast<int>(sizeof(uint32_t));
    return static_cast<uint32_t*>(pixels);
  }

  void EndPicture(WindowHandle window, const Rect&, bool show) override {
    Native* n = Find(window);
    if (!n) return;
    SDL_UnlockTexture(n->texture);
    // Without show the new pixels wait in the texture until a later Render brings them to the
    // window.
    if (show) Render(*n);
  }

  void ShowPicture(WindowHandle window) override {
    if (Native* n = Find(window)) Render(*n);
  }

  const uint32_t* Picture(WindowHandle) override { return nullptr; }

  bool SetFullScreen(WindowHandle window, bool on) override {
    Native* n = Find(window);
    if (!n) return false;
    // The desktop's display mode is kept, so the picture's size does not change; Render scales it
    // to the larger output.
    if (SDL_SetWindowFullscreen(n->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      return false;
    // Back in a window, the client area returns to the picture's own size, which ResizeNative may
    // have changed in the meantime.
    if (!on) SDL_SetWindowSize(n->window, n->width, n->height);
    return true;
  }

  void Center(WindowHandle window) override {
    if (Native* n = Find(window))
      SDL_SetWindowPosition(n->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }

  // For an unknown window the outputs are left untouched, so the caller should set them
  // beforehand.
  void PixelSize(WindowHandle window, int* width, int* height) override {
    if (Native* n = Find(window)) SDL_GetWindowSize(n->window, width, height);
  }

  bool CursorInWindow(WindowHandle window, Point* point) override {
    Native* n = Find(window);
    if (!n) return false;
    int x = 0, y = 0;
    // SDL_GetMouseState is relative to the window under the mouse, so it serves only when that is
    // this window.
    if (SDL_GetMouseFocus() == n->window) {
      SDL_GetMouseState(&x, &y);
    } else {
      int wx = 0, wy = 0;
      // Elsewhere the desktop position is made relative by hand and may lie outside the window: a
      // cursor at (150, 90) with the window at (200, 100) gives (-50, -10).
      SDL_GetGlobalMouseState(&x, &y);
      SDL_GetWindowPosition(n->window, &wx, &wy);
      x -= wx;
      y -= wy;
    }
    *point = Point{x, y};
    return true;
  }

  DisplayMode Desktop() override {
    // This default is the answer when SDL cannot start or report a mode.
    DisplayMode mode{kClientWidth, kClientHeight, 32, 0};
    SDL_DisplayMode m;
    if (Start() && SDL_GetDesktopDisplayMode(0, &m) == 0) {
      // SDL counts only the used bits, so a 24-bit format stored in 32-bit pixels is reported as
      // 32; 16 and below pass unchanged.
      const int bits = static_cast<int>(SDL_BITSPERPIXEL(m.format));
      mode = DisplayMode{m.w, m.h, bits > 16 ? 32 : bits, m.refresh_rate};
    }
    return mode;
  }

  bool PositionNative(WindowHandle window, Point* top_left) override {
    Native* n = Find(window);
    if (!n) return false;
    SDL_GetWindowPosition(n->window, &top_left->x, &top_left->y);
    return true;
  }

  void MoveNative(WindowHandle window, int x, int y) override {
    if (Native* n = Find(window)) SDL_SetWindowPosition(n->window, x, y);
  }

  // A new texture of the new size: the old one cannot be resized.
  bool ResizeNative(WindowHandle window, int width, int height) override {
    Native* n = Find(window);
    if (!n) return false;
    // The new texture is made before the old one is destroyed, so a failure leaves the window with
    // its old picture and size.
    SDL_Texture* texture = SDL_CreateTexture(n->renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture) {
      SDL_Log("window: %s", SDL_GetError());
      return false;
    }
    SDL_DestroyTexture(n->texture);
    n->texture = texture;
    n->width = width;
    n->height = height;
    // ClearTexture takes its row count and length from n, so the new width and height must be
    // stored first.
    ClearTexture(*n);
    SDL_SetWindowSize(n->window, width, height);
    return true;
  }

  Rect DesktopBounds() override {
    SDL_Rect r{0, 0, kClientWidth, kClientHeight};
    // The usable area leaves out task bars and the like; if it is not known the full display
    // bounds serve, and if SDL cannot start the client size at (0, 0) stays.
    if (Start() && SDL_GetDisplayUsableBounds(0, &r) != 0) SDL_GetDisplayBounds(0, &r);
    return Rect{r.x, r.y, r.x + r.w, r.y + r.h};
  }

  // Over its owner the box stays above a full-screen window.
  bool ShowMessageBox(WindowHandle owner, uint32_t style, const std::string& caption_utf8,
                      const std::string& text_utf8) override {
    Native* n = Find(owner);
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    // The mask keeps the icon bits of the style, so button choices in the low four bits do not
    // disturb the comparison.
    if ((style & 0xF0) == kMbIconError)
      flags = SDL_MESSAGEBOX_ERROR;
    else if ((style & 0xF0) == kMbIconWarning)
      flags = SDL_MESSAGEBOX_WARNING;
    return SDL_ShowSimpleMessageBox(flags, caption_utf8.c_str(), text_utf8.c_str(),
                                    n ? n->window : nullptr) == 0;
  }

  void ShowCursor(WindowHandle window, bool shown) override {
    // SDL has one cursor state for the whole program; the handle only decides whether the call
    // takes effect.
    if (Find(window)) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
  }

  bool StartSoundTimer(WindowHandle window, uint32_t period_ms) override {
    // There is one sound timer for the backend, so a new start replaces the running one, even one
    // that belongs to another window.
    StopSoundTimer();
    if (!Start() || !Find(window)) return false;
    // Held across SDL_AddTimer so that a callback firing at once waits until sound_timer_ is
    // stored; otherwise it would read 0 and cancel itself.
    std::lock_guard<std::mutex> lock(timer_mutex_);
    sound_window_ = window;
    sound_timer_ = SDL_AddTimer(period_ms, &SdlWindowBackend::OnSoundTimer, this);
    if (sound_timer_ == 0) sound_window_ = 0;
    return sound_timer_ != 0;
  }

  // Zeroing the fields first makes a callback that starts late cancel itself. timer_mutex_ is not
  // recursive, so no caller may hold it here. Stopping twice does no harm.
  void StopSoundTimer() override {
    SDL_TimerID id = 0;
    {
      std::lock_guard<std::mutex> lock(timer_mutex_);
      id = sound_timer_;
      sound_timer_ = 0;
      sound_window_ = 0;
    }
    if (id != 0) SDL_RemoveTimer(id);
    // A callback already running finishes under the lock before this returns.
    std::lock_guard<std::mutex> lock(timer_mutex_);
  }

 private:
  // The SDL objects of one window, null until created. Width and height are the picture's size,
  // which differs from the window's in full screen.
  struct Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  // Runs on SDL's timer thread: only posts, and never more than one waiting.
  static Uint32 OnSoundTimer(Uint32 interval, void* self) {
    auto* b = static_cast<SdlWindowBackend*>(self);
    std::lock_guard<std::mutex> lock(b->timer_mutex_);
    // Returning 0 tells SDL to drop the timer; returning the interval, as below, keeps it
    // repeating.
    if (b->sound_timer_ == 0) return 0;
    MessageQueue::Instance().PostOnce(b->sound_window_, kWmSoundTimer);
    return interval;
  }

  // May be called any number of times; after a failure the next call tries again.
  bool Start() {
    if (started_) return true;
    // The hints are set before any window or renderer exists so that they apply to all of them.
    // The second keeps a full-screen window from minimizing when it loses the focus.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
      SDL_Log("video: %s", SDL_GetError());
      return false;
    }
    started_ = true;
    wake_event_ = SDL_RegisterEvents(1);
    return true;
  }

  // The pointer stays valid while other windows come and go, since std::map does not move its
  // entries; it ends when this window is erased.
  Native* Find(WindowHandle window) {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
  }

  // A new streaming texture's pixels are undefined; the picture starts black.
  static bool ClearTexture(Native& n) {
    void* pixels = nullptr;
    int bytes = 0;
    if (SDL_LockTexture(n.texture, nullptr, &pixels, &bytes) != 0) return false;
    // Rows are stepped by the pitch, which may be larger than width * 4, and only the visible part
    // of each is cleared.
    for (int y = 0; y < n.height; ++y)
      std::memset(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * bytes, 0,
                  static_cast<size_t>(n.width) * 4);
    SDL_UnlockTexture(n.texture);
    return true;
  }

  // The texture and renderer go before the window they were made for. Resetting n makes a second
  // call harmless.
  static void Release(Native& n) {
    if (n.texture) SDL_DestroyTexture(n.texture);
    if (n.renderer) SDL_DestroyRenderer(n.renderer);
    if (n.window) SDL_DestroyWindow(n.window);
    n = Native{};
  }

  void Render(Native& n) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(n.renderer, &ow, &oh);
    const Rect fit = FitPicture(n.width, n.height, ow, oh);
    const SDL_Rect dest{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
    // The whole output is cleared to black first: this paints the bars beside the picture, and SDL
    // does not promise that the last frame survives a present.
    SDL_SetRenderDrawColor(n.renderer, 0, 0, 0, 255);
    SDL_RenderClear(n.renderer);
    SDL_RenderCopy(n.renderer, n.texture, nullptr, &dest);
    SDL_RenderPresent(n.renderer);
  }

  // A click gives its window the keyboard as it does on Windows; a window
  // manager usually does this itself, but without one the keys would stay
  // with the window that had them (a debug window's edit could not be typed in).
  void TakeFocusOnClick(WindowHandle window) {
    Native* n = Find(window);
    // The request is skipped when the window already has the keyboard.
    if (n && SDL_GetKeyboardFocus() != n->window) SDL_SetWindowInputFocus(n->window);
  }

  // Gives 0 for an ID not in the map, for example an event still queued for a window that was just
  // destroyed.
  WindowHandle HandleOf(Uint32 sdl_window_id) const {
    auto it = ids_.find(sdl_window_id);
    return it == ids_.end() ? 0 : it->second;
  }

  void Translate(MessageQueue& queue, const SDL_Event& e) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The queue makes its own repeats; the system's skip modifier keys.
        if (e.key.repeat) break;
        queue.OnKey(HandleOf(e.key.windowID), VirtualKeyFromSdl(e.key.keysym.sym),
                    e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        queue.OnMouseMove(HandleOf(e.motion.windowID), e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Focus is requested before the queue hears of the press, and only on the press, not on
        // the release.
        if (e.type == SDL_MOUSEBUTTONDOWN) TakeFocusOnClick(HandleOf(e.button.windowID));
        for (const SdlButton& b : kSdlButtons)
          if (b.sdl == e.button.button)
            queue.OnButton(HandleOf(e.button.windowID), b.vk, e.type == SDL_MOUSEBUTTONDOWN,
                           e.button.x, e.button.y);
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The position is asked for separately and stands for the time of translation, not of the
        // wheel turn.
        SDL_GetMouseState(&x, &y);
        // With a flipped ("natural") wheel SDL reverses the sign; undoing it turns -1 into one
        // notch up, sent as +kWheelDelta.
        const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        queue.OnWheel(HandleOf(e.wheel.windowID), notches * kWheelDelta, x, y);
        break;
      }
      case SDL_WINDOWEVENT: TranslateWindowEvent(queue, e.window); break;
      case SDL_QUIT:
        // A signal or the session ending: close the first window the way its close button does.
        if (!windows_.empty()) queue.OnClose(windows_.begin()->first);
        break;
      default: break;
    }
  }

  void TranslateWindowEvent(MessageQueue& queue, const SDL_WindowEvent& e) {
    const WindowHandle window = HandleOf(e.windowID);
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE: queue.OnClose(window); break;
      // Both events mean the window's content must be drawn again, so a resize is passed on as an
      // expose.
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: queue.OnExpose(window); break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: queue.OnFocus(window, true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: queue.OnFocus(window, false); break;
      default: break;
    }
  }

  bool started_ = false;
  // -1 is also what SDL_RegisterEvents returns on failure, so Wake needs just one test.
  Uint32 wake_event_ = static_cast<Uint32>(-1);
  std::map<WindowHandle, Native> windows_;
  std::map<Uint32, WindowHandle> ids_;
  // Guards the two fields below, which the timer thread reads; the other members are not covered
  // by it.
  std::mutex timer_mutex_;
  SDL_TimerID sound_timer_ = 0;
  WindowHandle sound_window_ = 0;
};

}  // namespace

// Making the backend touches no SDL function yet; that waits for Start.
std::unique_ptr<WindowBackend> MakeSdlWindowBackend() {
  return std::make_unique<SdlWindowBackend>();
}

}  // namespace platform
