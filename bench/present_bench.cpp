// present_bench.cpp: presenting a full 1024x768 frame into the window picture
// (headless, so only the conversion and copy are timed). Each iteration times
// a memcpy of the 32-bit frame the present writes and then the present;
// x_memcpy is the median present over the median copy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "goal_table.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

using namespace platform;

constexpr size_t kPixels = static_cast<size_t>(kClientWidth) * kClientHeight;

intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

// A window of the benchmark's own: other benchmarks install the headless
// implementation afresh, which destroys every window made before.
class BenchWindow {
 public:
  BenchWindow() {
    headless::Install();
    RegisterWindowClass("present_bench", Proc);
    handle_ = CreateWindow("present_bench", "bench", kClientWidth, kClientHeight);
    if (handle_) ShowWindow(handle_);
  }
  ~BenchWindow() {
    if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  }
  WindowHandle handle() const { return handle_; }

 private:
  WindowHandle handle_ = 0;
};

void BM_PresentFrame(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  BenchWindow window;
  if (!window.handle()) {
    state.SkipWithError("no window");
    return;
  }
  std::vector<uint32_t> xrgb(kPixels), copy(kPixels);
  std::vector<uint16_t> rgb555(kPixels);
  uint32_t v = 7;
  for (size_t i = 0; i < kPixels; ++i) {
    v = v * 1664525u + 1013904223u;
    xrgb[i] = v >> 8;
    rgb555[i] = static_cast<uint16_t>(v >> 17);
  }
  const void* pixels = bits == 16 ? static_cast<const void*>(rgb555.data()) : xrgb.data();
  std::vector<double> present_ns, copy_ns;
  for (auto _ : state) {
    const double t0 = bench::NowNs();
    std::memcpy(copy.data(), xrgb.data(), kPixels * sizeof(uint32_t));
    benchmark::ClobberMemory();
    const double t1 = bench::NowNs();
    const bool shown =
        Present(window.handle(), pixels, kClientWidth, kClientHeight, kClientWidth, bits, nullptr);
    benchmark::ClobberMemory();
    const double t2 = bench::NowNs();
    if (!shown) {
      state.SkipWithError("Present failed");
      return;
    }
    copy_ns.push_back(t1 - t0);
    present_ns.push_back(t2 - t1);
  }
  // The picture must be the frame, converted: a present that did nothing
  // would look fast.
  int w = 0, h = 0;
  const uint32_t* image = WindowImage(window.handle(), &w, &h);
  for (size_t i = 0; image && i < kPixels; i += 997) {
    const uint32_t want = bits == 16 ? Rgb555ToXrgb(rgb555[i]) : xrgb[i];
    if (image[i] != want) {
      state.SkipWithError("wrong picture");
      return;
    }
  }
  const double ratio = bench::Median(present_ns) / bench::Median(copy_ns);
  state.counters["x_memcpy"] = ratio;
  state.counters["present_us"] = bench::Median(present_ns) / 1000.0;
  state.counters["memcpy_us"] = bench::Median(copy_ns) / 1000.0;
  if (bits == 16) bench::RecordGoal("RGB555 -> XRGB present conversion", 0, ratio);
}
BENCHMARK(BM_PresentFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
