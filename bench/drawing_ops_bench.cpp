// drawing_ops_bench.cpp: every drawing operation on a full 1024x768 surface
// in both formats; the x_memcpy counter is its time over a memcpy of the same
// frame measured in the same run.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <time.h>

#include <benchmark/benchmark.h>

#include "graphics/mem_draw_surface16.h"
#include "graphics/mem_draw_surface32.h"

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// <chrono> cannot be used: its micro sign does not survive the ASCII
// execution character set.
double NowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The fastest of many full-frame copies, in nanoseconds.
double MemcpyNs(size_t bytes) {
  std::vector<uint8_t> from(bytes, 0x5A), to(bytes);
  double best = 1e30;
  for (int i = 0; i < 200; ++i) {
    const double t0 = NowNs();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, NowNs() - t0);
  }
  return best;
}

double MemcpyNsFor(int bytes_per_pixel) {
  static const double ns16 = MemcpyNs(size_t{kWidth} * kHeight * 2);
  static const double ns32 = MemcpyNs(size_t{kWidth} * kHeight * 4);
  return bytes_per_pixel == 2 ? ns16 : ns32;
}

template <class Surf>
std::unique_ptr<Surf> Frame(uint32_t seed) {
  auto s = std::make_unique<Surf>(nullptr);
  s->SetRendererId(1);
  s->Create(kWidth, kHeight);
  uint32_t v = seed;
  if constexpr (std::is_base_of_v<Surface16, Surf>) {
    auto* p = static_cast<uint16_t*>(s->Lock());
    for (int32_t i = 0; i < kWidth * kHeight; ++i) p[i] = static_cast<uint16_t>((v = v * 1664525u + 1013904223u) >> 17);
  } else {
    auto* p = static_cast<uint32_t*>(s->Lock());
    for (int32_t i = 0; i < kWidth * kHeight; ++i) p[i] = ((v = v * 1664525u + 1013904223u) >> 8);
  }
  return s;
}

using Op = std::function<int(DrawSurface& d, Surface* s, Surface* m)>;

const std::vector<std::pair<std::string, Op>>& Ops() {
  static const SurfaceRect all{0, 0, kWidth, kHeight};
  static const std::vector<std::pair<std::string, Op>> ops = {
      {"Fill", [](DrawSurface& d, Surface*, Surface*) { return d.Fill(0x336699, nullptr); }},
      {"FrameRect", [](DrawSurface& d, Surface*, Surface*) { return d.FrameRect(0x336699, nullptr); }},
      {"AddColor", [](DrawSurface& d, Surface*, Surface*) { return d.AddColor(0x010203, nullptr); }},
      {"SubColor", [](DrawSurface& d, Surface*, Surface*) { return d.SubColor(0x010203, nullptr); }},
      {"ScreenColor", [](DrawSurface& d, Surface*, Surface*) { return d.ScreenColor(0x102030, nullptr); }},
      {"MulColor", [](DrawSurface& d, Surface*, Surface*) { return d.MulColor(0xF0F8FF, nullptr); }},
      {"GreyAverage", [](DrawSurface& d, Surface*, Surface*) { return d.GreyAverage(nullptr); }},
      {"GreyWeighted", [](DrawSurface& d, Surface*, Surface*) { return d.GreyWeighted(nullptr); }},
      {"Mosaic", [](DrawSurface& d, Surface*, Surface*) { return d.Mosaic(8, nullptr, 1, 0, 0); }},
      {"Blur", [](DrawSurface& d, Surface* s, Surface*) { return d.Blur(2, s, nullptr, 1); }},
      {"Sepia", [](DrawSurface& d, Surface*, Surface*) { return d.Sepia(nullptr); }},
      {"Rotate", [](DrawSurface& d, Surface* s, Surface*) { return static_cast<DrawSurface*>(s)->Rotate(&d, 0.5f, 0); }},
      {"Blt", [](DrawSurface& d, Surface* s, Surface*) { return d.Blt(0, 0, s, &all); }},
      {"BltKey", [](DrawSurface& d, Surface* s, Surface*) { return d.BltKey(0, 0, s, nullptr, 0xFF00FF); }},
      {"BltKeyCheck", [](DrawSurface& d, Surface* s, Surface*) { return d.BltKeyCheck(0, 0, s, nullptr, 0xFF00FF); }},
      {"BltKeyAlpha", [](DrawSurface& d, Surface* s, Surface*) { return d.BltKeyAlpha(0, 0, s, nullptr, 0xFF00FF, 0x804020); }},
      {"BltCheck", [](DrawSurface& d, Surface* s, Surface*) { return d.BltCheck(0, 0, s, nullptr); }},
      {"BltDissolveRange", [](DrawSurface& d, Surface* s, Surface*) { return d.BltDissolveRange(0, 0, s, nullptr, 0, 16); }},
      {"BltDissolve", [](DrawSurface& d, Surface* s, Surface*) { return d.BltDissolve(0, 0, s, nullptr, 5); }},
      {"BltAdd", [](DrawSurface& d, Surface* s, Surface*) { return d.BltAdd(0, 0, s, nullptr); }},
      {"BltSub", [](DrawSurface& d, Surface* s, Surface*) { return d.BltSub(0, 0, s, nullptr); }},
      {"BltMul", [](DrawSurface& d, Surface* s, Surface*) { return d.BltMul(0, 0, s, nullptr); }},
      {"BltAlphaLevel", [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(0, 0, s, nullptr, 128); }},
      {"BltAlpha", [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlpha(0, 0, s, nullptr, 0x20A0F0); }},
      {"BltHalf", [](DrawSurface& d, Surface* s, Surface*) { return d.BltHalf(0, 0, s, nullptr); }},
      {"BltMasked", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMasked(0, 0, s, nullptr, m, 0, 0); }},
      {"BltMaskedScaled", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMaskedScaled(0, 0, s, nullptr, m, 0, 0, 0.8f); }},
      {"BltMaskedMul", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMaskedMul(0, 0, s, nullptr, m, 0, 0); }},
      {"BltMaskedMulBlend", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMaskedMulBlend(0, 0, s, nullptr, m, 0, 0); }},
      {"BltMaskValue", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMaskValue(0, 0, s, nullptr, m, 0, 0, 7); }},
      {"BltDodge", [](DrawSurface& d, Surface* s, Surface*) { return d.BltDodge(0, 0, s, nullptr); }},
      {"BltDodgeKey", [](DrawSurface& d, Surface* s, Surface*) { return d.BltDodgeKey(0, 0, s, nullptr, 0xFF00FF); }},
      {"DodgeColor", [](DrawSurface& d, Surface*, Surface*) { return d.DodgeColor(0, 0, 0x406080, &all); }},
      {"BltMaskedMulDodge", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMaskedMulDodge(0, 0, s, nullptr, m, 0, 0); }},
      {"BltMaskedOverlay", [](DrawSurface& d, Surface* s, Surface* m) { return d.BltMaskedOverlay(0, 0, s, nullptr, m, 0, 0); }},
  };
  return ops;
}

template <class Surf>
void RunOp(benchmark::State& state, const Op& op, int bytes_per_pixel) {
  auto d = Frame<Surf>(1), s = Frame<Surf>(2), m = Frame<Surf>(3);
  const double memcpy_ns = MemcpyNsFor(bytes_per_pixel);
  double total_ns = 0;
  for (auto _ : state) {
    const double t0 = NowNs();
    benchmark::DoNotOptimize(op(*d, s.get(), m.get()));
    benchmark::ClobberMemory();
    total_ns += NowNs() - t0;
  }
  state.counters["x_memcpy"] = total_ns / static_cast<double>(state.iterations()) / memcpy_ns;
  state.counters["memcpy_us"] = memcpy_ns / 1000.0;  // the baseline of this run
}

const bool kRegistered = [] {
  for (const auto& [name, op] : Ops()) {
    benchmark::RegisterBenchmark(("Draw32/" + name).c_str(),
                                 [op = op](benchmark::State& st) { RunOp<MemDrawSurface32>(st, op, 4); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Draw16/" + name).c_str(),
                                 [op = op](benchmark::State& st) { RunOp<MemDrawSurface16>(st, op, 2); })
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
