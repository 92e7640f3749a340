// movie_decode_bench.cpp: the movie piece's decoder on the generated 1024x768
// clip (two seconds of MPEG-4 and Vorbis): every picture decoded and scaled to
// the presented format, and the sound resampled for the mixer, one clip per
// iteration on one thread. realtime_x is how many times faster than the clip
// plays; decoding alone and a plain copy of every frame are the baselines.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/movie_decoder.h"
#include "platform/movie_encoder.h"

namespace {

const platform::TestClipSpec kSpec{};
constexpr double kClipSeconds = 2.0;  // kSpec.frames at kSpec.fps

const std::string& ClipPath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() /
                           ("quilve_bench_clip_" + std::to_string(getpid()) + ".mkv"))
                              .string();
    if (!platform::EncodeTestClip(p.c_str(), kSpec)) return std::string();
    std::atexit([] { std::filesystem::remove(ClipPath()); });
    return p;
  }();
  return path;
}

// One pass over the clip into a width x height picture (0 x 0: no scaling).
void PlayClip(platform::MovieDecoder& d, std::vector<uint32_t>& frame, int width, int height,
              std::vector<int16_t>& sound) {
  constexpr int kStepMs = 40;
  constexpr int kStepFrames = platform::kMovieAudioRate * kStepMs / 1000;
  for (int64_t t = 0; !(d.VideoEnded() && d.AudioEnded()); t += kStepMs) {
    d.AdvanceVideo(t, width ? frame.data() : nullptr, width, height, width);
    d.ReadAudio(sound.data(), kStepFrames);
  }
  benchmark::DoNotOptimize(frame.data());
}

void DecodeBench(benchmark::State& state, int width, int height) {
  platform::MovieDecoder d;
  if (ClipPath().empty() || d.OpenFile(ClipPath().c_str()) != platform::kMovieOk) {
    state.SkipWithError("the clip could not be made or opened");
    return;
  }
  std::vector<uint32_t> frame(static_cast<size_t>(std::max(width, 1)) * std::max(height, 1));
  std::vector<int16_t> sound(platform::kMovieAudioRate * 2);
  for (auto _ : state) {
    PlayClip(d, frame, width, height, sound);
    state.PauseTiming();
    d.Rewind();
    state.ResumeTiming();
  }
  state.counters["realtime_x"] = benchmark::Counter(
      kClipSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MovieDecodeScaleFull(benchmark::State& state) {
  DecodeBench(state, kSpec.width, kSpec.height);
}
BENCHMARK(BM_MovieDecodeScaleFull)->Unit(benchmark::kMillisecond);

void BM_MovieDecodeScaleRect(benchmark::State& state) { DecodeBench(state, 320, 240); }
BENCHMARK(BM_MovieDecodeScaleRect)->Unit(benchmark::kMillisecond);

void BM_MovieDecodeOnly(benchmark::State& state) { DecodeBench(state, 0, 0); }
BENCHMARK(BM_MovieDecodeOnly)->Unit(benchmark::kMillisecond);

// Baseline: copying every frame of the clip once, full size.
void BM_MovieFrameCopies(benchmark::State& state) {
  const size_t pixels = static_cast<size_t>(kSpec.width) * kSpec.height;
  std::vector<uint32_t> from(pixels, 0x00123456), to(pixels);
  for (auto _ : state) {
    for (int i = 0; i < kSpec.frames; ++i) {
      std::memcpy(to.data(), from.data(), pixels * sizeof(uint32_t));
      benchmark::ClobberMemory();
    }
  }
  state.counters["realtime_x"] = benchmark::Counter(
      kClipSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovieFrameCopies)->Unit(benchmark::kMillisecond);

}  // namespace
