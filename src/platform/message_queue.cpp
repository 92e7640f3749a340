// message_queue.cpp: message order, timers, paint state, key repeat and the
// window picture, the same for every implementation.
#include "platform/message_queue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/present_convert.h"

namespace platform {

namespace {

// Runs the window system's message loop over a backend that owns the native windows. The backend's
// events enter through the On... methods, which turn them into queued messages; Get and Peek pump
// those events, run the services and let Take pick the next message, and Dispatch hands it to the
// procedure of the window's class. Paint and timer messages are not queued but derived from each
// window's invalid rectangle and the timer list. Pictures take the other way, from Present through
// conversion and overlays to the backend. A class must be registered before a window of it is
// created. Only the posted messages, live handles and quit state are guarded by posted_mutex_.
constexpr int kMaxWindowSide = 8192;
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;
constexpr int kVkF10 = 121;
constexpr intptr_t kKeyAltBit = intptr_t{1} << 29;
// Shifted as uint32_t so that with a 64-bit intptr_t the bit stays a positive 0x80000000 instead
// of being sign-extended.
constexpr intptr_t kKeyUpBit = static_cast<intptr_t>(uint32_t{1} << 31);

struct ButtonSpec {
  int vk;
  uintptr_t state_bit;
  uint32_t down_message;
  uint32_t up_message;
};

constexpr ButtonSpec kButtons[] = {
    {kVkLButton, kMkLButton, kWmLButtonDown, kWmLButtonUp},
    {kVkRButton, kMkRButton, kWmRButtonDown, kWmRButtonUp},
    {kVkMButton, kMkMButton, kWmMButtonDown, kWmMButtonUp},
};

// Made by the first Instance() call and dropped by Reset.
std::unique_ptr<MessageQueue> g_queue;
// Outlives the queue: the next Instance() reads it. False leaves the choice to QUILVE_HEADLESS.
bool g_headless_installed = false;

// Rectangles that do not meet give an inverted result (left past right or top past bottom), so
// callers test Empty() before using it.
Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// Division that rounds towards minus infinity, for positions left of or above the picture.
int FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // C++ division rounds towards zero: -1 / 2 is 0 with remainder -1, and the differing signs lower
  // it to -1. Without this, positions just outside the picture would land on column or row 0.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

MessageQueue& MessageQueue::Instance() {
  // g_queue is still null while the constructor runs, so a backend must not call Instance() while
  // it is being made. The environment is read just here, so a later change counts only after a
  // Reset.
  if (!g_queue)
    g_queue = std::make_unique<MessageQueue>(g_headless_installed || headless::Requested());
  return *g_queue;
}

// Null before the first Instance() call and after a Reset; unlike Instance(), it does not create
// the queue.
MessageQueue* MessageQueue::IfCreated() { return g_queue.get(); }

void MessageQueue::Reset(bool headless) {
  if (g_queue) {
    g_queue->backend().StopSoundTimer();
    // The classes are still registered here, so each procedure receives kWmDestroy and can still
    // reach the queue through Instance(). The destructor clears the classes first and so skips
    // those calls.
    g_queue->DestroyAll();
    g_queue.reset();
  }
  g_headless_installed = headless;
}

bool MessageQueue::HeadlessInstalled() { return g_headless_installed; }

bool headless::Requested() {
  const char* v = std::getenv("QUILVE_HEADLESS");
  return v && *v && std::strcmp(v, "0") != 0;
}

MessageQueue::MessageQueue(bool headless) : headless_(headless) {
  backend_ = headless ? MakeHeadlessWindowBackend(*this) : MakeSdlWindowBackend();
}

MessageQueue::~MessageQueue() {
  backend_->StopSoundTimer();
  // At process exit the procedures' objects may be gone already: destroy
  // windows without calling them.
  classes_.clear();
  DestroyAll();
}

// Null for an unknown or destroyed handle. A window whose kWmDestroy is being handled is still
// found.
MessageQueue::WindowRecord* MessageQueue::Find(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

bool MessageQueue::RegisterClass(const char* class_name, WindowProc proc) {
  if (!class_name || !*class_name || !proc) return false;
  // emplace does not replace: registering a name again returns false and keeps the first
  // procedure.
  return classes_.emplace(class_name, proc).second;
}

WindowHandle MessageQueue::Create(const char* class_name, const char* caption, int width,
                                  int height) {
  if (!class_name || classes_.count(class_name) == 0) return 0;
  if (width < 1 || height < 1 || width > kMaxWindowSide || height > kMaxWindowSide) return 0;
  const WindowHandle handle = next_handle_++;
  // If this fails the handle number is used up, but no record of the window is left.
  if (!backend_->CreateNative(handle, ToUtf8(caption ? caption : ""), width, height)) return 0;
  WindowRecord& w = windows_[handle];
  w.class_name = class_name;
  w.width = width;
  w.height = height;
  // The first kWmPaint covers the whole picture, but Take holds it back until Show makes the
  // window visible.
  w.invalid = Rect{0, 0, width, height};
  // Post checks live_ under this lock, so it can run on other threads without touching windows_,
  // which has no lock.
  std::lock_guard<std::mutex> lock(posted_mutex_);
  live_.insert(handle);
  return handle;
}

void MessageQueue::Show(WindowHandle window, bool activate) {
  WindowRecord* w = Find(window);
  if (!w) return;
  w->visible = true;
  backend_->ShowNative(window, activate);
  // Puts up the picture held so far at once; the procedure draws a fresh one when the paint
  // message arrives.
  backend_->ShowPicture(window);
  Invalidate(window, nullptr);
  if (activate) SetActive(window);
}

bool MessageQueue::Resize(WindowHandle window, int width, int height) {
  WindowRecord* w = Find(window);
  if (!w || width < 1 || height < 1 || width > kMaxWindowSide || height > kMaxWindowSide)
    return false;
  if (w->width == width && w->height == height) return true;
  if (!backend_->ResizeNative(window, width, height)) return false;
  w->width = width;
  w->height = height;
  // The same pixel may now map to another picture position, so the next move must not be dropped
  // as a repeat.
  w->mouse_known = false;
  // Invalidate only grows the rectangle. Without this, shrinking from 800x600 to 640x480 would
  // leave an 800x600 area to paint.
  w->invalid = Rect{};
  Invalidate(window, nullptr);
  if (w->visible) backend_->ShowPicture(window);
  return true;
}

void MessageQueue::Destroy(WindowHandle window) {
  WindowRecord* w = Find(window);
  if (!w || w->destroying) return;
  // Set before the procedure runs, so a Destroy call from its kWmDestroy handler returns at once
  // instead of recursing.
  w->destroying = true;
  Send(window, kWmDestroy, 0, 0);
  // Cleared after the kWmDestroy call, so timers and messages that the handler itself adds for
  // this window go too.
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const TimerRecord& t) { return t.window == window; }),
                timers_.end());
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    // Under the same lock as the purge: a Post from another thread either comes earlier and is
    // purged, or comes later and is refused.
    live_.erase(window);
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const Message& m) { return m.window == window; }),
                  posted_.end());
  }
  if (w->cursor_hidden) backend_->ShowCursor(window, true);
  backend_->DestroyNative(window);
  windows_.erase(window);
  if (active_ == window) active_ = 0;
  // vk 0 means that no key is repeating.
  if (repeat_.window == window) repeat_.vk = 0;
}

void MessageQueue::DestroyAll() {
  std::vector<WindowHandle> handles;
  // The handles are copied because Destroy erases from windows_, and a procedure may destroy
  // further windows; Destroy ignores a handle that is already gone.
  for (const auto& entry : windows_) handles.push_back(entry.first);
  for (WindowHandle h : handles) Destroy(h);
}

// Returns 1 for a message, 0 for quit and -1 when the backend's wait fails.
int MessageQueue::Get(Message* msg) {
  for (;;) {
    backend_->PumpEvents(*this);
    // Runs before Take, so a message posted by a service is picked up in the same round.
    const uint32_t service_due = RunServices();
    if (Take(msg, true)) return msg->message == kWmQuit ? 0 : 1;
    // Sleeps no longer than until the next timer, key repeat or service is due. Post and PostQuit
    // call Wake on the backend for messages that arrive meanwhile.
    if (!backend_->Wait(std::min(NextDueIn(TimeGetTime()), service_due))) return -1;
  }
}

bool MessageQueue::Peek(Message* msg, bool remove) {
  backend_->PumpEvents(*this);
  RunServices();
  return Take(msg, remove);
}

// Windows' order: posted and input messages first, then quit, then paint,
// then timers, which are made only when asked for, so one per id at most.
bool MessageQueue::Take(Message* msg, bool remove) {
  const uint32_t now = TimeGetTime();
  // A due key repeat is queued first, behind whatever is already posted.
  GenerateDue(now);
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    if (!posted_.empty()) {
      *msg = posted_.front();
      if (remove) posted_.pop_front();
      return true;
    }
    // Reached only with posted_ empty, so messages posted before or after PostQuit are still
    // delivered ahead of the quit.
    if (quit_pending_) {
      *msg = Message{0, kWmQuit, static_cast<uintptr_t>(quit_code_), 0, now};
      if (remove) quit_pending_ = false;
      return true;
    }
  }
  // Paint is not consumed here, even with remove set: the window keeps reporting it until
  // BeginPaint or Dispatch clears the rectangle.
  for (const auto& [handle, w] : windows_) {
    if (w.visible && !w.invalid.Empty()) {
      *msg = Message{handle, kWmPaint, 0, 0, now};
      return true;
    }
  }
  TimerRecord* due = nullptr;
  uint32_t most_overdue = 0;
  for (TimerRecord& t : timers_) {
    // Unsigned subtraction stays right when the clock wraps: last 0xFFFFFFF0 and now 0x10 give 32
    // ms.
    const uint32_t since = now - t.last;
    if (since < t.period) continue;
    // The most overdue timer wins and a tie goes to the one set first, so a short timer early in
    // the list cannot starve the rest.
    if (!due || since - t.period > most_overdue) {
      due = &t;
      most_overdue = since - t.period;
    }
  }
  if (!due) return false;
  *msg = Message{due->window, due->message, due->message == kWmTimer ? due->id : 0u, 0, now};
  // Counts from now, not from the missed due time: a 10 ms timer looked at after 35 ms gives one
  // message, not three, and is next due 10 ms later.
  if (remove) due->last = now;
  return true;
}

void MessageQueue::GenerateDue(uint32_t now) {
  if (repeat_.vk == 0) return;
  // The repeat ends when its key is no longer held, the focus has moved or the window is gone.
  if (!key_down_[repeat_.vk] || active_ != repeat_.window || !Exists(repeat_.window)) {
    repeat_.vk = 0;
    return;
  }
  // The signed difference keeps the comparison right across a clock wrap.
  if (static_cast<int32_t>(now - repeat_.next) < 0) return;
  // Based on now, so a stalled loop yields one repeat instead of a burst.
  repeat_.next = now + kKeyRepeatIntervalMs;
  const bool sys = AltHeld() || repeat_.vk == kVkF10;
  PostInput(repeat_.window, sys ? kWmSysKeyDown : kWmKeyDown, static_cast<uintptr_t>(repeat_.vk),
            1 | kKeyRepeatBit | (AltHeld() ? kKeyAltBit : 0));
}

// Milliseconds until a timer or the key repeat is due, 0 if one is already, kWaitForever if there
// is neither. A 50 ms timer last fired 30 ms ago gives 20.
uint32_t MessageQueue::NextDueIn(uint32_t now) const {
  uint32_t wait = kWaitForever;
  for (const TimerRecord& t : timers_) {
    const uint32_t since = now - t.last;
    wait = std::min(wait, since >= t.period ? 0u : t.period - since);
  }
  if (repeat_.vk != 0) {
    const int32_t left = static_cast<int32_t>(repeat_.next - now);
    wait = std::min(wait, left < 0 ? 0u : static_cast<uint32_t>(left));
  }
  return wait;
}

intptr_t MessageQueue::Dispatch(const Message& msg) {
  const intptr_t result = Send(msg.window, msg.message, msg.wparam, msg.lparam);
  // A procedure that ignores kWmPaint would otherwise be sent it forever.
  if (msg.message == kWmPaint) {
    // Looked up again because the procedure may have destroyed the window.
    if (WindowRecord* w = Find(msg.window)) w->invalid = Rect{};
  }
  return result;
}

// Calls the procedure directly, past the queue, and returns its result. An unknown window gives 0,
// and so does a class that the destructor has already cleared.
intptr_t MessageQueue::Send(WindowHandle window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  auto it = classes_.find(w->class_name);
  if (it == classes_.end()) return 0;
  return it->second(window, message, wparam, lparam);
}

bool MessageQueue::Post(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    // Handle 0 is accepted: such a message belongs to no window, and Dispatch returns 0 for it.
    if (window != 0 && live_.count(window) == 0) return false;
    posted_.push_back(Message{window, message, wparam, lparam, TimeGetTime()});
  }
  // Called after the lock is released, so a backend that comes back into the queue does not block
  // on posted_mutex_.
  backend_->Wake();
  return true;
}

bool MessageQueue::PostOnce(WindowHandle window, uint32_t message) {
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    if (window != 0 && live_.count(window) == 0) return false;
    // Only window and message are compared, so one queued by Post with arguments counts too.
    // Finding one is a success.
    for (const Message& m : posted_)
      if (m.window == window && m.message == message) return true;
    posted_.push_back(Message{window, message, 0, 0, TimeGetTime()});
  }
  backend_->Wake();
  return true;
}

void MessageQueue::PostQuit(int exit_code) {
  {
    std::lock_guard<std::mutex> lock(posted_mutex_);
    // A single flag, not a queue entry: a second call before the quit is taken just replaces the
    // exit code.
    quit_pending_ = true;
    quit_code_ = exit_code;
  }
  backend_->Wake();
}

// Does not check the window; the callers have made sure that it exists.
void MessageQueue::PostInput(WindowHandle window, uint32_t message, uintptr_t wparam,
                             intptr_t lparam) {
  std::lock_guard<std::mutex> lock(posted_mutex_);
  posted_.push_back(Message{window, message, wparam, lparam, TimeGetTime()});
}

bool MessageQueue::SetTimer(WindowHandle window, uint32_t id, uint32_t period_ms,
                            uint32_t message) {
  if (!Exists(window)) return false;
  const uint32_t period = std::max(period_ms, kMinTimerPeriodMs);
  const uint32_t now = TimeGetTime();
  for (TimerRecord& t : timers_) {
    // The message is part of the key, so one id can serve two timers with different messages.
    // Setting an existing timer restarts its period.
    if (t.window == window && t.id == id && t.message == message) {
      t.period = period;
      t.last = now;
      return true;
    }
  }
  timers_.push_back(TimerRecord{window, id, message, period, now});
  return true;
}

// Timer messages are made on demand in Take, so a killed timer leaves none waiting in the queue.
bool MessageQueue::KillTimer(WindowHandle window, uint32_t id, uint32_t message) {
  const auto it = std::find_if(timers_.begin(), timers_.end(), [&](const TimerRecord& t) {
    return t.window == window && t.id == id && t.message == message;
  });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void MessageQueue::Invalidate(WindowHandle window, const Rect* rect) {
  WindowRecord* w = Find(window);
  if (!w) return;
  const Rect all{0, 0, w->width, w->height};
  // Clipped to the picture, so a rectangle wholly outside it asks for no paint.
  const Rect r = rect ? Intersect(*rect, all) : all;
  if (r.Empty()) return;
  if (w->invalid.Empty()) {
    w->invalid = r;
  } else {
    // Keeps one bounding box: (0,0,10,10) and (90,90,100,100) become (0,0,100,100), which also
    // repaints the untouched space between.
    w->invalid = Rect{std::min(w->invalid.left, r.left), std::min(w->invalid.top, r.top),
                      std::max(w->invalid.right, r.right), std::max(w->invalid.bottom, r.bottom)};
  }
}

// Hands over the area to draw and marks it done, so a second call without a new Invalidate returns
// an empty rectangle.
Rect MessageQueue::BeginPaint(WindowHandle window) {
  WindowRecord* w = Find(window);
  if (!w) return Rect{};
  const Rect r = w->invalid;
  w->invalid = Rect{};
  return r;
}

void MessageQueue::SetActive(WindowHandle window) {
  if (window != 0 && !Exists(window)) return;
  // Activating the active window again must not forget the keys and buttons being held.
  if (window == active_) return;
  // Keys and buttons held when the focus moves are not seen released.
  repeat_.vk = 0;
  std::memset(key_down_, 0, sizeof key_down_);
  buttons_ = 0;
  active_ = window;
}

bool MessageQueue::CursorPos(WindowHandle window, Point* point) {
  if (!point || !Exists(window)) return false;
  Point p;
  if (!backend_->CursorInWindow(window, &p)) return false;
  *point = ToClient(window, p.x, p.y);
  return true;
}

// Maps window pixels to picture coordinates through the area that the picture fills. For a
// 640-wide picture shown 1440 wide from pixel 240, pixel 960 gives 720 * 640 / 1440 = 320, and
// pixel 239, left of the picture, gives -1.
Point MessageQueue::ToClient(WindowHandle window, int x, int y) {
  WindowRecord* w = Find(window);
  if (!w) return Point{x, y};
  int pw = w->width, ph = w->height;
  backend_->PixelSize(window, &pw, &ph);
  const Rect area = FitPicture(w->width, w->height, pw, ph);
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  if (aw <= 0 || ah <= 0) return Point{x, y};
  return Point{FloorDiv(int64_t{x - area.left} * w->width, aw),
               FloorDiv(int64_t{y - area.top} * w->height, ah)};
}

bool MessageQueue::Present(WindowHandle window, const void* pixels, int width, int height,
                           int pitch, int bits, const Rect* rect) {
  WindowRecord* w = Find(window);
  if (!w || !pixels || (bits != 16 && bits != 32) || width < 1 || height < 1 || pitch < width)
    return false;
  // Limited by both the source and the window, so neither is overrun when their sizes differ.
  const Rect whole{0, 0, std::min(width, w->width), std::min(height, w->height)};
  const Rect r = rect ? Intersect(*rect, whole) : whole;
  // Nothing left to draw counts as success.
  if (r.Empty()) return true;
  int out_pitch = 0;
  uint32_t* out = backend_->BeginPicture(window, r, &out_pitch);
  if (!out) return false;
  ConvertToPicture(pixels, pitch, bits, r, out, out_pitch);
  // Overlays go on after the conversion and before EndPicture, so fresh pixels do not reach the
  // screen without them.
  CompositeOverlays(*w, r, out, out_pitch);
  backend_->EndPicture(window, r, w->visible);
  return true;
}

// Either output may be null; both stay untouched for an unknown window.
bool MessageQueue::PictureSize(WindowHandle window, int* width, int* height) const {
  auto it = windows_.find(window);
  if (it == windows_.end()) return false;
  if (width) *width = it->second.width;
  if (height) *height = it->second.height;
  return true;
}

const uint32_t* MessageQueue::Image(WindowHandle window, int* width, int* height) {
  return PictureSize(window, width, height) ? backend_->Picture(window) : nullptr;
}

bool MessageQueue::SetFullScreen(WindowHandle window, bool on) {
  WindowRecord* w = Find(window);
  if (!w) return false;
  if (w->full_screen == on) return true;
  if (!backend_->SetFullScreen(window, on)) return false;
  w->full_screen = on;
  // The picture keeps its size, but pixels map to it differently now, so the next move is reported
  // even at the same position.
  w->mouse_known = false;
  backend_->ShowPicture(window);
  return true;
}

bool MessageQueue::IsFullScreen(WindowHandle window) const {
  auto it = windows_.find(window);
  return it != windows_.end() && it->second.full_screen;
}

uintptr_t MessageQueue::ButtonState() const {
  return buttons_ | (key_down_[kVkShift] ? kMkShift : 0) | (key_down_[kVkControl] ? kMkControl : 0);
}

void MessageQueue::OnKey(WindowHandle window, int vk, bool down) {
  if (vk <= 0 || vk > 255 || !Exists(window)) return;
  // Comes before key_down_ is read, because a change of focus clears it.
  if (active_ != window) SetActive(window);
  const bool was_down = key_down_[vk];
  if (down) {
    // Alt and F10 themselves, and keys pressed with Alt held, use the system form of the message.
    const bool sys = AltHeld() || vk == kVkMenu || vk == kVkF10;
    key_down_[vk] = true;
    PostInput(window, sys ? kWmSysKeyDown : kWmKeyDown, static_cast<uintptr_t>(vk),
              1 | (was_down ? kKeyRepeatBit : 0) | (AltHeld() ? kKeyAltBit : 0));
    // The newest key takes over the repeat from the one before, and its delay starts afresh.
    repeat_ = KeyRepeat{window, vk, TimeGetTime() + kKeyRepeatDelayMs};
  } else {
    // Read before key_down_ is cleared; the Alt bit in lparam is read after.
    const bool sys = AltHeld() || vk == kVkF10;
    key_down_[vk] = false;
    PostInput(window, sys ? kWmSysKeyUp : kWmKeyUp, static_cast<uintptr_t>(vk),
              1 | kKeyRepeatBit | kKeyUpBit | (AltHeld() ? kKeyAltBit : 0));
    // Releasing some other key leaves the current repeat running.
    if (repeat_.vk == vk) repeat_.vk = 0;
  }
}

void MessageQueue::OnMouseMove(WindowHandle window, int x, int y) {
  WindowRecord* w = Find(window);
  if (!w) return;
  const Point p = ToClient(window, x, y);
  // In a scaled picture several pixels can map to one position; only a change of position is
  // reported.
  if (w->mouse_known && w->mouse.x == p.x && w->mouse.y == p.y) return;
  w->mouse_known = true;
  w->mouse = p;
  UpdateCursor(window, *w);
  PostInput(window, kWmMouseMove, ButtonState(), MakeMouseLParam(p.x, p.y));
}

void MessageQueue::OnButton(WindowHandle window, int vk_button, bool down, int x, int y) {
  WindowRecord* w = Find(window);
  if (!w) return;
  const ButtonSpec* spec = nullptr;
  for (const ButtonSpec& b : kButtons)
    if (b.vk == vk_button) spec = &b;
  if (!spec) return;
  const Point p = ToClient(window, x, y);
  w->mouse_known = true;
  w->mouse = p;
  if (down) {
    // Set before ButtonState() is read, so the wparam of a press includes the button itself.
    buttons_ |= spec->state_bit;
    PostInput(window, spec->down_message, ButtonState(), MakeMouseLParam(p.x, p.y));
  } else {
    buttons_ &= ~spec->state_bit;
    PostInput(window, spec->up_message, static_cast<uintptr_t>(spec->vk),
              MakeMouseLParam(p.x, p.y));
  }
}

void MessageQueue::OnWheel(WindowHandle window, int delta, int x, int y) {
  if (!Exists(window) || delta == 0) return;
  const Point p = ToClient(window, x, y);
  // The high half holds the signed delta as 16 bits: -120 becomes 0xFF88. Without the uint16_t
  // step, its sign bits would spill into the higher bits.
  const uintptr_t wparam =
      (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | ButtonState();
  PostInput(window, kWmMouseWheel, wparam, MakeMouseLParam(p.x, p.y));
}

// Only posts the request; the window stays until something calls Destroy.
void MessageQueue::OnClose(WindowHandle window) { Post(window, kWmClose, 0, 0); }

void MessageQueue::OnExpose(WindowHandle window) {
  WindowRecord* w = Find(window);
  if (!w) return;
  backend_->ShowPicture(window);
  Invalidate(window, nullptr);
}

// A loss reported for a window that is not active is ignored, so a late one cannot undo the
// activation of another window.
void MessageQueue::OnFocus(WindowHandle window, bool gained) {
  if (gained)
    SetActive(window);
  else if (active_ == window)
    SetActive(0);
}

}  // namespace platform

namespace platform {

namespace {
// Service ids stay unique across queues, so a stale id never names a new service.
int g_next_service_id = 1;
}  // namespace

// Copies the overlays over the part of the picture given by area, with out at area's top left
// pixel. Later overlays cover earlier ones.
void MessageQueue::CompositeOverlays(const WindowRecord& w, const Rect& area, uint32_t* out,
                                     int out_pitch) {
  for (const Overlay& o : w.overlays) {
    const Rect r = Intersect(Intersect(o.rect, area), Rect{0, 0, w.width, w.height});
    if (r.Empty()) continue;
    const size_t cols = static_cast<size_t>(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
      // An overlay starting at x 100 in an area starting at 120 is read from its column 20 and
      // written to column 0 of out.
      const uint32_t* in = o.pixels +
                           static_cast<size_t>(y - o.rect.top) * static_cast<size_t>(o.pitch) +
                           static_cast<size_t>(r.left - o.rect.left);
      uint32_t* to = out + static_cast<size_t>(y - area.top) * static_cast<size_t>(out_pitch) +
                     static_cast<size_t>(r.left - area.left);
      std::memcpy(to, in, cols * sizeof(uint32_t));
    }
  }
}

void MessageQueue::UpdateCursor(WindowHandle window, WindowRecord& w) {
  bool over = false;
  if (w.mouse_known) {
    for (const Overlay& o : w.overlays) {
      over = over || (w.mouse.x >= o.rect.left && w.mouse.x < o.rect.right &&
                      w.mouse.y >= o.rect.top && w.mouse.y < o.rect.bottom);
    }
  }
  // The backend is told only when the state changes, not on each mouse move.
  if (over == w.cursor_hidden) return;
  w.cursor_hidden = over;
  backend_->ShowCursor(window, !over);
}

// The overlay refers to the caller's pixels, and each later Present over it reads them again, so
// they must stay valid until the overlay is replaced or removed. The pitch counts pixels, not
// bytes.
void MessageQueue::SetOverlay(WindowHandle window, int id, const Rect& rect, const uint32_t* pixels,
                              int pitch) {
  WindowRecord* w = Find(window);
  if (!w || !pixels || rect.Empty() || pitch < rect.right - rect.left) return;
  auto it = std::find_if(w->overlays.begin(), w->overlays.end(),
                         [&](const Overlay& o) { return o.id == id; });
  if (it == w->overlays.end()) {
    w->overlays.push_back(Overlay{id, rect, pixels, pitch});
  } else {
    // The picture still holds the overlay's pixels at the old place, so the window must redraw
    // there. An unchanged rectangle is simply overwritten below.
    if (it->rect.left != rect.left || it->rect.top != rect.top || it->rect.right != rect.right ||
        it->rect.bottom != rect.bottom)
      Invalidate(window, &it->rect);
    *it = Overlay{id, rect, pixels, pitch};
  }
  const Rect shown = Intersect(rect, Rect{0, 0, w->width, w->height});
  UpdateCursor(window, *w);
  if (shown.Empty()) return;
  int out_pitch = 0;
  if (uint32_t* out = backend_->BeginPicture(window, shown, &out_pitch)) {
    // Draws without waiting for a Present, and draws every overlay in the area, so those later in
    // the list stay on top.
    CompositeOverlays(*w, shown, out, out_pitch);
    backend_->EndPicture(window, shown, w->visible);
  }
}

void MessageQueue::RemoveOverlay(WindowHandle window, int id) {
  WindowRecord* w = Find(window);
  if (!w) return;
  auto it = std::find_if(w->overlays.begin(), w->overlays.end(),
                         [&](const Overlay& o) { return o.id == id; });
  if (it == w->overlays.end()) return;
  // Copied because erase ends the life of the iterator's element. The overlay's pixels stay in the
  // picture until the window repaints this area.
  const Rect covered = it->rect;
  w->overlays.erase(it);
  Invalidate(window, &covered);
  UpdateCursor(window, *w);
}

int MessageQueue::AddService(Service service) {
  // An empty service still uses up an id, and removing that id does nothing.
  const int id = g_next_service_id++;
  if (service) services_.emplace(id, std::move(service));
  return id;
}

void MessageQueue::RemoveService(int id) { services_.erase(id); }

uint32_t MessageQueue::RunServices() {
  // A service that calls Get or Peek comes back here; the flag keeps the services from running
  // inside each other.
  if (in_services_ || services_.empty()) return kWaitForever;
  in_services_ = true;
  uint32_t due = kWaitForever;
  // A service may remove itself or another one while it runs.
  std::vector<int> ids;
  // A service added during the loop is not in this list and first runs on the next call.
  for (const auto& entry : services_) ids.push_back(entry.first);
  for (int id : ids) {
    auto it = services_.find(id);
    if (it == services_.end()) continue;
    // Run from a copy, so a service that removes itself does not destroy the function being
    // executed.
    Service service = it->second;
    // Each service returns how long it can wait for its next run, and the shortest of these limits
    // the sleep in Get.
    due = std::min(due, service());
  }
  in_services_ = false;
  return due;
}

}  // namespace platform
