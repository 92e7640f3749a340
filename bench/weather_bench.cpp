// weather_bench.cpp: one weather frame (Update, DrawSprites and the Draw that
// puts the clean picture back) of the denser types with their particles out,
// on a 1024x768 screen, every frame due.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "../tests/graphics/picture_host_fake.h"
#include "graphics/particle_effect.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// Sheets of one grey: what is measured is the weather, not the pictures.
void AddPictures(FakePictureHost* host) {
  const auto grey = [](int32_t, int32_t) { return 0x606060u; };
  host->pictures["ef_snow"] = {32, 32, grey};
  host->pictures["p_roses"] = {224, 32, grey};
  host->pictures["p_rosel"] = {336, 48, grey};
  host->pictures["mask"] = {1024, 768, grey};
}

void WeatherFrame(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(0));
  platform::ScopedFakeClock clock(1000);
  platform::SeedRandom(1);
  FakePictureHost host(state.range(1) == 16);
  AddPictures(&host);
  ParticleEffect effect;
  effect.SetHost(&host);
  effect.Create();
  effect.LoadImage("mask");
  effect.Start(type);
  auto frame = [&] {
    effect.Update();
    effect.DrawSprites();
    effect.Draw();
    clock->Advance(20);
  };
  for (int i = 0; i < 300; ++i) frame();  // the particle types fill up
  for (auto _ : state) frame();
  effect.Release();
}

// Types 2 and 10 draw the most lines, 11 adds the masked area, 20 a masked
// pixel per step, 5 and 7 move 256 particles.
BENCHMARK(WeatherFrame)
    ->ArgNames({"type", "bits"})
    ->ArgsProduct({{2, 5, 7, 10, 11, 12, 20}, {32}})
    ->Args({11, 16})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
