// movie_base.h: MovieBase, what every Movie shares: the placement and the
// picture laid over the window, visibility, the play clock (run, pause, stop,
// rate), the event queue and the window-thread service. The media side is a
// handful of hooks. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/movie.h"

namespace platform {

class MessageQueue;

class MovieBase : public Movie {
 public:
  MovieBase();
  ~MovieBase() override;

  void Place(WindowHandle window, int left, int top, int width, int height) override;
  void SetVisible(bool visible) override;
  int32_t Run() override;
  int32_t Pause() override;
  int32_t Stop() override;
  int32_t SeekToStart() override;
  int32_t SetRate(double rate) override;
  int32_t SetVolume(int32_t volume) override;
  bool TakeEvent(int* code) override;
  uint32_t Service() override;

 protected:
  // The media side. MediaAdvance moves the pictures on to media time ms and,
  // when frame is given, draws a new current one into it (true when it did).
  virtual bool HasMedia() const = 0;
  virtual bool MediaAdvance(int64_t ms, uint32_t* frame, int width, int height) = 0;
  virtual bool MediaRedraw(uint32_t* frame, int width, int height) = 0;
  virtual bool MediaEnded(int64_t ms) = 0;
  // Media time of the next picture, -1 when not known.
  virtual int64_t MediaNextMs() = 0;
  virtual int32_t MediaRewind() = 0;
  virtual void MediaFeed(int64_t /*ms*/) {}
  virtual void MediaRunning(bool /*running*/) {}
  virtual void MediaRate(double /*rate*/) {}
  virtual void MediaVolume(int32_t /*volume*/) {}

  // A newly opened movie: stopped at its start, nothing shown, no events.
  void ResetPlayback();
  // Off the picture and out of the window thread's services (closing).
  void Detach();
  int64_t Position() const;
  double rate() const { return rate_; }
  int32_t volume() const { return volume_; }

 private:
  enum class State { kStopped, kPaused, kRunning };

  bool CanDraw() const;
  void Show();
  void Hide();
  void Register();
  void Unregister();

  WindowHandle window_ = 0;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  std::vector<uint32_t> frame_;
  bool has_frame_ = false;
  bool shown_ = false;
  WindowHandle shown_window_ = 0;
  int overlay_id_;

  State state_ = State::kStopped;
  int64_t base_ms_ = 0;
  uint32_t started_ = 0;
  double rate_ = 1.0;
  int32_t volume_ = 0;
  bool ended_ = false;
  std::deque<int> events_;

  MessageQueue* service_queue_ = nullptr;
  int service_id_ = 0;
};

}  // namespace platform
