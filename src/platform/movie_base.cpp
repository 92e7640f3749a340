// movie_base.cpp: placement, clock, events and service shared by the movies.
#include "platform/movie_base.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "platform/message_queue.h"

namespace platform {

namespace {

// Often enough that the sound is fed well ahead of the mixer.
constexpr uint32_t kMaxServiceGapMs = 20;
// Once the end has been reported, Service keeps running at this pace while the state stays
// running, so MediaFeed is still called.
constexpr uint32_t kEndedServiceGapMs = 50;

// Every movie takes its own id, so two movies in one window do not replace each other's overlay.
int g_next_overlay_id = 1;

}  // namespace

MovieBase::MovieBase() : overlay_id_(g_next_overlay_id++) {}

// The derived part is already gone here, so Detach must not call a Media hook.
MovieBase::~MovieBase() { Detach(); }

bool MovieBase::CanDraw() const {
  return width_ > 0 && height_ > 0 && width_ <= kMaxMovieSide && height_ <= kMaxMovieSide;
}

// The queue gets a pointer into frame_ and reads it again on later presents, so frame_ must keep
// its storage while shown_ is set.
void MovieBase::Show() {
  if (!visible_ || !has_frame_ || window_ == 0 || !CanDraw()) return;
  MessageQueue& q = MessageQueue::Instance();
  q.SetOverlay(window_, overlay_id_, Rect{left_, top_, left_ + width_, top_ + height_},
               frame_.data(), width_);
  shown_ = true;
  shown_window_ = window_;
}

void MovieBase::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (MessageQueue* q = MessageQueue::IfCreated()) q->RemoveOverlay(shown_window_, overlay_id_);
}

void MovieBase::Register() {
  MessageQueue* q = &MessageQueue::Instance();
  if (service_queue_ == q && service_id_ != 0) return;
  service_queue_ = q;
  service_id_ = q->AddService([this] { return Service(); });
}

void MovieBase::Unregister() {
  // The stored pointer is compared with the live queue before it is followed, because a Reset
  // destroys the old queue together with its services.
  if (service_id_ != 0 && MessageQueue::IfCreated() == service_queue_ && service_queue_)
    service_queue_->RemoveService(service_id_);
  service_id_ = 0;
  service_queue_ = nullptr;
}

void MovieBase::Detach() {
  Hide();
  Unregister();
  has_frame_ = false;
  state_ = State::kStopped;
}

void MovieBase::ResetPlayback() {
  Hide();
  has_frame_ = false;
  state_ = State::kStopped;
  base_ms_ = 0;
  ended_ = false;
  events_.clear();
  MediaRate(rate_);
  MediaVolume(volume_);
}

// Media time is base_ms_ plus the scaled time since started_: with base 1000, rate 2.0 and 500 ms
// elapsed it is 2000. The unsigned subtraction stays right when the clock wraps around.
int64_t MovieBase::Position() const {
  if (state_ != State::kRunning) return base_ms_;
  const uint32_t elapsed = TimeGetTime() - started_;
  return base_ms_ + static_cast<int64_t>(static_cast<double>(elapsed) * rate_);
}

void MovieBase::Place(WindowHandle window, int left, int top, int width, int height) {
  // Hiding comes before frame_ is resized or cleared, since the overlay still points into the old
  // buffer.
  if (window != window_ || left != left_ || top != top_ || width != width_ || height != height_)
    Hide();
  window_ = window;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!CanDraw()) {
    frame_.clear();
    has_frame_ = false;
    return;
  }
  frame_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  has_frame_ = HasMedia() && MediaRedraw(frame_.data(), width_, height_);
  Show();
}

void MovieBase::SetVisible(bool visible) {
  visible_ = visible;
  if (visible)
    Show();
  else
    Hide();
}

int32_t MovieBase::Run() {
  if (!HasMedia()) return kMovieFailed;
  if (state_ == State::kRunning) return kMovieOk;
  Register();
  state_ = State::kRunning;
  started_ = TimeGetTime();
  Service();  // the first picture and the first sound before the sound starts
  MediaRunning(true);
  return kMovieOk;
}

int32_t MovieBase::Pause() {
  if (!HasMedia()) return kMovieFailed;
  if (state_ == State::kRunning) {
    // The position is folded into base_ms_ while the state is still running; after the state
    // changes, Position would return the old base.
    base_ms_ = Position();
    MediaRunning(false);
  } else if (state_ == State::kStopped && CanDraw() &&
             MediaAdvance(base_ms_, frame_.data(), width_, height_)) {
    // A paused movie shows the picture where it stands.
    has_frame_ = true;
    Show();
  }
  state_ = State::kPaused;
  return kMovieOk;
}

int32_t MovieBase::Stop() {
  if (!HasMedia()) return kMovieFailed;
  if (state_ == State::kRunning) {
    base_ms_ = Position();
    MediaRunning(false);
  }
  state_ = State::kStopped;
  return kMovieOk;
}

int32_t MovieBase::SeekToStart() {
  if (!HasMedia()) return kMovieFailed;
  const bool running = state_ == State::kRunning;
  if (running) MediaRunning(false);
  const int32_t r = MediaRewind();
  base_ms_ = 0;
  started_ = TimeGetTime();
  // Clearing this lets the movie report its end again on the next pass. Events already waiting
  // stay in the queue.
  ended_ = false;
  if (r != kMovieOk) {
    state_ = State::kStopped;
    return r;
  }
  if (running) {
    Service();
    MediaRunning(true);
  }
  return kMovieOk;
}

int32_t MovieBase::SetRate(double rate) {
  // Written as a negation so that NaN, which fails every comparison, is refused too.
  if (!(rate > 0.0) || !std::isfinite(rate)) return kMovieInvalidArgument;
  if (state_ == State::kRunning) {
    // The time played so far is settled at the old rate first. After 10 s at 1.0, a change to 2.0
    // goes on from 10000 instead of jumping to 20000.
    base_ms_ = Position();
    started_ = TimeGetTime();
  }
  rate_ = rate;
  MediaRate(rate);
  return kMovieOk;
}

int32_t MovieBase::SetVolume(int32_t volume) {
  if (volume > 0 || volume < -10000) return kMovieInvalidArgument;
  volume_ = volume;
  MediaVolume(volume);
  return kMovieOk;
}

bool MovieBase::TakeEvent(int* code) {
  if (events_.empty()) return false;
  if (code) *code = events_.front();
  events_.pop_front();
  return true;
}

uint32_t MovieBase::Service() {
  if (state_ != State::kRunning || !HasMedia()) return kWaitForever;
  const int64_t ms = Position();
  const bool draw = CanDraw();
  // Without a drawable rectangle the media still moves on, with a null frame, so sound and end
  // detection keep going.
  if (MediaAdvance(ms, draw ? frame_.data() : nullptr, width_, height_) && draw) {
    has_frame_ = true;
    Show();
  }
  MediaFeed(ms);
  if (!ended_ && MediaEnded(ms)) {
    ended_ = true;
    events_.push_back(kMovieEventComplete);
    if (window_ != 0) PostMessage(window_, kWmMovieNotify, 0, 0);
  }
  if (ended_) return kEndedServiceGapMs;
  const int64_t next = MediaNextMs();
  if (next < 0) return kMaxServiceGapMs;
  const double wait = static_cast<double>(std::max<int64_t>(next - ms, 0)) / rate_;
  // The media gap becomes clock time: next 1040, now 1010 and rate 2.0 give 15 ms. Capping at 1e6
  // first keeps a tiny rate from overflowing the cast, and the minimum of 1 avoids a busy loop.
  return std::clamp<uint32_t>(static_cast<uint32_t>(std::min(wait, 1e6)), 1, kMaxServiceGapMs);
}

}  // namespace platform
