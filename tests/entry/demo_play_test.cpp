// demo_play_test.cpp: the generated demo game played from start-up to shut-
// down, headless on the fake clock with clicks given to the main window: the
// logo and warning stand their time, the title starts a new game, the story
// runs through its choice to its ending and back to the title, twice, once
// down each branch; the flags the ending keeps and the title music that
// follows from the pictures seen are checked, and so are the presented frames.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine_shell.h"
#include "entry/demo_driver.h"
#include "entry/scene_table.h"
#include "platform/message_box.h"
#include "screens/choice_menu.h"
#include "screens/entrance_scene.h"
#include "screens/screens_globals.h"

namespace {

using demo_test::DemoDriver;

// Where the title's menu is drawn, and where new game lies in it.
constexpr int kMenuX0 = 0, kMenuY0 = 266, kMenuX1 = 344, kMenuY1 = 768;
constexpr int kNewGameX = 100, kNewGameY = 268 + 18;
// Flags the demo's ending keeps: the branch taken, the memories counted, the
// number of endings seen.
constexpr int kBranchFlag = 200, kMemoriesFlag = 201, kEndingsFlag = 202;
constexpr int kPlaceFlag = 414;
constexpr int kDemoPictures = 4;

int32_t Local(int n) { return g_save_store.current().play.local_flags[n]; }
int32_t Global(int n) { return g_system_data.payload().global_flags[n]; }
bool At(int scene) { return g_app.current_scene() == scene; }

class DemoPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, 32, 60});
    folder_ = std::filesystem::path(QUILVE_BUILD_DIR) / "entry_scratch" /
              ("demo_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    old_cwd_ = std::filesystem::current_path();
    ASSERT_TRUE(demo_test::MakeDemoFolder(QUILVE_BUILD_DIR "/quilve-demo", QUILVE_DEMO_SOURCES,
                                          folder_.string()));
    std::filesystem::current_path(folder_);
    platform::SetProgramPathForTesting(folder_.string() + "/quilve");
    platform::ClearMessageBoxLog();
    g_app.SetSceneFactory(NewScene);
  }
  void TearDown() override {
    g_app.Release();
    g_app.sound_system().Shutdown();
    g_app.SetSceneFactory(nullptr);
    g_app.SetScene(0);
    platform::headless::Install();
    platform::SetProgramPathForTesting("");
    platform::ClearMessageBoxLog();
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // From the title: a new game, the choice answered by a click on its bar,
  // then clicks until the ending has brought the title back.
  void PlayThrough(DemoDriver& d, int choice) {
    d.MoveTo(kNewGameX, kNewGameY);
    EXPECT_NE(d.Checksum(kMenuX0, kMenuY0, kMenuX1, kMenuY1), unlit_menu_)
        << "new game is lit under the mouse";
    const uint32_t plays = g_system_data.payload().play_count;
    d.Click();
    ASSERT_TRUE(At(SCENE_GAME));
    EXPECT_EQ(Local(kPlaceFlag), 32);
    EXPECT_EQ(g_system_data.payload().play_count, plays + 1);
    EXPECT_EQ(g_system_data.payload().read_marks[0] & 1, 1) << "the first line ran at once";
    d.Ticks(5);
    // Left of the global counters, which the first game's album sets for good.
    const uint64_t status_strip = d.Checksum(0, 0, 340, 40);
    if (status_strip_ != 0) {
      EXPECT_EQ(status_strip, status_strip_) << "the same status bar in every game";
    }
    status_strip_ = status_strip;

    ASSERT_TRUE(d.ClickUntil([] { return g_choice_menu.IsOpen() == 1; }, 40));
    EXPECT_EQ(g_choice_menu.count(), 2);
    EXPECT_EQ(Local(10), 0);
    d.MoveTo(512, ChoiceMenu::LayoutY(2, choice) + 10);
    d.Click();
    EXPECT_FALSE(g_choice_menu.IsOpen());
    EXPECT_EQ(Local(10), choice + 1);

    ASSERT_TRUE(d.ClickUntil([] { return At(SCENE_TITLE); }, 200));
    d.MoveTo(600, 100);
    d.Ticks(3);
    EXPECT_EQ(d.Checksum(kMenuX0, kMenuY0, kMenuX1, kMenuY1), unlit_menu_)
        << "the title's menu again";
    EXPECT_EQ(Local(10), 0) << "the title cleared the play record";
  }

  EntranceScene& Title() { return *dynamic_cast<EntranceScene*>(g_app.GetScene(SCENE_TITLE)); }

  std::filesystem::path folder_;
  std::filesystem::path old_cwd_;
  platform::ScopedFakeClock clock_{5000};
  uint64_t unlit_menu_ = 0;
  uint64_t status_strip_ = 0;
};

TEST_F(DemoPlayTest, FromTheLogoThroughBothBranchesToTheEndingAndBack) {
  bool played = false;
  DemoDriver driver(&clock_.get(), [&](DemoDriver& d) {
    // Nothing answers during the logo and the warning: 3 s and 8 s.
    const uint32_t start = clock_->Now();
    d.Click();
    ASSERT_TRUE(d.TicksUntil([] { return At(SCENE_TITLE); }, 2000));
    EXPECT_GE(clock_->Now() - start, 11000u);
    EXPECT_LE(clock_->Now() - start, 12000u)
        << "the title follows at once, after its own transition";
    d.MoveTo(600, 100);
    unlit_menu_ = d.Checksum(kMenuX0, kMenuY0, kMenuX1, kMenuY1);
    EXPECT_EQ(Title().TitleMusic(), 15) << "no picture seen yet";

    // The sounds are where the engine looks for them.
    EXPECT_EQ(g_app.sound_pack_found(), 1);
    EXPECT_EQ(g_app.LoadVoiceChannel("wyui001a"), 1);
    EXPECT_EQ(g_app.LoadVoiceChannel("SE403"), 1);
    char path[kPathNameSize];
    for (const char* track : {"15.eog", "16.eog", "17.eog", "18.eog"})
      EXPECT_EQ(g_app.LocateBgm(path, track), 1) << track;

    PlayThrough(d, 0);
    EXPECT_EQ(d.scenes, (std::vector<int>{SCENE_LOGO, SCENE_TITLE, SCENE_GAME, SCENE_MAP,
                                          SCENE_GAME, SCENE_TITLE}));
    EXPECT_EQ(Global(kBranchFlag), 1) << "walked through the town";
    EXPECT_EQ(Global(kMemoriesFlag), 1) << "the shared subroutine ran once";
    EXPECT_EQ(Global(kEndingsFlag), 1);
    for (int i = 0; i < kDemoPictures; ++i) EXPECT_EQ(g_system_data.payload().cg_seen[i], 1) << i;
    EXPECT_EQ(Title().TitleMusic(), 16) << "every picture seen";

    PlayThrough(d, 1);
    EXPECT_EQ(d.scenes,
              (std::vector<int>{SCENE_LOGO, SCENE_TITLE, SCENE_GAME, SCENE_MAP, SCENE_GAME,
                                SCENE_TITLE, SCENE_GAME, SCENE_MAP, SCENE_GAME, SCENE_TITLE}));
    EXPECT_EQ(Global(kBranchFlag), 2) << "stayed in the room";
    EXPECT_EQ(Global(kMemoriesFlag), 1);
    EXPECT_EQ(Global(kEndingsFlag), 2);

    d.CloseWindow();
    EXPECT_TRUE(At(SCENE_QUIT));
    played = true;
  });
  EXPECT_EQ(RunShell(driver, "0"), 0);
  EXPECT_TRUE(played);
  // Shut-down saved what the endings kept.
  SystemData saved;
  saved.SetFolder(folder_.string() + "/");
  ASSERT_EQ(saved.Load(), 1);
  EXPECT_EQ(saved.payload().global_flags[kEndingsFlag], 2);
  EXPECT_EQ(saved.payload().cg_seen[kDemoPictures - 1], 1);
  for (const auto& box : platform::MessageBoxLog()) ADD_FAILURE() << "message box: " << box.text;
}

}  // namespace
