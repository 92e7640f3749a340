// save_files_bench.cpp: the two persistent writes a player waits for: a save
// into a slot (the whole 10 MB tv2_save.sav scrambled, written and flushed)
// and the system data, each against writing the same bytes plainly as the
// baseline.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/save_store.h"
#include "core/system_data.h"
#include "platform/files.h"

namespace {

// A folder of the run's own beside the current one, removed at exit.
const std::string& Folder() {
  static const std::string folder = [] {
    static char name[] = "quilve_bench_saves_XXXXXX";
    if (!mkdtemp(name)) return std::string("./");
    std::atexit([] {
      for (const char* f : {kSaveFileName, kSystemDataFileName, "plain.bin"})
        std::remove((std::string(name) + "/" + f).c_str());
      rmdir(name);
    });
    return std::string(name) + "/";
  }();
  return folder;
}

void BM_SaveSlot(benchmark::State& state) {
  auto store = std::make_unique<SaveStore>();
  store->SetFolder(Folder());
  int slot = 0;
  for (auto _ : state) {
    store->current().play.local_flags[0] = slot;
    benchmark::DoNotOptimize(store->SaveSlot(slot));
    slot = (slot + 1) % kSaveSlotCount;
  }
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_SystemDataSave(benchmark::State& state) {
  auto data = std::make_unique<SystemData>();
  data->SetFolder(Folder());
  for (auto _ : state) {
    ++data->payload().play_count;
    benchmark::DoNotOptimize(data->Save());
  }
}
BENCHMARK(BM_SystemDataSave)->Unit(benchmark::kMillisecond);

// The same number of bytes written and flushed the same way, unscrambled.
void BM_AtomicWriteBaseline(benchmark::State& state) {
  const std::vector<char> bytes(static_cast<size_t>(state.range(0)), 'x');
  const std::string path = Folder() + "plain.bin";
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::WriteFileAtomic(path.c_str(), bytes.data(), bytes.size()));
}
BENCHMARK(BM_AtomicWriteBaseline)->Arg(10005620)->Arg(62728)->Unit(benchmark::kMillisecond);

}  // namespace
