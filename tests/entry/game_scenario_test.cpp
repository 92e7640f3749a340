// game_scenario_test.cpp: a scenario compiled by our compiler, played on the
// game screen through Application::Tick with input injected into the main
// window as the player gives it: three lines are read, a choice is answered,
// and the flags and the presented picture are checked.
#include <cstdint>

#include <gtest/gtest.h>

#include "entry/scenario_fixture.h"
#include "platform/sj_literal.h"

namespace {

using scenario_test::ScenarioTest;
using screen_test::Near;

constexpr int kDown = 40, kEnter = 13;

// CP932, as a scenario writer saves it.
constexpr const char* kScenario =
    u8"CompileLevel 1\nFlagSet f10 0\nユイ「一行目です。」\nカイ「二行目です。」\nユイ「三行目です。」\nSelect\ncase はい\nFlagSet f10 1\nbreak\ncase いいえ\nFlagSet f10 2\nbreak\nendselect\nFlagSet f11 7\nKeyWait\n"_sj;

class GameScenarioTest : public ScenarioTest {
 protected:
  bool UseEngineScreens() const override { return true; }
  const char* Scenario() const override { return kScenario; }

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
};

TEST_F(GameScenarioTest, ReadsThreeLinesAndAnswersAChoice) {
  const uint64_t first = Play();
  // The same play again gives the same picture.
  g_choice_menu.Close();
  EXPECT_EQ(Play(), first);
}

}  // namespace
