// map_scene_test.cpp: the map screen on the fake clock: where markers stand,
// what each one answers, the 30-second limit and what does not count
// against it, the gauge, the sheet by time of day, the help, the mask, the
// shortcuts and their refusals, and the title box.
#include "screens/map_scene.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "screens/menu_screen_fixture.h"

namespace {

using namespace menu_sheets;
using screen_test::MenuScreenTest;

constexpr int kSpace = 32, kEsc = 27;
constexpr int kKeyC = 67, kKeyD = 68, kKeyL = 76, kKeyS = 83, kKeyV = 86, kKeyY = 89;

class MapSceneTest : public MenuScreenTest {
 protected:
  void Open() { Visit(SCENE_MAP); }
  // The middle of marker m's picture where it stands.
  void MouseToMarker(int m) {
    // The position is known only once the map has been built, so call this after Open. Ten pixels
    // in from the corner lies inside even the smallest marker, which is 32 by 32.
    const MapScene::PlacedMarker& p = Map().marker(m);
    MouseTo(p.x + 10, p.y + 10);
  }
  bool OnMap() const { return g_app.current_scene() == SCENE_MAP; }
  // Time passes, then a frame sees it.
  void After(uint32_t ms) {
    // The clock moves only when told to, so the tests can stop one millisecond on either side of
    // the limit.
    clock_->Advance(ms);
    Tick();
  }
};

// Flag 217 + m holds the area type of marker m, and zero or less leaves it out. Each marker moves
// the next one in its area to the right: marker 1 stands at 650 + 48 = 698, and marker 8 at 218 +
// 80 = 298 because marker 7 is wide. Marker 14 stands at 48 although marker 13 is only 32 wide, so
// the step is not always the picture's width.
TEST_F(MapSceneTest, MarkersStackInTheirAreaInFlagOrder) {
  Local(217) = 1;   // marker 0, type 1
  Local(218) = 1;   // marker 1, same type: 48 to the right
  Local(224) = 2;   // marker 7, the wide one
  Local(225) = 2;   // marker 8: 80 to the right of the wide one
  Local(229) = -3;  // not placed
  Local(230) = 99;  // outside 1..11: the default place
  Local(231) = 12;  // also outside: stacks on the same default
  Open();
  struct Case {
    int m;
    bool visible;
    int x, y;
  } cases[] = {{0, true, 650, 337}, {1, true, 698, 337}, {7, true, 218, 216}, {8, true, 298, 216},
               {12, false, 0, 0},   {13, true, 0, 0},    {14, true, 48, 0},   {2, false, 0, 0}};
  for (const Case& c : cases) {
    const MapScene::PlacedMarker& p = Map().marker(c.m);
    EXPECT_EQ(p.visible, c.visible) << c.m;
    if (!c.visible) {
      // A marker that is not placed must also lose its hit area, or an unseen spot would still
      // answer.
      EXPECT_EQ(g_input.area(MAP_HIT_MARKER_FIRST + c.m).enabled, 0) << c.m;
      continue;
    }
    EXPECT_EQ(p.x, c.x) << c.m;
    EXPECT_EQ(p.y, c.y) << c.m;
    const HitArea& a = g_input.area(MAP_HIT_MARKER_FIRST + c.m);
    EXPECT_EQ(a.x, c.x) << c.m;
    EXPECT_EQ(a.width, c.m == 7 ? 80 : c.m >= 13 ? 32 : 48) << c.m;
    EXPECT_EQ(a.height, c.m >= 13 ? 32 : 92) << c.m;
  }
  // Drawn where they stand, the hovered one lit.
  EXPECT_TRUE(Shows(650 + 5, 337 + 5, kMarker));
  MouseToMarker(1);
  Tick();
  EXPECT_TRUE(Shows(698 + 5, 337 + 5, kMarkerLit));
  EXPECT_TRUE(Shows(650 + 5, 337 + 5, kMarker));
}

TEST_F(MapSceneTest, EachMarkerAnswersItsResult) {
  // Indexed by marker. The results have gaps (marker 0 gives 0, marker 1 gives 2, marker 13 gives
  // 19), so they cannot be worked out from the marker number.
  constexpr int kResults[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20};
  for (int m = 0; m < 15; ++m) {
    // Just one marker is placed per round, so no other can lie under the mouse. The result starts
    // at -1 because 0 is a real answer, that of marker 0.
    for (int f = 217; f <= 231; ++f) Local(f) = f == 217 + m ? 3 : 0;
    Local(FLAG_MAP_RESULT) = -1;
    hosts_.calls.clear();
    Open();
    ASSERT_TRUE(OnMap()) << m;
    MouseToMarker(m);
    Tick();
    EXPECT_EQ(Map().hover(), MAP_HIT_MARKER_FIRST + m);
    Press(KEY_LBUTTON);
    EXPECT_EQ(Local(FLAG_MAP_RESULT), kResults[m]) << m;
    EXPECT_EQ(g_app.current_scene(), SCENE_GAME) << m;
    EXPECT_EQ(Map().phase(), MAP_PHASE_BUILD) << "the next visit rebuilds";
    EXPECT_EQ(g_input.mask_on(), 0);
    EXPECT_TRUE(hosts_.Called("RefreshFlagWindow")) << m;
  }
}

TEST_F(MapSceneTest, ExitsAnswerAndAreasDoNothing) {
  struct Case {
    int x, y;
    int result;  // -1: stays on the map
  } cases[] = {{820, 85, kMapResultLeave}, {930, 520, kMapResultSecondExit}, {130, 450, -1}};
  // The case that stays on the map has to come last, since the checks after the loop look at the
  // screen it leaves behind.
  for (const Case& c : cases) {
    Local(FLAG_MAP_RESULT) = -1;
    Open();
    ClickAt(c.x, c.y);
    EXPECT_EQ(Local(FLAG_MAP_RESULT), c.result) << c.x;
    EXPECT_EQ(OnMap(), c.result < 0) << c.x;
  }
  EXPECT_EQ(Map().hover(), 3) << "area 3 through the mask";
  EXPECT_TRUE(Shows(118 + 5, 445 + 5, kAreaLit));
  EXPECT_TRUE(Shows(13 + 5, 509 + 5, PlaceStrip(3)));
  EXPECT_TRUE(Shows(600, 650, HelpStrip(0, 3)));
}

TEST_F(MapSceneTest, OnlyAreaNumbersOfTheMaskCount) {
  // With marker 0 placed, hit area 23 is live. A mask pixel of green 23 would then light a marker
  // far from the mouse if mask values were not limited to area numbers.
  Local(217) = 1;  // marker 0: hit area 23, elsewhere
  Open();
  for (const int x : {10, 70}) {  // mask green 23 and 200
    MouseTo(x, 605);
    Tick();
    Tick();
    EXPECT_EQ(Map().hover(), -1) << x;
  }
  // A real area still answers afterwards, so the refused values have not switched the mask off.
  MouseTo(130, 450);
  Tick();
  EXPECT_EQ(Map().hover(), 3);
}

TEST_F(MapSceneTest, ThirtySecondsEndTheMapEvenOverAMarker) {
  Local(217) = 1;
  Open();
  MouseToMarker(0);
  Tick();
  // The three steps see 29999, 30000 and 30001 ms. Only the last is over the limit, and it gives
  // the leave result although the mouse rests on a marker.
  After(kMapTimeLimitMs - 1);
  EXPECT_TRUE(OnMap());
  After(1);
  EXPECT_TRUE(OnMap()) << "30 seconds exactly still count as within";
  After(1);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Local(FLAG_MAP_RESULT), kMapResultLeave);
}

TEST_F(MapSceneTest, HelpTimeDoesNotCount) {
  Open();
  After(10000);
  Press(kSpace);
  EXPECT_TRUE(Map().paused());
  EXPECT_TRUE(Shows(500, 292 + 20, kOverlay));
  // These 60 seconds are left out of the count. The map has used 10000 before the help, reaches
  // 29990 after the next wait and 30010 after the last one, which ends it.
  After(60000);
  EXPECT_TRUE(OnMap());
  EXPECT_TRUE(Shows(500, 292 + 20, kOverlay)) << "the map stands still under the help";
  Press(KEY_RBUTTON);  // closes the help
  EXPECT_FALSE(Map().paused());
  Tick();
  EXPECT_TRUE(Shows(500, 292 + 20, kMapPicture[0]));
  After(19990);
  EXPECT_TRUE(OnMap());
  After(20);
  EXPECT_FALSE(OnMap());
}

// The box takes the map from its main phase to the title box, then back, then main again, with the
// mask on only in main. Counted time is 10000 + 19000 = 29000, then 30100, so the 60 seconds under
// the box are left out.
TEST_F(MapSceneTest, TitleBoxTimeDoesNotCount) {
  Open();
  After(10000);
  ClickAt(975 + 5, 4 + 5);  // the title button
  ASSERT_EQ(Map().phase(), MAP_PHASE_TITLE_BOX);
  EXPECT_EQ(g_input.mask_on(), 0) << "no area answers under the box";
  EXPECT_EQ(Map().status_bar_shown(), 0);
  After(60000);
  ClickAt(526 + 10, 339 + 10);  // no
  EXPECT_EQ(Map().phase(), MAP_PHASE_BACK);
  EXPECT_EQ(Map().status_bar_shown(), 1);
  Tick();
  EXPECT_EQ(Map().phase(), MAP_PHASE_MAIN);
  EXPECT_EQ(g_input.mask_on(), 1);
  EXPECT_TRUE(hosts_.Called("Transition 20 whole"));
  After(19000);
  EXPECT_TRUE(OnMap());
  After(1100);
  EXPECT_FALSE(OnMap());
}

TEST_F(MapSceneTest, TitleBoxYesGoesToTheTitle) {
  // The replay setting picks where yes leads: the memory screen when it is 1, the title when it is
  // 0. Both ways reset the map to its build phase, which lets the second round open it afresh.
  for (const int replay : {0, 1}) {
    hosts_.replay = replay;
    Open();
    ClickAt(975 + 5, 4 + 5);
    ClickAt(338 + 10, 339 + 10);  // yes
    EXPECT_EQ(g_app.current_scene(), replay ? SCENE_MEMORY : SCENE_TITLE);
    EXPECT_EQ(Map().phase(), MAP_PHASE_BUILD);
    EXPECT_EQ(g_input.mask_on(), 0);
  }
}

TEST_F(MapSceneTest, OtherScreenTimeDoesNotCount) {
  Open();
  After(10000);
  Press(kKeyC);
  ASSERT_EQ(g_app.current_scene(), SCENE_CONFIG);
  EXPECT_EQ(Visited(SCENE_CONFIG).return_scene, SCENE_MAP);
  EXPECT_EQ(Map().phase(), MAP_PHASE_BACK);
  EXPECT_EQ(g_input.mask_on(), 0);
  // Only the clock moves, as the map gets no frames while another screen is up. On return the map
  // takes up its count at 10000, so 19990 more is within the limit and a further 20 is not.
  clock_->Advance(100000);
  g_app.SetScene(SCENE_MAP);
  Tick();
  EXPECT_EQ(Map().phase(), MAP_PHASE_MAIN);
  After(19990);
  EXPECT_TRUE(OnMap());
  After(20);
  EXPECT_FALSE(OnMap());
}

// Two pauses follow each other without a map frame between them: 40000 under the help and 1000 on
// the other screen. Neither may count, which leaves 5000 + 24990 = 29990, and then 30010.
TEST_F(MapSceneTest, HelpTimeBeforeAShortcutDoesNotCount) {
  Open();
  After(5000);
  Press(kSpace);
  After(40000);
  Press(kKeyC);  // with the help still up
  ASSERT_EQ(g_app.current_scene(), SCENE_CONFIG);
  clock_->Advance(1000);
  g_app.SetScene(SCENE_MAP);
  Tick();
  After(24990);
  EXPECT_TRUE(OnMap());
  After(20);
  EXPECT_FALSE(OnMap());
}

TEST_F(MapSceneTest, TimeThatRanOutBeforeAHandOverEndsTheVisitCleanly) {
  Open();
  // After would run a frame here and end the map before the key was pressed. Moving the clock
  // alone lets the key meet a limit that has already passed.
  clock_->Advance(kMapTimeLimitMs + 1);
  Press(kKeyC);  // the key is read before the time
  ASSERT_EQ(g_app.current_scene(), SCENE_CONFIG);
  g_app.SetScene(SCENE_MAP);
  // Cleared so that the check below sees only the returning frame, which must end the visit before
  // it plays the transition back to the map.
  hosts_.calls.clear();
  Tick();
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Local(FLAG_MAP_RESULT), kMapResultLeave);
  EXPECT_EQ(Map().phase(), MAP_PHASE_BUILD);
  EXPECT_FALSE(hosts_.Called("Transition 20 whole"));
  // The next visit has its own 30 seconds.
  Open();
  EXPECT_TRUE(OnMap());
  // If the 30001 ms of the earlier visit were carried over, the map would already have closed by
  // now.
  After(29000);
  EXPECT_TRUE(OnMap());
}

// The limit is worth 1024 pixels, so 15000 ms adds 512. Bases 0 to 2 start at that many times
// 1024, and from 3 on the start is counted from 3 again: base 5 starts at 2048 and reaches 3072
// when the time is up. Negative bases start at 0, the right edge stops at 4096, and time past the
// limit adds nothing.
TEST_F(MapSceneTest, GaugeStartsByFlag404AndGrows) {
  struct Case {
    int32_t base;
    uint32_t elapsed;
    int32_t right;
  } cases[] = {{0, 0, 0},        {0, 15000, 512},      {0, 30000, 1024},  {1, 0, 1024},
               {2, 0, 2048},     {3, 15000, 512},      {4, 0, 1024},      {5, 30000, 3072},
               {-4, 15000, 512}, {INT32_MAX, 0, 4096}, {INT32_MIN, 0, 0}, {0, 90000, 1024}};
  for (const Case& c : cases) {
    const SurfaceRect r = MapScene::GaugeRect(c.base, c.elapsed);
    EXPECT_EQ(r.x1, c.right) << c.base << " " << c.elapsed;
    EXPECT_EQ(r.y0, 914);
    EXPECT_EQ(r.y1, 924);
  }
  // On the screen: the strip at 0,617 after the empty one.
  Local(FLAG_MAP_GAUGE_BASE) = 0;
  Open();
  After(15000);
  // Half the time puts the edge at 512, so 500 is filled and 530 is not.
  EXPECT_TRUE(Shows(500, 620, kGauge));
  EXPECT_TRUE(Shows(530, 620, kGaugeEmpty));
  Local(FLAG_MAP_GAUGE_BASE) = 7;  // read when the map becomes interactive only
  After(1);
  EXPECT_TRUE(Shows(530, 620, kGaugeEmpty));
  Press(KEY_RBUTTON);
  g_app.SetScene(SCENE_GAME);
  // The map was left from outside without giving an answer, so its phase is put back by hand.
  // Without this the next visit would not read the new base.
  Map().SetMode(MAP_PHASE_BUILD);
  Local(FLAG_MAP_GAUGE_BASE) = 1;
  Open();
  EXPECT_TRUE(Shows(1000, 620, kGauge)) << "full from the start";
  EXPECT_TRUE(Shows(800, 700, kPanel)) << "the bottom panel under the gauge";
}

TEST_F(MapSceneTest, SheetByTimeOfDay) {
  struct Case {
    int32_t time;
    const char* sheet;  // null: the one loaded before stays
    int picture;
  } cases[] = {{4, "map_night", 2},    {0, "map_morning", 0},   {1, "map_morning", 0},
               {2, "map_morning", 0},  {3, "map_evening", 1},   {6, "map_evening", 1},
               {5, "map_midnight", 3}, {-1, "map_midnight", 3}, {INT32_MAX, "map_midnight", 3}};
  // Each case is a whole visit that ends through the leave exit, so the next Open builds again and
  // picks its sheet by the new time.
  for (const Case& c : cases) {
    Local(FLAG_TIME_OF_DAY) = c.time;
    Open();
    ASSERT_NE(Map().sheet_name(), nullptr);
    EXPECT_STREQ(Map().sheet_name(), c.sheet) << c.time;
    EXPECT_TRUE(Shows(500, 300, kMapPicture[c.picture])) << c.time;
    Press(KEY_RBUTTON);
    ClickAt(820, 85);  // leave
  }
  // Time 7 names no sheet, while -1, 5 and INT32_MAX all give the midnight one.
  EXPECT_EQ(MapScene::SheetForTime(7), nullptr);
}

TEST_F(MapSceneTest, MarkerHelpByItsState) {
  Local(217) = 1;
  Open();
  MouseToMarker(0);
  Tick();
  EXPECT_TRUE(Shows(600, 650, HelpStrip(1, 0))) << "state 0: column 1";
  // The state is read on each frame, so changing the flag under a resting mouse is enough to
  // change the help strip and the label.
  Local(FLAG_MAP_MARKER_STATE_FIRST) = 2;
  Tick();
  EXPECT_TRUE(Shows(600, 650, HelpStrip(2, 0)));
  EXPECT_TRUE(Shows(175 + 5, 668 + 5, Label(2)));
  Local(FLAG_MAP_MARKER_STATE_FIRST) = INT32_MIN;  // a label off the sheet: nothing, no fault
  Tick();
  // The strip takes the same column as for state 2; only the label has nothing to show.
  EXPECT_TRUE(Shows(600, 650, HelpStrip(2, 0)));
  MouseTo(820, 117);  // the help button
  Tick();
  EXPECT_TRUE(Shows(820, 117, kButtonLit));
  EXPECT_TRUE(Shows(600, 650, HelpStrip(0, 13)));
}

TEST_F(MapSceneTest, HelpOverlayByButtonAndAnyClickCloses) {
  Open();
  ClickAt(820, 117);
  EXPECT_TRUE(Map().paused());
  ClickAt(820, 117);  // the help button again
  EXPECT_FALSE(Map().paused());
  Press(kSpace);
  EXPECT_TRUE(Map().paused());
  // The same point leaves the map when no help is up, so this shows that the closing click is used
  // up and does not reach the exit below.
  ClickAt(820, 85);  // leave, while the help is up: only closes it
  EXPECT_FALSE(Map().paused());
  EXPECT_TRUE(OnMap());
  Press(kSpace);
  Press(kEsc);
  EXPECT_FALSE(Map().paused());
  EXPECT_TRUE(OnMap()) << "Esc never leaves the map";
}

TEST_F(MapSceneTest, ShortcutsOpenTheirScreens) {
  // A mode of -1 means the screen has no save or load mode to check. Save is 0 and load is 1.
  struct Case {
    int key;
    int scene;
    int save_load_mode;
  } cases[] = {{kKeyS, SCENE_SAVE_LOAD, 0},   {kKeyL, SCENE_SAVE_LOAD, 1},
               {kKeyY, SCENE_FLOW_CHART, -1}, {kKeyD, SCENE_PLAY_DATA, -1},
               {kKeyC, SCENE_CONFIG, -1},     {kKeyV, SCENE_VOLUME, -1}};
  for (const Case& c : cases) {
    Open();
    DrawSurface* snapshot = g_app.snapshot();
    ASSERT_NE(snapshot, nullptr);
    // The snapshot is painted in a colour of its own, so a pixel that differs after the key press
    // proves that the frame was copied into it.
    snapshot->Fill(Ref(0x00123456), nullptr);
    hosts_.calls.clear();
    Press(c.key);
    EXPECT_EQ(g_app.current_scene(), c.scene) << c.key;
    EXPECT_EQ(Visited(c.scene).return_scene, SCENE_MAP) << c.key;
    if (c.save_load_mode >= 0) {
      EXPECT_EQ(Visited(c.scene).save_load_mode, c.save_load_mode) << c.key;
    }
    // The key is released at the hand-over, or the screen that opens could read it as its own.
    EXPECT_EQ(g_input.code(), 0) << c.key;
    EXPECT_EQ(Map().phase(), MAP_PHASE_BACK) << c.key;
    // Only the save screen keeps the frame as it is.
    EXPECT_EQ(SurfacePixel(snapshot, 500, 300) != 0x00123456, c.scene == SCENE_SAVE_LOAD) << c.key;
    EXPECT_EQ(hosts_.Called("BgmService 1"), c.scene == SCENE_VOLUME) << c.key;
    // Coming back and leaving by the exit ends the visit, so the next key starts from a newly
    // built map, not from the back phase.
    g_app.SetScene(SCENE_MAP);
    Tick();
    ClickAt(820, 85);
  }
}

TEST_F(MapSceneTest, ReplayRefusesSaveAndLoadOnly) {
  hosts_.replay = 1;
  Open();
  for (const int key : {kKeyS, kKeyL}) {
    Press(key);
    EXPECT_TRUE(OnMap()) << key;
    // A refused key is released as well, so it is not tried again on the following frames.
    EXPECT_EQ(g_input.code(), 0) << "released: " << key;
    EXPECT_EQ(Map().phase(), MAP_PHASE_MAIN);
  }
  ClickAt(723 + 5, 4 + 5);  // the save button
  EXPECT_TRUE(OnMap());
  // Play data and the flow chart still open in a replay, and the first refusals have left the map
  // able to hand over.
  Press(kKeyD);
  EXPECT_EQ(g_app.current_scene(), SCENE_PLAY_DATA);
  g_app.SetScene(SCENE_MAP);
  Tick();
  Press(kKeyY);
  EXPECT_EQ(g_app.current_scene(), SCENE_FLOW_CHART);
}

TEST_F(MapSceneTest, ButtonsLightUpAndOpenTheirScreens) {
  Open();
  MouseTo(765 + 5, 4 + 5);  // load
  // The button lights up only once a frame has seen the mouse on it. The click then opens the load
  // screen in the same mode as the L key.
  Tick();
  EXPECT_TRUE(Shows(765 + 5, 4 + 5, kHudLit));
  Press(KEY_LBUTTON);
  EXPECT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD);
  EXPECT_EQ(Visited(SCENE_SAVE_LOAD).save_load_mode, 1);
}

TEST_F(MapSceneTest, ALoadMadeFromTheMapRebuildsIt) {
  Local(217) = 1;
  Open();
  // The flags change after the phase is set, as a load would replace them. The next frame must
  // place the markers from the new values although the scene never changed: marker 0 goes and
  // marker 1 appears.
  Map().SetMode(MAP_PHASE_LOAD);  // as the save screen does
  Local(217) = 0;
  Local(218) = 2;
  Tick();
  EXPECT_FALSE(Map().marker(0).visible);
  EXPECT_TRUE(Map().marker(1).visible);
}

}  // namespace
