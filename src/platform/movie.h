// movie.h: a movie played into a rectangle of a window's picture, with its
// sound through the mixer: what the movie player calls in place of a media
// graph. The picture stays over the window's own until it is hidden, and the
// cursor is hidden over it; input keeps reaching the window as before. Frames
// are presented by the window thread between messages (and by Service), on
// the engine's clock, so a headless run on the fake clock plays the same
// frames at the same times. Window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie_decoder.h"
#include "platform/window.h"

namespace platform {

class AudioMixer;

// The one event: the movie played to its end.
constexpr int kMovieEventComplete = 1;
// Posted to the window when an event waits, so a loop asleep in GetMessage
// wakes and looks.
constexpr uint32_t kWmMovieNotify = 0x8002;

class Movie {
 public:
  virtual ~Movie() = default;

  // Opens a CP932 path, closing whatever was open; kMovieOk or a failure code.
  virtual int32_t Open(const char* path) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Where the frames go: the window and a rectangle of its picture (left,
  // top, width, height; it may reach outside the picture). A width or height
  // of 0 or less, or beyond kMaxMovieSide, shows nothing. Window 0 detaches.
  virtual void Place(WindowHandle window, int left, int top, int width, int height) = 0;
  // Shown at the placed rectangle, or taken off the picture (which the
  // window's program is then asked to paint again).
  virtual void SetVisible(bool visible) = 0;

  virtual int32_t Run() = 0;
  virtual int32_t Pause() = 0;
  // Stopped where it was; a later Run goes on from there.
  virtual int32_t Stop() = 0;
  virtual int32_t SeekToStart() = 0;
  // 1.0 is normal; 0 or less (or not a number) is refused.
  virtual int32_t SetRate(double rate) = 0;
  // Hundredths of a decibel, -10000..0.
  virtual int32_t SetVolume(int32_t volume) = 0;

  // Takes the oldest waiting event; false when none waits.
  virtual bool TakeEvent(int* code) = 0;
  // Presents the frame due now and feeds the sound; the milliseconds until
  // it is due again.
  virtual uint32_t Service() = 0;
};

// The ffmpeg movie; its sound goes to the mixer (none without one).
std::unique_ptr<Movie> CreateMovie(AudioMixer* mixer);

// The headless twin for tests of the movie's callers: it decodes nothing.
// A file that exists and is not empty opens; its "movie" lasts duration_ms on
// the engine's clock, paints its rectangle in one colour while shown and
// reports its end like the real one. Every call is written to the log.
struct FakeMovieLog {
  std::vector<std::string> calls;
  uint32_t duration_ms = 1000;
  uint32_t colour = 0x00FF8000;
};
std::unique_ptr<Movie> CreateFakeMovie(FakeMovieLog* log);

}  // namespace platform
