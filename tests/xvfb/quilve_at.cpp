// quilve_at.cpp: the engine as the quilve executable starts it, entering the
// main loop on a screen the way its opener enters it: "game" as the title's
// new game, "memory" as the title's recollection item. The real-window tests
// use it to reach screens whose openers are tested elsewhere.
//   xvfb_quilve_at game|memory [command-line number]
#include <cstdio>
#include <cstring>

#include "core/engine_shell.h"
#include "core/scene.h"
#include "entry/scene_table.h"
#include "entry/system_shell_steps.h"
#include "platform/window.h"
#include "screens/screens_globals.h"

namespace {

class StartAt final : public SystemShellSteps {
 public:
  explicit StartAt(bool game) : game_(game) {}
  void RunMainLoop() override {
    if (game_) {
      g_save_store.ClearCurrent();
      g_scenario_vm.SetReplayMode(0);
      g_app.GetScene(SCENE_GAME)->Enter();
      g_app.SetScene(SCENE_GAME);
      g_scenario_vm.Restart();
      g_scenario_vm.Run(0);
    } else {
      g_app.SetScene(SCENE_MEMORY);
      g_app.GetScene(SCENE_MEMORY)->Enter();
    }
    SystemShellSteps::RunMainLoop();
  }

 private:
  bool game_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "memory") != 0)) {
    std::fprintf(stderr, "usage: xvfb_quilve_at game|memory [number]\n");
    return 2;
  }
  g_app.SetSceneFactory(NewScene);
  StartAt steps(std::strcmp(argv[1], "game") == 0);
  const int result = RunShell(steps, argc > 2 ? argv[2] : "");
  g_app.sound_system().Shutdown();
  platform::ShutdownWindowSystem();
  return result;
}
