// system_shell_test.cpp: the real start-up and shut-down steps, headless, in a
// scratch game folder; and the fatal end.
#include "entry/system_shell_steps.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/display_mode.h"
#include "core/engine_shell.h"
#include "core/save_store_test_util.h"
#include "core/scene.h"
#include "core/shell_fixture.h"
#include "entry/engine_vm_host.h"
#include "platform/dialog.h"
#include "script/compile_messages.h"
#include "script/compiler_host.h"
#include "script/fatal_exit.h"
#include "script/flag_debug_dialog.h"
#include "script/scenario_debug_dialog.h"
#include "script/scenario_vm.h"

namespace {

class FolderHost : public CompilerHost {
 public:
  explicit FolderHost(std::string folder) : folder_(std::move(folder)) {}
  std::string ProgramFolder() override { return folder_; }

 private:
  std::string folder_;
};

// Closes the main window on its third frame, as the player would.
class ClosingScene : public Scene {
 public:
  void Enter() override {}
  void Unload() override {}
  int Run() override {
    // Equality keeps DestroyWindow to a single call, and the first test expects a final count of
    // exactly 3: a frame run after the close would make it 4.
    if (++runs == 3) platform::DestroyWindow(g_app.window());
    return 0;
  }
  // Static because the factory creates the scene inside the shell and the test holds no pointer to
  // it; SetUp and FreshProcessState set it back to 0.
  static int runs;
};
int ClosingScene::runs = 0;

Scene* MakeClosing(int index) {
  return index == SCENE_LOGO || index == SCENE_GAME ? new ClosingScene : nullptr;
}

// The shell works on globals such as g_app and g_system_data, so each test starts with an empty
// folder of its own and a new headless platform, and afterwards puts back the scene factory, scene
// and program path.
class SystemShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, 32, 60});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(QUILVE_BUILD_DIR) / "core_scratch" /
              (std::string("shell_") + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "cg");
    platform::SetProgramPathForTesting(folder_.string() + "/quilve");
    platform::ClearMessageBoxLog();
    ClosingScene::runs = 0;
    g_app.SetSceneFactory(MakeClosing);
  }
  void TearDown() override {
    g_app.Release();
    // RunShell leaves the sound system initialised, as the first test checks, so the fixture has
    // to shut it down itself.
    g_app.sound_system().Shutdown();
    g_app.SetSceneFactory(nullptr);
    g_app.SetScene(0);
    platform::headless::Install();
    platform::SetProgramPathForTesting("");
    platform::ClearMessageBoxLog();
  }
  // A compiled scenario in the game folder (compile.log, when any, lands there too).
  void WriteCompiledScenario() {
    const std::string source = "CompileLevel 1\nCgFullClear\n";
    FolderHost host(folder_.string() + "/");
    // A separate interpreter compiles the source from memory, so the compile leaves nothing in
    // g_scenario_vm and the shell must take the scenario from tv2_sce.dat.
    auto vm = std::make_unique<ScenarioVM>();
    vm->SetCompilerHost(&host);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ASSERT_EQ(vm->SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size())),
              0);
    // EXPECT instead of ASSERT lets a failed compile reach the next line, which restores the
    // working directory for the whole process.
    EXPECT_EQ(vm->Compile(), 1);
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(std::filesystem::exists(folder_ / "tv2_sce.dat"));
  }
  bool SystemDataWritten() const { return std::filesystem::exists(folder_ / "tv2_system.dat"); }
  // What TearDown and SetUp do between two runs of the shell in one test,
  // keeping the folder.
  void FreshProcessState() {
    g_app.Release();
    g_app.sound_system().Shutdown();
    g_app.SetScene(0);
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, 32, 60});
    platform::ClearMessageBoxLog();
    ClosingScene::runs = 0;
  }

  std::filesystem::path folder_;
};

TEST_F(SystemShellTest, PlaysUntilTheWindowClosesThenSavesTheSystemData) {
  WriteCompiledScenario();
  SystemShellSteps steps;
  // The string selects the mode. In these tests "0" plays the compiled files, "2" and "4" compile
  // and end, "3" compiles and then plays, and "6" plays with the debug windows open.
  EXPECT_EQ(RunShell(steps, "0"), 0);
  EXPECT_EQ(ClosingScene::runs, 3);
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
  EXPECT_TRUE(SystemDataWritten());
  EXPECT_EQ(g_app.renderer(), nullptr);                // released at shut-down
  EXPECT_EQ(g_app.sound_system().IsInitialised(), 1);  // started with the window
  EXPECT_EQ(g_full_screen_active, 0);
  // Only the game scene exists of the four HUD screens; its sheet is missing
  // here, and so are the wait cursor, the weather sheets and the message
  // log sheet loaded after it.
  const auto log = platform::MessageBoxLog();
  const char* missing[] = {"p_message", "anime_cursor", "ef_snow",
                           "p_rosel",   "p_roses",      "p_message_log"};
  // ASSERT, since the loop takes its bound from the log but also indexes missing: a seventh box
  // would read past the six names. Matching by position fixes the order of the boxes too.
  ASSERT_EQ(log.size(), std::size(missing));
  for (size_t i = 0; i < log.size(); ++i)
    EXPECT_NE(log[i].text.find(missing[i]), std::string::npos) << missing[i];
}

// Exit code 0 does not mean that a game was played here: the run ends after the box without a
// single scene frame, and the system data write at exit is left out.
TEST_F(SystemShellTest, HiddenNumberShowsItsBoxAndSavesNothing) {
  WriteCompiledScenario();
  SystemShellSteps steps;
  EXPECT_EQ(RunShell(steps, "5827"), 0);
  const auto log = platform::MessageBoxLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().text, "Z083---");
  EXPECT_EQ(log.back().caption, " ");
  EXPECT_EQ(ClosingScene::runs, 0);
  EXPECT_FALSE(SystemDataWritten());
}

TEST_F(SystemShellTest, WithoutACompiledScenarioStartUpEndsAndSaysWhy) {
  SystemShellSteps steps;
  EXPECT_EQ(RunShell(steps, ""), 1);
  EXPECT_EQ(ClosingScene::runs, 0);
  EXPECT_FALSE(SystemDataWritten());
  const auto log = platform::MessageBoxLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().text.rfind("tv2_sce.dat", 0), 0u) << log.back().text;
}

// A compiled file that is there but does not load ends start-up with a box
// naming it and a failing exit code; nothing is saved.
TEST_F(SystemShellTest, DamagedCompiledFilesEndStartUpWithABox) {
  struct Case {
    const char* file;
    // The last case needs its explicit length of 4: built from the literal alone, the string would
    // stop at the first zero byte and be empty, repeating the zero-length kind of damage.
    std::string bytes;
  } cases[] = {
      {"tv2_sce.dat", std::string(64, 'x')},
      {"tv2_sce.dat", std::string()},
      {"tv2_define.dat", std::string(64, 'x')},
      {"tv2_define.dat", std::string("\0\0\0\x01", 4)},
  };
  for (const Case& c : cases) {
    // Each case must have just one damaged file. This removes a define file spoilt by the case
    // before, and the compile then writes a good tv2_sce.dat over a spoilt one.
    std::filesystem::remove(folder_ / "tv2_define.dat");
    WriteCompiledScenario();
    std::ofstream(folder_ / c.file, std::ios::binary) << c.bytes;
    FreshProcessState();
    SystemShellSteps steps;
    EXPECT_EQ(RunShell(steps, "0"), 1) << c.file << " " << c.bytes.size();
    EXPECT_EQ(ClosingScene::runs, 0);
    EXPECT_FALSE(SystemDataWritten());
    const auto log = platform::MessageBoxLog();
    ASSERT_FALSE(log.empty()) << c.file;
    EXPECT_EQ(log.back().text.rfind(c.file, 0), 0u) << log.back().text;
  }
}

TEST_F(SystemShellTest, FullScreenFromTheSystemData) {
  WriteCompiledScenario();
  g_system_data.payload().full_screen = 1;
  SystemShellSteps steps;
  // The file does not exist, so the payload keeps the value set here.
  RunShell(steps, "0");
  g_system_data.payload().full_screen = 0;
  EXPECT_TRUE(SystemDataWritten());
  EXPECT_EQ(g_full_screen_active, 0);  // restored at the end
}

// Plays the title screen's part in a new game: the interpreter restarts at the
// first instruction and runs until an instruction ends the run; then quit.
class NewGameScene : public Scene {
 public:
  void Enter() override {}
  void Unload() override {}
  int Run() override {
    g_scenario_vm.Restart();
    g_scenario_vm.Run(0);
    flag10 = g_save_store.current().play.local_flags[10];
    flag11 = g_save_store.current().play.local_flags[11];
    g_app.SetScene(SCENE_QUIT);
    return 0;
  }
  static int flag10, flag11;
};
// Starts at 0 while the test expects 7, so a scene that never ran cannot pass.
int NewGameScene::flag10 = 0;
int NewGameScene::flag11 = 0;

Scene* MakeNewGame(int index) { return index == SCENE_LOGO ? new NewGameScene : nullptr; }

TEST_F(SystemShellTest, NumberThreeCompilesLoadsAndRunsFromTheFirstInstruction) {
  std::ofstream(folder_ / "tv2_define.txt") << "";
  // The run ends at the Sleep, so the second FlagSet has not run yet.
  std::ofstream(folder_ / "tv2_sce.txt") << "FlagSet f10 7\nSleep 10\nFlagSet f11 9\n";
  g_app.SetSceneFactory(MakeNewGame);
  SystemShellSteps steps;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder_);  // compile.log lands in the game folder
  EXPECT_EQ(RunShell(steps, "3"), 0);
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "tv2_sce.dat"));
  EXPECT_EQ(NewGameScene::flag10, 7);
  EXPECT_EQ(NewGameScene::flag11, 0);
  EXPECT_TRUE(SystemDataWritten());
}

// Counts the lines of text that contain part.
int LinesWith(const std::string& text, const std::string& part) {
  int n = 0;
  // Stepping by the length of part counts matches without overlap, two on one line as 2, so part
  // should occur at most once per line. It must not be empty, or the position would never advance.
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

TEST_F(SystemShellTest, CompileRunsEndWithTheCompilesResult) {
  // Either compile failing is enough for exit code 1: "Goto nowhere" breaks the scenario,
  // define_fails the define file. Of the failing runs, the one with "3", which would have gone on
  // to play, also shows a box.
  struct Case {
    const char* number;
    const char* scenario;
    bool define_fails;
    int exit_code;
    bool box;
  } cases[] = {
      {"2", "FlagSet f1 1\n", false, 0, false}, {"4", "FlagSet f1 1\n", false, 0, false},
      {"2", "Goto nowhere\n", false, 1, false}, {"3", "Goto nowhere\n", false, 1, true},
      {"4", "FlagSet f1 1\n", true, 1, false},  {"2", "FlagSet f1 1\n", true, 1, false},
  };
  const auto cwd = std::filesystem::current_path();
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder_ / "tv2_define.dat");
    if (c.define_fails)
      std::filesystem::create_directory(folder_ / "tv2_define.dat");  // cannot be written
    std::ofstream(folder_ / "tv2_define.txt") << "FlagCGNameSet bg01\n";
    std::ofstream(folder_ / "tv2_sce.txt") << c.scenario;
    FreshProcessState();
    std::filesystem::current_path(folder_);
    ::testing::internal::CaptureStderr();
    SystemShellSteps steps;
    const int result = RunShell(steps, c.number);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::filesystem::current_path(cwd);
    EXPECT_EQ(result, c.exit_code) << c.number << " " << c.scenario << err;
    // The exit code doubles as the expected number of notes: 0 on success and exactly 1 on
    // failure, so a note printed twice fails as well.
    EXPECT_EQ(LinesWith(err, compile_messages::kCompileFailedNote), c.exit_code) << err;
    bool boxed = false;
    for (const auto& box : platform::MessageBoxLog())
      boxed |= box.text == compile_messages::kCompileFailedBox;
    EXPECT_EQ(boxed, c.box) << c.number;
    EXPECT_EQ(ClosingScene::runs, 0) << "a failed or compile-only run never plays";
  }
}

TEST_F(SystemShellTest, DamagedSaveFilesAreKeptAsideAndThePlayerIsToldOnce) {
  WriteCompiledScenario();
  const std::vector<uint8_t> junk(5000, 0x5A);
  save_test::WriteBytes(folder_ / kSaveFileName, junk);
  save_test::WriteBytes(folder_ / kSystemDataFileName, junk);
  SystemShellSteps steps;
  EXPECT_EQ(RunShell(steps, "0"), 0);
  int notices = 0;
  for (const auto& box : platform::MessageBoxLog())
    notices += box.text.find(".damaged") != std::string::npos;
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(save_test::ReadBytes(folder_ / "tv2_save.sav.damaged"), junk);
  EXPECT_EQ(save_test::ReadBytes(folder_ / "tv2_system.dat.damaged"), junk);
  // The damaged bytes are now in both places: the original save file stays where it was, and
  // nothing is saved over it in this run. The system data file is replaced at exit, going from
  // 5000 to 62728 bytes.
  EXPECT_EQ(save_test::ReadBytes(folder_ / kSaveFileName), junk) << "nothing was saved into a slot";
  EXPECT_EQ(std::filesystem::file_size(folder_ / kSystemDataFileName), 62728u)
      << "written anew at exit";
}

// Closes the window on its first frame with the disk (as good as) full.
class FullDiskClosingScene : public ClosingScene {
 public:
  int Run() override {
    // Set inside the frame, after start-up has finished, so that it hits the write at exit: 62728
    // bytes of system data against 1000 allowed.
    limit = std::make_unique<save_test::FileSizeLimit>(1000);
    platform::DestroyWindow(g_app.window());
    return 0;
  }
  // Static, so that the limit outlives the scene and still holds while the shell shuts down; the
  // test lifts it by hand.
  static std::unique_ptr<save_test::FileSizeLimit> limit;
};
std::unique_ptr<save_test::FileSizeLimit> FullDiskClosingScene::limit;

Scene* MakeFullDiskClosing(int index) {
  return index == SCENE_LOGO ? new FullDiskClosingScene : nullptr;
}

TEST_F(SystemShellTest, ASystemDataWriteThatFailsAtExitIsReported) {
  WriteCompiledScenario();
  {
    // A normal run first writes a complete file, whose bytes the failed write must leave
    // untouched. The block ends this steps object before the globals are reset.
    SystemShellSteps first;
    ASSERT_EQ(RunShell(first, "0"), 0);
  }
  const auto before = save_test::ReadBytes(folder_ / kSystemDataFileName);
  ASSERT_EQ(before.size(), 62728u);
  FreshProcessState();
  g_app.SetSceneFactory(MakeFullDiskClosing);
  SystemShellSteps steps;
  const int result = RunShell(steps, "0");
  // Lifted before an assertion can leave the test, or later tests would write under the 1000 byte
  // limit.
  FullDiskClosingScene::limit.reset();
  EXPECT_EQ(result, 1);
  const auto log = platform::MessageBoxLog();
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().text.find("tv2_system.dat"), std::string::npos);
  EXPECT_EQ(save_test::ReadBytes(folder_ / kSystemDataFileName), before)
      << "the old file is intact";
  EXPECT_FALSE(std::filesystem::exists(folder_ / "tv2_system.dat.tmp"));
}

// In debug mode: the interpreter's first run, what the two debug windows
// show of it, then the FLAG WINDOW closed by the writer while the game goes on.
class DebugRunScene : public Scene {
 public:
  void Enter() override {}
  void Unload() override {}
  int Run() override {
    ++runs;
    // Frame 1 runs the scenario, reads both windows and closes one; frame 2 does nothing; frame 3
    // looks at the windows again and ends the game. Reaching frame 3 shows that the loop survived
    // the closing.
    if (runs == 1) {
      g_scenario_vm.Restart();
      g_scenario_vm.Run(0);
      const platform::WindowHandle flags = g_flag_debug_window.dialog();
      flag_value = platform::DlgItemText(flags, FlagLocalValueId(10));
      highlighted = g_flag_debug_window.highlighted_local();
      // The run ended at the Sleep: its line beside the marker, the FlagSet above.
      running_line =
          platform::DlgItemText(ScenarioDebugWindow(), kSceneFirstLineId + kSceneMarkedLine);
      line_above =
          platform::DlgItemText(ScenarioDebugWindow(), kSceneFirstLineId + kSceneMarkedLine - 1);
      platform::headless::Close(flags);
    } else if (runs == 3) {
      // Asked before DestroyWindow, because the scenario window is closed as well once the shell
      // has shut down.
      flag_window_open = platform::IsWindow(g_flag_debug_window.dialog());
      scenario_window_open = platform::IsWindow(ScenarioDebugWindow());
      platform::DestroyWindow(g_app.window());
    }
    return 0;
  }
  static int runs, highlighted;
  static bool flag_window_open, scenario_window_open;
  static std::string flag_value, running_line, line_above;
};
int DebugRunScene::runs = 0;
int DebugRunScene::highlighted = 0;
// This and the next flag start at the opposite of what the test expects, so a run that never got
// to frame 3 fails both checks.
bool DebugRunScene::flag_window_open = true;
bool DebugRunScene::scenario_window_open = false;
std::string DebugRunScene::flag_value;
std::string DebugRunScene::running_line;
std::string DebugRunScene::line_above;

Scene* MakeDebugRun(int index) { return index == SCENE_LOGO ? new DebugRunScene : nullptr; }

TEST_F(SystemShellTest, NumberSixOpensBothDebugWindowsWhichCloseApartFromTheGame) {
  const std::string source = "CompileLevel 1\nCgFullClear\nFlagSet f10 7\nSleep 10\n";
  std::ofstream(folder_ / "tv2_sce.txt") << source;
  std::ofstream(folder_ / "tv2_define.txt") << "";
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(folder_);
  {
    SystemShellSteps compile;
    ASSERT_EQ(RunShell(compile, "2"), 0);
  }
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(std::filesystem::exists(folder_ / "modebug.bin"));
  FreshProcessState();
  g_app.SetSceneFactory(MakeDebugRun);
  SystemShellSteps steps;
  EXPECT_EQ(RunShell(steps, "6"), 0);
  EXPECT_EQ(DebugRunScene::runs, 3) << "closing the FLAG WINDOW ended the game";
  EXPECT_EQ(DebugRunScene::flag_value, "7");
  EXPECT_EQ(DebugRunScene::highlighted, FlagLocalValueId(10));
  // Sleep is the fourth line of the source and FlagSet f10 7 the third, and the window puts the
  // line number in front. Matching at position 0 allows further text after it.
  EXPECT_EQ(DebugRunScene::running_line.rfind("4 Sleep 10", 0), 0u) << DebugRunScene::running_line;
  EXPECT_EQ(DebugRunScene::line_above.rfind("3 FlagSet f10 7", 0), 0u) << DebugRunScene::line_above;
  EXPECT_FALSE(DebugRunScene::flag_window_open);
  EXPECT_TRUE(DebugRunScene::scenario_window_open);
  EXPECT_TRUE(std::filesystem::exists(folder_ / kFlagWindowSettingName));
  EXPECT_TRUE(std::filesystem::exists(folder_ / kSceneWindowSettingName))
      << "the exit did not close the window";
  EXPECT_FALSE(platform::IsWindow(ScenarioDebugWindow()));
  EXPECT_TRUE(SystemDataWritten());
}

bool g_cleaned = false;

// EXPECT_EXIT runs the block in a child process and matches its stderr. The pattern is anchored at
// both ends, so one extra line fails the test just as a wrong exit code does.
TEST(FatalEnd, RunsTheCleanupAndExitsNonZeroWithoutDestroyingGlobals) {
  EXPECT_EXIT(
      {
        SetFatalCleanup([] {
          g_cleaned = true;
          std::fputs("cleanup ran\n", stderr);
        });
        // A global destructor would write this; the fatal end must not run it.
        static struct Witness {
          // A function's static is registered for destruction once it is constructed, so an
          // ordinary exit would run this; only an end that skips registered destructors keeps the
          // line out of stderr.
          ~Witness() { std::fputs("destructor ran\n", stderr); }
        } witness;
        (void)witness;
        FatalExit(nullptr, nullptr, 0);
      },
      ::testing::ExitedWithCode(1), "^cleanup ran\n$");
}

}  // namespace
