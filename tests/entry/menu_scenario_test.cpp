// menu_scenario_test.cpp: a scenario compiled by our compiler that opens the
// map and then the action menu, played through Application::Tick with the
// entry's scene table and input through the main window: the marker and the
// action chosen decide the branches the scenario takes on flags 234 and 300.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "entry/engine_vm_host.h"
#include "entry/scene_table.h"
#include "platform/present.h"
#include "platform/sj_literal.h"
#include "screens/map_scene.h"
#include "screens/menu_sheets.h"
#include "screens/part_menu_scene.h"
#include "screens/screen_fixture.h"
#include "script/compiler_fixture.h"

namespace {

using screen_test::Near;
using screen_test::ScreenTest;

// Marker 0 stands in area type 1, marker 1 (result 2) in type 4.
constexpr const char* kScenario =
    u8"CompileLevel 1\n"
    "FlagSet f217 1\nFlagSet f218 4\n"
    "ユイ「地図を開きます。」\n"
    "MapLoad\n"
    "FlagCheck f234 = 2 shrine\nFlagSet f10 1\nGoto after_map\n"
    "Label shrine\nFlagSet f10 2\n"
    "Label after_map\n"
    "FlagSet f303 2\nFlagSet f327 1\n"
    "TavrinLoad\n"
    "FlagCheck f300 = 27 went_back\nFlagCheck f300 = 3 talked\nFlagSet f11 1\nGoto done\n"
    "Label went_back\nFlagSet f11 27\nGoto done\n"
    "Label talked\nFlagSet f11 3\n"
    "Label done\nKeyWait\n"_sj;

class MenuScenarioTest : public ScreenTest {
 protected:
  bool UseEngineScreens() const override { return true; }
  SceneFactory Factory() const override { return NewScene; }

  void SetUp() override {
    ScreenTest::SetUp();
    static bool written = false;
    if (!written) {
      menu_sheets::WriteMenuSheets(g_app.renderer(), (folder_ / "cg").string() + "/");
      written = true;
    }
    g_input.CreateMask();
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
    g_input.ReleaseMask();
    ScreenTest::TearDown();
  }

  // What the title screen does for a new game.
  void NewGame() {
    g_save_store.ClearCurrent();
    g_app.GetScene(SCENE_GAME)->Enter();
    g_app.SetScene(SCENE_GAME);
    g_scenario_vm.Restart();
    g_scenario_vm.Run(0);
  }
  // Delivers what is queued to the window procedure, then one tick; the loop
  // is woken every 10 ms.
  void Tick() {
    platform::Message msg{};
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    g_app.Tick();
    clock_->Advance(10);
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // The mouse goes there first, and the press comes in a later frame.
  void ClickAt(int x, int y) {
    MouseTo(x, y);
    Ticks(2);
    platform::headless::MouseButton(window_, platform::kVkLButton, true);
    Tick();
    platform::headless::MouseButton(window_, platform::kVkLButton, false);
    Ticks(3);
  }
  bool ClickUntil(int x, int y, const std::function<bool()>& done) {
    for (int i = 0; i < 20 && !done(); ++i) ClickAt(x, y);
    return done();
  }
  static int32_t Local(int n) { return g_save_store.current().play.local_flags[n]; }
  uint64_t PictureChecksum() const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    uint64_t sum = 1469598103934665603ull;
    for (int i = 0; image && i < w * h; ++i) sum = (sum ^ image[i]) * 1099511628211ull;
    return sum;
  }
  uint32_t PresentedPixel(int x, int y) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    return image && x < w && y < h ? image[y * w + x] & 0xFFFFFF : 0;
  }

  struct Play {
    int marker_x, marker_y;  // the marker to choose
    int action_x, action_y;  // the action to choose
    int f10, f11;            // where the scenario went
  };
  // One whole play: the checksum of the map with the chosen marker lit.
  uint64_t PlayThrough(const Play& p) {
    MouseTo(500, 700);
    NewGame();
    Ticks(3);
    EXPECT_TRUE(ClickUntil(500, 700, [] { return g_app.current_scene() == SCENE_MAP; }));
    MouseTo(p.marker_x, p.marker_y);
    Ticks(3);
    EXPECT_TRUE(Near(PresentedPixel(p.marker_x, p.marker_y), menu_sheets::kMarkerLit));
    const uint64_t map = PictureChecksum();
    ClickAt(p.marker_x, p.marker_y);
    Ticks(3);
    EXPECT_EQ(Local(10), p.f10);
    EXPECT_EQ(g_app.current_scene(), SCENE_PART_MENU);
    ClickAt(p.action_x, p.action_y);
    Ticks(3);
    EXPECT_EQ(Local(11), p.f11);
    EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
    EXPECT_EQ(g_app.GetScene(SCENE_GAME)->GetMode(), GAME_MODE_CLICK_WAIT);
    return map;
  }

  FakeHost compiler_host_;  // the compiler's host, in the game folder
  std::filesystem::path game_;
  std::string old_cwd_;
};

TEST_F(MenuScenarioTest, MarkerAndActionDecideTheBranches) {
  // Marker 1 (the shrine, result 2) and the first action (code 3).
  const Play shrine{768 + 20, 154 + 40, 966 + 10, 78 + 10, 2, 3};
  const uint64_t first = PlayThrough(shrine);
  EXPECT_EQ(Local(FLAG_MAP_RESULT), 2);
  EXPECT_EQ(Local(FLAG_PART_ACTION), 3);
  // Marker 0 (result 0) and back (27).
  PlayThrough({650 + 20, 337 + 40, 966 + 10, 455 + 10, 1, 27});
  EXPECT_EQ(Local(FLAG_MAP_RESULT), 0);
  EXPECT_EQ(Local(FLAG_PART_ACTION), kPartActionBack);
  // The same play gives the same picture.
  EXPECT_EQ(PlayThrough(shrine), first);
}

}  // namespace
