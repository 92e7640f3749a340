// demo_main.cpp: quilve-demo, the demo-game generator. It turns the demo sources
// (UTF-8 in the repository) into a game folder laid out as the engine expects:
// the define and scenario texts in CP932, the compiled define records and
// scenario, the cg,
// voice, bgm and movie folders, and the pictures and assets that the
// sheets_*.cpp files register (see demo_registry.h).
//   quilve-demo SOURCE_FOLDER GAME_FOLDER
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer32.h"
#include "graphics/vxp_codec.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/window.h"
#include "script/compiler_host.h"
#include "script/define_table.h"
#include "script/scenario_vm.h"

namespace {

constexpr const char* kSources[] = {"tv2_define.txt", "tv2_sce.txt"};
constexpr const char* kFolders[] = {"cg", "voice", "bgm", "movie"};

bool ReadWhole(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The compiler writes next to the game; nothing is checked against pictures.
class DemoCompilerHost : public CompilerHost {
 public:
  explicit DemoCompilerHost(std::string folder) : folder_(std::move(folder)) {}
  std::string ProgramFolder() override { return folder_; }
  void PumpMessages() override {}

 private:
  std::string folder_;
};

bool WritePictures(const std::string& cg) {
  platform::headless::Install();
  platform::RegisterWindowClass("QuilveDemo", platform::DefWindowProc);
  const platform::WindowHandle window = platform::CreateWindow("QuilveDemo", "demo", 1024, 768);
  Renderer32 renderer;
  const RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, 24, window};
  if (window == 0 || renderer.Init(&desc) != 0) return false;
  VxpCodec codec;
  for (const DemoSheet& p : DemoSheets()) {
    DrawSurface* s = renderer.CreateDrawSurface(SURFACE_KIND_DIB);
    if (!s || s->Create(p.width, p.height) != 0) return false;
    p.draw(s);
    if (codec.SaveFile(s, (cg + p.name).c_str()) != 0) {
      std::fprintf(stderr, "quilve-demo: cannot write %s%s.vxp\n", cg.c_str(), p.name);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quilve-demo SOURCE_FOLDER GAME_FOLDER\n");
    return 2;
  }
  const std::string source = std::string(argv[1]) + "/";
  // Absolute, because the compile below runs from inside the game folder.
  std::error_code ec;
  const std::filesystem::path game_path = std::filesystem::absolute(argv[2], ec);
  std::string game_utf8 = game_path.string();
  if (game_utf8.empty() || game_utf8.back() != '/') game_utf8 += '/';
  std::string game;
  if (ec || !platform::Utf8ToCp932(game_utf8, &game) || !platform::CreateFolder(game.c_str())) {
    std::fprintf(stderr, "quilve-demo: cannot make %s\n", argv[2]);
    return 1;
  }
  for (const char* folder : kFolders) platform::CreateFolder((game + folder).c_str());

  std::string define_text, scenario;
  for (const char* name : kSources) {
    std::string utf8, cp932;
    if (!ReadWhole(source + name, &utf8) || !platform::Utf8ToCp932(utf8, &cp932)) {
      std::fprintf(stderr, "quilve-demo: cannot read %s%s as UTF-8 with a CP932 form\n",
                   source.c_str(), name);
      return 1;
    }
    if (platform::WriteFileAtomic((game + name).c_str(), cp932.data(), cp932.size()) !=
        platform::AtomicWriteResult::kOk) {
      std::fprintf(stderr, "quilve-demo: cannot write %s\n", name);
      return 1;
    }
    (std::string(name) == "tv2_sce.txt" ? scenario : define_text) = cp932;
  }
  if (!WritePictures(game + "cg/")) return 1;
  for (const DemoAsset& asset : DemoAssets()) {
    if (!asset.make(game)) {
      std::fprintf(stderr, "quilve-demo: cannot make %s\n", asset.label);
      return 1;
    }
  }

  // compile.log goes to the current folder: the game folder.
  if (chdir(game_path.c_str()) != 0) return 1;
  DemoCompilerHost host(game);
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetCompilerHost(&host);
  // The define records first: the game loads them before the scenario.
  auto define = std::make_unique<DefineTable>();
  define->SetScenarioVM(vm.get());
  if (define->SourceTokenizer().LoadFromMemory(define_text.data(),
                                               static_cast<int>(define_text.size())) != 0 ||
      define->Compile() != 1) {
    std::fprintf(stderr, "quilve-demo: the demo define text did not compile (see %s/compile.log)\n",
                 argv[2]);
    return 1;
  }
  if (vm->SourceTokenizer().LoadFromMemory(scenario.data(), static_cast<int>(scenario.size())) !=
          0 ||
      vm->Compile() != 1) {
    std::fprintf(stderr, "quilve-demo: the demo scenario did not compile (see %s/compile.log)\n",
                 argv[2]);
    return 1;
  }
  platform::ShutdownWindowSystem();
  return 0;
}
