// effect_bench.cpp: every transition effect's frames on a headless 1024x768
// window, without sleeping (the fake clock), in both pixel formats. Reports
// the work of one step (a paced frame, or a pass of the unpaced effects) as
// a fraction of a 60 Hz frame, against a full-frame memcpy of the same format.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "../tests/graphics/effect_level_pattern.h"
#include "graphics/draw_surface.h"
#include "graphics/effect_host.h"
#include "graphics/effect_player.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "platform/window.h"

namespace {

// BM_Effect plays one effect at one depth on a Rig, whose window, renderer and player are shared
// by the runs of that depth. The player reaches its surroundings through BenchHost, which supplies
// the renderer and the pattern images, moves the fake clock on at each present, and counts
// presents and music calls. BM_Effect turns the growth of those counts into steps and divides the
// real time by them. BM_MemcpyFrame reports the same frame_fraction counter for a plain copy.
constexpr int kW = 1024, kH = 768;
// About 16.67 million ns, so a frame_fraction of 0.25 stands for roughly 4.17 ms.
constexpr double kFrameNs = 1e9 / 60.0;

// Reads the system's clock, not the fake one, so the time measured is work really done.
double NowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Presents cost 10 ms of fake time, so the effects timed by the clock end.
class BenchHost final : public EffectHost {
 public:
  Renderer* EffectRenderer() override { return renderer; }
  DrawSurface* Screen() override { return renderer->GetPrimarySurface(); }
  void Present(const SurfaceRect& rect) override {
    renderer->Present(&rect);
    ++presents;
    clock->Advance(10);
  }
  void UpdateBgmStream() override { ++music; }
  int EffectMode() override { return EFFECT_MODE_FULL; }
  int CurrentScene() override { return 7; }
  int GetSceneMode() override { return 1; }
  int GetGameHover() override { return -1; }
  void DrawGameMenuButtons(DrawSurface*, int) override {}
  int LoadImage(Surface* into, const char* name) override { return LoadLevelPattern(into, name); }
  void OutOfMemory() override {}

  // Neither pointer is owned; Rig sets both before it hands the host to the player.
  Renderer* renderer = nullptr;
  platform::FakeClock* clock = nullptr;
  // Both counts only grow, over every effect played on the rig, so a reader has to take
  // differences.
  int64_t presents = 0;
  int64_t music = 0;
};

intptr_t Proc(platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return platform::DefWindowProc(w, m, wp, lp);
}

// Pitch() is used as a count of pixels, not bytes: the index is applied after the cast to the
// pixel type. The masks keep 15 bits for RGB555 and 24 for the other format.
void FillNoise(DrawSurface& s, uint32_t seed) {
  void* bits = s.Lock();
  uint32_t v = seed * 2654435761u + 1;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      v = v * 1664525u + 1013904223u;
      const size_t at = static_cast<size_t>(y) * s.Pitch() + x;
      if (s.PixelFormat() == PIXEL_FORMAT_RGB555)
        static_cast<uint16_t*>(bits)[at] = static_cast<uint16_t>((v >> 9) & 0x7FFF);
      else
        static_cast<uint32_t*>(bits)[at] = (v >> 5) & 0x00FFFFFF;
    }
}

// One window, renderer and player for each depth, made on first use.
struct Rig {
  explicit Rig(int bits) {
    platform::SetClock(&clock);
    platform::headless::Install();
    platform::RegisterWindowClass("effect_bench", Proc);
    window = platform::CreateWindow("effect_bench", "bench", kW, kH);
    platform::ShowWindow(window);
    renderer = bits == 16 ? std::unique_ptr<Renderer>(new Renderer16)
                          : std::unique_ptr<Renderer>(new Renderer32);
    const RendererDesc desc{kRendererDescSize, 0, 0, kW, kH, bits == 16 ? 16 : 24, window};
    renderer->Init(&desc);
    // The host is completed before the player sees it, and the renderer is initialised before its
    // primary surface is asked for below.
    host.renderer = renderer.get();
    host.clock = &clock;
    player.SetHost(&host);
    player.Init();
    source = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
    source->Create(kW, kH);
    // Different seeds for picture and screen, so that a transition has pixels to change.
    FillNoise(*source, 2);
    FillNoise(*renderer->GetPrimarySurface(), 1);
  }

  // The first call builds both rigs, and each constructor installs its own clock, so the 32-bit
  // clock would remain in place even for For(16). Setting the clock on every call keeps the
  // platform on the same clock that the chosen rig's host advances.
  static Rig& For(int bits) {
    static Rig rig16(16);
    static Rig rig32(32);
    platform::SetClock(bits == 16 ? &rig16.clock : &rig32.clock);
    return bits == 16 ? rig16 : rig32;
  }

  // Members are destroyed in reverse order: the player goes before the host and the renderer it
  // works with, and the clock goes last.
  platform::FakeClock clock{1000};
  platform::WindowHandle window = 0;
  std::unique_ptr<Renderer> renderer;
  BenchHost host;
  EffectPlayer player;
  DrawSurface* source = nullptr;
};

void BM_Effect(benchmark::State& state) {
  const int effect = static_cast<int>(state.range(0));
  const int bits = static_cast<int>(state.range(1));
  Rig& rig = Rig::For(bits);
  EffectParams params{};
  std::strcpy(params.name, "pattern");
  // For 70 and 72 the whole struct is replaced, which also empties the name set above; 71 changes
  // p0 alone and keeps the name.
  if (effect == 70) params = EffectParams{10, 10, 20, 400, 0, 0, 0, 0, {}};
  if (effect == 71) params.p0 = 320;
  if (effect == 72) params = EffectParams{640, 255, 255, 255, 0, 0, 0, 0, {}};
  // Seeded once per call of the benchmark, not per iteration, so a call starts from the same
  // random sequence while its iterations may differ.
  platform::SeedRandom(1);
  int64_t steps = 0;
  double ns = 0;
  for (auto _ : state) {
    const int64_t presents = rig.host.presents, music = rig.host.music;
    const double start = NowNs();
    rig.player.Play(rig.source, effect, &params, nullptr, nullptr);
    ns += NowNs() - start;
    // A paced frame services the music twice; unpaced effects count passes.
    const int64_t waits = (rig.host.music - music) / 2;
    // If the music count grew by 60 and the presents by 31, waits is 30 and 30 steps are added. A
    // growth of 0 or 1 gives no waits, and the presents count instead, as they do for effect 72 in
    // any case.
    steps += waits > 0 && effect != 72 ? waits : rig.host.presents - presents;
  }
  state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  // The time of the whole effect shared out over its steps, in 60 Hz frames.
  state.counters["frame_fraction"] = ns / static_cast<double>(steps) / kFrameNs;
  state.SetLabel(bits == 16 ? "RGB555" : "XRGB");
}

// Registers 35 effects at two depths, 70 runs. The order inside Args matters: BM_Effect reads the
// effect from range(0) and the depth from range(1).
void EffectArgs(benchmark::internal::Benchmark* b) {
  const int effects[] = {1,  2,  10, 12, 20, 23, 26, 30, 31, 33, 35, 40, 41, 42, 43, 44, 45, 46,
                         47, 48, 49, 50, 60, 61, 70, 71, 72, 80, 81, 82, 83, 84, 85, 86, 87};
  for (int bits : {32, 16})
    for (int e : effects) b->Args({e, bits});
  b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Effect)->Apply(EffectArgs)->UseRealTime();

void BM_MemcpyFrame(benchmark::State& state) {
  // The argument is in bits per pixel, hence the division by 8: 32 gives 3,145,728 bytes.
  const size_t bytes = static_cast<size_t>(kW) * kH * static_cast<size_t>(state.range(0)) / 8;
  std::vector<uint8_t> from(bytes, 1), to(bytes);
  double ns = 0;
  for (auto _ : state) {
    const double start = NowNs();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    ns += NowNs() - start;
  }
  state.counters["frame_fraction"] = ns / static_cast<double>(state.iterations()) / kFrameNs;
}
BENCHMARK(BM_MemcpyFrame)->Arg(32)->Arg(16)->UseRealTime();

}  // namespace
