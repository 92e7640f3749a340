// part_menu_scene_test.cpp: the action menu: which categories show and in
// what order, the items and back, the action codes, the picture taken on
// every visit, the status panel, the boxes and what a replay refuses.
#include "screens/part_menu_scene.h"

#include <climits>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "screens/menu_screen_fixture.h"

namespace {

using namespace menu_sheets;
using screen_test::MenuScreenTest;

constexpr int kEsc = 27, kKeyQ = 81;
constexpr int kKeyC = 67, kKeyD = 68, kKeyL = 76, kKeyS = 83, kKeyV = 86, kKeyY = 89;
// Differs from the sheet colours, so a pixel of it means that the game picture shows through the
// menu.
constexpr uint32_t kGamePicture = 0x00336699;

// Opens the action menu over a known game picture. Items are switched on through the local flags,
// and results are read from the pixels, the hit areas and the action flag.
class PartMenuSceneTest : public MenuScreenTest {
 protected:
  // The game picture behind the menu, then the visit.
  void Open(uint32_t picture = kGamePicture) {
    // The picture has to be on the screen before the visit, because the menu copies it while
    // loading.
    g_app.screen()->Fill(Ref(picture), nullptr);
    Visit(SCENE_PART_MENU);
  }
  void Set(std::initializer_list<int> flags, int value = 1) {
    for (int f : flags) Local(f) = value;
  }
  // Category numbers from top to bottom, as the menu lists them.
  std::vector<int> Visible() {
    std::vector<int> v;
    for (int k = 0; k < Menu().visible_count(); ++k) v.push_back(Menu().visible(k));
    return v;
  }
  // Takes the position on the screen, not the category number: if only categories 3 and 5 show,
  // category 5 is at position 1, y = 444.
  static int CategoryY(int k) { return 366 + 58 * k + 20; }
  // A point inside an item's row; rows are 52 apart, so row 1 is read at y = 140.
  static int ItemY(int row) { return 78 + 52 * row + 10; }
  bool OnMenu() const { return g_app.current_scene() == SCENE_PART_MENU; }
};

// A category shows as soon as one of its items is switched on. The item flags are 300 plus the
// action code, so 325 is code 25 in category 5 and 302 is code 2 in category 3. The open category
// is given as 8 plus its number, or -1 for none. In the last case 12 stays open from the case
// before, although category 0 is now the first visible one.
TEST_F(PartMenuSceneTest, VisibleCategoriesInTheirOrder) {
  struct Case {
    std::vector<int> flags;
    std::vector<int> visible;
    int open;  // the first visible one, or the one open before while it is visible
  } cases[] = {
      {{325, 302}, {3, 5}, 11},
      {{327}, {}, -1},  // back alone makes no category
      {{326, 301, 303}, {0, 3, 5}, 8},
      {{324}, {4}, 12},
      {{308, 321, 314, 301, 322, 325}, {0, 1, 2, 3, 4, 5}, 12},
  };
  for (const Case& c : cases) {
    // Clears the whole range first, so flags from the previous case cannot keep a category
    // visible. The value 2 switches an item on just as the 1 used in other tests does.
    for (int f = 301; f <= 327; ++f) Local(f) = 0;
    for (int f : c.flags) Local(f) = 2;
    Open();
    EXPECT_EQ(Visible(), c.visible) << c.flags.front();
    EXPECT_EQ(Menu().open(), c.open);
    for (size_t k = 0; k < c.visible.size(); ++k) {
      // The hit area is found by category number, but its height on the screen follows from the
      // position k.
      const HitArea& a = g_input.area(PART_HIT_CATEGORY_FIRST + c.visible[k]);
      EXPECT_EQ(a.enabled, 1);
      EXPECT_EQ(a.y, 366 + 58 * static_cast<int>(k));
      EXPECT_EQ(a.width, 200);
      EXPECT_EQ(a.height, 54);
    }
    if (c.visible.empty()) {
      for (int i = 0; i <= 13; ++i)
        EXPECT_EQ(g_input.area(i).enabled, 0) << "nothing opened: " << i;
      EXPECT_TRUE(Shows(300, 650, kHelpNone));
    }
    Press(kEsc);
    Press(KEY_RBUTTON);  // no
    Tick();
    // No item was chosen, so the menu has not left by itself. Its phase is put back to loading by
    // hand, as a chosen item would leave it, so the next Open is a fresh visit.
    g_app.SetScene(SCENE_GAME);
    Menu().SetMode(PART_PHASE_LOAD);
  }
}

TEST_F(PartMenuSceneTest, ActionCodeTable) {
  // Rows are items within a category. -1 marks a row without an item, and row 7 is back, code 27,
  // in every category.
  constexpr int kCodes[6][8] = {
      {3, 4, -1, 5, 6, 8, 7, 27},       {15, 16, 17, 18, 19, 21, 20, 27},
      {9, 10, 11, 12, 13, -1, 14, 27},  {-1, -1, -1, -1, -1, 2, 1, 27},
      {-1, 23, -1, 24, -1, 22, -1, 27}, {-1, 26, -1, -1, -1, -1, 25, 27},
  };
  for (int c = 0; c < 6; ++c)
    for (int row = 0; row < 8; ++row)
      EXPECT_EQ(PartMenuScene::ActionCode(c, row), kCodes[c][row]) << c << "," << row;
  // With no category open even the back row gives no code.
  for (int row = 0; row < 8; ++row)
    EXPECT_EQ(PartMenuScene::ActionCode(-1, row), -1) << "none open";
}

TEST_F(PartMenuSceneTest, AnItemStoresItsCodeAndReturns) {
  // Switches on rows 0 and 1 of category 0, whose codes are 3 and 4; clicking row 1 must therefore
  // store 4.
  Set({303, 304}, 2);
  Open();
  EXPECT_EQ(g_input.area(2).enabled, 0) << "category 0 has no row 2";
  EXPECT_EQ(g_input.area(PART_HIT_BACK).enabled, 0);
  MouseTo(966 + 10, ItemY(1));
  Tick();
  EXPECT_TRUE(Shows(966 + 10, ItemY(1), ItemLit(1)));
  EXPECT_TRUE(Shows(300, 650, ItemHelp(1)));
  Press(KEY_LBUTTON);
  EXPECT_EQ(Local(FLAG_PART_ACTION), 4);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Menu().phase(), PART_PHASE_LOAD) << "the next visit takes the picture again";
  EXPECT_TRUE(Shows(800, 700, kPanel)) << "the bottom panel is on the screen";
}

TEST_F(PartMenuSceneTest, BackOnlyWhileACategoryIsOpen) {
  // Flag 327 allows back, but it brings up no category, so there is nothing to go back from yet.
  Set({327});
  Open();
  EXPECT_EQ(g_input.area(PART_HIT_BACK).enabled, 0);
  Press(KEY_RBUTTON);
  EXPECT_TRUE(OnMenu()) << "a right click is nothing here";
  Press(kEsc);
  Press(KEY_RBUTTON);
  Tick();
  g_app.SetScene(SCENE_GAME);
  Menu().SetMode(PART_PHASE_LOAD);
  // Flag 309 is the first item of category 2. Flag 327 is still set from above, so back becomes
  // available now that a category is open.
  Set({309});
  Open();
  EXPECT_EQ(g_input.area(PART_HIT_BACK).enabled, 1);
  MouseTo(966 + 10, 455 + 10);
  Tick();
  EXPECT_TRUE(Shows(966 + 10, 455 + 10, kBackLit));
  EXPECT_TRUE(Shows(300, 650, kHelpBack));
  Press(KEY_LBUTTON);
  EXPECT_EQ(Local(FLAG_PART_ACTION), kPartActionBack);
}

TEST_F(PartMenuSceneTest, CategoriesOpenAndLookTheirPart) {
  Set({303, 315});
  Open();
  EXPECT_EQ(Menu().open(), 8);
  // Category 0 is open and drawn with look 2, while category 1 has the normal look 0.
  EXPECT_TRUE(Shows(100, CategoryY(0), CategoryLook(0, 2)));
  EXPECT_TRUE(Shows(100, CategoryY(1), CategoryLook(1, 0)));
  EXPECT_TRUE(Shows(300, 650, kHelpOpen));
  MouseTo(100, CategoryY(1));
  Tick();
  EXPECT_TRUE(Shows(100, CategoryY(1), CategoryLook(1, 1)));
  Press(KEY_LBUTTON);
  EXPECT_EQ(Menu().open(), 9);
  // The click changes the open category, and one more tick brings the new looks and items to the
  // screen.
  Tick();
  EXPECT_TRUE(Shows(100, CategoryY(1), CategoryLook(1, 2)));
  EXPECT_TRUE(Shows(100, CategoryY(0), CategoryLook(0, 0)));
  // Hit areas 0 and up are the item rows of the open category, here category 1, whose first two
  // flags are 315 and 316.
  EXPECT_EQ(g_input.area(0).enabled, 1);  // flag 315
  EXPECT_EQ(g_input.area(1).enabled, 0);  // flag 316 is 0
  EXPECT_TRUE(Shows(966 + 10, ItemY(0), kItemColumn));
  EXPECT_TRUE(Shows(966 + 10, ItemY(1), kUnavailable));
  ClickAt(966 + 10, ItemY(0));
  EXPECT_EQ(Local(FLAG_PART_ACTION), 15);
  Open();
  EXPECT_EQ(Menu().open(), 9) << "the open category stays while it is visible";
}

TEST_F(PartMenuSceneTest, EscAlwaysAsksBeforeQuitting) {
  // Confirmations are switched off, and still the quit box has to appear.
  g_system_data.payload().confirmations = 0;
  Set({303});
  Open();
  hosts_.calls.clear();
  Press(kEsc);
  EXPECT_EQ(Menu().phase(), PART_PHASE_QUIT_BOX);
  EXPECT_TRUE(OnMenu());
  EXPECT_FALSE(hosts_.Called("HideCursor")) << "the quit box leaves the cursor";
  Press(kEsc);  // no
  // Closing the box takes a phase of its own; the following tick returns the menu to its main
  // phase.
  EXPECT_EQ(Menu().phase(), PART_PHASE_BOX_CLOSED);
  EXPECT_TRUE(hosts_.Called("Transition 20 whole"));
  Tick();
  EXPECT_EQ(Menu().phase(), PART_PHASE_MAIN);
  Press(kEsc);
  ClickAt(338 + 10, 339 + 10);  // yes
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
}

// Yes leads to the title, or during a replay to the recollection screen. The two ways of opening
// the box, key and button, are split between the passes. The status bar is hidden under the box
// and must be back after leaving.
TEST_F(PartMenuSceneTest, TitleBoxByQAndTheButton) {
  for (const int replay : {0, 1}) {
    hosts_.replay = replay;
    Set({303});
    Open();
    hosts_.calls.clear();
    if (replay) {
      Press(kKeyQ);
    } else {
      ClickAt(975 + 5, 4 + 5);
    }
    EXPECT_EQ(Menu().phase(), PART_PHASE_TITLE_BOX);
    EXPECT_TRUE(hosts_.Called("HideCursor"));
    EXPECT_EQ(Menu().status_bar_shown(), 0);
    ClickAt(338 + 10, 339 + 10);
    EXPECT_EQ(g_app.current_scene(), replay ? SCENE_MEMORY : SCENE_TITLE);
    EXPECT_EQ(Menu().phase(), PART_PHASE_LOAD);
    EXPECT_EQ(Menu().status_bar_shown(), 1);
  }
}

// The flow chart leaves the menu in its load phase, so the next visit takes a new game picture.
// The other screens leave it in the back phase, which redraws over the picture it already has.
TEST_F(PartMenuSceneTest, ShortcutsOpenTheirScreens) {
  struct Case {
    int key;
    int scene;
    int phase;
  } cases[] = {
      {kKeyS, SCENE_SAVE_LOAD, PART_PHASE_BACK},  {kKeyL, SCENE_SAVE_LOAD, PART_PHASE_BACK},
      {kKeyY, SCENE_FLOW_CHART, PART_PHASE_LOAD}, {kKeyD, SCENE_PLAY_DATA, PART_PHASE_BACK},
      {kKeyC, SCENE_CONFIG, PART_PHASE_BACK},     {kKeyV, SCENE_VOLUME, PART_PHASE_BACK}};
  Set({303});
  for (const Case& c : cases) {
    Open();
    hosts_.calls.clear();
    Press(c.key);
    EXPECT_EQ(g_app.current_scene(), c.scene) << c.key;
    EXPECT_EQ(Visited(c.scene).return_scene, SCENE_PART_MENU) << c.key;
    EXPECT_EQ(Menu().phase(), c.phase) << c.key;
    // The key must be used up here, or the screen that opens would receive it too.
    EXPECT_EQ(g_input.code(), 0) << c.key;
    EXPECT_EQ(hosts_.Called("BgmService 1"), c.scene == SCENE_VOLUME) << c.key;
    g_app.SetScene(SCENE_GAME);
    Menu().SetMode(PART_PHASE_LOAD);
  }
}

TEST_F(PartMenuSceneTest, AReplayGreysAndRefusesFourButtons) {
  hosts_.replay = 1;
  Set({303});
  Open();
  // Areas 14 to 17 are the refused buttons; 18 to 20 stay active.
  for (int t = 14; t <= 20; ++t) EXPECT_EQ(g_input.area(t).enabled, t >= 18 ? 1 : 0) << t;
  for (const int x : {723, 765, 807, 849}) EXPECT_TRUE(Shows(x + 5, 4 + 5, kHudGrey)) << x;
  // The keys of the greyed buttons are swallowed without a change of screen, while the
  // configuration key below still works.
  for (const int key : {kKeyS, kKeyL, kKeyD, kKeyY}) {
    Press(key);
    EXPECT_TRUE(OnMenu()) << key;
    EXPECT_EQ(g_input.code(), 0) << "released: " << key;
  }
  Press(kKeyC);
  EXPECT_EQ(g_app.current_scene(), SCENE_CONFIG);
}

TEST_F(PartMenuSceneTest, StatusPanelOnlyWhileFlagZeroIsOne) {
  Set({303});
  // The flag has to be exactly 1; the case with 2 shows that another nonzero value hides the
  // panel.
  for (const int shown : {1, 0, 2}) {
    Local(FLAG_PART_STATUS_SHOWN) = shown;
    Open();
    EXPECT_EQ(Shows(20, 60, kStatusPanel), shown == 1) << shown;
    // Choosing an item leaves the menu, so the next pass opens it as a new visit with the changed
    // flag.
    ClickAt(966 + 10, ItemY(0));
  }
  // Values far off the sheet draw nothing and do no harm.
  Local(FLAG_PART_STATUS_SHOWN) = 1;
  Local(FLAG_PART_STATUS_FIRST) = INT32_MAX;
  Local(FLAG_PART_STATUS_SECOND) = INT32_MIN;
  Open();
  EXPECT_TRUE(Shows(20, 60, kStatusPanel));
}

TEST_F(PartMenuSceneTest, TheGamePictureIsTakenOnEveryVisit) {
  Set({303});
  Open(0x00112233);
  EXPECT_TRUE(Shows(500, 300, 0x00112233));
  ClickAt(966 + 10, ItemY(0));
  Open(0x00445566);
  EXPECT_TRUE(Shows(500, 300, 0x00445566));
  // Back from another screen it only redraws.
  Press(kKeyC);
  // The new colour on the screen must be ignored: the menu came back from the configuration screen
  // and still holds the picture from its own visit.
  g_app.screen()->Fill(Ref(0x00778899), nullptr);
  g_app.SetScene(SCENE_PART_MENU);
  Tick();
  EXPECT_EQ(Menu().phase(), PART_PHASE_MAIN);
  EXPECT_TRUE(Shows(500, 300, 0x00445566));
}

TEST_F(PartMenuSceneTest, EveryDrawnCategoryIsRestored) {
  Set({308, 321, 314, 301, 322, 325});
  Open();
  // With six categories showing, position and number agree, so this is category 5.
  MouseTo(100, CategoryY(5));
  Tick();
  EXPECT_TRUE(Shows(195, CategoryY(5), CategoryLook(5, 1)));
  // Moving off the category redraws it in its normal look. If the picture below were not restored
  // first, the hovered look would remain visible in the soft strip at x 190 to 199.
  MouseTo(500, 300);
  Tick();
  // The normal look is soft at its right edge: the game picture shows again.
  EXPECT_TRUE(Shows(195, CategoryY(5), kGamePicture));
  EXPECT_TRUE(Shows(100, CategoryY(5), CategoryLook(5, 0)));
}

// Counts are clamped to 0 to 99 because there is room for two digits: 100 shows as 99 and -5 as 0.
// The extreme 32-bit values must clamp in the same way.
TEST_F(PartMenuSceneTest, CountsShowTwoDigits) {
  struct Case {
    int32_t value;
    int shown;
  } cases[] = {{-5, 0}, {0, 0}, {7, 7}, {99, 99}, {100, 99}, {INT32_MAX, 99}, {INT32_MIN, 0}};
  for (const Case& c : cases) EXPECT_EQ(PartMenuScene::CountShown(c.value), c.shown) << c.value;
}

}  // namespace
