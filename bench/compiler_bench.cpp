// compiler_bench.cpp: compiling a generated scenario of about 400 KB, against
// reading the same source file whole.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <memory>
#include <string>

#include "base/memory_stream.h"
#include "platform/files.h"
#include "script/compiler_host.h"
#include "script/scenario_vm.h"

namespace {

class BenchHost : public CompilerHost {
 public:
  void PumpMessages() override {}
  bool ImageExists(const char*) override { return true; }
  std::string ProgramFolder() override { return folder; }
  void ShowMessageBox(const char*, const char*, bool, int) override {}
  std::string folder;
};

// A private folder holding the source and the outputs. The source has nothing
// to log, so no compile.log is written to the current folder.
const std::string& SourcePath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/quilve_bench_compiler_XXXXXX";
    const std::string folder = mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
    std::string source = "CompileLevel 1\n";
    for (int i = 0; i < 4000; ++i) {
      const std::string n = std::to_string(i);
      source += "Label scene";
      source += n;
      source += "\nCgFull bg";
      source += std::to_string(i % 50);
      source += "\nFlagAdd f";
      source += std::to_string(i % 700);
      source += " 1\nFlagCheck f1 >= 3 scene0\nw0000001Speaker\x81\x75\x82\xa0\x82\xa0\x81\x76\n";
      source += "\x8f\x88\x97\x9d\x8d\xcf\x82\xdd\x81\x42 line ";
      source += n;
      source += "\nSleep 100 MusicPlay 3 EF 94\n";
    }
    platform::WriteFileAtomic((folder + "tv2_sce.txt").c_str(), source.data(), source.size());
    return folder + "tv2_sce.txt";
  }();
  return path;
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
  const std::string& path = SourcePath();
  BenchHost host;
  host.folder = path.substr(0, path.rfind('/') + 1);
  for (auto _ : state) {
    auto vm = std::make_unique<ScenarioVM>();
    vm->SetCompilerHost(&host);
    vm->SourceTokenizer().Load(path.c_str());
    const int length = vm->SourceTokenizer().Length();
    benchmark::DoNotOptimize(vm->Compile());
    state.SetBytesProcessed(state.bytes_processed() + length);
  }
}
BENCHMARK(BM_CompileScenario)->Unit(benchmark::kMillisecond);

}  // namespace
