// shell_steps.h: ShellSteps, the operations of start-up and shut-down that
// reach the platform or another subsystem. RunShell (engine_shell.h) decides
// their order and what the command-line number changes; the process runs the
// real steps, tests a recording fake.
#pragma once

class ShellSteps {
 public:
  virtual ~ShellSteps() = default;

  // Start-up; a bool or int result of false/0 ends start-up at that step.
  virtual void SeedRandom() = 0;
  virtual int InitApplication(const char* command_line) = 0;
  virtual bool ClaimSingleInstance() = 0;
  virtual void SaveDisplayMode() = 0;
  virtual bool RegisterWindowClass() = 0;
  virtual bool CreateMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
  virtual int InitGraphics() = 0;
  virtual void LocateSound() = 0;
  virtual void ReadSaveFile() = 0;
  virtual void LoadSystemData() = 0;
  virtual bool FullScreenWanted() = 0;
  virtual void EnterFullScreen() = 0;
  virtual void LoadHudSheets() = 0;
  virtual void CenterWindow() = 0;
  virtual void ShowHiddenNumber() = 0;
  virtual int LoadDefine(int number) = 0;
  virtual int LoadScenario(int number) = 0;
  virtual void StartSubsystems() = 0;
  virtual void ApplyTextSettings() = 0;
  virtual void OpenFlagWindow() = 0;
  virtual void OpenScenarioWindow() = 0;
  virtual void StartFrameTimer() = 0;
  virtual void NoteStartTime() = 0;
  virtual void CreateMask() = 0;
  virtual void RunMainLoop() = 0;

  // Shut-down.
  virtual void StopFrameTimer() = 0;
  virtual void CloseDebugWindows() = 0;
  virtual void ReleaseMask() = 0;
  virtual void SaveSystemData() = 0;
  virtual void ReleaseAnimations() = 0;
  virtual void ReleaseTables() = 0;
  virtual void ReleaseApplication() = 0;
  virtual void DeleteFlagBrush() = 0;
  virtual void RestoreDisplayMode() = 0;

  // The process's exit code once start-up ended or shut-down finished: 0, or
  // non-zero when a step failed in a way the player was told about.
  virtual int ExitCode() const = 0;
};
