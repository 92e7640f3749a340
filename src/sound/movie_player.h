// movie_player.h: MoviePlayer, the movies the scenario names, played in the
// main window in up to ten slots: slot 0 fills the window, the others sit in
// rectangles. Each slot holds one platform movie made at start-up; the player
// keeps one playing flag for all of them and one loop flag.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/movie.h"
#include "platform/window.h"

namespace platform {
class AudioMixer;
}

constexpr int MOVIE_SLOT_COUNT = 10;

// HRESULT values the player returns.
constexpr int32_t MOVIE_S_OK = 0;
constexpr int32_t MOVIE_E_FAIL = platform::kMovieFailed;
constexpr int32_t MOVIE_E_INVALIDARG = platform::kMovieInvalidArgument;

// Longest name handed to a graph, as the wide-character conversion allowed.
constexpr int kMovieNameLimit = 260;

struct MovieSlot {
  int32_t opened = 0;  // 1 once a movie was started here (stays 1 after a stop)
  std::unique_ptr<platform::Movie> graph;
};

class MoviePlayer {
 public:
  using GraphFactory = std::function<std::unique_ptr<platform::Movie>()>;

  MoviePlayer() = default;
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;
  virtual ~MoviePlayer();

  // Where the graphs' sound goes, and (tests) what makes the graphs; both
  // before Init.
  void UseMixer(platform::AudioMixer* mixer) { mixer_ = mixer; }
  void UseGraphFactory(GraphFactory factory) { factory_ = std::move(factory); }

  // 0 when ready (also when it already was), 1 when the graphs could not be made.
  int32_t Init(platform::WindowHandle owner);
  int32_t CreateGraphs();
  int32_t Play(const char* name, int full_screen);
  // rect: left, top, width, height.
  int32_t PlayInRect(const char* name, const int32_t* rect, int slot);
  int Poll();
  void Stop(int slot);
  int SetVolume(int32_t volume, int slot);
  void SetRate(double rate, int slot);
  int32_t Pause(int slot);
  int32_t Run(int slot);
  void HideAll(int detach);
  void ReleaseAll();
  void Shutdown(int detach);

  void SetLoop(uint8_t on) { loop_ = on; }
  uint8_t loop() const { return loop_; }
  uint8_t playing() const { return playing_; }
  int32_t ready() const { return com_ready_; }
  // Null for a slot outside 0..9.
  const MovieSlot* slot(int i) const { return ValidSlot(i) ? &slots_[i] : nullptr; }

 private:
  static bool ValidSlot(int slot) { return slot >= 0 && slot < MOVIE_SLOT_COUNT; }
  int32_t Start(int slot, const char* name, int left, int top, int width, int height);

  platform::WindowHandle owner_ = 0;
  MovieSlot slots_[MOVIE_SLOT_COUNT];
  uint8_t playing_ = 0;
  int32_t com_ready_ = 0;
  uint8_t loop_ = 0;
  platform::AudioMixer* mixer_ = nullptr;
  GraphFactory factory_;
};
