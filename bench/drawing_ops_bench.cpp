// drawing_ops_bench.cpp: every drawing operation on a full 1024x768 surface
// in both formats. Each iteration times a memcpy between the operation's own
// two frames and then the operation, so both sides see the same machine;
// x_memcpy is the median operation over the median copy.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>

#include "goal_table.h"
#include "graphics/mem_draw_surface16.h"
#include "graphics/mem_draw_surface32.h"

namespace {

// Each entry of Ops() is registered twice while the program's statics are initialised, as Draw32/
// and Draw16/ plus its name, and RunOp runs it on three frames of its own: destination, source and
// mask. The table calls through DrawSurface and Surface pointers, so one list serves both pixel
// formats, and RunOp judges an operation by its int result, where 0 is success. The medians become
// counters, and the operations listed in kGoalOps also pass their ratio to bench::RecordGoal,
// which fills the table printed at exit.
constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// Makes one surface of pseudo-random pixels, the same for the same seed. The loops below index the
// locked memory as kWidth * kHeight pixels in a row, so they need a pitch equal to the width; the
// whole-frame memcpy in RunOp depends on the same layout.
template <class Surf>
std::unique_ptr<Surf> Frame(uint32_t seed) {
  auto s = std::make_unique<Surf>(nullptr);
  s->SetRendererId(1);
  s->Create(kWidth, kHeight);
  uint32_t v = seed;
  if constexpr (std::is_base_of_v<Surface16, Surf>) {
    auto* p = static_cast<uint16_t*>(s->Lock());
    // The shift keeps the top 15 of 32 bits, so values run from 0 to 0x7FFF and bit 15 of the
    // pixel stays clear. The upper bits are used because the low bits of such a generator repeat
    // after short periods.
    for (int32_t i = 0; i < kWidth * kHeight; ++i)
      p[i] = static_cast<uint16_t>((v = v * 1664525u + 1013904223u) >> 17);
  } else {
    auto* p = static_cast<uint32_t*>(s->Lock());
    // Here the top 24 bits are kept, which leaves the highest byte of each pixel zero.
    for (int32_t i = 0; i < kWidth * kHeight; ++i) p[i] = ((v = v * 1664525u + 1013904223u) >> 8);
  }
  return s;
}

using Op = std::function<int(DrawSurface& d, Surface* s, Surface* m)>;

// Built on the first call, which comes from kRegistered's initialiser. Most entries draw into d,
// but Rotate is called on the source with d as its argument; its downcast holds because RunOp
// creates s with the same surface class as d.
const std::vector<std::pair<std::string, Op>>& Ops() {
  // Static, so the lambdas can use it without a capture and its address stays good for as long as
  // they are called.
  static const SurfaceRect all{0, 0, kWidth, kHeight};
  static const std::vector<std::pair<std::string, Op>> ops = {
      {"Fill", [](DrawSurface& d, Surface*, Surface*) { return d.Fill(0x336699, nullptr); }},
      {"FrameRect",
       [](DrawSurface& d, Surface*, Surface*) { return d.FrameRect(0x336699, nullptr); }},
      {"AddColor",
       [](DrawSurface& d, Surface*, Surface*) { return d.AddColor(0x010203, nullptr); }},
      {"SubColor",
       [](DrawSurface& d, Surface*, Surface*) { return d.SubColor(0x010203, nullptr); }},
      {"ScreenColor",
       [](DrawSurface& d, Surface*, Surface*) { return d.ScreenColor(0x102030, nullptr); }},
      {"MulColor",
       [](DrawSurface& d, Surface*, Surface*) { return d.MulColor(0xF0F8FF, nullptr); }},
      {"GreyAverage", [](DrawSurface& d, Surface*, Surface*) { return d.GreyAverage(nullptr); }},
      {"GreyWeighted", [](DrawSurface& d, Surface*, Surface*) { return d.GreyWeighted(nullptr); }},
      {"Mosaic", [](DrawSurface& d, Surface*, Surface*) { return d.Mosaic(8, nullptr, 1, 0, 0); }},
      {"Blur", [](DrawSurface& d, Surface* s, Surface*) { return d.Blur(2, s, nullptr, 1); }},
      {"Sepia", [](DrawSurface& d, Surface*, Surface*) { return d.Sepia(nullptr); }},
      {"Rotate", [](DrawSurface& d, Surface* s,
                    Surface*) { return static_cast<DrawSurface*>(s)->Rotate(&d, 0.5f, 0); }},
      {"Blt", [](DrawSurface& d, Surface* s, Surface*) { return d.Blt(0, 0, s, &all); }},
      {"BltKey",
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltKey(0, 0, s, nullptr, 0xFF00FF); }},
      {"BltKeyCheck", [](DrawSurface& d, Surface* s,
                         Surface*) { return d.BltKeyCheck(0, 0, s, nullptr, 0xFF00FF); }},
      {"BltKeyAlpha", [](DrawSurface& d, Surface* s,
                         Surface*) { return d.BltKeyAlpha(0, 0, s, nullptr, 0xFF00FF, 0x804020); }},
      {"BltCheck",
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltCheck(0, 0, s, nullptr); }},
      {"BltDissolveRange", [](DrawSurface& d, Surface* s,
                              Surface*) { return d.BltDissolveRange(0, 0, s, nullptr, 0, 16); }},
      {"BltDissolve",
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltDissolve(0, 0, s, nullptr, 5); }},
      {"BltAdd", [](DrawSurface& d, Surface* s, Surface*) { return d.BltAdd(0, 0, s, nullptr); }},
      {"BltSub", [](DrawSurface& d, Surface* s, Surface*) { return d.BltSub(0, 0, s, nullptr); }},
      {"BltMul", [](DrawSurface& d, Surface* s, Surface*) { return d.BltMul(0, 0, s, nullptr); }},
      {"BltAlphaLevel",
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlphaLevel(0, 0, s, nullptr, 128); }},
      {"BltAlpha",
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltAlpha(0, 0, s, nullptr, 0x20A0F0); }},
      {"BltHalf", [](DrawSurface& d, Surface* s, Surface*) { return d.BltHalf(0, 0, s, nullptr); }},
      {"BltMasked", [](DrawSurface& d, Surface* s,
                       Surface* m) { return d.BltMasked(0, 0, s, nullptr, m, 0, 0); }},
      {"BltMaskedScaled",
       [](DrawSurface& d, Surface* s, Surface* m) {
         return d.BltMaskedScaled(0, 0, s, nullptr, m, 0, 0, 0.8f);
       }},
      {"BltMaskedMul", [](DrawSurface& d, Surface* s,
                          Surface* m) { return d.BltMaskedMul(0, 0, s, nullptr, m, 0, 0); }},
      {"BltMaskedMulBlend",
       [](DrawSurface& d, Surface* s, Surface* m) {
         return d.BltMaskedMulBlend(0, 0, s, nullptr, m, 0, 0);
       }},
      {"BltMaskValue", [](DrawSurface& d, Surface* s,
                          Surface* m) { return d.BltMaskValue(0, 0, s, nullptr, m, 0, 0, 7); }},
      {"BltDodge",
       [](DrawSurface& d, Surface* s, Surface*) { return d.BltDodge(0, 0, s, nullptr); }},
      {"BltDodgeKey", [](DrawSurface& d, Surface* s,
                         Surface*) { return d.BltDodgeKey(0, 0, s, nullptr, 0xFF00FF); }},
      {"DodgeColor",
       [](DrawSurface& d, Surface*, Surface*) { return d.DodgeColor(0, 0, 0x406080, &all); }},
      {"BltMaskedMulDodge",
       [](DrawSurface& d, Surface* s, Surface* m) {
         return d.BltMaskedMulDodge(0, 0, s, nullptr, m, 0, 0);
       }},
      {"BltMaskedOverlay",
       [](DrawSurface& d, Surface* s, Surface* m) {
         return d.BltMaskedOverlay(0, 0, s, nullptr, m, 0, 0);
       }},
  };
  return ops;
}

// The operations that stand for a goal of the table.
struct GoalOp {
  // Must match a name in Ops() letter for letter; RunOp compares the strings.
  const char* op;
  // Must equal the measure text of a row in goal_table.cpp, since RecordGoal ignores a text it
  // does not find.
  const char* measure;
};
constexpr GoalOp kGoalOps[] = {
    {"BltMasked", "per-pixel alpha (BltMasked)"},
    {"BltAlphaLevel", "cross-fade level (BltAlphaLevel 128)"},
    {"Rotate", "rotate"},
    {"Blur", "blur"},
    {"BltKey", "keyed copy (BltKey)"},
    {"Blt", "copy (Blt)"},
    {"Fill", "fill (Fill)"},
    {"Mosaic", "mosaic"},
};

// Times copy and operation as neighbours in every iteration, then compares their medians, so a few
// disturbed samples hardly move the result. bytes_per_pixel has to fit Surf, because both the size
// of the copy and the column of the goal table come from it.
template <class Surf>
void RunOp(benchmark::State& state, const std::string& name, const Op& op, int bytes_per_pixel) {
  // Three seeds, so that destination, source and mask start out different.
  auto d = Frame<Surf>(1), s = Frame<Surf>(2), m = Frame<Surf>(3);
  // Both addresses are fetched once and used in every iteration, so an operation must leave the
  // pixel memory where it is.
  void* to = d->Lock();
  const void* from = s->Lock();
  // 1024 * 768 * 4 = 3,145,728 bytes in 32 bit, half of that in 16 bit.
  const size_t bytes = size_t{kWidth} * kHeight * bytes_per_pixel;
  std::vector<double> op_ns, copy_ns;
  for (auto _ : state) {
    // The copy also gives the operation the same destination every time.
    const double t0 = bench::NowNs();
    std::memcpy(to, from, bytes);
    // Makes the compiler assume that memory is read here, so the copy can be neither dropped nor
    // moved past the clock reading that follows.
    benchmark::ClobberMemory();
    const double t1 = bench::NowNs();
    const int result = op(*d, s.get(), m.get());
    benchmark::ClobberMemory();
    const double t2 = bench::NowNs();
    // A failed operation leaves before its times are stored and before a goal is recorded, so a
    // quick error return cannot pass for a fast result.
    if (result != 0) {
      state.SkipWithError(("result " + std::to_string(result)).c_str());
      return;
    }
    copy_ns.push_back(t1 - t0);
    op_ns.push_back(t2 - t1);
  }
  // Median reorders each vector, so afterwards op_ns[i] and copy_ns[i] no longer belong to the
  // same iteration. With medians of 450,000 ns and 300,000 ns the ratio is 1.5 and op_us is 450.
  const double op_median = bench::Median(op_ns), copy_median = bench::Median(copy_ns);
  const double ratio = copy_median > 0 ? op_median / copy_median : 0;
  state.counters["x_memcpy"] = ratio;
  state.counters["op_us"] = op_median / 1000.0;
  state.counters["memcpy_us"] = copy_median / 1000.0;
  // 8 * bytes_per_pixel gives 32 or 16, the value by which RecordGoal picks the column. The
  // library may call this function several times while it looks for an iteration count; the last
  // call's ratio stands.
  for (const GoalOp& g : kGoalOps)
    if (name == g.op) bench::RecordGoal(g.measure, 8 * bytes_per_pixel, ratio);
}

// The initialiser is run for its side effect: the benchmarks have to be registered before main
// starts the library.
const bool kRegistered = [] {
  for (const auto& [name, op] : Ops()) {
    // The init-captures copy name and op into the lambda; a structured binding cannot portably be
    // captured by its plain name in C++17.
    benchmark::RegisterBenchmark(("Draw32/" + name).c_str(), [name = name,
                                                              op = op](benchmark::State& st) {
      RunOp<MemDrawSurface32>(st, name, op, 4);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Draw16/" + name).c_str(), [name = name,
                                                              op = op](benchmark::State& st) {
      RunOp<MemDrawSurface16>(st, name, op, 2);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
