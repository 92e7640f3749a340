// menu_scenario_test.cpp: a scenario compiled by our compiler that opens the
// map and then the action menu, played through Application::Tick with the
// entry's scene table and input through the main window: the marker and the
// action chosen decide the branches the scenario takes on flags 234 and 300.
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "entry/scenario_fixture.h"
#include "entry/scene_table.h"
#include "platform/sj_literal.h"
#include "screens/map_scene.h"
#include "screens/menu_sheets.h"
#include "screens/part_menu_scene.h"

namespace {

using scenario_test::ScenarioTest;
using screen_test::Near;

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

class MenuScenarioTest : public ScenarioTest {
 protected:
  const char* Scenario() const override { return kScenario; }
  bool UseEngineScreens() const override { return true; }
  SceneFactory Factory() const override { return NewScene; }

  void SetUp() override {
    ScenarioTest::SetUp();
    menu_sheets::WriteMenuSheetsOnce(g_app.renderer(), (folder_ / "cg").string() + "/");
    g_input.CreateMask();
  }
  void TearDown() override {
    g_input.ReleaseMask();
    ScenarioTest::TearDown();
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
