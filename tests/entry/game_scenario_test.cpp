// game_scenario_test.cpp: a scenario compiled by our compiler, played on the
// game screen through Application::Tick with input injected into the main
// window as the player gives it: three lines are read, a choice is answered,
// and the flags and the presented picture are checked.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "entry/engine_vm_host.h"
#include "platform/sj_literal.h"
#include "platform/present.h"
#include "screens/screen_fixture.h"
#include "script/compiler_fixture.h"

namespace {

using screen_test::Near;
using screen_test::ScreenTest;

constexpr int kDown = 40, kEnter = 13;


// CP932, as a scenario writer saves it.
constexpr const char* kScenario =
    u8"CompileLevel 1\nFlagSet f10 0\nユイ「一行目です。」\nカイ「二行目です。」\nユイ「三行目です。」\nSelect\ncase はい\nFlagSet f10 1\nbreak\ncase いいえ\nFlagSet f10 2\nbreak\nendselect\nFlagSet f11 7\nKeyWait\n"_sj;

class GameScenarioTest : public ScreenTest {
 protected:
  bool UseEngineScreens() const override { return true; }

  void SetUp() override {
    ScreenTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    game_ = std::filesystem::path(QUILVE_BUILD_DIR) / "screens_scratch" / info->name();
    std::filesystem::remove_all(game_);
    std::filesystem::create_directories(game_);
    std::ofstream(game_ / "tv2_sce.txt", std::ios::binary) << kScenario;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    std::filesystem::current_path(game_);  // compile.log lands here
    compiler_host_.folder = game_.string() + "/";
    g_scenario_vm.SetCompilerHost(&compiler_host_);
    g_scenario_vm.SetVmHost(&EngineVmHost());
    ASSERT_EQ(g_scenario_vm.LoadScenario("tv2_sce", 3), 1) << "see compile.log in " << game_;
  }
  void TearDown() override {
    g_scenario_vm.SetCompilerHost(nullptr);
    g_scenario_vm.ReleaseTables();
    std::filesystem::current_path(old_cwd_);
    ScreenTest::TearDown();
  }

  // What the title screen does for a new game.
  void NewGame() {
    g_save_store.ClearCurrent();
    std::fill(std::begin(g_system_data.payload().read_marks), std::end(g_system_data.payload().read_marks), 0);
    g_app.GetScene(SCENE_GAME)->Enter();
    g_app.SetScene(SCENE_GAME);
    g_scenario_vm.Restart();
    g_scenario_vm.Run(0);
  }
  void Click() {
    platform::headless::MouseButton(window_, platform::kVkLButton, true);
    Tick();
    platform::headless::MouseButton(window_, platform::kVkLButton, false);
    Ticks(3);
  }
  void Press(int vk) {
    platform::headless::KeyDown(window_, vk);
    Tick();
    platform::headless::KeyUp(window_, vk);
    Ticks(3);
  }
  // Clicks on until the condition holds; a typed page takes two clicks.
  bool ClickUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 20 && !done(); ++i) Click();
    return done();
  }
  static int32_t Local(int n) { return g_save_store.current().play.local_flags[n]; }
  static bool Read(int serial) { return (g_system_data.payload().read_marks[serial] & 1) != 0; }
  // One whole play: the checksum of the picture with the choice up.
  uint64_t Play() {
    MouseTo(50, 700);  // beside every bar and button
    NewGame();
    Ticks(3);
    EXPECT_TRUE(Read(0));
    EXPECT_FALSE(Read(1));
    EXPECT_TRUE(ClickUntil([] { return Read(1); }));
    EXPECT_TRUE(ClickUntil([] { return Read(2); }));
    EXPECT_TRUE(ClickUntil([] { return g_choice_menu.IsOpen() == 1; }));
    EXPECT_EQ(g_choice_menu.count(), 2);
    EXPECT_EQ(Local(10), 0);
    Press(kDown);
    Press(kDown);
    Ticks(2);
    const uint64_t with_choice = PictureChecksum();
    Ticks(5);
    EXPECT_EQ(PictureChecksum(), with_choice) << "nothing changes while the player thinks";
    // The second answer lit, the first not.
    EXPECT_TRUE(Near(PresentedPixel(5, ChoiceMenu::LayoutY(2, 1) + 10), kLitBarPixel));
    EXPECT_TRUE(Near(PresentedPixel(5, ChoiceMenu::LayoutY(2, 0) + 10), kBarPixel));
    Press(kEnter);
    EXPECT_FALSE(g_choice_menu.IsOpen());
    EXPECT_EQ(Local(10), 2);
    EXPECT_EQ(Local(11), 7);
    EXPECT_EQ(g_app.GetScene(SCENE_GAME)->GetMode(), GAME_MODE_CLICK_WAIT);
    EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
    return with_choice;
  }

  FakeHost compiler_host_;  // the compiler's host, in the game folder
  std::filesystem::path game_;
  std::string old_cwd_;
};

TEST_F(GameScenarioTest, ReadsThreeLinesAndAnswersAChoice) {
  const uint64_t first = Play();
  // The same play again gives the same picture.
  g_choice_menu.Close();
  EXPECT_EQ(Play(), first);
}

}  // namespace
