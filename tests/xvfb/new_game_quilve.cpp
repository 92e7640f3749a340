// new_game_quilve.cpp: quilve as it runs from the game folder, except that
// scene 0 starts a new game at once, as the title screen's new-game item
// does; the real-window checks of the game's own screens play from there.
#include <new>

#include "core/engine_shell.h"
#include "core/scene.h"
#include "entry/scene_table.h"
#include "entry/system_shell_steps.h"
#include "platform/window.h"
#include "screens/screens_globals.h"

namespace {

class NewGameStart final : public Scene {
 public:
  void Enter() override {}
  void Unload() override {}
  int Run() override {
    g_save_store.ClearCurrent();
    if (Scene* game = g_app.GetScene(SCENE_GAME)) game->Enter();
    g_app.SetScene(SCENE_GAME);
    g_scenario_vm.Restart();
    g_scenario_vm.Run(0);
    return 1;
  }
};

Scene* MakeScene(int index) {
  return index == SCENE_LOGO ? new (std::nothrow) NewGameStart : NewScene(index);
}

}  // namespace

int main(int argc, char** argv) {
  g_app.SetSceneFactory(MakeScene);
  SystemShellSteps steps;
  const int result = RunShell(steps, argc > 1 ? argv[1] : "");
  g_app.sound_system().Shutdown();
  platform::ShutdownWindowSystem();
  return result;
}
