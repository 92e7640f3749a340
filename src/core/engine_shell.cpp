// engine_shell.cpp: the order of start-up and shut-down, and what the
// command-line number decides.
#include "core/engine_shell.h"

#include <cstdlib>

namespace {

bool WantsFlagWindow(int number) { return number == 1 || number == 6; }
bool WantsScenarioWindow(int number) { return number == 5 || number == 6; }

// Steps 1 to 26; false when start-up ended early (no shut-down follows).
bool StartUp(ShellSteps& s, const char* command_line) {
  s.SeedRandom();
  if (s.InitApplication(command_line) == 0) return false;
  if (!s.ClaimSingleInstance()) return false;
  s.SaveDisplayMode();
  if (!s.RegisterWindowClass()) return false;
  if (!s.CreateMainWindow()) return false;
  s.ShowMainWindow();
  // Nothing could be shown without a renderer; the step reported it.
  if (s.InitGraphics() == 0) return false;
  s.LocateSound();
  s.ReadSaveFile();
  s.LoadSystemData();
  if (s.FullScreenWanted()) s.EnterFullScreen();
  s.LoadHudSheets();
  s.CenterWindow();
  const int number = CommandLineNumber(command_line);
  if (number == kHiddenNumber) {
    s.ShowHiddenNumber();
    return false;
  }
  if (s.LoadDefine(number) != 1) return false;
  if (s.LoadScenario(number) != 1) return false;
  s.StartSubsystems();
  s.ApplyTextSettings();
  if (WantsFlagWindow(number)) s.OpenFlagWindow();
  if (WantsScenarioWindow(number)) s.OpenScenarioWindow();
  s.CenterWindow();
  s.StartFrameTimer();
  s.NoteStartTime();
  s.CreateMask();
  return true;
}

void ShutDown(ShellSteps& s) {
  s.StopFrameTimer();
  s.CloseDebugWindows();
  s.ReleaseMask();
  s.SaveSystemData();
  s.ReleaseAnimations();
  s.ReleaseTables();
  s.ReleaseApplication();
  s.DeleteFlagBrush();
  s.RestoreDisplayMode();
}

}  // namespace

int CommandLineNumber(const char* command_line) {
  if (!command_line) return 0;
  // Like atoi, but a number too long for an int reads as 0 instead of overflowing.
  const long long n = std::strtoll(command_line, nullptr, 10);
  return n >= -2147483647LL - 1 && n <= 2147483647LL ? static_cast<int>(n) : 0;
}

int RunShell(ShellSteps& steps, const char* command_line) {
  if (!StartUp(steps, command_line)) return steps.ExitCode();
  steps.RunMainLoop();
  ShutDown(steps);
  return steps.ExitCode();
}
