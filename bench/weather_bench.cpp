// weather_bench.cpp: one weather frame (Update, DrawSprites and the Draw that
// puts the clean picture back) of the denser types with their particles out,
// on a 1024x768 screen, every frame due.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "graphics/draw_surface.h"
#include "graphics/particle_effect.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// Pictures as plain fills: what is measured is the weather, not the sheets.
class BenchHost final : public ParticleHost {
 public:
  explicit BenchHost(bool sixteen) {
    if (sixteen)
      renderer_ = std::make_unique<Renderer16>();
    else
      renderer_ = std::make_unique<Renderer32>();
    screen_ = renderer_->CreateDrawSurface(SURFACE_KIND_HEAP);
    screen_->Create(1024, 768);
    screen_->Fill(0x405060, nullptr);
  }
  Renderer* PictureRenderer() override { return renderer_.get(); }
  DrawSurface* Screen() override { return screen_; }
  int LoadPicture(Surface* s, const char* name) override {
    const std::string n = name;
    const int32_t w = n == "ef_snow" ? 32 : n == "p_roses" ? 224 : n == "p_rosel" ? 336 : 1024;
    const int32_t h = n == "ef_snow" || n == "p_roses" ? 32 : n == "p_rosel" ? 48 : 768;
    if (s->Create(w, h) != 0) return 0;
    const int bytes = s->PixelFormat() == PIXEL_FORMAT_RGB555 ? 2 : 4;
    std::memset(s->Lock(), 0x60, static_cast<size_t>(s->Pitch()) * s->Height() * bytes);
    return 1;
  }
  void SetWindowTimer(uint32_t, uint32_t) override {}
  void KillWindowTimer(uint32_t) override {}
  SurfaceRect MessageArea() override { return {0, 636, 1024, 768}; }

 private:
  std::unique_ptr<Renderer> renderer_;
  DrawSurface* screen_ = nullptr;
};

void WeatherFrame(benchmark::State& state) {
  const int32_t type = static_cast<int32_t>(state.range(0));
  platform::ScopedFakeClock clock(1000);
  platform::SeedRandom(1);
  BenchHost host(state.range(1) == 16);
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
