// demo_frames.cpp: the frames a player of the demo game sees first, made
// headless on the fake clock through the real start-up: the title once the
// logo and warning have passed, the title with new game under the mouse, and
// the first page after clicking it and the next after one more click. The real-window check
// compares screenshots of the real program with them. Usage: demo_frames <demo game folder> <folder
// for the frames>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/engine_shell.h"
#include "entry/demo_driver.h"
#include "entry/scene_table.h"
#include "platform/files.h"
#include "screens/screens_globals.h"

namespace {

// Where the real-window check puts the mouse: over new game.
constexpr int kNewGameX = 100, kNewGameY = 286;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: demo_frames GAME_FOLDER OUT_FOLDER\n");
    return 2;
  }
  const std::string game = argv[1], out = std::string(argv[2]) + "/";
  if (chdir(game.c_str()) != 0) return 2;
  platform::headless::Install();
  platform::SetProgramPathForTesting(game + "/quilve");
  platform::ScopedFakeClock clock(5000);
  g_app.SetSceneFactory(NewScene);
  int failures = 0;
  demo_test::DemoDriver driver(&clock.get(), [&](demo_test::DemoDriver& d) {
    if (!d.TicksUntil([] { return g_app.current_scene() == SCENE_TITLE; }, 2000)) ++failures;
    d.Ticks(5);
    failures += !d.SaveFrame(out + "title.ppm");
    d.MoveTo(kNewGameX, kNewGameY);
    d.Ticks(3);
    failures += !d.SaveFrame(out + "title_lit.ppm");
    d.Click();
    if (g_app.current_scene() != SCENE_GAME) ++failures;
    // The real window is looked at once its page is typed out.
    const auto typed = [] { return g_text_system.glyph_cursor() == nullptr; };
    d.Ticks(2);
    if (!d.TicksUntil(typed, 1000)) {
      std::fprintf(stderr, "demo_frames: the page was not typed out\n");
      ++failures;
    }
    d.Ticks(5);
    failures += !d.SaveFrame(out + "page.ppm");
    d.Click();
    d.Ticks(2);
    if (!d.TicksUntil(typed, 1000)) {
      std::fprintf(stderr, "demo_frames: the page was not typed out\n");
      ++failures;
    }
    d.Ticks(5);
    failures += !d.SaveFrame(out + "next_page.ppm");
    d.CloseWindow();
  });
  RunShell(driver, "0");
  g_app.sound_system().Shutdown();
  platform::ShutdownWindowSystem();
  if (failures) std::fprintf(stderr, "demo_frames: %d frames could not be made\n", failures);
  return failures == 0 ? 0 : 1;
}
