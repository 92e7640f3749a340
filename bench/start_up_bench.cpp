// start_up_bench.cpp: from the start of the engine to the logo in place on
// its first frame, in the generated demo game: the window, the renderer, the
// packs, the save and system data, the define table and the compiled
// scenario, then the first tick, which plays the logo's transition. The
// transition runs on the fake clock, so its frames cost their drawing, not
// their time on screen. Shut-down is not timed. The counter start_up_ms is
// the part before the first tick.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/engine_shell.h"
#include "entry/demo_driver.h"
#include "entry/scene_table.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace {

double Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The demo game in a folder of the run's own (in memory where the system has
// such a place, so shut-down's flushed writes do not time the disk), made
// once and removed at exit; empty when the generator failed.
const std::string& DemoFolder() {
  static const std::string folder = [] {
    char in_memory[] = "/dev/shm/quilve_bench_start_XXXXXX";
    char on_disk[] = "/tmp/quilve_bench_start_XXXXXX";
    const char* made = mkdtemp(in_memory);
    if (!made) made = mkdtemp(on_disk);
    if (!made) return std::string();
    static std::string path;
    path = made;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    });
    if (!demo_test::MakeDemoFolder(QUILVE_BUILD_DIR "/quilve-demo", QUILVE_DEMO_SOURCES, path))
      return std::string();
    return path;
  }();
  return folder;
}

bool AnyLitPixel(const demo_test::DemoDriver& d) {
  for (int y = 0; y < kScreenHeight; y += 4)
    for (int x = 0; x < kScreenWidth; x += 4)
      if (d.Pixel(x, y) != 0) return true;
  return false;
}

void BM_StartUpToLogo(benchmark::State& state) {
  const std::string& folder = DemoFolder();
  if (folder.empty()) {
    state.SkipWithError("the demo game could not be generated");
    return;
  }
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  platform::SetProgramPathForTesting(folder + "/quilve");
  g_app.SetSceneFactory(NewScene);
  platform::ScopedFakeClock clock(5000);
  double start_up = 0;
  for (auto _ : state) {
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, 32, 60});
    double loop_at = 0, logo_at = 0;
    bool lit = false;
    demo_test::DemoDriver driver(&clock.get(), [&](demo_test::DemoDriver& d) {
      loop_at = Seconds();
      d.Tick();
      logo_at = Seconds();
      lit = AnyLitPixel(d);
      d.CloseWindow();
    });
    const double start = Seconds();
    const int code = RunShell(driver, "0");
    state.SetIterationTime(logo_at - start);
    start_up += loop_at - start;
    g_app.Release();
    g_app.sound_system().Shutdown();
    g_app.SetScene(0);
    if (code != 0 || logo_at == 0 || !lit) {
      state.SkipWithError("the demo did not start to its logo");
      break;
    }
  }
  state.counters["start_up_ms"] =
      benchmark::Counter(start_up * 1000, benchmark::Counter::kAvgIterations);
  g_app.SetSceneFactory(nullptr);
  platform::headless::Install();
  platform::SetProgramPathForTesting("");
  platform::ClearMessageBoxLog();
  std::filesystem::current_path(old_cwd);
}
BENCHMARK(BM_StartUpToLogo)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
