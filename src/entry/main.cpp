// main.cpp: the process entry: start-up, the main loop and shut-down on the
// real platform. The first argument is the command-line number.
#include <csignal>

#include "core/engine_shell.h"
#include "core/globals.h"
#include "entry/scene_table.h"
#include "entry/system_shell_steps.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  // A file-size limit must fail the write that meets it, not end the process:
  // the failure is then reported and the old file kept.
  std::signal(SIGXFSZ, SIG_IGN);
  g_app.SetSceneFactory(NewScene);
  SystemShellSteps steps;
  const int result = RunShell(steps, argc > 1 ? argv[1] : "");
  // Streams stop their timers through the window system, so sound goes first;
  // the global objects destroyed after main then find nothing left to stop.
  g_app.sound_system().Shutdown();
  platform::ShutdownWindowSystem();
  return result;
}
