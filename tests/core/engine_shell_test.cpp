// engine_shell_test.cpp: the order of start-up and shut-down and what the
// command-line number decides, through a recording fake of the steps.
#include "core/engine_shell.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records every step; results can be set per step.
class RecordingSteps : public ShellSteps {
 public:
  // Names in the order the shell called them, repeats included. FullScreenWanted and ExitCode add
  // nothing here, so the expected lists below don't mention them.
  std::vector<std::string> calls;
  // The numbers handed to the two loaders are kept apart because Note stores a step's name only.
  std::vector<int> define_numbers, scenario_numbers;
  // The defaults let a run go all the way through the main loop, so a test changes just the one
  // result that should end it early.
  int init_result = 1, graphics_result = 1, define_result = 1, scenario_result = 1;
  bool single = true, class_ok = true, window_ok = true, full_screen = false;

  void SeedRandom() override { Note("SeedRandom"); }
  // The comma expression notes the call first and then yields the result, so a step that fails is
  // still in the list, as its last entry.
  int InitApplication(const char*) override { return Note("InitApplication"), init_result; }
  bool ClaimSingleInstance() override { return Note("ClaimSingleInstance"), single; }
  void SaveDisplayMode() override { Note("SaveDisplayMode"); }
  bool RegisterWindowClass() override { return Note("RegisterWindowClass"), class_ok; }
  bool CreateMainWindow() override { return Note("CreateMainWindow"), window_ok; }
  void ShowMainWindow() override { Note("ShowMainWindow"); }
  int InitGraphics() override { return Note("InitGraphics"), graphics_result; }
  void LocateSound() override { Note("LocateSound"); }
  void ReadSaveFile() override { Note("ReadSaveFile"); }
  void LoadSystemData() override { Note("LoadSystemData"); }
  // A question rather than a step: its answer shows only in whether EnterFullScreen turns up in
  // the list.
  bool FullScreenWanted() override { return full_screen; }
  void EnterFullScreen() override { Note("EnterFullScreen"); }
  void LoadHudSheets() override { Note("LoadHudSheets"); }
  void CenterWindow() override { Note("CenterWindow"); }
  void ShowHiddenNumber() override { Note("ShowHiddenNumber"); }
  int LoadDefine(int n) override {
    define_numbers.push_back(n);
    return Note("LoadDefine"), define_result;
  }
  int LoadScenario(int n) override {
    scenario_numbers.push_back(n);
    return Note("LoadScenario"), scenario_result;
  }
  void StartSubsystems() override { Note("StartSubsystems"); }
  void ApplyTextSettings() override { Note("ApplyTextSettings"); }
  void OpenFlagWindow() override { Note("OpenFlagWindow"); }
  void OpenScenarioWindow() override { Note("OpenScenarioWindow"); }
  void StartFrameTimer() override { Note("StartFrameTimer"); }
  void NoteStartTime() override { Note("NoteStartTime"); }
  void CreateMask() override { Note("CreateMask"); }
  void RunMainLoop() override { Note("RunMainLoop"); }
  void StopFrameTimer() override { Note("StopFrameTimer"); }
  void CloseDebugWindows() override { Note("CloseDebugWindows"); }
  void ReleaseMask() override { Note("ReleaseMask"); }
  void SaveSystemData() override { Note("SaveSystemData"); }
  void ReleaseAnimations() override { Note("ReleaseAnimations"); }
  void ReleaseTables() override { Note("ReleaseTables"); }
  void ReleaseApplication() override { Note("ReleaseApplication"); }
  void DeleteFlagBrush() override { Note("DeleteFlagBrush"); }
  void RestoreDisplayMode() override { Note("RestoreDisplayMode"); }
  int ExitCode() const override { return exit_code; }
  int exit_code = 0;

  // Matches the exact name, whatever its position or number of calls; tests that care about order
  // compare the list itself.
  bool Called(const std::string& name) const {
    for (const auto& c : calls)
      if (c == name) return true;
    return false;
  }

 private:
  void Note(const char* name) { calls.emplace_back(name); }
};

// The steps up to the point where the command-line number decides what happens, with full screen
// off. A full run centres the window a second time later, so CenterWindow is not unique in its
// list.
const std::vector<std::string> kBeforeNumber = {
    "SeedRandom",          "InitApplication",  "ClaimSingleInstance", "SaveDisplayMode",
    "RegisterWindowClass", "CreateMainWindow", "ShowMainWindow",      "InitGraphics",
    "LocateSound",         "ReadSaveFile",     "LoadSystemData",      "LoadHudSheets",
    "CenterWindow"};

// These steps are expected only after the main loop has run; the early endings tested below stop
// at their last step with none of these after it.
const std::vector<std::string> kShutDown = {
    "StopFrameTimer",     "CloseDebugWindows", "ReleaseMask",
    "SaveSystemData",     "ReleaseAnimations", "ReleaseTables",
    "ReleaseApplication", "DeleteFlagBrush",   "RestoreDisplayMode"};

// The first list is taken by value, so appending changes a copy and the shared constants stay as
// they are.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(EngineShell, PlaysInTheFullOrderAndShutsDownInOrder) {
  RecordingSteps s;
  EXPECT_EQ(RunShell(s, ""), 0);
  // Comparing whole lists makes a missing, extra, repeated or moved step fail: 13 steps before the
  // number, 9 up to the loop and 9 to shut down, 31 in all.
  const auto expected =
      Join(Join(kBeforeNumber,
                {"LoadDefine", "LoadScenario", "StartSubsystems", "ApplyTextSettings",
                 "CenterWindow", "StartFrameTimer", "NoteStartTime", "CreateMask", "RunMainLoop"}),
           kShutDown);
  EXPECT_EQ(s.calls, expected);
}

// Leading digits count and the rest is dropped, so "3x" gives 3 and "x3" gives 0. A number too
// large for the range gives 0 and is not clamped. 1 opens the flag window, 5 the scenario window
// and 6 both.
TEST(EngineShell, CommandLineNumbers) {
  struct Case {
    const char* text;
    int number;
    bool flag_window, scenario_window;
  } cases[] = {
      {"", 0, false, false},    {"0", 0, false, false},
      {"1", 1, true, false},    {"3", 3, false, false},
      {"5", 5, false, true},    {"6", 6, true, true},
      {"99", 99, false, false}, {"3x", 3, false, false},
      {"x3", 0, false, false},  {"99999999999999", 0, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandLineNumber(c.text), c.number) << c.text;
    RecordingSteps s;
    RunShell(s, c.text);
    // The braces build a list holding the one number, so this also checks that the loader ran
    // exactly once; parentheses would build that many zeros.
    EXPECT_EQ(s.define_numbers, std::vector<int>{c.number}) << c.text;
    EXPECT_EQ(s.scenario_numbers, std::vector<int>{c.number}) << c.text;
    EXPECT_EQ(s.Called("OpenFlagWindow"), c.flag_window) << c.text;
    EXPECT_EQ(s.Called("OpenScenarioWindow"), c.scenario_window) << c.text;
    EXPECT_TRUE(s.Called("RunMainLoop")) << c.text;
  }
  EXPECT_EQ(CommandLineNumber(nullptr), 0);
}

// The exact list also shows that neither loader runs and that no shut-down step follows the box.
TEST(EngineShell, HiddenNumberShowsItsBoxAfterCentringAndEndsWithoutSaving) {
  RecordingSteps s;
  EXPECT_EQ(RunShell(s, "5827"), 0);
  EXPECT_EQ(s.calls, Join(kBeforeNumber, {"ShowHiddenNumber"}));
}

// Only 1 lets the run go on: 2 and -1 end it just as 0 does, so testing for non-zero would not be
// enough.
TEST(EngineShell, LoaderResultsOtherThanOneEndBeforeTheLoop) {
  struct Case {
    const char* text;
    int define_result, scenario_result;
    const char* last;
  } cases[] = {
      {"4", 0, 1, "LoadDefine"},    // compile the define text only
      {"2", 1, 0, "LoadScenario"},  // compile both, then end
      {"0", 2, 1, "LoadDefine"},
      {"0", 1, -1, "LoadScenario"},
  };
  for (const auto& c : cases) {
    RecordingSteps s;
    s.define_result = c.define_result;
    s.scenario_result = c.scenario_result;
    RunShell(s, c.text);
    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.calls.back(), c.last) << c.text;
    EXPECT_FALSE(s.Called("StartFrameTimer")) << c.text;
    EXPECT_FALSE(s.Called("SaveSystemData")) << c.text;
  }
}

TEST(EngineShell, FailedEarlyStepsEndAtThatStep) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each one spoils a
    // single result and leaves the others at their passing defaults.
    void (*set)(RecordingSteps&);
    const char* last;
  } cases[] = {
      {"init", [](RecordingSteps& s) { s.init_result = 0; }, "InitApplication"},
      {"second copy", [](RecordingSteps& s) { s.single = false; }, "ClaimSingleInstance"},
      {"class", [](RecordingSteps& s) { s.class_ok = false; }, "RegisterWindowClass"},
      {"window", [](RecordingSteps& s) { s.window_ok = false; }, "CreateMainWindow"},
      {"renderer", [](RecordingSteps& s) { s.graphics_result = 0; }, "InitGraphics"},
  };
  for (const auto& c : cases) {
    RecordingSteps s;
    c.set(s);
    RunShell(s, "0");
    // Calling back on an empty list is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.calls.back(), c.last) << c.name;
    EXPECT_FALSE(s.Called("SaveSystemData")) << c.name;
  }
  // A second copy ends before it touches the display.
  RecordingSteps second;
  second.single = false;
  RunShell(second, "");
  EXPECT_FALSE(second.Called("SaveDisplayMode"));
}

TEST(EngineShell, FullScreenFromTheSystemDataComesBeforeTheHudSheets) {
  RecordingSteps s;
  s.full_screen = true;
  RunShell(s, "");
  // Gives the index of the first call, or -1 if there was none. In this run LoadSystemData is at
  // 10, so EnterFullScreen must be at 11 and LoadHudSheets at 12.
  auto at = [&](const char* name) {
    for (size_t i = 0; i < s.calls.size(); i++)
      if (s.calls[i] == name) return static_cast<int>(i);
    return -1;
  };
  EXPECT_EQ(at("EnterFullScreen"), at("LoadSystemData") + 1);
  EXPECT_EQ(at("LoadHudSheets"), at("EnterFullScreen") + 1);
}

}  // namespace
