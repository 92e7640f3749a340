// compiler_bench.cpp: compiling a generated scenario of about 400 KB that
// fits the compiler's tables, against reading the same source file whole;
// once with a host that shows nothing and once with the engine's own host,
// which draws and presents the progress line into a (headless) window.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/memory_stream.h"
#include "core/engine_compiler_host.h"
#include "core/globals.h"
#include "core/window_procedure.h"
#include "goal_table.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "script/compiler_host.h"
#include "script/scenario_vm.h"

namespace {

// Well inside the label (3000), jump-reference (5000) and text (50000)
// tables, so that the whole source is compiled.
constexpr int kScenes = 1000;
constexpr int kMessagesPerScene = 6;

class QuietHost : public CompilerHost {
 public:
  void PumpMessages() override {}
  bool ImageExists(const char*) override { return true; }
  std::string ProgramFolder() override { return folder; }
  void ShowMessageBox(const char*, const char*, bool, int) override {}
  std::string folder;
};

// The engine's progress line and message pump, with the files of the bench.
class ProgressHost : public EngineCompilerHost {
 public:
  bool ImageExists(const char*) override { return true; }
  std::string ProgramFolder() override { return folder; }
  void ShowMessageBox(const char*, const char*, bool, int) override {}
  std::string folder;
};

// A private folder holding the source and the outputs, removed when the run
// ends. The source has nothing to log, so no compile.log is written to the
// current folder. The outputs are written durably, and waiting for a disk to
// sync them would time the disk: the folder is in memory where the system
// has such a place.
struct BenchFolder {
  BenchFolder() {
    char in_memory[] = "/dev/shm/quilve_bench_compiler_XXXXXX";
    char on_disk[] = "/tmp/quilve_bench_compiler_XXXXXX";
    const char* made = mkdtemp(in_memory);
    if (!made) made = mkdtemp(on_disk);
    if (made) path = std::string(made) + "/";
  }
  ~BenchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

const std::string& SourcePath() {
  static const BenchFolder folder;
  static const std::string path = [] {
    std::string source = "CompileLevel 1\n";
    int voice = 0;
    for (int i = 0; i < kScenes; ++i) {
      const std::string n = std::to_string(i);
      source += "Label scene" + n + "\nCgFull bg" + std::to_string(i % 50) + "\nFlagAdd f" +
                std::to_string(i % 700) + " 1\nFlagCheck f1 >= 3 scene" + std::to_string(i / 2) +
                "\n";
      for (int k = 0; k < kMessagesPerScene; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "w%07d", ++voice);
        source += name;
        // Speaker, then a bracketed line of CP932 text with the scene's number.
        source +=
            "Speaker\x81\x75\x8f\x88\x97\x9d\x8d\xcf\x82\xdd\x82\xcc\x8d\x73\x82\xc5\x82\xb7\x81"
            "\x42 line ";
        source += n + "." + std::to_string(k) + "\x81\x76\n";
      }
      source += "Sleep 100 MusicPlay 3 EF 94\n";
    }
    const std::string file =
        (folder.path.empty() ? std::string("/tmp/") : folder.path) + "tv2_sce.txt";
    platform::WriteFileAtomic(file.c_str(), source.data(), source.size());
    return file;
  }();
  return path;
}

std::string SourceFolder() { return SourcePath().substr(0, SourcePath().rfind('/') + 1); }

// Compiles the source each iteration; the rate is the source's length over
// the median compile.
void CompileLoop(benchmark::State& state, CompilerHost* host, const char* measure) {
  const std::string& path = SourcePath();
  std::vector<double> ns;
  int length = 0;
  for (auto _ : state) {
    auto vm = std::make_unique<ScenarioVM>();
    vm->SetCompilerHost(host);
    vm->SourceTokenizer().Load(path.c_str());
    length = vm->SourceTokenizer().Length();
    const double t0 = bench::NowNs();
    const int compiled = vm->Compile();
    ns.push_back(bench::NowNs() - t0);
    if (compiled != 1) {
      state.SkipWithError("the source did not compile");
      return;
    }
    state.SetBytesProcessed(state.bytes_processed() + length);
  }
  const double mb_per_s = length / (bench::Median(ns) / 1e9) / 1e6;
  state.counters["MB_per_s"] = mb_per_s;
  bench::RecordGoal(measure, 0, mb_per_s);
}

void BM_ReadSourceFile(benchmark::State& state) {
  const std::string& path = SourcePath();
  for (auto _ : state) {
    MemoryStream stream;
    stream.LoadFromFile(path.c_str(), 0);
    benchmark::DoNotOptimize(stream.Data());
    state.SetBytesProcessed(state.bytes_processed() + stream.Length());
  }
}
BENCHMARK(BM_ReadSourceFile);

void BM_CompileScenario(benchmark::State& state) {
  QuietHost host;
  host.folder = SourceFolder();
  CompileLoop(state, &host, "scenario compile, compiler alone");
}
BENCHMARK(BM_CompileScenario)->Unit(benchmark::kMillisecond);

// As the engine's compile-only start runs it: the main window with the
// application's renderer, the progress line drawn with the default face.
void BM_CompileScenarioWithProgress(benchmark::State& state) {
  platform::headless::Install();
  platform::RegisterWindowClass("compiler_bench", WndProc);
  const platform::WindowHandle window =
      platform::CreateWindow("compiler_bench", "bench", 1024, 768);
  if (window) platform::ShowWindow(window);
  if (!window || g_app.InitGraphics(window, 1024, 768) != 1) {
    state.SkipWithError("no window");
    return;
  }
  g_app.SetScene(0);  // an earlier run's window went with the quit scene
  ProgressHost host;
  host.folder = SourceFolder();
  CompileLoop(state, &host, "scenario compile, with the progress line");
  g_app.Release();
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
}
BENCHMARK(BM_CompileScenarioWithProgress)->Unit(benchmark::kMillisecond);

}  // namespace
