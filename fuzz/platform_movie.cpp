// platform_movie.cpp: fuzzes the movie opener and decoder: probing, stream
// set-up, a few seconds of pictures scaled into a small rectangle and of
// sound resampled for the mixer, and a rewind.
#include <cstdint>
#include <vector>

#include "platform/movie_decoder.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int64_t kPlayMs = 4000;
constexpr int kStepMs = 40;
constexpr int kStepFrames = platform::kMovieAudioRate * kStepMs / 1000;

void Play(platform::MovieDecoder& d, int64_t until_ms) {
  std::vector<uint32_t> frame(kWidth * kHeight);
  std::vector<int16_t> sound(kStepFrames * 2);
  for (int64_t t = 0; t < until_ms && !(d.VideoEnded() && d.AudioEnded()); t += kStepMs) {
    d.AdvanceVideo(t, frame.data(), kWidth, kHeight, kWidth);
    d.ReadAudio(sound.data(), kStepFrames);
  }
  d.DrawCurrent(frame.data(), kWidth / 2, kHeight / 2, kWidth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::MovieDecoder d;
  if (d.OpenMemory(data, size) != platform::kMovieOk) return 0;
  Play(d, kPlayMs);
  if (d.Rewind() == platform::kMovieOk) Play(d, kPlayMs / 4);
  return 0;
}
