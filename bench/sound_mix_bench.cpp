// sound_mix_bench.cpp: the software mixer with 64 looping channels of mixed
// formats and rates, one second of 44.1 kHz output per iteration, mixed in the
// device's 1024-frame callbacks. core_pct is the share of one core it takes.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/audio.h"
#include "platform/clock.h"

namespace {

struct ChannelKind {
  platform::AudioFormat format;
  int frequency;
};
constexpr ChannelKind kKinds[] = {
    {{2, 44100, 16}, 44100},
    {{1, 22050, 16}, 22050},
    {{1, 11025, 8}, 11025},
    {{2, 48000, 16}, 52000},
};

void BM_Mix64Channels(benchmark::State& state) {
  platform::AudioMixer m;
  for (int i = 0; i < 64; ++i) {
    const ChannelKind& k = kKinds[i % 4];
    const uint32_t bytes = static_cast<uint32_t>(k.format.BytesPerSecond()) * 2;
    const int id = m.CreateBuffer(k.format, bytes);
    uint32_t got = 0;
    uint8_t* p = m.Lock(id, 0, bytes, &got);
    for (uint32_t b = 0; b < got; ++b) p[b] = static_cast<uint8_t>(b * 31 + i);
    m.Unlock(id);
    m.SetFrequency(id, k.frequency);
    m.SetVolume(id, -(i * 97) % 3000);
    m.SetPan(id, (i * 613) % 20001 - 10000);
    m.Play(id, true);
  }
  std::vector<int16_t> out(1024 * 2);
  const uint32_t start = platform::TimeGetTime();
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += 1024) m.Mix(out.data(), std::min(1024, 44100 - done));
    benchmark::DoNotOptimize(out.data());
  }
  // Milliseconds per second of output, as a percentage of one core.
  const double ms = platform::TimeGetTime() - start;
  state.counters["core_pct"] = ms / static_cast<double>(state.iterations()) / 10.0;
}
BENCHMARK(BM_Mix64Channels)->Unit(benchmark::kMillisecond);

// Baseline: writing the same second of output without mixing anything.
void BM_SilentSecond(benchmark::State& state) {
  platform::AudioMixer m;
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    for (int done = 0; done < 44100; done += 1024) m.Mix(out.data(), std::min(1024, 44100 - done));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_SilentSecond)->Unit(benchmark::kMillisecond);

}  // namespace
