// scenario_vm_movie_ops.cpp: the movie instructions, through the sound and
// movie front-end.
#include "platform/clock.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"

namespace {

// How long a cut movie is given to start, and how often it is asked meanwhile.
constexpr uint32_t kMovieStartWaitMs = 500;
constexpr uint32_t kMoviePollMs = 10;

}  // namespace

// PlayCutMovie hands the wait for the movie's end to the game screen;
// PlayCutMovieLoop records the movie for a load and lets the scenario go on.
int ScenarioVM::OpMovie(uint8_t op, int mode) {
  const int slot = static_cast<int16_t>(ReadU16());
  int32_t rect[4];
  for (int32_t& v : rect) v = static_cast<int16_t>(ReadU16());
  const char* file = Text(static_cast<int>(ReadU32()));
  if (mode != STEP_MODE_RUN) return op;
  VmHost& host = vm_host();
  host.InitMovie();
  if (op == kOpPlayCutMovie)
    host.PlayMovie(file, rect, slot);
  else
    host.PlayMovieRecorded(file, rect, slot);
  // The music is kept fed while the movie starts up.
  const uint32_t start = platform::TimeGetTime();
  while (!host.PollMovie() && platform::TimeGetTime() - start < kMovieStartWaitMs) {
    host.UpdateBgmStream();
    platform::Sleep(kMoviePollMs);
  }
  if (op == kOpPlayCutMovie) host.SetSceneMode(GAME_MODE_CUT_MOVIE);
  return op;
}

// PlayMovieRateSet, PlayMoviePause and ReleaseMovie; ReleaseMovie acts while
// seeking too, so no movie outlives a jump past its end.
int ScenarioVM::OpMovieControl(uint8_t op, int mode) {
  VmHost& host = vm_host();
  if (op == kOpReleaseMovie) {
    host.StopMovies(-1);
    host.CloseMovie();
    return op;
  }
  const int slot = static_cast<int16_t>(ReadU16());
  const int32_t rate = op == kOpPlayMovieRateSet ? static_cast<int32_t>(ReadU32()) : 0;
  if (mode != STEP_MODE_RUN) return op;
  if (op == kOpPlayMovieRateSet)
    host.SetMovieRate(slot, rate);
  else
    host.ToggleMoviePause();
  return op;
}
