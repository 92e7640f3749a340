// script_compiler.cpp: random scenario text fed to the compiler. Inputs stay
// below the token limit, so neither fatal path (over-long token, full text
// table) can end the run; everything else must compile or fail cleanly, and
// a successful compile must load back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/memory_stream.h"
#include "base/stream_scrambler.h"
#include "script/compiler_host.h"
#include "script/scenario_vm.h"

namespace {

// In memory when the system offers it: every compile flushes its two files,
// which costs little there and a disk write elsewhere.
char g_folder[] = "/dev/shm/quilve_fuzz_compiler_XXXXXX";
char g_disk_folder[] = "/tmp/quilve_fuzz_compiler_XXXXXX";
char* g_made = nullptr;

void RemoveFolder() {
  for (const char* name : {"tv2_sce.dat", "modebug.bin", "compile.log"})
    std::remove((std::string(g_made) + "/" + name).c_str());
  rmdir(g_made);
}

// Everything in a private folder, which is the current one while a compile
// runs (compile.log goes to the current folder; libFuzzer's files do not).
class QuietHost : public CompilerHost {
 public:
  QuietHost() {
    g_made = mkdtemp(g_folder);
    if (!g_made) g_made = mkdtemp(g_disk_folder);
    if (g_made) {
      folder_ = std::string(g_made) + "/";
      std::atexit(RemoveFolder);
    }
  }
  void PumpMessages() override {}
  bool ImageExists(const char*) override { return false; }
  bool LoadVoiceChannel(const char*) override { return false; }
  std::string ProgramFolder() override { return folder_; }
  void ShowMessageBox(const char*, const char*, bool, int) override {}

 private:
  std::string folder_ = "/tmp/";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= static_cast<size_t>(kMaxTokenBytes)) return 0;
  static QuietHost host;
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetCompilerHost(&host);
  vm->SourceTokenizer().LoadFromMemory(data, static_cast<int>(size));
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd) || chdir(host.ProgramFolder().c_str()) != 0) return 0;
  const int compiled = vm->Compile();
  if (chdir(cwd) != 0) std::abort();
  if (compiled != 1) return 0;

  MemoryStream file, payload;
  if (file.LoadFromFile((host.ProgramFolder() + "tv2_sce.dat").c_str(), 0) != kStreamOk) std::abort();
  StreamScrambler scrambler;
  if (scrambler.DecodeStream(&file, &payload) != kStreamOk) std::abort();
  auto loaded = std::make_unique<ScenarioVM>();
  loaded->Code().Alloc(payload.Length());
  for (int i = 0; i < payload.Length(); ++i) loaded->Code().Data()[i] = payload.Data()[i];
  if (loaded->LoadTables() != 1) std::abort();
  return 0;
}
