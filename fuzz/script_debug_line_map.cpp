// script_debug_line_map.cpp: a random modebug.bin and scenario text beside a
// valid compiled scenario, read by the interpreter in debug mode; then steps
// that look every position up in the line map and show the source lines
// around it. The first two input bytes say where the map ends and the text
// begins.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "script/null_vm_host.h"
#include "script/scenario_vm.h"
#include "script_fuzz_support.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// The running-scenario window's 26 source-line fields.
constexpr int kFirstLineField = 1211;
constexpr int kLineFields = 26;

// The running-scenario window as the interpreter fills it.
class WindowHost : public NullVmHost {
 public:
  SaveRecord& CurrentRecord() override { return record; }
  const SaveRecord* Slot(int) override { return nullptr; }
  SystemDataPayload& System() override { return system; }
  bool SceneWindowOpen() override { return true; }
  void SetSceneWindowLine(int id, const char* text) override {
    Require(id >= kFirstLineField && id < kFirstLineField + kLineFields);
    Require(text != nullptr && std::strlen(text) <= max_line);
  }
  SaveRecord record{};
  SystemDataPayload system{};
  size_t max_line = 0;
};

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  static script_fuzz::QuietHost host;
  static const bool compiled = [] {
    const std::string source =
        "Label top\nFlagSet f1 1\nFlagSet f2 2\nCgFull bg01\nFlagSet f3 3\nGoto top\n";
    ScenarioVM vm;
    vm.SetCompilerHost(&host);
    vm.SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size()));
    int result = 0;
    host.InFolder([&] { result = vm.Compile(); });
    return result == 1;
  }();
  if (!compiled) return 0;
  const size_t split = std::min<size_t>(size - 2, static_cast<size_t>(data[0] | data[1] << 8));
  WriteFile(host.ProgramFolder() + "modebug.bin", data + 2, split);
  WriteFile(host.ProgramFolder() + "tv2_sce.txt", data + 2 + split, size - 2 - split);

  WindowHost window;
  // A shown line is its number, a space and at most the whole text.
  window.max_line = size + 12;
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetCompilerHost(&host);
  vm->SetVmHost(&window);
  int loaded = 0;
  host.InFolder([&] { loaded = vm->LoadScenario("tv2_sce", 5); });
  Require(loaded == 1);
  vm->SetStepLimit(40);
  vm->Restart();
  host.InFolder([&] { vm->Run(STEP_MODE_RUN); });
  return 0;
}
