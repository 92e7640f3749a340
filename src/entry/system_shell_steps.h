// system_shell_steps.h: SystemShellSteps, the real start-up and shut-down
// steps on the global engine objects and the platform.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine_compiler_host.h"
#include "core/engine_effect_host.h"
#include "core/engine_graphics_host.h"
#include "core/engine_text_host.h"
#include "core/shell_steps.h"
#include "entry/engine_flag_window_host.h"
#include "entry/engine_save_host.h"
#include "platform/window.h"
#include "script/load_outcome.h"

// Overrides the ShellSteps interface with one method for each start-up and shut-down action,
// leaving the order of the calls to whoever drives that interface. The steps share the object's
// state: three window handles, the host objects and the exit code. ReportLoad marks the exit code
// as failed when a loader ends the run, and ExitCode hands the result back.
constexpr unsigned kFrameTimerId = 0;
// In milliseconds, so 1000 / 10 = 100 periods to the second.
constexpr unsigned kFrameTimerPeriodMs = 10;

class SystemShellSteps : public ShellSteps {
 public:
  void SeedRandom() override;
  int InitApplication(const char* command_line) override;
  bool ClaimSingleInstance() override;
  void SaveDisplayMode() override;
  bool RegisterWindowClass() override;
  bool CreateMainWindow() override;
  void ShowMainWindow() override;
  int InitGraphics() override;
  void LocateSound() override;
  void ReadSaveFile() override;
  void LoadSystemData() override;
  bool FullScreenWanted() override;
  void EnterFullScreen() override;
  void LoadHudSheets() override;
  void CenterWindow() override;
  void ShowHiddenNumber() override;
  int LoadDefine(int number) override;
  int LoadScenario(int number) override;
  void StartSubsystems() override;
  void ApplyTextSettings() override;
  void OpenFlagWindow() override;
  void OpenScenarioWindow() override;
  void StartFrameTimer() override;
  void NoteStartTime() override;
  void CreateMask() override;
  void RunMainLoop() override;

  void StopFrameTimer() override;
  void CloseDebugWindows() override;
  void ReleaseMask() override;
  void SaveSystemData() override;
  void ReleaseAnimations() override;
  void ReleaseTables() override;
  void ReleaseApplication() override;
  void DeleteFlagBrush() override;
  void RestoreDisplayMode() override;
  int ExitCode() const override { return exit_code_; }

  platform::WindowHandle window() const { return window_; }

 private:
  // Tells the player why a loader ended the run, and fails the exit code.
  void ReportLoad(LoadOutcome outcome, const char* name, int number);
  // A box captioned with the title; nothing for an empty text.
  void ShowBox(const std::string& text, uint32_t style);

  // The handles start at 0, so window() returns 0 until a step has stored a real one.
  platform::WindowHandle window_ = 0;
  platform::WindowHandle flag_dialog_ = 0;
  platform::WindowHandle scenario_dialog_ = 0;
  // The hosts are members by value: they live exactly as long as this object, and a pointer to one
  // that is kept elsewhere must not outlive it.
  EngineSaveHost save_host_;
  EngineTextHost text_host_;
  EngineCompilerHost compiler_host_;
  EngineGraphicsHost graphics_host_;
  EngineEffectHost effect_host_;
  EngineFlagWindowHost flag_window_host_;
  // Stays 0 unless a step changes it, so a run without a reported failure ends with 0.
  int exit_code_ = 0;
};
