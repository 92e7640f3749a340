// entrance_scene_test.cpp: the title's state machine on the fake clock with
// fake hosts: the menu focus, the title music by the share of seen pictures,
// the first entry and the returns, the letter keys and their hand-overs, the
// items whose screens are missing, the quit box and the new game.
#include "screens/entrance_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/present.h"
#include "screens/screen_fixture.h"

namespace {

using screen_test::FakeHosts;
using screen_test::ScreenTest;
using screen_test::VisitedScene;

// Drives the title screen by ticking the application with made-up keys and mouse places, then
// reads back its phase, hover, pixels and the calls that the fake hosts wrote down as text. The
// fixture writes a sheet of plain colours and builds a scene table from a factory that reads two
// globals, so these must be set before the application starts. A test passes the first entry,
// often through ToMenu, feeds input and compares. Call lists are compared whole and in order, so
// they are emptied where a test's own part begins.
constexpr int kEnter = 13, kEsc = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
// Sheet colours (COLORREF) and the pixels they present as.
constexpr uint32_t kPicture = 0x00402010, kUnlit = 0x00808080, kLit = 0x0000C0FF;
// A COLORREF keeps red in its low byte while the presented pixel keeps it in the third, so
// 0x0000C0FF (red FF, green C0) comes out as 0xFFC000; the grey reads the same both ways.
constexpr uint32_t kUnlitPixel = 0x00808080, kLitPixel = 0x00FFC000;  // COLORREF 0x00BBGGRR

// A game screen that notes its slots into the hosts' calls, so the new
// game's order reads as one sequence.
class RecordingGame : public VisitedScene {
 public:
  explicit RecordingGame(FakeHosts* hosts) : hosts_(hosts) {}
  void Enter() override { hosts_->calls.push_back("game Enter"); }
  // The text must match the list in NewGameInItsOrder letter for letter: mode 1 becomes "game
  // SetMode 1". Run is not overridden here, so the base class still counts the runs.
  void SetMode(int mode) override {
    hosts_->calls.push_back("game SetMode " + std::to_string(mode));
  }

 private:
  FakeHosts* hosts_;
};

// The factory is a plain function without captures, so the fixture's hosts reach it through this
// pointer, which SetUp sets before it calls Tables.
FakeHosts* g_title_hosts = nullptr;
// The screens the table holds; the others are missing.
std::vector<int> g_present;

// The title is handled before the look-up, so it exists even when g_present leaves it out. Another
// index that is not in the list gives null, which means a missing screen: with {SCENE_GAME} the
// table holds the title and the game.
Scene* MakeTitleTestScene(int index) {
  if (index == SCENE_TITLE) return new EntranceScene(g_title_hosts->hosts());
  if (std::find(g_present.begin(), g_present.end(), index) == g_present.end()) return nullptr;
  if (index == SCENE_GAME) return new RecordingGame(g_title_hosts);
  return new VisitedScene;
}

class EntranceSceneTest : public ScreenTest {
 protected:
  // The sheet is 768 + 36 * 9 = 1092 pixels high: the nine lit items, 36 pixels each, lie below
  // the picture from x 344 to 688. It has to be on disk before the title's first frame, which
  // loads it.
  void SetUp() override {
    ScreenTest::SetUp();
    // The title picture with its unlit menu column, the lit items below it.
    WriteSheet("p_entrance", 1024, 768 + 36 * 9, kPicture,
               {{{0, 266, 344, 768}, kUnlit}, {{344, 768, 688, 768 + 36 * 9}, kLit}});
    g_title_hosts = &hosts_;
    Tables({SCENE_PLAY_DATA, SCENE_GAME, SCENE_CG_GALLERY, SCENE_MEMORY, SCENE_MUSIC_ROOM,
            SCENE_CONFIG, SCENE_VOLUME, SCENE_SAVE_LOAD});
    platform::ClearMessageBoxLog();
  }
  // The scene table with these screens beside the title, which is current.
  void Tables(std::vector<int> present) {
    // Set before Init, since the factory reads the list when it makes a scene. A test may call
    // Tables again with a shorter list.
    g_present = std::move(present);
    g_app.SetSceneFactory(MakeTitleTestScene);
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    g_app.SetScene(SCENE_TITLE);
    MouseTo(600, 100);  // over no item
    hosts_.calls.clear();
  }
  EntranceScene& Title() { return *static_cast<EntranceScene*>(g_app.GetScene(SCENE_TITLE)); }
  // One frame as the tick runs it.
  void Frame() { g_app.Tick(); }
  // First entry done, the menu up and the mouse's place seen.
  void ToMenu() {
    // The first frame does the whole entry and ends in the menu phase; the second lets the menu
    // take in the mouse. When the menu is already up, both are ordinary menu frames.
    Frame();
    ASSERT_EQ(Title().phase(), TITLE_PHASE_MENU);
    Frame();
    hosts_.calls.clear();
  }
  void Press(int key) {
    Key(key);
    Frame();
  }
  uint32_t Pixel(int x, int y) {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    // 0xFFFFFFFF cannot equal a masked 24-bit colour, so a missing image or a point past its edge
    // fails an equality check instead of matching by chance.
    return image && x < w && y < h ? image[y * w + x] & 0xFFFFFF : 0xFFFFFFFF;
  }
  // Mouse over item i of the menu.
  void OverItem(int i) { MouseTo(100, 268 + 48 * i + 10); }
};

TEST_F(EntranceSceneTest, FocusWrapsAroundTheNineItems) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    int focus;
  } cases[] = {
      {"no focus, up: the last item", {kUp}, 8}, {"no focus, down: the first item", {kDown}, 0},
      {"first item, up", {kDown, kUp}, 8},       {"last item, down", {kUp, kDown}, 0},
      {"down and down", {kDown, kDown}, 1},      {"left is up", {kDown, kDown, kDown, kLeft}, 1},
      {"right is down", {kUp, kRight}, 0},
  };
  for (const Case& c : cases) {
    // Drops the focus that the previous case left, so that the first key starts from none. With
    // nine items, Up from no focus gives 8 and a Down after it wraps to 0.
    Title().Enter();
    ToMenu();
    for (const int key : c.keys) Press(key);
    EXPECT_EQ(Title().focus(), c.focus) << c.name;
    EXPECT_EQ(Title().hover(), c.focus) << c.name;
    // The focused item is lit, the others not; the menu is drawn every frame.
    for (int i = 0; i < kTitleMenuItems; ++i)
      EXPECT_EQ(Pixel(20, 266 + 48 * i + 5), i == c.focus ? kLitPixel : kUnlitPixel)
          << c.name << " item " << i;
  }
}

TEST_F(EntranceSceneTest, TitleMusicFollowsTheShareOfSeenPictures) {
  // Exactly half is enough: 35 of 70 gives 16, 34 gives 15. One of 3 must give 15, which a half
  // rounded down (3 / 2 = 1) would get wrong, and 0 of 0 must not count as half.
  struct Case {
    int names, seen;
    int music;
  } cases[] = {{70, 35, 16}, {70, 34, 15}, {0, 0, 15}, {1, 1, 16},
               {4, 2, 16},   {4, 1, 15},   {3, 1, 15}};
  for (const Case& c : cases) {
    std::fill(std::begin(g_system_data.payload().cg_seen),
              std::end(g_system_data.payload().cg_seen), 0);
    for (int i = 0; i < c.seen; ++i) g_system_data.payload().cg_seen[i] = 1;
    hosts_.picture_names = c.names;
    EXPECT_EQ(Title().TitleMusic(), c.music) << c.seen << " of " << c.names;
  }
  // Only entries of 1 among the first n count.
  std::fill(std::begin(g_system_data.payload().cg_seen), std::end(g_system_data.payload().cg_seen),
            0);
  hosts_.picture_names = 4;
  // Two entries of 2 would make half of the four names if any non-zero value counted.
  g_system_data.payload().cg_seen[0] = 2;
  g_system_data.payload().cg_seen[1] = 2;
  // Entries from 4 on lie past the four names; counting them would also give 16.
  for (int i = 4; i < 40; ++i) g_system_data.payload().cg_seen[i] = 1;
  EXPECT_EQ(Title().TitleMusic(), 15);
}

TEST_F(EntranceSceneTest, FirstEntryShowsTheTitleAndStartsItsMusic) {
  g_save_store.current().play.local_flags[3] = 9;
  Frame();
  EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU);
  EXPECT_EQ(g_save_store.current().play.local_flags[3], 0) << "the play record is cleared";
  // The order matters: the sounds stop, the queued track is dropped and the music is faded before
  // track 15 starts.
  EXPECT_EQ(hosts_.calls,
            (std::vector<std::string>{"Transition 20 whole", "FreeLines", "SetReplayMode 0",
                                      "StopEffectA", "StopEffectB", "StopAllSe", "StopVoice",
                                      "ClearNextBgm", "FadeBgm 3", "PlayBgm 15 1 1"}));
  EXPECT_EQ(hosts_.transition_source, Title().composition());
  // Row 700, column 700 lies right of the menu column, which ends at x 344, so the plain picture
  // shows there: COLORREF 0x402010 reads 0x102040 as a pixel. The surface stays locked until the
  // Unlock below.
  const uint32_t* composed = static_cast<const uint32_t*>(Title().composition()->Lock());
  EXPECT_EQ(composed[700 * 1024 + 700] & 0xFFFFFF, 0x00102040u) << "the title picture was composed";
  Title().composition()->Unlock();
  for (int i = 0; i < kTitleMenuItems; ++i) {
    // The areas are 36 high and 48 apart, so 12 rows between two items belong to neither: item 0
    // covers 268 to 303 and item 1 starts at 316.
    const HitArea& a = g_input.area(i);
    EXPECT_EQ(a.enabled, 1);
    EXPECT_EQ(a.y, 268 + 48 * i);
    EXPECT_EQ(a.width, 344);
    EXPECT_EQ(a.height, 36);
  }
  EXPECT_EQ(g_input.area(TITLE_BOX_YES).enabled, 0);
  // Entering again later neither reloads nor reports the sheet.
  Title().Enter();
  Frame();
  EXPECT_TRUE(platform::MessageBoxLog().empty());
}

TEST_F(EntranceSceneTest, ComingBackKeepsTheTitleMusicThatPlays) {
  struct Case {
    const char* name;
    int playing;
    int seen_of_four;
    std::vector<std::string> music_calls;
  } cases[] = {
      {"15 plays and is the title music", 15, 0, {}},
      {"16 is due while 15 plays", 15, 2, {"ClearNextBgm", "StopBgm 1", "PlayBgm 16 1 1"}},
      {"nothing plays", 0, 0, {"ClearNextBgm", "StopBgm 1", "PlayBgm 15 1 1"}},
  };
  for (const Case& c : cases) {
    ToMenu();
    std::fill(std::begin(g_system_data.payload().cg_seen),
              std::end(g_system_data.payload().cg_seen), 0);
    for (int i = 0; i < c.seen_of_four; ++i) g_system_data.payload().cg_seen[i] = 1;
    hosts_.picture_names = 4;
    Title().StorePhase(TITLE_PHASE_RETURN);
    // The return compares this number with the title music that is due: the same number leaves the
    // track alone, while 0 or another number makes it stop and start anew.
    g_save_store.current().play.music_number = static_cast<uint8_t>(c.playing);
    g_save_store.current().play.local_flags[5] = 1;
    // Run alone: the tick's music service would clear the number of music
    // that does not really play.
    Title().Run();
    std::vector<std::string> expected = c.music_calls;
    for (const char* s : {"FreeLines", "StopEffectA", "StopEffectB", "StopAllSe", "StopVoice",
                          "SetReplayMode 0", "Transition 20 whole"})
      expected.push_back(s);
    EXPECT_EQ(hosts_.calls, expected) << c.name;
    // Two of four pictures are half, so 16 is due. The number must be right afterwards even though
    // the flags of the same play record are cleared in this run.
    EXPECT_EQ(g_save_store.current().play.music_number, c.seen_of_four >= 2 ? 16 : 15) << c.name;
    EXPECT_EQ(g_save_store.current().play.local_flags[5], 0) << c.name;
    EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU) << c.name;
    EXPECT_EQ(g_input.area(0).enabled, 1) << c.name;
  }
}

TEST_F(EntranceSceneTest, LetterKeysHandOverAndReleaseBothCodes) {
  struct Case {
    int key;
    int scene;
    int save_load_mode;
  } cases[] = {{'C', SCENE_CONFIG, -1},
               {'D', SCENE_PLAY_DATA, -1},
               {'L', SCENE_SAVE_LOAD, 1},
               {'V', SCENE_VOLUME, -1}};
  for (const Case& c : cases) {
    g_app.SetScene(SCENE_TITLE);
    Title().Enter();
    ToMenu();
    Press(c.key);
    EXPECT_EQ(g_app.current_scene(), c.scene) << char(c.key);
    EXPECT_EQ(Visited(c.scene).return_scene, SCENE_TITLE) << char(c.key);
    // -1 means that the title passed no mode on; of these keys L alone sets one, mode 1 for
    // loading.
    EXPECT_EQ(Visited(c.scene).save_load_mode, c.save_load_mode) << char(c.key);
    EXPECT_EQ(Title().phase(), TITLE_PHASE_RETURN) << char(c.key);
    // The repeat timer and the code both have to be cleared, or the letter would still be there
    // for the screen that opens.
    EXPECT_FALSE(g_input.repeat_timer().Running()) << "the held key is released: " << char(c.key);
    EXPECT_EQ(g_input.code(), 0);
  }
}

TEST_F(EntranceSceneTest, LoadItemOpensTheLoadScreenReturningToTheTitle) {
  ToMenu();
  OverItem(TITLE_ITEM_LOAD);
  // The frame between move and click lets the hover reach the item, and the click then acts on the
  // hover.
  Frame();
  EXPECT_EQ(Title().hover(), TITLE_ITEM_LOAD);
  Press(KEY_LBUTTON);
  EXPECT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD);
  EXPECT_EQ(Visited(SCENE_SAVE_LOAD).save_load_mode, 1);
  EXPECT_EQ(Visited(SCENE_SAVE_LOAD).return_scene, SCENE_TITLE);
}

TEST_F(EntranceSceneTest, ItemsWhoseScreensAreMissingDoNothing) {
  Tables({SCENE_GAME});
  for (int item = TITLE_ITEM_LOAD; item <= TITLE_ITEM_VOLUME; ++item) {
    ToMenu();
    OverItem(item);
    Frame();
    Press(KEY_LBUTTON);
    // An empty slot has to be noticed before the title leaves: neither the current screen nor the
    // title's own phase may change.
    EXPECT_EQ(g_app.current_scene(), SCENE_TITLE) << item;
    EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU) << item;
  }
  for (const int key : {'C', 'D', 'L', 'V'}) {
    Press(key);
    EXPECT_EQ(g_app.current_scene(), SCENE_TITLE) << char(key);
  }
  Frame();
  EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU) << "the menu still answers";
}

TEST_F(EntranceSceneTest, GalleryRecollectionAndMusicRoomStartAfresh) {
  for (const int item : {TITLE_ITEM_GALLERY, TITLE_ITEM_RECOLLECTION, TITLE_ITEM_MUSIC_ROOM}) {
    g_app.SetScene(SCENE_TITLE);
    Title().Enter();
    ToMenu();
    OverItem(item);
    Frame();
    Press(KEY_LBUTTON);
    // Scenes and items have to keep the same order for this sum: the item after the gallery maps
    // to the scene after SCENE_CG_GALLERY.
    const int scene = SCENE_CG_GALLERY + item - TITLE_ITEM_GALLERY;
    EXPECT_EQ(g_app.current_scene(), scene);
    EXPECT_EQ(Title().phase(), TITLE_PHASE_RETURN);
    EXPECT_EQ(Visited(scene).runs, 1) << "the tick runs it at once";
  }
}

TEST_F(EntranceSceneTest, RightButtonOnlyFollowsTheMouse) {
  ToMenu();
  OverItem(TITLE_ITEM_VOLUME);
  g_input.HitTest(window_);  // the move itself is seen
  Press(KEY_RBUTTON);
  EXPECT_EQ(Title().hover(), TITLE_ITEM_VOLUME);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU);
  EXPECT_EQ(Pixel(20, 266 + 48 * TITLE_ITEM_VOLUME + 5), kLitPixel);
}

TEST_F(EntranceSceneTest, ExitBoxArrowsAndEsc) {
  ToMenu();
  Press(kDown);
  Press(kEsc);
  ASSERT_EQ(Title().phase(), TITLE_PHASE_EXIT_BOX);
  EXPECT_EQ(g_input.area(0).enabled, 0) << "only the buttons are hit areas";
  EXPECT_EQ(g_input.area(TITLE_BOX_YES).x, 338);
  EXPECT_EQ(g_input.area(TITLE_BOX_YES).y, 395);
  EXPECT_EQ(g_input.area(TITLE_BOX_NO).x, 526);
  // The first arrow selects yes, the next no, the next yes again.
  for (const int expected : {TITLE_BOX_YES, TITLE_BOX_NO, TITLE_BOX_YES}) {
    Press(kRight);
    EXPECT_EQ(Title().hover(), expected);
  }
  const uint32_t yes_lit = Pixel(340, 400);
  Press(kLeft);
  EXPECT_NE(Pixel(340, 400), yes_lit) << "yes is drawn unlit again";
  // Esc never quits: the box closes and the title is rebuilt.
  Press(kEsc);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  EXPECT_EQ(Title().phase(), TITLE_PHASE_RETURN);
  // The box closes through the return phase, so the menu is back one frame later.
  Frame();
  EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU);
  EXPECT_EQ(g_input.area(0).enabled, 1);
  // Right button means no as well; Enter on yes quits.
  Press(kEsc);
  Press(KEY_RBUTTON);
  EXPECT_EQ(Title().phase(), TITLE_PHASE_RETURN);
  Frame();
  Press(kEsc);
  Press(kUp);
  Press(kEnter);
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
}

TEST_F(EntranceSceneTest, ExitItemOpensTheBoxAndItsNoCloses) {
  ToMenu();
  OverItem(TITLE_ITEM_EXIT);
  Frame();
  Press(KEY_LBUTTON);
  ASSERT_EQ(Title().phase(), TITLE_PHASE_EXIT_BOX);
  MouseTo(526 + 20, 395 + 20);
  Frame();
  EXPECT_EQ(Title().hover(), TITLE_BOX_NO);
  Press(KEY_LBUTTON);
  EXPECT_EQ(Title().phase(), TITLE_PHASE_RETURN);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
}

TEST_F(EntranceSceneTest, NewGameInItsOrder) {
  ToMenu();
  g_system_data.payload().play_count = 4;
  g_save_store.current().play.local_flags[7] = 3;
  // White left on the screen would show in the composed pixel if the new game did not start from a
  // black picture.
  g_app.screen()->Fill(0x00FFFFFF, nullptr);
  // Start values that fail the checks below if the hook never runs.
  int flag_at_transition = -1;
  uint32_t count_at_transition = 0;
  uint32_t composed_pixel = 1;
  // Looks at the state in the middle of the new game, while the transition is requested. It is set
  // after ToMenu, so the title's own transition does not trigger it.
  hosts_.on_transition = [&] {
    flag_at_transition = g_save_store.current().play.local_flags[kNewGamePlaceFlag];
    count_at_transition = g_system_data.payload().play_count;
    composed_pixel =
        static_cast<const uint32_t*>(hosts_.transition_source->Lock())[400 * 1024 + 500] & 0xFFFFFF;
    hosts_.transition_source->Unlock();
  };
  Press(kDown);
  Press(kEnter);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Title().phase(), TITLE_PHASE_RETURN);
  const std::vector<std::string> expected = {
      "ClearNextBgm",        "StopBgm 1", "game Enter",
      "game SetMode 1",      "FadeBgm 1", "RefreshFlagWindow",
      "Transition 20 whole", "Restart",   "Run"};
  EXPECT_EQ(hosts_.calls, expected);
  // The place flag and the raised count, 4 to 5, must be in before the transition. The place flag
  // must also be written after the play record is cleared, which would wipe it.
  EXPECT_EQ(flag_at_transition, kNewGamePlace);
  EXPECT_EQ(count_at_transition, 5u);
  EXPECT_EQ(composed_pixel, 0u) << "the game's first picture starts black";
  EXPECT_EQ(g_save_store.current().play.local_flags[7], 0) << "the play record was cleared";
  EXPECT_EQ(Visited(SCENE_GAME).runs, 1) << "the game screen runs in the same tick";
}

TEST_F(EntranceSceneTest, MissingTitleSheetIsReportedOnceAndTheMenuStillAnswers) {
  std::filesystem::remove(folder_ / "cg" / "p_entrance.bmp");
  ToMenu();
  ASSERT_EQ(platform::MessageBoxLog().size(), 1u);
  Press(kDown);
  EXPECT_EQ(Title().focus(), 0);
  Press('C');
  EXPECT_EQ(g_app.current_scene(), SCENE_CONFIG);
  g_app.SetScene(SCENE_TITLE);
  Frame();
  EXPECT_EQ(Title().phase(), TITLE_PHASE_MENU);
  EXPECT_EQ(platform::MessageBoxLog().size(), 1u);
}

}  // namespace
