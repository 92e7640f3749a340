// application_movie.cpp: the movie front-end of the Application: where a
// movie is found, the recorded movie of the save record, its volume, and the
// pause toggle.
#include <cstring>
#include <string>

#include "core/application.h"
#include "core/globals.h"
#include "core/sound_volume.h"

namespace {

constexpr int kSuppressRecordedMoviesFlag = 10;
constexpr int32_t kWholeScreen[4] = {0, 0, 1024, 768};
constexpr double kRateUnit = 0.1;  // the scenario gives rates in tenths

}  // namespace

// Movies play at the music volume, under the master volume and both mutes.
int32_t Application::MovieVolume() const {
  const SoundSettings& s = g_system_data.payload().sound_current;
  return ToDsVolume(MasterScaled(s, s.music_mute == 1 ? 0 : s.music_volume));
}

// The movie folder, then the data disc's; with a rectangle and looping asked
// for, the loop flag is set before each attempt (a failed attempt clears it).
int32_t Application::PlayMovieFrom(const char* name, const int32_t* rect, int slot,
                                   bool loop_each_attempt) {
  if (!UsableDataName(name)) return MOVIE_E_INVALIDARG;
  const auto attempt = [&](const std::string& path) {
    if (rect && loop_each_attempt) movie_player_.SetLoop(1);
    return rect ? movie_player_.PlayInRect(path.c_str(), rect, slot)
                : movie_player_.Play(path.c_str(), 0);
  };
  int32_t r = attempt(std::string(program_folder_.CStr()) + "\\movie\\" + name);
  if (r != MOVIE_S_OK) {
    const std::string disc = DiscPath("movie", name);
    if (!disc.empty()) r = attempt(disc);
  }
  return r;
}

int Application::PlayMovie(const char* name, const int32_t* rect, int slot) {
  const int32_t r = PlayMovieFrom(name, rect, slot, false);
  movie_player_.SetVolume(MovieVolume(), -1);
  return r;
}

// Recorded so that a loaded game can show it again; the volume follows the
// same settings as every other movie.
int Application::PlayMovieRecorded(const char* name, const int32_t* rect, int slot) {
  PlayState& play = g_save_store.current().play;
  if (UsableDataName(name))
    std::memcpy(play.movie_name, name, std::strlen(name) + 1);
  else
    play.movie_name[0] = '\0';
  std::memcpy(play.movie_rect, rect ? rect : kWholeScreen, sizeof play.movie_rect);
  int32_t r = MOVIE_S_OK;
  if (g_system_data.payload().global_flags[kSuppressRecordedMoviesFlag] == 0)
    r = PlayMovieFrom(name, rect, slot, true);
  movie_player_.SetVolume(MovieVolume(), -1);
  return r;
}

void Application::InitMovie() {
  platform::AudioDevice* device = sound_system_.IsInitialised() ? sound_system_.device() : nullptr;
  movie_player_.UseMixer(device ? &device->Mixer() : nullptr);
  movie_player_.Init(window_);
}

int Application::PollMovie() { return movie_player_.Poll(); }

void Application::SetMovieRate(int slot, int value) {
  movie_player_.SetRate(value * kRateUnit, slot);
}

void Application::ToggleMoviePause() {
  if (movie_pause_count_++ % 2 == 0)
    movie_player_.Pause(0);
  else
    movie_player_.Run(0);
}

void Application::StopMovies(int n) {
  if (n >= 0) return;
  for (int slot = 0; slot < MOVIE_SLOT_COUNT; ++slot) movie_player_.Stop(slot);
}

void Application::CloseMovie() {
  g_save_store.current().play.movie_name[0] = '\0';
  movie_player_.Shutdown(1);
}
