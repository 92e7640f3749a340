// screen_open.cpp: the real engine, started in a game folder exactly as quilve
// starts, that hands over to the screen named on the command line before the
// main loop, as the title would; for real-window checks of screens that the
// title opens.
//   xvfb_screen_open SCENE RETURN_SCENE
#include <cstdlib>

#include "core/engine_shell.h"
#include "core/globals.h"
#include "core/scene.h"
#include "entry/scene_table.h"
#include "entry/system_shell_steps.h"
#include "platform/window.h"

namespace {

class HandOverSteps : public SystemShellSteps {
 public:
  HandOverSteps(int scene, int return_scene) : scene_(scene), return_scene_(return_scene) {}
  void RunMainLoop() override {
    if (scene_ == SCENE_GAME) g_save_store.ClearCurrent();
    g_app.SetScene(scene_);
    if (Scene* s = g_app.GetScene(scene_)) {
      s->Enter();
      s->SetReturnScene(return_scene_);
      if (scene_ == SCENE_GAME) {
        s->SetMode(1);
        g_scenario_vm.Restart();
        g_scenario_vm.Run(0);
      }
    }
    SystemShellSteps::RunMainLoop();
  }

 private:
  int scene_, return_scene_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  g_app.SetSceneFactory(NewScene);
  HandOverSteps steps(std::atoi(argv[1]), std::atoi(argv[2]));
  const int result = RunShell(steps, "");
  g_app.sound_system().Shutdown();
  platform::ShutdownWindowSystem();
  return result;
}
