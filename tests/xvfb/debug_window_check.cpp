// debug_window_check.cpp: the real-window debug-window test's two checks.
//   debug_window_check window <x> <y> <global flag> <value> <screenshot.ppm>
//     the FLAG WINDOW on the screen at (x, y), at full height, shows that
//     global flag's value field and the local half as the headless dialog
//     draws them (exit 0), pixel for pixel; the screenshot is kept in the file.
//   debug_window_check global-flag <game folder> <flag>
//     prints the global flag as tv2_system.dat holds it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/system_data.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "script/flag_debug_dialog.h"
#include "script/flag_debug_window.h"
#include "script/flag_window_host.h"
#include "xvfb/screenshot.h"

namespace {

struct Flags final : FlagWindowHost {
  int32_t local[FLAG_COUNT] = {};
  int32_t global[FLAG_COUNT] = {};
  int32_t* LocalFlags() override { return local; }
  int32_t* GlobalFlags() override { return global; }
  void PlayFlagWindowSound() override {}
};

int CheckWindow(int x, int y, int flag, int value, const std::string& path) {
  platform::headless::Install();
  platform::ScopedFakeClock clock(1000);
  Flags flags;
  flags.global[flag] = value;
  FlagDebugWindow window;
  window.SetHost(&flags);
  const platform::WindowHandle dialog = platform::CreateDialog(
      FlagDebugDialog(), FlagDebugDlgProc, 0, reinterpret_cast<intptr_t>(&window));
  window.Init(dialog);
  window.Refresh();
  window.ToggleHeight();
  platform::UpdateDialog(dialog);
  int w = 0, h = 0;
  const uint32_t* expected = platform::WindowImage(dialog, &w, &h);
  if (!expected || w != kFlagWindowWidth || h != kFlagWindowHeight) {
    std::printf("no headless picture of %dx%d\n", w, h);
    return 1;
  }
  screenshot::Shot shot;
  if (!screenshot::Take("", path, &shot)) {
    std::printf("no screenshot\n");
    return 1;
  }
  if (x < 0 || y < 0 || x + w > shot.width || y + h > shot.height) {
    std::printf("the window at %d,%d is not wholly on the %dx%d screen\n", x, y, shot.width,
                shot.height);
    return 1;
  }
  // The other global flags hold what the game's system data holds; the
  // local half and the flag's own field are compared.
  const auto differing = [&](const platform::Rect& r) {
    int bad = 0;
    for (int j = r.top; j < r.bottom; ++j)
      for (int i = r.left; i < r.right; ++i)
        bad += shot.At(x + i, y + j) != (expected[j * w + i] & 0xFFFFFF);
    return bad;
  };
  platform::Rect field;
  platform::DlgItemRect(dialog, FlagGlobalValueId(flag), &field);
  const int field_bad = differing(field);
  const int local_bad = differing(platform::Rect{0, 0, w, h / 2});
  std::printf("FLAG WINDOW: %d pixels differ in the field of g%d, %d in the local half\n",
              field_bad, flag, local_bad);
  const int bad = field_bad + local_bad;
  platform::ShutdownWindowSystem();
  return bad == 0 ? 0 : 1;
}

int PrintGlobalFlag(const std::string& folder, int flag) {
  SystemData data;
  data.SetFolder(folder);
  if (data.Load() != 1 || flag < 0 || flag >= FLAG_COUNT) return 1;
  std::printf("%d\n", data.payload().global_flags[flag]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "window" && argc == 7)
    return CheckWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                       std::atoi(argv[5]), argv[6]);
  if (command == "global-flag" && argc == 4) return PrintGlobalFlag(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr,
               "usage: debug_window_check window <x> <y> <flag> <value> <shot> | global-flag "
               "<folder> <flag>\n");
  return 2;
}
