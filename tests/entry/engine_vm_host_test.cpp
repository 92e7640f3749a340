// engine_vm_host_test.cpp: the interpreter's waits as the application sees them.
#include <gtest/gtest.h>

#include "base/scratch_folder.h"
#include "core/globals.h"
#include "entry/engine_flag_window_host.h"
#include "entry/engine_vm_host.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "script/flag_debug_dialog.h"
#include "script/scenario_debug_dialog.h"

namespace {

// A wait in skip mode sets only the deadline; the game screen holds for the
// wait-on flag, which only a real wait raises.
TEST(EngineVmHost, WaitDeadlineAndWaitFlagAreApart) {
  platform::ScopedFakeClock clock(1000);
  VmHost& host = EngineVmHost();
  g_app.ClearWait();
  host.SetWaitDeadline(1);
  EXPECT_EQ(g_app.wait_deadline(), 1001u);
  EXPECT_EQ(g_app.wait_on(), 0);
  host.SetScriptWait(1);
  host.SetWaitDeadline(500);
  EXPECT_EQ(g_app.wait_on(), 1);
  EXPECT_EQ(g_app.wait_deadline(), 1500u);
  g_app.ClearWait();
  g_app.SetWaitDeadline(0);
}

// The debug calls reach the windows the shell opened, and nothing without them.
TEST(EngineVmHost, DebugCallsReachTheDebugWindows) {
  platform::headless::Install();
  platform::ScopedFakeClock clock(1000);
  ScratchFolder scratch;  // the windows' settings files go here at close
  platform::SetProgramPathForTesting(scratch.Path("quilve"));
  EngineFlagWindowHost flag_host;
  g_flag_debug_window.SetHost(&flag_host);
  VmHost& host = EngineVmHost();
  SetScenarioDebugWindow(0);
  EXPECT_FALSE(host.SceneWindowOpen());
  host.SetSceneWindowLine(kSceneFirstLineId, "1 Label start");  // nowhere to go: harmless
  const platform::WindowHandle scene =
      platform::CreateDialog(ScenarioDebugDialog(), SceDebugDlgProc, 0, 0);
  const platform::WindowHandle flags = platform::CreateDialog(
      FlagDebugDialog(), FlagDebugDlgProc, 0, reinterpret_cast<intptr_t>(&g_flag_debug_window));
  SetScenarioDebugWindow(scene);
  g_flag_debug_window.Init(flags);
  EXPECT_TRUE(host.SceneWindowOpen());
  host.SetSceneWindowLine(kSceneFirstLineId + 3, "4 Sleep 10");
  EXPECT_EQ(platform::DlgItemText(scene, kSceneFirstLineId + 3), "4 Sleep 10");
  host.SetSoundLabel(2, "se_rain");
  host.SetSoundLabel(21, "se_wind");
  EXPECT_EQ(platform::DlgItemText(flags, FlagSoundLabelId(2)), " se_rain");
  g_save_store.current().play.local_flags[5] = 12;
  host.OnFlagChanged('>', 5);
  EXPECT_EQ(platform::DlgItemText(flags, FlagLocalValueId(5)), "12");
  EXPECT_EQ(g_flag_debug_window.highlighted_local(), FlagLocalValueId(5));
  g_save_store.current().play.local_flags[5] = 0;
  platform::DestroyWindow(scene);
  EXPECT_FALSE(host.SceneWindowOpen());
  SetScenarioDebugWindow(0);
  g_flag_debug_window.Init(0);
  platform::ShutdownWindowSystem();
  g_flag_debug_window.SetHost(nullptr);
  platform::SetProgramPathForTesting("");
}

}  // namespace
