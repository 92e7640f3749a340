// scenario_vm_bench.cpp: the interpreter's step loop over flag instructions,
// against a plain loop doing the same arithmetic as the baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "script/null_vm_host.h"
#include "script/scenario_vm.h"

namespace {

// Runs a hand-built flag program through the interpreter and times it against a native loop that
// does the same three operations per round. The host only has to lend the interpreter a record and
// system data, which are public so the benchmark can reset a flag between runs.
class BenchHost : public NullVmHost {
 public:
  SaveRecord& CurrentRecord() override { return record; }
  const SaveRecord* Slot(int) override { return nullptr; }
  SystemDataPayload& System() override { return system; }
  SaveRecord record{};
  SystemDataPayload system{};
};

// Low byte first: 100000 (0x186A0) becomes A0 86 01 00.
void Put32(std::vector<uint8_t>* p, int32_t v) {
  for (int i = 0; i < 4; ++i)
    p->push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// f1 += 1; f2 += f1; if f1 < n goto start: three instructions per round.
std::vector<uint8_t> LoopPayload(int32_t rounds) {
  // The 12 header bytes stay zero until the code's length is known, and the code starts right
  // after them, so the jump target 12 is the first instruction.
  std::vector<uint8_t> p(12, 0);
  p.insert(p.end(), {25, '>', 1, 0});
  Put32(&p, 1);
  p.insert(p.end(), {49, '>', 2, 0, '>', 1, 0});
  p.insert(p.end(), {39, '>', 1, 0});
  Put32(&p, rounds);
  Put32(&p, 12);
  p.push_back(1);
  // The code takes bytes 12 to 39, so this is 40 and texts is 41, each pointing at one zero byte.
  const int labels = static_cast<int>(p.size());
  p.push_back(0);
  const int texts = static_cast<int>(p.size());
  p.push_back(0);
  std::memcpy(p.data(), &labels, 4);
  std::memcpy(p.data() + 4, &texts, 4);
  return p;
}

constexpr int32_t kRounds = 100000;

void BM_PlainLoopBaseline(benchmark::State& state) {
  for (auto _ : state) {
    int32_t f1 = 0, f2 = 0;
    for (;;) {
      benchmark::DoNotOptimize(f1 += 1);
      benchmark::DoNotOptimize(f2 += f1);
      if (!(f1 < kRounds)) break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kRounds * 3);
}
BENCHMARK(BM_PlainLoopBaseline);

void BM_InterpreterFlagLoop(benchmark::State& state) {
  static BenchHost host;
  static ScenarioVM vm;
  const std::vector<uint8_t> payload = LoopPayload(kRounds);
  vm.SetVmHost(&host);
  vm.LoadPayload(payload.data(), static_cast<int>(payload.size()));
  for (auto _ : state) {
    // Left at 100000 by the last run, the flag would end the loop after one round.
    host.record.play.local_flags[1] = 0;
    vm.Restart();
    vm.Run(STEP_MODE_RUN);
  }
  state.SetItemsProcessed(state.iterations() * kRounds * 3);
}
BENCHMARK(BM_InterpreterFlagLoop)->Unit(benchmark::kMillisecond);

}  // namespace
