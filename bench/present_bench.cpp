// present_bench.cpp: presenting a full 1024x768 frame into the window picture
// (headless, so only the conversion and copy are timed), against a plain
// memcpy of the same frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"

namespace {

using namespace platform;

constexpr size_t kPixels = static_cast<size_t>(kClientWidth) * kClientHeight;

intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) { return DefWindowProc(w, m, wp, lp); }

WindowHandle BenchWindow() {
  static WindowHandle window = [] {
    headless::Install();
    RegisterWindowClass("bench", Proc);
    const WindowHandle w = CreateWindow("bench", "bench", kClientWidth, kClientHeight);
    ShowWindow(w);
    return w;
  }();
  return window;
}

void BM_MemcpyFrame32(benchmark::State& state) {
  std::vector<uint32_t> src(kPixels, 0x123456), dst(kPixels);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kPixels * sizeof(uint32_t));
    benchmark::DoNotOptimize(dst.data());
  }
}
BENCHMARK(BM_MemcpyFrame32);

void BM_PresentFrame(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const WindowHandle window = BenchWindow();
  std::vector<uint32_t> xrgb(kPixels, 0x123456);
  std::vector<uint16_t> rgb555(kPixels, 0x4321);
  const void* pixels = bits == 16 ? static_cast<const void*>(rgb555.data()) : xrgb.data();
  for (auto _ : state) {
    Present(window, pixels, kClientWidth, kClientHeight, kClientWidth, bits, nullptr);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PresentFrame)->Arg(16)->Arg(32);

}  // namespace
