// script_compiler.cpp: random scenario text fed to the compiler. Inputs stay
// below the token limit, so neither fatal path (over-long token, full text
// table) can end the run; everything else must compile or fail cleanly, and
// a successful compile must load back.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/memory_stream.h"
#include "base/stream_scrambler.h"
#include "script/scenario_vm.h"
#include "script_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= static_cast<size_t>(kMaxTokenBytes)) return 0;
  static script_fuzz::QuietHost host;
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetCompilerHost(&host);
  vm->SourceTokenizer().LoadFromMemory(data, static_cast<int>(size));
  int compiled = 0;
  if (!host.InFolder([&] { compiled = vm->Compile(); }) || compiled != 1) return 0;

  MemoryStream file, payload;
  if (file.LoadFromFile((host.ProgramFolder() + "tv2_sce.dat").c_str(), 0) != kStreamOk)
    std::abort();
  StreamScrambler scrambler;
  if (scrambler.DecodeStream(&file, &payload) != kStreamOk) std::abort();
  auto loaded = std::make_unique<ScenarioVM>();
  loaded->Code().Alloc(payload.Length());
  for (int i = 0; i < payload.Length(); ++i) loaded->Code().Data()[i] = payload.Data()[i];
  if (loaded->LoadTables() != 1) std::abort();
  return 0;
}
