// config_volume_scenario_test.cpp: the configuration and volume screens as
// the engine runs them, through Application::Tick with keys and clicks given
// to the main window: from a line of the game to the configuration page, a
// faster text speed, on to the volume page, the master mute, and back to the
// game, whose next page then comes at once. The presented pictures are the
// same on a second run.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine_effect_host.h"
#include "core/engine_text_host.h"
#include "entry/engine_vm_host.h"
#include "entry/scenario_fixture.h"
#include "platform/present.h"
#include "platform/sj_literal.h"
#include "screens/config_volume_fixture.h"
#include "screens/game_frame.h"
#include "script/compiler_fixture.h"

namespace {

constexpr int kEsc = 27;

constexpr const char* kScenario =
    u8"CompileLevel 1\nユイ「一行目です。少し長めの文章を、一文字ずつ表示します。」\nカイ「二行目です。これも一文字ずつ表示されるはずの文章です。」\nKeyWait\n"_sj;

Scene* EngineScene(int index) {
  switch (index) {
    case SCENE_GAME: return NewGameScene();
    case SCENE_CONFIG: return NewConfigScene();
    case SCENE_VOLUME: return NewVolumeScene();
    default: return nullptr;
  }
}

class ConfigVolumeScenarioTest : public scenario_test::ScenarioTest {
 protected:
  const char* Scenario() const override { return kScenario; }
  void SetUp() override {
    ScenarioTest::SetUp();
    static bool written = false;
    if (!written) {
      for (const screen_test::ConfigVolumeSheet& sheet : screen_test::kConfigVolumeSheets)
        WriteSheet(sheet.name, sheet.w, sheet.h, sheet.colour,
                   {{sheet.patches[0].r, sheet.patches[0].colour},
                    {sheet.patches[1].r, sheet.patches[1].colour}});
      WriteSheet("p_message_log", 2240, 819, 0);
      written = true;
    }
    g_app.SetSceneFactory(EngineScene);
    g_app.SetGameFrameDrawer(DrawGameFrame);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    g_effect_player.SetHost(&effect_host_);
    ASSERT_EQ(g_effect_player.Init(), 1);
    g_text_system.SetHost(&text_host_);
    ASSERT_EQ(g_text_system.Init(), 1);
  }
  void TearDown() override {
    g_text_system.ReleaseSurfaces();
    g_text_system.SetHost(nullptr);
    g_effect_player.SetHost(nullptr);
    ScenarioTest::TearDown();
  }

  static SoundSettings& Settings() { return g_system_data.payload().sound_current; }
  void ClickAt(int x, int y) {
    MouseTo(x, y);
    Ticks(2);
    Click();
    MouseTo(1010, 5);  // away, so the picture shows the state rather than the lit button
    Ticks(3);
  }
  // The glyphs the game screen has drawn of its page.
  int GlyphsLeft() const {
    int n = 0;
    for (const QueuedGlyph* g = g_text_system.glyph_cursor(); g && g->valid && n < 1000;
         g = g->next)
      ++n;
    return n;
  }

  // One visit; the pictures of both pages.
  std::vector<uint64_t> Visit() {
    std::vector<uint64_t> pictures;
    g_system_data.SetDefaults();
    g_system_data.SetSoundDefaults();
    MouseTo(1010, 5);
    NewGame();
    Ticks(3);
    EXPECT_GT(GlyphsLeft(), 10) << "at text speed 100 the page is typed";
    Ticks(400);
    Press('C');
    Ticks(5);
    EXPECT_EQ(g_app.current_scene(), SCENE_CONFIG);
    EXPECT_EQ(PresentedPixel(162, 579), screen_test::kStatePixel) << "the text speed in force, 100";
    pictures.push_back(PictureChecksum());
    ClickAt(455, 594);  // the fastest text speed
    EXPECT_EQ(g_system_data.payload().text_speed, 1u);
    EXPECT_EQ(PresentedPixel(402, 579), screen_test::kStatePixel);
    Press('V');
    Ticks(5);
    EXPECT_EQ(g_app.current_scene(), SCENE_VOLUME);
    ClickAt(417, 134);  // the master mute
    EXPECT_EQ(Settings().master_mute, 1);
    EXPECT_EQ(PresentedPixel(383, 127), screen_test::kStatePixel) << "the muted picture";
    pictures.push_back(PictureChecksum());
    Press(kEsc);
    Ticks(5);
    EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
    EXPECT_EQ(Settings().master_mute, 1) << "kept after leaving";
    // The next page at the new speed: all of it in the frame after the click.
    Click();
    EXPECT_EQ(GlyphsLeft(), 0) << "text speed 1 draws the page at once";
    return pictures;
  }

  EngineEffectHost effect_host_;
  EngineTextHost text_host_;
};

TEST_F(ConfigVolumeScenarioTest, FromTheGameThroughBothScreensAndBack) {
  const std::vector<uint64_t> first = Visit();
  g_choice_menu.Close();
  EXPECT_EQ(Visit(), first) << "the same play shows the same pages";
}

}  // namespace
