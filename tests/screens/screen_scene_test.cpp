// screen_scene_test.cpp: what every screen shares: the per-frame input, the
// display keys, hand-overs, key release, the confirm box, both ways back to
// the game screen and unloading.
#include "screens/screen_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/display_mode.h"
#include "screens/screen_fixture.h"

namespace {

using screen_test::ScreenTest;

// These are keyboard codes, handed to Key(). The two on the next line are hit-area indices for the
// confirm box, so kDown and kYes can both be 40 without meeting.
constexpr int kEnter = 13, kEsc = 27, kLeft = 37, kDown = 40;
constexpr int kYes = 40, kNo = 41;

// A screen of two buttons, 0 and 1, that notes what the common input did.
class TestScreen : public ScreenScene {
 public:
  // The scene's own index defaults to SCENE_CONFIG. The unloading test relies on this: with that
  // scene current the screen counts as still shown.
  explicit TestScreen(ScreenHosts hosts, int own = SCENE_CONFIG) : ScreenScene(own, hosts) {}
  void Unload() override { ++unloads; }
  int Run() override { return 0; }
  // Each callback writes a note instead of acting, so a test can check which one StepInput chose,
  // in what order, and with which hover value.
  void Input() override {
    InputActions a;
    a.redraw = [this](int h) { notes.push_back("redraw " + std::to_string(h)); };
    a.activate = [this] { notes.push_back("activate " + std::to_string(hover_)); };
    a.back = [this] { notes.push_back("back"); };
    // The direction is ignored, since with two buttons each arrow just swaps them. From no focus
    // (-1) the result is button 0. drawn_ takes the old focus first, because it would be lost
    // after the next line.
    a.move_focus = [this](int) {
      drawn_ = focus_;
      focus_ = focus_ == 0 ? 1 : 0;
    };
    StepInput(a);
  }
  void Box() {
    // The 5 is the phase the screen takes while the box is open; the box test reads it back
    // through phase().
    OpenConfirm(CONFIRM_ROW_QUIT, ConfirmPlacement::kLower, kYes, kNo, 5, false, false);
  }
  void BoxInput() {
    // The answers are only noted and nothing here closes the box, so one test can go on sending it
    // input and collect several answers.
    ConfirmInput([this] { notes.push_back("yes"); }, [this] { notes.push_back("no"); });
  }
  using ScreenScene::DisplayKey;
  using ScreenScene::HandOver;
  using ScreenScene::PlayClickSound;
  using ScreenScene::ReleaseShortcut;
  using ScreenScene::ReturnWithSnapshot;
  using ScreenScene::ReturnWithWorkSurface;
  using ScreenScene::UnloadIfLeft;
  std::vector<std::string> notes;
  int unloads = 0;
};

class ScreenSceneTest : public ScreenTest {
 protected:
  // The base set-up comes first, as it provides the window used below. The other hit areas are
  // switched off so that only buttons 0 and 1 can be found. The mouse is parked outside both, and
  // the HitTest takes in that move; otherwise the first Input() of a test would see a mouse move
  // and leave the key waiting.
  void SetUp() override {
    ScreenTest::SetUp();
    g_input.DisableHitAreas();
    g_input.SetHitArea(0, 100, 100, 100, 50);
    g_input.SetHitArea(1, 300, 100, 100, 50);
    MouseTo(10, 10);
    g_input.HitTest(window_);
  }
  // hosts_ belongs to the base class and so exists before this member is built. GoogleTest makes a
  // new fixture object for each test, so notes and unloads start empty.
  TestScreen screen_{hosts_.hosts()};
};

// Button 0 covers x from 100 and y from 100, 100 by 50 pixels, so (150, 120) lies on it. A move
// and a click arrive in the same frame, and the move wins: hover and focus follow the mouse, and
// activate isn't called.
TEST_F(ScreenSceneTest, AMouseMoveOnlyFollowsTheMouse) {
  MouseTo(150, 120);
  Key(KEY_LBUTTON);
  screen_.Input();
  EXPECT_EQ(screen_.hover(), 0);
  EXPECT_EQ(screen_.focus(), 0);
  EXPECT_EQ(screen_.notes, std::vector<std::string>{"redraw 0"}) << "the click waits";
  MouseTo(160, 120);  // still on button 0: no redraw
  screen_.Input();
  // The second frame is a mouse move too, so the click still adds no "activate" note.
  EXPECT_EQ(screen_.notes.size(), 1u);
}

// The mouse is on no button here, so activate runs with hover -1. StepInput doesn't filter that
// out; a screen's own callback has to cope with it.
TEST_F(ScreenSceneTest, KeysActBackAndMoveTheFocus) {
  struct Case {
    int key;
    const char* note;
  } cases[] = {
      {KEY_LBUTTON, "activate -1"}, {kEnter, "activate -1"}, {KEY_RBUTTON, "back"}, {kEsc, "back"}};
  for (const Case& c : cases) {
    screen_.notes.clear();
    Key(c.key);
    screen_.Input();
    EXPECT_EQ(screen_.notes, std::vector<std::string>{c.note}) << c.key;
  }
  screen_.notes.clear();
  // From no focus, move_focus picks button 0. The hover follows the focus although the mouse is
  // still at (10, 10), and the redraw is asked for with that new hover.
  Key(kDown);
  screen_.Input();
  EXPECT_EQ(screen_.focus(), 0);
  EXPECT_EQ(screen_.hover(), 0);
  EXPECT_EQ(screen_.notes, std::vector<std::string>{"redraw 0"});
  Key(90);  // any other key: the keyboard's choice stays
  screen_.Input();
  EXPECT_EQ(screen_.hover(), 0);
  // drawn_ held the old focus, -1, when the arrow was handled; by the end of the following frame
  // it has caught up with button 0.
  EXPECT_EQ(screen_.drawn(), 0);
}

// Codes 70 and 87 are the letters F and W. The result tells whether the key was a display key, not
// whether anything changed, so pressing either twice still gives true. 71 is G and gives false.
TEST_F(ScreenSceneTest, FullScreenAndWindowKeys) {
  g_system_data.payload().full_screen = 0;
  EXPECT_TRUE(screen_.DisplayKey(70));
  EXPECT_EQ(g_full_screen_active, 1);
  EXPECT_EQ(g_system_data.payload().full_screen, 1);
  EXPECT_TRUE(screen_.DisplayKey(70));  // already full screen: still so
  EXPECT_EQ(g_system_data.payload().full_screen, 1);
  EXPECT_TRUE(screen_.DisplayKey(87));
  EXPECT_EQ(g_full_screen_active, 0);
  EXPECT_EQ(g_system_data.payload().full_screen, 0);
  EXPECT_TRUE(screen_.DisplayKey(87));
  EXPECT_EQ(g_system_data.payload().full_screen, 0);
  EXPECT_FALSE(screen_.DisplayKey(71));
}

// The key still counts as handled when the switch fails, but the stored setting must match the
// mode really reached. If it were set regardless, the saved settings would claim a full screen
// that isn't there.
TEST_F(ScreenSceneTest, AFailedSwitchStoresNoFullScreen) {
  g_system_data.payload().full_screen = 0;
  platform::DestroyWindow(window_);  // nothing left to switch
  EXPECT_TRUE(screen_.DisplayKey(70));
  EXPECT_EQ(g_full_screen_active, 0);
  EXPECT_EQ(g_system_data.payload().full_screen, 0);
}

TEST_F(ScreenSceneTest, HandOverSwitchesAndNamesTheReturnScene) {
  g_app.SetScene(SCENE_CONFIG);
  // The second argument asks for a snapshot and the third becomes the target's save_load_mode. The
  // target also learns where to return to, here SCENE_CONFIG.
  EXPECT_TRUE(screen_.HandOver(SCENE_SAVE_LOAD, false, 1));
  EXPECT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD);
  EXPECT_EQ(Visited(SCENE_SAVE_LOAD).return_scene, SCENE_CONFIG);
  EXPECT_EQ(Visited(SCENE_SAVE_LOAD).save_load_mode, 1);
  // An index without a screen would leave nothing to run.
  EXPECT_FALSE(screen_.HandOver(5, true));
  // The refused hand-over leaves the current scene as the previous one set it.
  EXPECT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD);
}

TEST_F(ScreenSceneTest, HandOverTakesTheSnapshotFirst) {
  // Red on the screen and black in the snapshot: red found in the snapshot afterwards can only
  // have been copied by the hand-over.
  g_app.screen()->Fill(0x000000FF, nullptr);
  g_app.snapshot()->Fill(0, nullptr);
  EXPECT_TRUE(screen_.HandOver(SCENE_VOLUME, true));
  const auto* bits = static_cast<const uint32_t*>(g_app.snapshot()->Lock());
  // Fill takes a colour as 0x00BBGGRR while the surface holds 0x00RRGGBB, so the red 0x000000FF
  // reads back as 0x00FF0000.
  EXPECT_EQ(bits[0] & 0xFFFFFF, 0x00FF0000u);
  g_app.snapshot()->Unlock();
}

TEST_F(ScreenSceneTest, ReleasingAShortcutStopsBothCases) {
  // 115 is 's' and 83 is 'S'. The caller names the capital alone, and both codes must be released.
  for (const int code : {115, 83}) {
    g_input.SetCode(code);
    g_input.Update();  // the repeat timer now times it
    TestScreen::ReleaseShortcut('S');
    EXPECT_EQ(g_input.code(), 0) << code;
    // Clearing the input code isn't enough: a timer still running for the held key could report it
    // again.
    EXPECT_EQ(g_input.repeat_timer().Poll(code), 0) << code;
  }
}

TEST_F(ScreenSceneTest, ClickSoundIsSE403OnTheEffectChannel) {
  screen_.PlayClickSound();
  EXPECT_EQ(hosts_.calls, std::vector<std::string>{"Effect SE403 0"});
}

// ---- The confirm box.

TEST_F(ScreenSceneTest, TheBoxDarkensTheScreenAndLeavesOnlyItsButtons) {
  // White makes the darkening easy to work out: 255 * 0x88 / 256 = 255 * 136 / 256 = 135.5, cut to
  // 135, which is 0x87 in each colour channel.
  g_app.screen()->Fill(0x00FFFFFF, nullptr);
  screen_.Box();
  EXPECT_EQ(screen_.phase(), 5);
  const HitArea& yes = g_input.area(kYes);
  const HitArea& no = g_input.area(kNo);
  // Yes covers x 338 to 497 and y 395 to 444, and No starts at x 526. The mouse positions (350,
  // 400) and (550, 400) in the later tests depend on these places.
  EXPECT_EQ(yes.x, 338);
  EXPECT_EQ(yes.y, 395);
  EXPECT_EQ(no.x, 526);
  EXPECT_EQ(yes.width, 160);
  EXPECT_EQ(yes.height, 50);
  // The screen's own button is off while the box is open, so a click can't reach what lies behind
  // it.
  EXPECT_EQ(g_input.area(0).enabled, 0);
  const auto* bits = static_cast<const uint32_t*>(g_app.screen()->Lock());
  EXPECT_EQ(bits[10] & 0xFFFFFF, 0x00878787u) << "darkened to 0x88 / 256";
  g_app.screen()->Unlock();
  EXPECT_EQ(screen_.status_bar_shown(), 1) << "only game-like screens hide the status bar";
}

TEST_F(ScreenSceneTest, ArrowsToggleStartingFromYes) {
  screen_.Box();
  // The box opens with neither answer focused. The first arrow picks Yes, and the next ones swap
  // between the two; Left is used throughout, as the direction doesn't matter.
  for (const int expected : {kYes, kNo, kYes}) {
    Key(kLeft);
    screen_.BoxInput();
    EXPECT_EQ(screen_.focus(), expected);
    EXPECT_EQ(screen_.hover(), expected);
  }
  Key(kEnter);
  screen_.BoxInput();
  EXPECT_EQ(screen_.notes, std::vector<std::string>{"yes"});
}

TEST_F(ScreenSceneTest, TheMouseOverridesTheKeyboardInTheBox) {
  screen_.Box();
  // Two arrows go from no focus to Yes and then to No, so the mouse move onto Yes below has a
  // keyboard choice to override.
  Key(kLeft);
  screen_.BoxInput();
  Key(kLeft);
  screen_.BoxInput();
  ASSERT_EQ(screen_.focus(), kNo);
  MouseTo(350, 400);  // over yes
  screen_.BoxInput();
  EXPECT_EQ(screen_.hover(), kYes);
  EXPECT_EQ(screen_.focus(), kYes);
}

TEST_F(ScreenSceneTest, EscAndRightClickNeverSayYes) {
  screen_.Box();
  // The mouse rests on Yes on purpose: Esc and the right button must answer no whatever is under
  // the mouse.
  MouseTo(350, 400);
  screen_.BoxInput();
  for (const int key : {kEsc, KEY_RBUTTON}) {
    Key(key);
    screen_.BoxInput();
  }
  // This click comes in the frame that moves the mouse from Yes to No. Handled with the old hover
  // it would say yes, but the move uses up the frame. The click is sent again below, and then it
  // means No, giving the third "no".
  Key(KEY_LBUTTON);
  MouseTo(550, 400);   // onto no
  screen_.BoxInput();  // the move
  Key(KEY_LBUTTON);
  screen_.BoxInput();
  EXPECT_EQ(screen_.notes, (std::vector<std::string>{"no", "no", "no"}));
}

// ---- Back to the game screen.

TEST_F(ScreenSceneTest, ReturningToTheGameRecomposesItsFrame) {
  DrawSurface* first = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  DrawSurface* source = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(first->Create(1024, 768), 0);
  ASSERT_EQ(source->Create(1024, 768), 0);
  // The game frame is recomposed for a return to the game, and for a return to the configuration
  // unless it comes from the volume screen. The page is redrawn in the same cases, except while a
  // choice is open.
  struct Case {
    const char* name;
    int return_scene;
    bool volume, choice_open;
    bool recomposed, page_redrawn;
  } cases[] = {{"game", SCENE_GAME, false, false, true, true},
               {"game with a choice open", SCENE_GAME, false, true, true, false},
               {"title", SCENE_TITLE, false, false, false, false},
               {"map", SCENE_MAP, false, false, false, false},
               {"action menu", SCENE_PART_MENU, false, false, false, false},
               {"configuration from the volume screen", SCENE_CONFIG, true, false, false, false},
               {"configuration from elsewhere", SCENE_CONFIG, false, false, true, true}};
  for (const Case& c : cases) {
    hosts_.calls.clear();
    if (c.choice_open) {
      const SurfaceRect whole{0, 0, 1024, 768};
      g_choice_menu.Open(g_app.screen(), &whole, 1, 0);
    }
    screen_.SetReturnScene(c.return_scene);
    // A pending key must be gone after the return. If it stayed, the screen returned to would take
    // the same click as its own.
    Key(KEY_LBUTTON);
    screen_.ReturnWithSnapshot(first, source, c.volume);
    EXPECT_EQ(g_app.current_scene(), c.return_scene) << c.name;
    EXPECT_EQ(hosts_.Called("Transition 20 whole"), c.recomposed) << c.name;
    EXPECT_EQ(hosts_.Called("BeginPage"), c.page_redrawn) << c.name;
    EXPECT_EQ(hosts_.Called("ShowCursor"), c.page_redrawn) << c.name;
    EXPECT_EQ(g_input.code(), 0) << c.name;
    EXPECT_EQ(screen_.hover(), -1) << c.name;
    // Closed after each case, or the open choice would carry over and suppress the page redraw in
    // the following ones.
    g_choice_menu.Close();
  }
  g_app.renderer()->DestroySurface(first);
  g_app.renderer()->DestroySurface(source);
}

// With no picture to show, the scene change still happens and just the transition is left out, so
// a screen can't get stuck for lack of a work surface.
TEST_F(ScreenSceneTest, TheWorkSurfaceWayNeedsAPicture) {
  screen_.SetReturnScene(SCENE_GAME);
  screen_.ReturnWithWorkSurface();  // the interpreter has none yet
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(hosts_.transitions, 0);
}

TEST_F(ScreenSceneTest, UnloadingWhenNoLongerCurrent) {
  g_app.SetScene(SCENE_CONFIG);
  screen_.UnloadIfLeft();
  EXPECT_EQ(screen_.unloads, 0);
  g_app.SetScene(SCENE_GAME);
  screen_.UnloadIfLeft();
  EXPECT_EQ(screen_.unloads, 1);
}

// The phase and return scene read back as stored. Enter() puts the phase back to 0, so a screen
// opened again doesn't resume in an old phase.
TEST_F(ScreenSceneTest, EnterAndTheStoredValues) {
  screen_.StorePhase(4);
  screen_.SetReturnScene(SCENE_TITLE);
  EXPECT_EQ(screen_.phase(), 4);
  EXPECT_EQ(screen_.return_scene(), SCENE_TITLE);
  screen_.Enter();
  EXPECT_EQ(screen_.phase(), 0);
}

}  // namespace
