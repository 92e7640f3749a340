// game_scene_test.cpp: the game screen's state machine on the fake clock with
// fake hosts: modes, typing, auto and skip, choices, area selection, boxes,
// hand-overs and returns, the message log and the voice-time volumes.
#include "screens/game_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/display_mode.h"
#include "platform/sj_literal.h"
#include "screens/screen_fixture.h"

namespace {

using screen_test::ScreenTest;

// Runs the game screen frame by frame on fake hosts whose fields give the state of the script and
// the sound: steps left to type, script runs, voice, movie and a list of calls. A test sets these,
// usually brings the screen to its main phase with Ready, then alternates keys, clock steps and
// frames and reads mode, phase, focus and the number of runs. The mode says how the page goes on,
// the phase where the screen stands between set-up, main, boxes and log. Loops that restart the
// screen call Enter, since the object keeps its state between cases.
constexpr int kEnter = 13, kEsc = 27, kSpace = 32, kLeft = 37, kUp = 38, kDown = 40;

class GameSceneTest : public ScreenTest {
 protected:
  PlayState& Play() { return g_save_store.current().play; }
  SystemDataPayload& System() { return g_system_data.payload(); }
  // The screen registered, waiting in its main phase, nothing typed.
  void Ready() {
    MouseTo(50, 700);  // beside every bar and button
    ToMainPhase();
  }
  // Opens a menu over the whole screen with texts that carry their index, so a picked choice can
  // be told by its text. A test that opens it after Ready and then uses the arrows registers the
  // hit areas itself.
  void OpenMenu(int count) {
    const SurfaceRect whole{0, 0, 1024, 768};
    g_choice_menu.Open(g_app.screen(), &whole, count, 0);
    for (int i = 0; i < count; ++i)
      g_choice_menu.SetChoice(i, ("answer " + std::to_string(i)).c_str());
  }
};

TEST_F(GameSceneTest, SetModeFollowsItsRules) {
  // Mode 1 reads, 3 is auto, 6 skips, 13 is the page wait and 14 ends it. A wait is not taken
  // while auto or skip runs, and a second one must not overwrite the saved mode with 13. A request
  // such as 16 during a wait is spent on ending it: the mode goes to the saved 1, not to 16.
  struct Case {
    const char* name;
    int from, saved, request, mode, saved_after;
  } cases[] = {
      {"plain request", 1, 1, 12, 12, 1},
      {"page wait from reading", 1, 1, 13, 13, 1},
      {"page wait while auto", 3, 1, 13, 3, 1},
      {"page wait while skipping", 6, 1, 13, 6, 1},
      {"page wait again keeps the saved mode", 13, 2, 13, 13, 2},
      {"page end restores", 13, 2, 14, 2, 2},
      {"page end outside a wait", 1, 1, 14, 1, 1},
      {"any request ends a wait", 13, 1, 16, 1, 1},
      {"15 is ignored", 1, 1, 15, 1, 1},
  };
  for (const Case& c : cases) {
    GameScene game(hosts_.hosts());
    // Mode 13 saves the mode before it, so that one is set first: 2 and then 13 lets a later 14
    // return to 2.
    if (c.from == 13) {
      game.SetMode(c.saved);
      game.SetMode(13);
    } else {
      game.SetMode(c.from);
    }
    game.SetMode(c.request);
    EXPECT_EQ(game.GetMode(), c.mode) << c.name;
    EXPECT_EQ(game.saved_mode(), c.saved_after) << c.name;
  }
}

TEST_F(GameSceneTest, SetUpKeepsOnlyTheHandOverModes) {
  for (const int mode : {1, 2, 8, 12, 16, 18}) {
    // Enter puts the screen back in its set-up phase, and the mode is requested before Run does
    // the set-up. 16 and 18 survive it; 1, 2, 8 and 12 all end as 1.
    Game().Enter();
    Game().SetMode(mode);
    Game().Run();
    EXPECT_EQ(Game().GetMode(), mode == 16 || mode == 18 ? mode : 1) << mode;
  }
}

TEST_F(GameSceneTest, TextSpeedOneOrOverrideOneGivesTheWholePage) {
  struct Case {
    const char* name;
    uint32_t speed;
    int override_ms;
    int left_after_first_frame;
  } cases[] = {{"speed 1", 1, 0, 0},
               {"override 1", 100, 1, 0},
               {"typed", 100, 0, 4},
               {"override typed", 1, 50, 0}};
  // Of five steps, 0 left means that the first frame gave the whole page and 4 that it typed one
  // step. Speed 1 gives the whole page even with an override of 50.
  for (const Case& c : cases) {
    System().text_speed = c.speed;
    Game().SetWaitOverride(c.override_ms);
    hosts_.steps_left = 5;
    clock_->Advance(1000);  // the last case's step is due
    Game().Enter();
    Ready();
    EXPECT_EQ(hosts_.steps_left, c.left_after_first_frame) << c.name;
  }
}

TEST_F(GameSceneTest, GlyphStepsFollowTheTextSpeed) {
  // At 100 ms a step, the first comes at once in Ready and the second when exactly 100 ms have
  // passed, not at 99.
  System().text_speed = 100;
  hosts_.steps_left = 5;
  Ready();
  EXPECT_EQ(hosts_.steps_left, 4);
  clock_->Advance(99);
  Frame();
  EXPECT_EQ(hosts_.steps_left, 4);
  clock_->Advance(1);
  Frame();
  EXPECT_EQ(hosts_.steps_left, 3);
  // The step already waiting is taken after 100 ms and brings the count from 3 to 2; the one after
  // it has 30 ms, so at 29 the count is still 2.
  Game().SetWaitOverride(30);  // the next glyph's own interval
  clock_->Advance(100);
  Frame();
  clock_->Advance(29);
  Frame();
  EXPECT_EQ(hosts_.steps_left, 2);
}

TEST_F(GameSceneTest, StepDeadlinesSurviveTheClockWrapping) {
  // The clock stands 64 ms before it wraps to 0, so a step due 100 ms later falls on 36. After 99
  // ms it reads 35, one short of the deadline, although that number is far below the start.
  clock_->Set(0xFFFFFFC0u);
  hosts_.steps_left = 3;
  Ready();
  EXPECT_EQ(hosts_.steps_left, 2);
  clock_->Advance(99);  // past the wrap, not yet due
  Frame();
  EXPECT_EQ(hosts_.steps_left, 2);
  clock_->Advance(1);
  Frame();
  EXPECT_EQ(hosts_.steps_left, 1);
}

TEST_F(GameSceneTest, FirstClickCompletesThePageSecondRunsOn) {
  hosts_.steps_left = 5;
  Ready();
  Key(KEY_LBUTTON);
  Frame();
  EXPECT_EQ(hosts_.steps_left, 0);
  EXPECT_EQ(hosts_.runs, 0);
  Key(KEY_LBUTTON);
  Frame();
  EXPECT_EQ(hosts_.runs, 1);
  EXPECT_TRUE(hosts_.Called("StopVoice"));
}

TEST_F(GameSceneTest, ClicksWaitForAReadyPage) {
  hosts_.page_ready = 0;
  Ready();
  for (const int key : {KEY_LBUTTON, kEnter, 65, 80}) {
    Key(key);
    Frame();
  }
  EXPECT_EQ(hosts_.runs, 0);
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
}

TEST_F(GameSceneTest, ControlPassesOnePagePerFrame) {
  // Each new page has three steps to type, so three runs in three frames show that Ctrl completes
  // a page and passes it in the same frame.
  hosts_.on_run = [this] { hosts_.steps_left = 3; };
  hosts_.steps_left = 3;
  Ready();
  for (int i = 0; i < 3; ++i) {
    Key(KEY_CONTROL);
    Frame();
  }
  EXPECT_EQ(hosts_.runs, 3);
}

TEST_F(GameSceneTest, AutoWaitsForTheVoiceAndTheDelay) {
  System().auto_speed = 30;  // 1200 ms
  hosts_.on_run = [this] { hosts_.steps_left = 1; };
  hosts_.steps_left = 3;
  Ready();  // one step typed
  // A starts auto, whose first frame types a step without a clock advance: of three steps one went
  // in Ready and one goes here, so the last is left for 100 ms later.
  Key(65);
  Frame();  // auto types the next
  EXPECT_EQ(Game().GetMode(), GAME_MODE_AUTO);
  clock_->Advance(100);
  Frame();  // and the last
  EXPECT_EQ(hosts_.steps_left, 0);
  EXPECT_EQ(hosts_.runs, 0);
  hosts_.voice_playing = 1;
  Frame();  // the delay starts with the complete page
  // 5000 ms is far beyond the delay of 1200, yet the voice holds the page. Once it ends the page
  // passes in the next frame, because the delay counts from the complete page and not from the end
  // of the voice.
  clock_->Advance(5000);
  Frame();
  EXPECT_EQ(hosts_.runs, 0) << "the voice still plays";
  hosts_.voice_playing = 0;
  Frame();
  EXPECT_EQ(hosts_.runs, 1);

  Frame();  // the next page completes: its delay starts now
  clock_->Advance(1199);
  Frame();
  EXPECT_EQ(hosts_.runs, 1) << "the delay has not passed";
  clock_->Advance(1);
  Frame();
  EXPECT_EQ(hosts_.runs, 2);
}

TEST_F(GameSceneTest, AutoWithDelayZeroGoesOnWhenTheVoiceEnds) {
  System().auto_speed = 0;
  hosts_.steps_left = 0;
  hosts_.voice_playing = 1;
  Ready();
  Game().SetMode(GAME_MODE_AUTO);
  Frame();
  Frame();
  EXPECT_EQ(hosts_.runs, 0);
  hosts_.voice_playing = 0;
  Frame();
  EXPECT_EQ(hosts_.runs, 1);
}

TEST_F(GameSceneTest, AutoKeys) {
  struct Case {
    const char* name;
    int key;
    int mode_after;
  } cases[] = {{"Ctrl", KEY_CONTROL, 1},   {"A", 65, 1},         {"P", 80, 6},
               {"wheel", KEY_WHEEL_UP, 1}, {"Space", kSpace, 3}, {"other", 90, 1}};
  for (const Case& c : cases) {
    hosts_.steps_left = 3;
    Game().Enter();
    Ready();
    Game().SetMode(GAME_MODE_AUTO);
    Key(c.key);
    Frame();
    EXPECT_EQ(Game().GetMode(), c.mode_after) << c.name;
  }
}

TEST_F(GameSceneTest, SkipPassesPagesUntilAnUnreadLine) {
  hosts_.on_run = [this] { hosts_.unread = hosts_.runs == 3 ? 1 : 0; };
  Ready();
  Key(80);
  Frame();
  EXPECT_EQ(Game().GetMode(), GAME_MODE_SKIP);
  // Five bounds the loop in case skip never ends; the three runs checked below show that it
  // stopped by itself.
  for (int i = 0; i < 5 && Game().GetMode() == GAME_MODE_SKIP; ++i) Frame();
  EXPECT_EQ(hosts_.runs, 3) << "one page per frame, stopping at the unread line";
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
  EXPECT_TRUE(hosts_.Called("BeginPage screen"));
}

TEST_F(GameSceneTest, AnyKeyEndsSkip) {
  Ready();
  Game().SetMode(GAME_MODE_SKIP);
  Frame();
  EXPECT_EQ(Game().GetMode(), GAME_MODE_SKIP);
  Key(kSpace);
  Frame();
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
}

TEST_F(GameSceneTest, PageWaitKeys) {
  struct Case {
    const char* name;
    int key;
    int mode_after;
    bool erased;
  } cases[] = {{"no key", 0, 13, false},
               {"P skips", 80, 6, false},
               {"a click goes on", KEY_LBUTTON, 1, true}};
  for (const Case& c : cases) {
    hosts_.calls.clear();
    Game().Enter();
    Ready();
    Game().SetMode(GAME_MODE_PAGE_WAIT);
    Key(c.key);
    Frame();
    EXPECT_EQ(Game().GetMode(), c.mode_after) << c.name;
    EXPECT_EQ(hosts_.Called("EraseCursor"), c.erased) << c.name;
    Game().SetMode(GAME_MODE_READ);
  }
}

TEST_F(GameSceneTest, MovieEndsOnAKeyOrItsEnd) {
  Ready();
  hosts_.movie_playing = 1;
  Game().SetMode(GAME_MODE_MOVIE);
  Frame();
  EXPECT_EQ(Game().GetMode(), GAME_MODE_MOVIE);
  hosts_.movie_playing = 0;
  // The clock keeps a running total of slept milliseconds, so the difference is the pause of this
  // one frame, 10 ms when the movie has ended.
  const uint64_t slept = clock_.get().slept();
  Frame();
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
  EXPECT_EQ(hosts_.runs, 1);
  EXPECT_TRUE(hosts_.Called("StopMovies -1"));
  EXPECT_TRUE(hosts_.Called("CloseMovie"));
  EXPECT_EQ(clock_.get().slept() - slept, 10u);

  hosts_.movie_playing = 1;
  Game().SetMode(GAME_MODE_CUT_MOVIE);
  Key(kSpace);
  Frame();
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
}

TEST_F(GameSceneTest, ClickWaitEndsOnAnyKey) {
  Ready();
  Game().SetMode(GAME_MODE_CLICK_WAIT);
  Frame();
  EXPECT_EQ(hosts_.runs, 0);
  Key(kSpace);
  Frame();
  EXPECT_EQ(hosts_.runs, 1);
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
}

TEST_F(GameSceneTest, ScriptWaitHoldsUntilItsDeadline) {
  Ready();
  g_app.SetWaitOn(1);
  g_app.SetWaitDeadline(platform::TimeGetTime() + 500);
  Frame();
  EXPECT_EQ(Game().phase(), GAME_PHASE_SCRIPT_WAIT);
  // The wait still holds when the clock stands exactly on the deadline and ends 1 ms later, unlike
  // a glyph step, which comes on its deadline.
  clock_->Advance(500);
  Frame();
  EXPECT_EQ(hosts_.runs, 0);
  clock_->Advance(1);
  Frame();
  EXPECT_EQ(hosts_.runs, 1);
  EXPECT_EQ(g_app.wait_on(), 0);
  EXPECT_EQ(Game().phase(), GAME_PHASE_MAIN);
}

TEST_F(GameSceneTest, HudAllowedOnlyWhileReading) {
  Ready();
  EXPECT_EQ(Game().HudAllowed(), 1);
  for (const int mode : {9, 12, 16, 18, 21}) {
    Game().SetMode(mode);
    EXPECT_EQ(Game().HudAllowed(), 0) << mode;
  }
  // Each ground is taken back before the next is tried, so that each alone is seen to forbid it:
  // the modes, a deadline that is set, an open menu and another current screen.
  Game().SetMode(GAME_MODE_READ);
  g_app.SetWaitDeadline(platform::TimeGetTime() + 10);
  EXPECT_EQ(Game().HudAllowed(), 0);
  g_app.SetWaitDeadline(0);
  OpenMenu(2);
  EXPECT_EQ(Game().HudAllowed(), 0);
  g_choice_menu.Close();
  g_app.SetScene(SCENE_CONFIG);
  EXPECT_EQ(Game().HudAllowed(), 0);
}

// ---- Choices.

TEST_F(GameSceneTest, ChoiceArrowsWrapAndEnterPicksTheFocusedOne) {
  OpenMenu(3);
  Ready();
  // With three choices, Up from no focus takes the last, 2, then 1; Down goes to 2, a further Down
  // wraps to 0, and Up wraps back to 2.
  const struct { int key, focus; } steps[] = {{kUp, 2}, {kUp, 1}, {kDown, 2}, {kDown, 0}, {kUp, 2}};
  for (const auto& s : steps) {
    Key(s.key);
    Frame();
    EXPECT_EQ(Game().focus(), s.focus) << s.key;
    EXPECT_EQ(Game().hover(), kChoiceHitAreaFirst + s.focus);
    Frame();  // no key: the keyboard's choice stays
    EXPECT_EQ(Game().focus(), s.focus);
  }
  Key(kEnter);
  Frame();
  EXPECT_FALSE(g_choice_menu.IsOpen());
  // The script is given the choice counted from 1, so index 2 seeks 3.
  EXPECT_EQ(hosts_.seeks, std::vector<int>{3});
  EXPECT_EQ(hosts_.runs, 1);
  const std::string chosen = std::string("Replace -|") + u8"選択"_sj + "|answer 2";
  EXPECT_TRUE(hosts_.Called(chosen));
  EXPECT_EQ(Game().hover(), -1);
}

TEST_F(GameSceneTest, ChoiceClickPicksTheBarUnderTheMouse) {
  OpenMenu(2);
  Ready();
  MouseTo(500, ChoiceMenu::LayoutY(2, 1));
  Frame();  // the move only follows the mouse
  EXPECT_EQ(Game().focus(), 1);
  Key(KEY_LBUTTON);
  Frame();
  EXPECT_EQ(hosts_.seeks, std::vector<int>{2});
}

TEST_F(GameSceneTest, EnterWithNothingFocusedPicksNothing) {
  OpenMenu(2);
  Ready();
  Key(kEnter);
  Frame();
  EXPECT_TRUE(g_choice_menu.IsOpen());
  EXPECT_TRUE(hosts_.seeks.empty());
}

TEST_F(GameSceneTest, AChoiceEndsSkipAndAutoUnlessTheSettingsSayOtherwise) {
  // Each mode follows its own setting: skip (6) goes on after a choice when skip_after_choice is
  // 1, auto (3) when auto_after_choice is 1, and with 0 both fall back to reading.
  struct Case {
    int mode;
    uint8_t skip_after, auto_after;
    int mode_after;
  } cases[] = {{6, 0, 0, 1}, {6, 1, 0, 6}, {3, 0, 0, 1}, {3, 0, 1, 3}};
  for (const Case& c : cases) {
    System().skip_after_choice = c.skip_after;
    System().auto_after_choice = c.auto_after;
    Game().Enter();
    Ready();
    OpenMenu(2);
    g_choice_menu.RegisterHitAreas();
    Game().SetMode(c.mode);
    // An arrow must not end skip or auto while a menu is open: the mode has to last until the
    // pick, where the settings decide.
    Key(kDown);
    Frame();
    Key(kEnter);
    Frame();
    EXPECT_FALSE(g_choice_menu.IsOpen()) << c.mode;
    EXPECT_EQ(Game().GetMode(), c.mode_after)
        << c.mode << " " << int{c.skip_after} << int{c.auto_after};
  }
}

// ---- Area selection.

TEST_F(GameSceneTest, AreaSelectionYieldsForOneFrame) {
  Ready();
  // Neither value is an area number used here, so a change shows which flag was written: flag 0
  // takes the area clicked, flag 1 the area under the mouse.
  Play().local_flags[0] = -1;
  Play().local_flags[1] = 77;
  Game().SetMode(GAME_MODE_AREA_SELECT);
  Frame();
  EXPECT_EQ(Game().phase(), GAME_PHASE_AREA_SELECT);
  EXPECT_TRUE(hosts_.Called("RestoreEventAreas"));
  g_input.DisableHitAreas();
  g_input.SetHitArea(3, 400, 300, 200, 200);
  MouseTo(500, 400);
  Frame();
  EXPECT_EQ(Play().local_flags[1], 3) << "the area under the mouse";
  EXPECT_EQ(Play().local_flags[0], -1) << "nothing was clicked";
  // The script gets its turn after one frame even without a click. The mode is back to reading, so
  // the script has to ask for the selection again to go on with it.
  EXPECT_EQ(hosts_.runs, 1);
  EXPECT_EQ(Game().phase(), GAME_PHASE_REGISTER);
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ);
}

TEST_F(GameSceneTest, AreaSelectionClicksAndDigits) {
  struct Case {
    const char* name;
    int key;
    bool over_area;
    int flag0;
    int runs;
  } cases[] = {{"click on an area", KEY_LBUTTON, true, 3, 1},
               {"click beside every area", KEY_LBUTTON, false, -1, 0},
               {"digit 5", 53, false, 5, 1}};
  for (const Case& c : cases) {
    hosts_.runs = 0;
    Game().Enter();
    Ready();
    Play().local_flags[0] = -1;
    Game().SetMode(GAME_MODE_AREA_SELECT);
    Frame();
    g_input.DisableHitAreas();
    g_input.SetHitArea(3, 400, 300, 200, 200);
    MouseTo(c.over_area ? 500 : 50, 400);
    // Takes in the mouse move beforehand, so that the frame judges the key and not the movement.
    g_input.HitTest(window_);
    Key(c.key);
    Frame();
    EXPECT_EQ(Play().local_flags[0], c.flag0) << c.name;
    EXPECT_EQ(hosts_.runs, c.runs) << c.name;
  }
}

TEST_F(GameSceneTest, NumpadSixIsNoDisplayKeyInAreaSelection) {
  Ready();
  Game().SetMode(GAME_MODE_AREA_SELECT);
  Frame();
  Key(102);
  Frame();
  EXPECT_EQ(g_full_screen_active, 0);
  EXPECT_EQ(System().full_screen, 0);
  EXPECT_EQ(hosts_.runs, 1) << "an ordinary key: the frame's yield";
}

// ---- Boxes.

TEST_F(GameSceneTest, EscQuitsAtOnceWithoutConfirmationsAndQAlwaysAsks) {
  System().confirmations = 0;
  Ready();
  Key(81);
  Frame();
  EXPECT_EQ(Game().phase(), GAME_PHASE_TITLE_BOX);
  EXPECT_EQ(Game().status_bar_shown(), 0);
  Key(kEsc);
  Frame();  // Esc in a box means no
  EXPECT_EQ(Game().phase(), GAME_PHASE_REGISTER);
  EXPECT_EQ(Game().status_bar_shown(), 1);
  EXPECT_TRUE(hosts_.Called("Transition 20 whole"));
  // Closing a box ends in the register phase, so the screen has to reach its main phase again
  // before it gets the next key.
  ToMainPhase();
  Key(kEsc);
  Frame();
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
}

TEST_F(GameSceneTest, QuitBoxAsksWithConfirmationsOnAndYesQuits) {
  Ready();
  Key(kEsc);
  Frame();
  EXPECT_EQ(Game().phase(), GAME_PHASE_QUIT_BOX);
  EXPECT_TRUE(hosts_.Called("HideCursor"));
  EXPECT_EQ(g_input.area(kGameBoxYes).enabled, 1);
  EXPECT_EQ(g_input.area(0).enabled, 0) << "only the two buttons";
  Key(kLeft);
  Frame();
  EXPECT_EQ(Game().focus(), kGameBoxYes) << "the first arrow takes yes";
  Key(kLeft);
  Frame();
  EXPECT_EQ(Game().focus(), kGameBoxNo);
  Key(kLeft);
  Frame();
  Key(kEnter);
  Frame();
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
}

TEST_F(GameSceneTest, TitleBoxYesClosesEverythingAndGoesToTheTitle) {
  for (const int replay : {0, 1}) {
    hosts_.calls.clear();
    hosts_.replay = replay;
    g_app.SetScene(SCENE_GAME);
    Game().Enter();
    Ready();
    OpenMenu(2);
    Key(81);
    Frame();
    Key(kLeft);
    Frame();
    Key(kEnter);
    Frame();
    EXPECT_EQ(g_app.current_scene(), replay ? SCENE_MEMORY : SCENE_TITLE) << replay;
    EXPECT_FALSE(g_choice_menu.IsOpen());
    // Set-up and not register, as after a hand-over: the next entry starts the screen from the
    // beginning.
    EXPECT_EQ(Game().phase(), GAME_PHASE_SET_UP);
    for (const char* call : {"StopMovies -1", "CloseMovie", "StopMepachi -1", "StopWeather"})
      EXPECT_TRUE(hosts_.Called(call)) << call;
  }
}

// ---- Hand-overs and returns.

TEST_F(GameSceneTest, HandOversLeavePhaseOneAndTheirReturnScene) {
  struct Case {
    const char* name;
    int key;
    int scene;
    int save_load_mode;
  } cases[] = {{"volume", 86, SCENE_VOLUME, -1},       {"config", 67, SCENE_CONFIG, -1},
               {"play data", 68, SCENE_PLAY_DATA, -1}, {"save", 83, SCENE_SAVE_LOAD, 0},
               {"load", 76, SCENE_SAVE_LOAD, 1},       {"flow chart", 89, SCENE_FLOW_CHART, -1}};
  for (const Case& c : cases) {
    g_app.SetScene(SCENE_GAME);
    Game().Enter();
    Ready();
    // Save and load share one screen, so a value left there by the case before has to be wiped.
    Visited(c.scene).return_scene = -1;
    Key(c.key);
    Frame();
    EXPECT_EQ(g_app.current_scene(), c.scene) << c.name;
    EXPECT_EQ(Visited(c.scene).return_scene, SCENE_GAME) << c.name;
    EXPECT_EQ(Visited(c.scene).save_load_mode, c.save_load_mode) << c.name;
    EXPECT_EQ(Game().phase(), GAME_PHASE_REGISTER) << c.name;
    Visited(c.scene).save_load_mode = -1;
  }
}

TEST_F(GameSceneTest, VolumeStartsAQueuedTrackBeforeItOpens) {
  Ready();
  Key(86);
  Frame();
  ASSERT_EQ(g_app.current_scene(), SCENE_VOLUME);
  EXPECT_TRUE(hosts_.Called("BgmService 1"));
}

TEST_F(GameSceneTest, AReplayRefusesSaveLoadPlayDataAndTheFlowChart) {
  hosts_.replay = 1;
  Ready();
  for (const int key : {83, 76, 68, 89}) {
    Key(key);
    Frame();
    EXPECT_EQ(g_app.current_scene(), SCENE_GAME) << key;
    EXPECT_EQ(g_input.code(), 0) << key << ": the key is released";
  }
}

TEST_F(GameSceneTest, MapAndActionMenuHandOversAndReturns) {
  struct Case {
    int mode, scene, back_mode;
  } cases[] = {{GAME_MODE_MAP, SCENE_MAP, GAME_MODE_BACK_FROM_MAP},
               {GAME_MODE_PART_MENU, SCENE_PART_MENU, GAME_MODE_BACK_FROM_PART_MENU}};
  for (const Case& c : cases) {
    hosts_.runs = 0;
    g_app.SetScene(SCENE_GAME);
    Game().Enter();
    Ready();
    Game().SetMode(c.mode);
    Frame();
    EXPECT_EQ(g_app.current_scene(), c.scene) << c.mode;
    EXPECT_EQ(Visited(c.scene).return_scene, SCENE_GAME) << c.mode;
    // The mode for the way back is set on leaving, so the return needs nothing from the other
    // screen: the first frame after it runs the script once and goes back to reading.
    EXPECT_EQ(Game().GetMode(), c.back_mode) << c.mode;
    g_app.SetScene(SCENE_GAME);  // the screen's return
    Frame();
    EXPECT_EQ(hosts_.runs, 1) << c.mode;
    EXPECT_EQ(Game().GetMode(), GAME_MODE_READ) << c.mode;
    EXPECT_EQ(Game().phase(), GAME_PHASE_REGISTER) << c.mode;
  }
}

// A hand-over command reached again at once, right after the screen came
// back: the guard keeps phase 1 from running past it. The action menu gets
// the guard as the map does.
TEST_F(GameSceneTest, TheGuardAfterTheMapAndTheActionMenu) {
  for (const int mode : {GAME_MODE_MAP, GAME_MODE_PART_MENU}) {
    const int scene = mode == GAME_MODE_MAP ? SCENE_MAP : SCENE_PART_MENU;
    hosts_.runs = 0;
    g_app.SetScene(SCENE_GAME);
    Game().Enter();
    Ready();
    Game().SetMode(mode);
    Frame();
    ASSERT_EQ(g_app.current_scene(), scene);
    // Called from the script run in the frame that comes back: the command is met again at once,
    // sets the resume flag and asks for the same mode.
    hosts_.on_run = [&] {
      Play().resume_flag = 1;
      Game().SetMode(mode);
    };
    g_app.SetScene(SCENE_GAME);
    Frame();  // back: the run meets the command again
    EXPECT_EQ(Game().resume_guard(), 1) << mode;
    // Without the guard, phase 1 would run the script a second time in this frame; with it, phase
    // 2 hands over and the count stays at 1.
    Frame();  // phase 1 leaves it to phase 2
    EXPECT_EQ(hosts_.runs, 1) << mode << ": the command was not run past";
    EXPECT_EQ(g_app.current_scene(), scene) << mode;
    // The hook refers to this pass's loop variables, so it must be gone before the next pass,
    // which also needs the resume flag back at 0.
    hosts_.on_run = nullptr;
    Play().resume_flag = 0;
  }
}

TEST_F(GameSceneTest, ALoadedMapOrActionMenuSaveResumesThere) {
  for (const int mode : {GAME_MODE_MAP, GAME_MODE_PART_MENU}) {
    hosts_.runs = 0;
    g_app.SetScene(SCENE_GAME);
    Play().resume_flag = 1;  // as loaded
    hosts_.on_run = [&] { Game().SetMode(mode); };
    Game().SetMode(GAME_MODE_READ);  // the load's mode
    Game().SetPhase(0);              // the save screen after a load
    // This frame runs the script, which meets the command and sets the mode; the next one opens
    // the command's screen.
    Frame();
    EXPECT_EQ(hosts_.runs, 1) << mode;
    Frame();
    EXPECT_EQ(g_app.current_scene(), mode == GAME_MODE_MAP ? SCENE_MAP : SCENE_PART_MENU) << mode;
  }
}

// ---- Message log.

TEST_F(GameSceneTest, LogScrollStaysInItsBounds) {
  // Ten entries allow scroll values from 0, the newest page, to 10 - 4 = 6, the oldest.
  hosts_.log_count = 10;
  Ready();
  Key(kUp);
  Frame();
  ASSERT_EQ(Game().phase(), GAME_PHASE_LOG_SET_UP);
  Frame();
  ASSERT_EQ(Game().phase(), GAME_PHASE_LOG);
  const auto press = [&](int key) {
    Key(key);
    Frame();
    return hosts_.log_scroll;
  };
  EXPECT_EQ(press(kDown), 0) << "the newest page is the bottom";
  EXPECT_EQ(press(kUp), 1);
  EXPECT_EQ(press(KEY_WHEEL_DOWN), 0);

  // The scrollbar's buttons and segments.
  const auto click = [&](int area) {
    // Leaves a single area with the wanted number under (950, 310). The mouse moves there in one
    // frame, clicks in the next and is taken away again, so that the next call starts with a move.
    g_input.DisableHitAreas();
    g_input.SetHitArea(area, 942, 300, 40, 40);
    MouseTo(950, 310);
    Frame();
    Key(KEY_LBUTTON);
    Frame();
    MouseTo(500, 400);
    Frame();
    return hosts_.log_scroll;
  };
  EXPECT_EQ(click(0), 6) << "to the oldest page, log count - 4";
  EXPECT_EQ(press(kUp), 6);
  // From 6 the scroll goes to 3, 2, 5, 6, 0 and 0: areas 4 and 1 move by three, 3 and 2 by one, 5
  // jumps to the newest page, and the last click stops at 0 instead of -3.
  EXPECT_EQ(click(4), 3) << "three pages newer";
  EXPECT_EQ(click(3), 2);
  EXPECT_EQ(click(1), 5);
  EXPECT_EQ(click(2), 6);
  EXPECT_EQ(click(5), 0);
  EXPECT_EQ(click(4), 0);

  Key(kEsc);
  Frame();
  EXPECT_EQ(Game().phase(), GAME_PHASE_REGISTER);
  EXPECT_TRUE(hosts_.Called("SetDefaultWindowRect"));
  EXPECT_TRUE(hosts_.Called("Transition 20 default"));
}

// ---- The frame tail.

TEST_F(GameSceneTest, EffectChannelsGiveWayToTheVoice) {
  SoundSettings& sound = System().sound_current;
  sound.category_volume[0] = 80;
  sound.category_volume[4] = 40;
  // The third channel, 0x90000, plays as well but must get no volume here; the expected list holds
  // the first two alone.
  hosts_.playing = {0x50000, 0x70000, 0x90000};
  struct Case {
    const char* name;
    int voice;
    uint8_t voice_mute, duck_mute;
    int volume;
  } cases[] = {{"voice", 1, 0, 0, 40},
               {"voice, ducked channels muted", 1, 0, 1, 0},
               {"no voice", 0, 0, 0, 80},
               {"voices muted", 1, 1, 0, 80}};
  Ready();
  // While a voice plays unmuted, the two channels take category 4's volume of 40, or 0 when that
  // category is muted. Otherwise they keep category 0's 80, so muted voices lower nothing.
  for (const Case& c : cases) {
    hosts_.voice_playing = c.voice;
    sound.voice_mute = c.voice_mute;
    sound.category_mute[4] = c.duck_mute;
    hosts_.volumes.clear();
    Frame();
    const std::vector<std::pair<uint32_t, int>> expected = {{0x50000u, c.volume},
                                                            {0x70000u, c.volume}};
    EXPECT_EQ(hosts_.volumes, expected) << c.name;
  }
}

TEST_F(GameSceneTest, TheGameFrameIsThePageOrTheOpenMenu) {
  g_app.SetGameFrameDrawer([](DrawSurface* target) {
    static_cast<GameScene*>(g_app.GetScene(SCENE_GAME))->ComposeGameFrame(target);
  });
  Ready();
  hosts_.calls.clear();
  // Rendering has to type the page to its end, so that the picture never shows a half-typed text.
  hosts_.steps_left = 4;
  ASSERT_NE(g_app.RenderGameFrame(), nullptr);
  EXPECT_EQ(hosts_.steps_left, 0);
  EXPECT_TRUE(hosts_.Called("RenderHistoryLine 0"));
  EXPECT_TRUE(hosts_.Called("BeginPage"));

  hosts_.calls.clear();
  OpenMenu(2);
  // Drawn with 27 beforehand, so that the -1 below comes from the drawing in RenderGameFrame and
  // not from a menu never drawn.
  g_choice_menu.Draw(g_app.screen(), 27);
  g_app.RenderGameFrame();
  EXPECT_EQ(g_choice_menu.last_drawn(), -1) << "the menu drew itself, nothing lit";
  EXPECT_FALSE(hosts_.Called("RenderHistoryLine 0"));
}

}  // namespace
