// save_load_scenario_test.cpp: a game saved in slot 5 on the save screen is
// loaded again after the program started anew, through the load screen as the
// title opens it: the same picture, flags and message line come back.
#include <cstdint>
#include <filesystem>

#include <gtest/gtest.h>

#include "entry/engine_save_host.h"
#include "entry/scenario_fixture.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"
#include "screens/game_frame.h"
#include "screens/save_load_scene.h"

namespace {

using scenario_test::ScenarioTest;

constexpr int kEsc = 27, kKeyS = 83;

// Flag 10 is set before the first line, so the saved record must carry 5; flag 11 depends on an
// answer this test never gives.
constexpr const char* kScenario =
    u8"CompileLevel 1\nFlagSet f10 5\nユイ「一行目です。」\nカイ「二行目です。」\nSelect\ncase はい\nFlagSet f11 1\nbreak\ncase いいえ\nFlagSet f11 2\nbreak\nendselect\nKeyWait\n"_sj;

// Transitions are cuts here: the source goes straight to the screen.
class CutPictureHost final : public ScreenPictureHost {
 public:
  // The rectangle picks the part of the source to copy, the whole screen when it is null; the copy
  // lands at 0, 0 either way. Without a source or a screen nothing is drawn.
  void PlayTransition(DrawSurface* source, int, const SurfaceRect* rect) override {
    const SurfaceRect whole{0, 0, kScreenWidth, kScreenHeight};
    if (source && g_app.screen()) g_app.screen()->Blt(0, 0, source, rect ? rect : &whole);
  }
  void ShowCursor(DrawSurface* surface) override { Engine().ShowCursor(surface); }
  void HideCursor() override { Engine().HideCursor(); }
  void EraseCursor(DrawSurface* surface) override { Engine().EraseCursor(surface); }
  void DrawCursor() override { Engine().DrawCursor(); }
  void FrameHook() override { Engine().FrameHook(); }
  void UpdateFullAnime() override { Engine().UpdateFullAnime(); }
  void StopMepachi(int slot) override { Engine().StopMepachi(slot); }
  int WeatherActive() override { return Engine().WeatherActive(); }
  void UpdateWeather() override { Engine().UpdateWeather(); }
  void DrawWeatherSprites() override { Engine().DrawWeatherSprites(); }
  void DrawWeather() override { Engine().DrawWeather(); }
  void StopWeather() override { Engine().StopWeather(); }

 private:
  static ScreenPictureHost& Engine() { return *EngineScreenHosts().picture; }
};

// Takes the engine's hosts and swaps only the picture host. That host is static because the scenes
// keep using it after this function returns.
ScreenHosts CutHosts() {
  static CutPictureHost picture;
  ScreenHosts hosts = EngineScreenHosts();
  hosts.picture = &picture;
  return hosts;
}

// Only the two screens this test visits are made here, each newly allocated for the caller; any
// other index gives null.
Scene* EngineScenesWithCuts(int index) {
  if (index == SCENE_GAME) return new GameScene(CutHosts());
  if (index == SCENE_SAVE_LOAD) return new SaveLoadScene(CutHosts());
  return nullptr;
}

// The scenario shows no picture, so a rebuilt screen is black; the
// interpreter's own picture drawing stands aside here.
class BlackRebuildHost final : public EngineSaveHost {
 public:
  // The engine's rebuild runs first and the black goes over its result; in the other order the
  // interpreter's drawing would stay on the screen.
  void RebuildScreen() override {
    EngineSaveHost::RebuildScreen();
    Black();
  }
  void RebuildScreenFromSave() override {
    EngineSaveHost::RebuildScreenFromSave();
    Black();
  }

 private:
  static void Black() {
    if (DrawSurface* screen = g_app.screen()) screen->Fill(0, nullptr);
  }
};

class SaveLoadScenarioTest : public ScenarioTest {
 protected:
  const char* Scenario() const override { return kScenario; }

  void SetUp() override {
    // Set before the base set-up, so that scenes made from there on already use the cuts.
    screen_test::g_own_test_scene = EngineScenesWithCuts;
    ScenarioTest::SetUp();
    g_app.SetGameFrameDrawer(DrawGameFrame);
    g_save_store.SetHost(&save_host_);
    // Files left by an earlier run would let the later checks for the save and its thumbnail pass
    // without anything having been written.
    std::filesystem::remove(folder_ / "tv2_save.sav");
    std::filesystem::remove(folder_ / "cg" / "p_SaveThumb005.vxp");
    for (int i = 0; i < kSaveSlotCount; ++i) g_save_store.ClearSlot(i);
    g_system_data.payload().confirmations = 1;
    for (const char* sheet : {"p_save", "p_load"}) WriteSheet(sheet, 1024, 1118, 0x00406080);
  }
  void TearDown() override {
    // The store is global and outlives the fixture, so it must let go of the host, which is a
    // member here.
    g_save_store.SetHost(nullptr);
    ScenarioTest::TearDown();
  }

  // A new process: new screen surfaces and scenes, the record and slots as
  // start-up leaves them, the scenario loaded again.
  void Restart() {
    // The menu is a global that releasing the application would not reset, so it is closed by
    // hand.
    g_choice_menu.Close();
    // The interpreter's surfaces belong to the renderer that goes with the application.
    g_scenario_vm.ReleaseTables();
    g_app.Release();
    ASSERT_EQ(g_app.InitGraphics(window_, kScreenWidth, kScreenHeight), 1);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    // Record and slots are emptied before the file is read, so whatever a slot holds afterwards
    // came from disk. A failed ASSERT leaves only this helper; the test itself goes on to its own
    // checks.
    g_save_store.ClearCurrent();
    for (int i = 0; i < kSaveSlotCount; ++i) g_save_store.ClearSlot(i);
    ASSERT_EQ(g_save_store.ReadFile(), 1);
    g_scenario_vm.ReleaseTables();
    LoadScenario();
  }
  void MoveAndSettle(int x, int y) {
    MouseTo(x, y);
    Ticks(2);
  }

  BlackRebuildHost save_host_;
};

TEST_F(SaveLoadScenarioTest, SlotFiveSavedComesBackAfterARestart) {
  // Rows start at 114 and lie 59 apart; 10 more reaches inside the row: 114 + 295 + 10 = 419 for
  // slot 5.
  constexpr int kRow5X = 150, kRow5Y = 114 + 59 * 5 + 10;
  MoveAndSettle(50, 700);  // beside every bar and button
  NewGame();
  Ticks(3);
  ASSERT_TRUE(ClickUntil([] { return g_choice_menu.IsOpen() == 1; }));
  Ticks(3);
  // Every checksum is taken with the mouse at 50, 700, since a bar lit under it would change the
  // picture.
  const uint64_t picture = PictureChecksum();
  ASSERT_TRUE(screen_test::Near(PresentedPixel(5, ChoiceMenu::LayoutY(2, 0) + 10), kBarPixel));
  const int32_t message_position = g_save_store.current().play.message_position;
  // A cleared record could match a zero position, so the comparison after the load would prove
  // nothing.
  ASSERT_NE(message_position, 0);
  ASSERT_EQ(Local(10), 5);

  Press(kKeyS);
  ASSERT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD);
  // The sheet's 0x00406080 with red and blue exchanged, as a pixel stores them.
  EXPECT_EQ(PresentedPixel(5, ChoiceMenu::LayoutY(2, 0) + 10), 0x00806040u)
      << "the page covers the game";
  MoveAndSettle(kRow5X, kRow5Y);
  Click();
  ASSERT_EQ(g_save_store.slot(5)->used, 1);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "cg" / "p_SaveThumb005.vxp"));
  MoveAndSettle(50, 700);
  Press(kEsc);
  ASSERT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(PictureChecksum(), picture) << "the game's frame again after the save screen";

  Restart();
  ASSERT_EQ(g_save_store.slot(5)->used, 1);
  // Flag 10 is gone from memory, so the 5 found after the load can only come from the slot.
  ASSERT_EQ(Local(10), 0);
  // The title's load item.
  g_app.SetScene(SCENE_SAVE_LOAD);
  // The title is not run here, so the return scene and the load mode are set by hand before the
  // first tick.
  g_app.GetScene(SCENE_SAVE_LOAD)->SetReturnScene(SCENE_TITLE);
  g_app.GetScene(SCENE_SAVE_LOAD)->SetSaveLoadMode(SAVELOAD_MODE_LOAD);
  Ticks(2);
  MoveAndSettle(kRow5X, kRow5Y);
  Click();
  ASSERT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Local(10), 5);
  EXPECT_EQ(g_save_store.current().play.message_position, message_position);
  // One new game was started in all; loading does not count as another.
  EXPECT_EQ(g_system_data.payload().play_count, 1u);
  MoveAndSettle(50, 700);
  // The reference picture has the choice open, so the loaded game is brought to the same point
  // before the two are compared.
  ASSERT_TRUE(ClickUntil([] { return g_choice_menu.IsOpen() == 1; }));
  Ticks(3);
  EXPECT_EQ(PictureChecksum(), picture);
}

}  // namespace
