// script_vm.cpp: random bytes run by the interpreter, either as a whole
// payload or as code wrapped into a valid payload with a few texts, under a
// step limit, with a seek for a case and a second run.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "script/null_vm_host.h"
#include "script/scenario_vm.h"

namespace {

class FuzzHost : public NullVmHost {
 public:
  SaveRecord& CurrentRecord() override { return record; }
  const SaveRecord* Slot(int index) override { return index == 0 ? &slot : nullptr; }
  SystemDataPayload& System() override { return system; }
  int CurrentScene() override { return scene; }
  void SetScene(int index, bool) override { scene = index == 17 ? 7 : index; }
  int GetSceneMode() override { return mode; }
  void SetSceneMode(int m) override { mode = m; }

  SaveRecord record{};
  SaveRecord slot{};
  SystemDataPayload system{};
  int scene = 7;
  int mode = 1;
};

// compile.log lines for bad flag numbers go to a folder of our own, entered
// for each input only: libFuzzer's own files are relative to the start folder.
char g_folder[] = "/tmp/quilve_fuzz_vm_XXXXXX";

int RunOne(const uint8_t* data, size_t size);

std::vector<uint8_t> WrapAsCode(const uint8_t* data, size_t size) {
  std::vector<uint8_t> p(12, 0);
  p.insert(p.end(), data, data + size);
  p.push_back(1);
  const uint32_t labels = static_cast<uint32_t>(p.size());
  p.push_back(0);
  const uint32_t texts = static_cast<uint32_t>(p.size());
  for (const char* t : {"@s1", "@{who}", "name", "\x82\xa0\x82\xa2"})
    p.insert(p.end(), t, t + std::strlen(t) + 1);
  p.push_back(0);
  for (int i = 0; i < 4; ++i) {
    p[i] = static_cast<uint8_t>(labels >> (8 * i));
    p[4 + i] = static_cast<uint8_t>(texts >> (8 * i));
  }
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool made = mkdtemp(g_folder) != nullptr;
  char cwd[4096];
  if (!made || !getcwd(cwd, sizeof cwd) || chdir(g_folder) != 0) return 0;
  RunOne(data, size);
  unlink("compile.log");
  if (chdir(cwd) != 0) std::abort();
  return 0;
}

namespace {

int RunOne(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 16)) return 0;
  static FuzzHost host;
  host.record.Clear();
  host.system = SystemDataPayload{};
  host.scene = 7;
  host.mode = data[0] & 0x0F;
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetVmHost(&host);
  vm->SetStepLimit(2000);
  const std::vector<uint8_t> payload = (data[0] & 0x80)
                                           ? std::vector<uint8_t>(data + 1, data + size)
                                           : WrapAsCode(data + 1, size - 1);
  if (!vm->LoadPayload(payload.data(), static_cast<int>(payload.size()))) return 0;
  vm->AddAlias("who", "s2");
  vm->Restart();
  vm->Run(STEP_MODE_RUN);
  vm->SeekCase((data[0] >> 4) & 7);
  vm->Run(STEP_MODE_RUN);
  if (vm->InstructionPointer() < 0 || vm->InstructionPointer() > static_cast<int>(payload.size()))
    __builtin_trap();
  return 0;
}

}  // namespace
