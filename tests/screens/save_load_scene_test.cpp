// save_load_scene_test.cpp: the save and load screen on the fake clock with
// fake hosts whose transitions cut to the screen: when it asks before saving,
// loading and deleting, pages and the arrow table, the screen opened from the
// title and from the game's buttons, thumbnails, the slot list's digits and
// the player told of saves and deletions the folder refused.
#include "screens/save_load_scene.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/save_store_test_util.h"
#include "graphics/vxp_codec.h"
#include "platform/present.h"
#include "platform/sj_literal.h"
#include "screens/screen_fixture.h"

namespace {

using screen_test::Near;
using screen_test::ScreenTest;

constexpr int kEsc = 27, kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38, kRight = 39,
              kDown = 40;
constexpr int kKeyL = 76, kKeyS = 83;

struct Point {
  int x, y;
};
// Inside each hit area, from the screen's layout.
Point DeletePoint(int r) { return {50, 154 + 59 * r}; }
// Rows are 59 pixels apart and r counts from 0 within the page, so on page 3 row 7 stands for slot
// 37.
Point RowPoint(int r) { return {150, 125 + 59 * r}; }
Point TabPoint(int t) { return {257 + 58 * t, 40}; }
// The buttons to the load and to the save side share this place. At most one of them is enabled at
// a time, so the same click switches either way.
constexpr Point kSwitchPoint{700, 730};
constexpr Point kDeleteAllPoint{900, 40};
constexpr Point kBackPoint{900, 730};
constexpr Point kYesPoint{418, 420};
constexpr Point kNoPoint{606, 420};
constexpr Point kNowhere{500, 740};

// Sheet colours as COLORREF (0x00BBGGRR); on screen they read 0x00RRGGBB.
constexpr uint32_t kSavePage = 0x00402010;
// The two pages differ in colour, so one pixel of bare background tells which mode has been drawn.
constexpr uint32_t kLoadPage = 0x00104020;
constexpr uint32_t kListColour = 0x000000F0;
constexpr uint32_t kDateColour = 0x0000F000;
constexpr uint32_t kDetailColour = 0x00F00000;
constexpr uint32_t kRowLitColour = 0x00808000;

// The strips: a colour cell, and for digit d a black cell with a white
// column at d, so the drawn digit is read back from where its colour lies.
struct Strip {
  // Digit cells start at shape_x and follow each other by pitch. In the list strip, digit 3 starts
  // at 16 + 48 = 64 and has its white column 3 further, at 67. A cell must be at least 10 wide to
  // have a column for each digit.
  int y, width, height, shape_x, pitch;
  uint32_t colour;
};
constexpr Strip kList{873, 16, 24, 16, 16, kListColour};
constexpr Strip kDate{897, 12, 18, 12, 12, kDateColour};
constexpr Strip kDetail{915, 16, 20, 16, 16, kDetailColour};

// Month, day, hour, minute and second are all below ten, so the slot list test also sees whether
// they are padded with a zero.
SaveStamp FixedStamp() { return {2003, 4, 1, 9, 5, 7}; }

// The real screen is created for its own index only, and nullptr leaves every other index to the
// fixture. The caller receives a newly allocated scene.
Scene* OwnScenes(int index) {
  return index == SCENE_SAVE_LOAD ? new SaveLoadScene(screen_test::g_fake_hosts->hosts()) : nullptr;
}

// Tests drive the real screen with Open, ClickAt and Press and then check three places separately:
// the store in memory, the file as a fresh store reads it, and the pixels in the window.
class SaveLoadSceneTest : public ScreenTest {
 protected:
  void SetUp() override {
    // This has to be in place before the base class's set-up runs, so that the real save screen is
    // there when scenes are asked for.
    screen_test::g_own_test_scene = OwnScenes;
    ScreenTest::SetUp();
    hosts_.cut_transitions = true;
    // The sheets never change during these tests, so they are written once per process. This
    // relies on the folder lasting from one test to the next, which is also why saves and
    // thumbnails are removed below.
    static bool written = false;
    if (!written) {
      WritePageSheet("p_save", kSavePage);
      WritePageSheet("p_load", kLoadPage);
      written = true;
    }
    std::filesystem::remove(folder_ / "tv2_save.sav");
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "cg"))
      if (entry.path().filename().string().rfind("p_SaveThumb", 0) == 0)
        std::filesystem::remove(entry.path());
    // The store is global and would otherwise carry the slots of the previous test in memory, even
    // with the file gone.
    for (int i = 0; i < kSaveSlotCount; ++i) g_save_store.ClearSlot(i);
    g_save_store.SetStampSource(FixedStamp);
    System().confirmations = 1;
    System().play_count = 0;
    MouseTo(kNowhere.x, kNowhere.y);
  }
  void TearDown() override {
    // The stamp source is set on a global store that outlives the test, so it is taken away again
    // before the base class cleans up.
    g_save_store.SetStampSource(nullptr);
    ScreenTest::TearDown();
  }

  void WritePageSheet(const char* name, uint32_t page) {
    std::vector<Patch> patches = {
        {{0, 0, 1024, 768}, page},           {{608, 768, 816, 818}, kRowLitColour},
        {{608, 818, 816, 868}, 0x00FFFFFF},  {{552, 768, 608, 781}, 0x00008080},
        {{400, 768, 448, 1118}, 0x00A0A0A0}, {{448, 768, 496, 1118}, 0x00C0C0C0},
        {{176, 768, 352, 873}, 0x00606060},
    };
    for (const Strip& s : {kList, kDate, kDetail}) {
      patches.push_back({{0, s.y, s.width, s.y + s.height}, s.colour});
      for (int d = 0; d < 10; ++d) {
        // The cell's start is shape_x + pitch * d and the last + d moves the column inside it. In
        // the date strip digit 4 is white at 12 + 48 + 4 = 64.
        const int x = s.shape_x + s.pitch * d + d;
        patches.push_back({{x, s.y, x + 1, s.y + s.height}, 0x00FFFFFF});
      }
    }
    WriteSheet(name, 1024, 1118, 0, patches);
  }

  static SystemDataPayload& System() { return g_system_data.payload(); }
  static SaveLoadScene& Screen() {
    // The cast holds because OwnScenes creates a SaveLoadScene for this index. The scene is looked
    // up on each call, so no pointer is kept across a change of scenes.
    return *static_cast<SaveLoadScene*>(g_app.GetScene(SCENE_SAVE_LOAD));
  }

  // A slot in use, saved as the game would, with its position as a mark.
  static void UseSlot(int slot, int32_t position) {
    // The mark has to be in the current game while SaveSlot copies it. It is put back afterwards,
    // so preparing a slot does not change the game a test goes on with.
    const int32_t was = g_save_store.current().play.position;
    g_save_store.current().play.position = position;
    ASSERT_EQ(g_save_store.SaveSlot(slot), 1);
    g_save_store.current().play.position = was;
  }

  // One frame of whatever screen is current.
  void Step() {
    // The current scene is looked up anew each frame, because a click may have moved on to the
    // game or the title.
    if (Scene* s = g_app.GetScene(g_app.current_scene())) s->Run();
  }
  // The hand-over every caller makes, then the frame that shows the page.
  void Open(int mode, int return_scene = SCENE_GAME) {
    g_app.SetScene(SCENE_SAVE_LOAD);
    // The caller hands over the return scene and the mode before the first frame runs. From the
    // title the screen ends up in load mode even when save was requested.
    Screen().SetReturnScene(return_scene);
    Screen().SetSaveLoadMode(mode);
    Step();
    ASSERT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
    Step();  // the first frame only finds the mouse
  }
  void HoverAt(Point p) {
    MouseTo(p.x, p.y);
    Step();
  }
  // The hover and focus of the place, whatever the keyboard chose before.
  void Reach(Point p) {
    // The detour of one pixel makes the second step a real mouse movement even if the mouse
    // already stood at the place. Without a movement the focus chosen by the arrow keys would
    // stay.
    HoverAt({p.x + 1, p.y});
    HoverAt(p);
  }
  void ClickAt(Point p) {
    // The first frame finds the hit area under the mouse and the second handles the button, so a
    // click takes two frames.
    HoverAt(p);
    Key(KEY_LBUTTON);
    Step();
  }
  void Press(int key) {
    Key(key);
    Step();
  }

  uint32_t ScreenPixel(int x, int y) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    // The top byte is masked off, so only the colour is compared. A missing image or a point past
    // the right or bottom edge reads as 0.
    return image && x < w && y < h ? image[y * w + x] & 0xFFFFFF : 0;
  }
  // The digit drawn from the strip with its cell at x, y; -1 when none.
  int DigitAt(const Strip& s, int x, int y) const {
    // Exactly one column of the cell's middle row must have the strip's colour. A second match
    // means that something other than a digit is there, and the answer is -1 as for none.
    int found = -1;
    for (int d = 0; d < s.width; ++d) {
      if (Near(ScreenPixel(x + d, y + s.height / 2), PixelOf(s.colour))) {
        if (found >= 0) return -1;
        found = d;
      }
    }
    return found;
  }
  std::string Digits(const Strip& s, std::initializer_list<int> xs, int y) const {
    std::string out;
    for (int x : xs) {
      const int d = DigitAt(s, x, y);
      out += d < 0 ? '?' : static_cast<char>('0' + d);
    }
    return out;
  }

  std::filesystem::path SaveFile() const { return folder_ / "tv2_save.sav"; }
  std::filesystem::path ThumbnailFile(int slot) const {
    char name[32];
    // The name carries the slot counted from 0 and padded to three places, so slot 37 has
    // p_SaveThumb037.vxp, although the screen numbers it 038.
    std::snprintf(name, sizeof name, "p_SaveThumb%03d.vxp", slot);
    return folder_ / "cg" / name;
  }
  // What a restarted program would find in the file.
  std::unique_ptr<SaveStore> FileStore() const {
    // A separate store shares no memory with g_save_store, so it can only show what really reached
    // the file.
    auto store = std::make_unique<SaveStore>();
    store->SetFolder(folder_.string() + "/");
    store->ReadFile();
    return store;
  }
  int Thumbnails() const {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "cg"))
      n += entry.path().filename().string().rfind("p_SaveThumb", 0) == 0;
    return n;
  }
  bool Told(const char* text) const {
    // The whole text has to match, line break included, so a different message does not count.
    for (const auto& box : platform::MessageBoxLog())
      if (box.text == text) return true;
    return false;
  }
};

// ---- When the screen asks.

TEST_F(SaveLoadSceneTest, ConfirmationMatrix) {
  // One combination out of six asks: saving over a used slot with confirmations on. Loading never
  // asks, though it replaces the current game.
  struct Case {
    const char* name;
    int confirmations;
    int mode;
    bool used;
    bool asks;
  } cases[] = {
      {"save, empty, asking on", 1, SAVELOAD_MODE_SAVE, false, false},
      {"save, empty, asking off", 0, SAVELOAD_MODE_SAVE, false, false},
      {"overwrite, asking on", 1, SAVELOAD_MODE_SAVE, true, true},
      {"overwrite, asking off", 0, SAVELOAD_MODE_SAVE, true, false},
      {"load, asking on", 1, SAVELOAD_MODE_LOAD, true, false},
      {"load, asking off", 0, SAVELOAD_MODE_LOAD, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_save_store.ClearSlot(3);
    if (c.used) UseSlot(3, 111);
    // The slot holds 111 and the current game 222, so the position found afterwards tells which
    // way the copy went.
    g_save_store.current().play.position = 222;
    System().confirmations = static_cast<uint8_t>(c.confirmations);
    const uint32_t plays = System().play_count;
    Open(c.mode);
    ClickAt(RowPoint(3));
    if (c.asks) {
      EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_OVERWRITE_BOX);
      EXPECT_EQ(g_save_store.slot(3)->play.position, 111) << "nothing is saved before yes";
      ClickAt(kYesPoint);
    }
    if (c.mode == SAVELOAD_MODE_SAVE) {
      EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
      EXPECT_EQ(g_save_store.slot(3)->play.position, 222);
      EXPECT_EQ(FileStore()->slot(3)->play.position, 222);
      EXPECT_TRUE(std::filesystem::exists(ThumbnailFile(3)));
      EXPECT_EQ(Screen().row(), -1);
    } else {
      EXPECT_EQ(g_save_store.current().play.position, 111);
      // A load counts as another play and the count is compared with its value before the click,
      // as it grows from case to case.
      EXPECT_EQ(System().play_count, plays + 1);
      EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
      EXPECT_EQ(Game().phase(), 0);
      EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_LOAD) << "the next visit loads its sheet again";
    }
    // A load has left for the game, so the save screen is made current and entered afresh for the
    // next case.
    g_app.SetScene(SCENE_SAVE_LOAD);
    Screen().Enter();
  }
}

TEST_F(SaveLoadSceneTest, NoInTheOverwriteBoxAndEscKeepTheSlot) {
  UseSlot(3, 111);
  g_save_store.current().play.position = 222;
  Open(SAVELOAD_MODE_SAVE);
  // Both ways out are tried on the same open screen, so the first refusal must also leave it able
  // to ask again.
  for (bool esc : {false, true}) {
    ClickAt(RowPoint(3));
    ASSERT_EQ(Screen().phase(), SAVELOAD_PHASE_OVERWRITE_BOX);
    if (esc)
      Press(kEsc);
    else
      ClickAt(kNoPoint);
    EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
    EXPECT_EQ(g_save_store.slot(3)->play.position, 111);
    EXPECT_FALSE(std::filesystem::exists(ThumbnailFile(3)));
  }
}

TEST_F(SaveLoadSceneTest, EmptySlotsIgnoreLoadsAndDeletes) {
  // Confirmations are on by default here, so an empty slot must not even bring up the box, and a
  // click on its row must not count as a play.
  Open(SAVELOAD_MODE_LOAD);
  ClickAt(RowPoint(2));
  ClickAt(DeletePoint(2));
  EXPECT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD);
  EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
  EXPECT_EQ(Screen().pending_delete(), -1);
  EXPECT_EQ(System().play_count, 0u);
}

// ---- Deleting.

TEST_F(SaveLoadSceneTest, DeletingOneSlotLeavesTheOthersAndEveryThumbnail) {
  UseSlot(2, 20);
  UseSlot(7, 70);
  Open(SAVELOAD_MODE_SAVE);
  // This save goes through the screen because UseSlot writes straight to the store and makes no
  // thumbnail, and the test needs one to watch.
  ClickAt(RowPoint(7));  // a used slot: asks
  ClickAt(kYesPoint);
  ASSERT_TRUE(std::filesystem::exists(ThumbnailFile(7)));
  const auto thumbnail = save_test::ReadBytes(ThumbnailFile(7));
  const int files = Thumbnails();

  ClickAt(DeletePoint(2));
  EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_DELETE_BOX);
  EXPECT_EQ(Screen().pending_delete(), 2);
  ClickAt(kNoPoint);
  // No has to clear the pending slot as well as close the box. The slot is then chosen again for
  // the deletion that is confirmed.
  EXPECT_EQ(Screen().pending_delete(), -1);
  EXPECT_EQ(g_save_store.slot(2)->used, 1);

  ClickAt(DeletePoint(2));
  ClickAt(kYesPoint);
  EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
  EXPECT_EQ(g_save_store.slot(2)->used, 0);
  EXPECT_EQ(FileStore()->slot(2)->used, 0);
  EXPECT_EQ(FileStore()->slot(7)->used, 1);
  EXPECT_EQ(save_test::ReadBytes(ThumbnailFile(7)), thumbnail);
  EXPECT_EQ(Thumbnails(), files) << "a deletion writes no thumbnail";

  System().confirmations = 0;
  ClickAt(DeletePoint(7));
  EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT) << "without asking";
  EXPECT_EQ(FileStore()->slot(7)->used, 0);
  EXPECT_EQ(save_test::ReadBytes(ThumbnailFile(7)), thumbnail)
      << "the next save into the slot replaces it";
}

TEST_F(SaveLoadSceneTest, DeleteAllClearsAllThreeHundredSlotsAndWritesTheFile) {
  // Ten pages of ten rows reach slots 0 to 99, so 150 and 299 cannot be seen on the screen.
  // Deleting all has to clear them as well.
  for (int slot : {0, 99, 150, 299}) UseSlot(slot, slot + 1);
  for (int confirmations : {1, 0}) {
    SCOPED_TRACE(confirmations);
    // The first round has cleared everything, so the second needs used slots again or it would
    // pass without deleting.
    for (int slot : {0, 299}) UseSlot(slot, slot + 1);
    System().confirmations = static_cast<uint8_t>(confirmations);
    Open(SAVELOAD_MODE_SAVE);
    ClickAt(kDeleteAllPoint);
    if (confirmations) {
      EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_DELETE_ALL_BOX);
      ClickAt(kYesPoint);
    }
    EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
    // The file is read once before the loop; reading it for each of the slots would give the same
    // answer much more slowly.
    const auto file = FileStore();
    for (int i = 0; i < kSaveSlotCount; ++i) {
      ASSERT_EQ(g_save_store.slot(i)->used, 0) << i;
      ASSERT_EQ(file->slot(i)->used, 0) << i;
    }
  }
}

// ---- Pages, keys and the arrow table.

TEST_F(SaveLoadSceneTest, PagesWrapBothWaysByKeyAndWheelAndTabsChooseOne) {
  Open(SAVELOAD_MODE_SAVE);
  // From page 0 the steps go 9, 0, 9, 8, 9, 0, so the ends are crossed in both directions, forward
  // by key and back by key and wheel.
  struct Step {
    int key;
    int page;
  } steps[] = {{kPageUp, 9},      {kPageDown, 0},      {KEY_WHEEL_UP, 9},
               {KEY_WHEEL_UP, 8}, {KEY_WHEEL_DOWN, 9}, {kPageDown, 0}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Screen().page(), s.page) << s.key;
  }
  ClickAt(TabPoint(6));
  EXPECT_EQ(Screen().page(), 6);
  // The slots of page 6 are 60..69.
  UseSlot(64, 640);
  g_save_store.current().play.position = 1;
  // Slot 64 is in use, so asking is turned off to let one click overwrite it: page 6 times 10 plus
  // row 4.
  System().confirmations = 0;
  ClickAt(RowPoint(4));
  EXPECT_EQ(g_save_store.slot(64)->play.position, 1);
}

TEST_F(SaveLoadSceneTest, ArrowTable) {
  struct Case {
    int from;  // hit index under the mouse first, -1 none
    int key;
    int to;
  };
  // On page 3, so "tab" is 23.
  const Case common[] = {
      {-1, kUp, 19},   {-1, kDown, 10},  {-1, kLeft, 10},  {-1, kRight, 10}, {0, kUp, 23},
      {0, kDown, 1},   {0, kLeft, 0},    {0, kRight, 0},   {5, kUp, 4},      {5, kDown, 6},
      {5, kRight, 5},  {9, kUp, 8},      {9, kDown, 33},   {10, kUp, 23},    {10, kDown, 11},
      {14, kUp, 13},   {14, kDown, 15},  {14, kLeft, 14},  {19, kUp, 18},    {19, kDown, 33},
      {20, kUp, 33},   {20, kDown, 10},  {20, kLeft, 32},  {20, kRight, 21}, {24, kUp, 33},
      {24, kLeft, 23}, {24, kRight, 25}, {29, kLeft, 28},  {29, kRight, 32}, {32, kUp, 33},
      {32, kDown, 10}, {32, kLeft, 29},  {32, kRight, 20}, {33, kUp, 19},    {33, kDown, 23},
  };
  auto point_of = [](int index) -> Point {
    if (index < 0) return kNowhere;
    if (index < 10) return DeletePoint(index);
    if (index < 20) return RowPoint(index - 10);
    if (index < 30) return TabPoint(index - 20);
    if (index <= 31) return kSwitchPoint;
    return index == 32 ? kDeleteAllPoint : kBackPoint;
  };
  auto run = [&](const Case& c) {
    Reach(point_of(c.from));
    // The starting focus is checked first; if the mouse had not set it, the arrow key would be
    // tested from the wrong place.
    ASSERT_EQ(Screen().focus(), c.from);
    Press(c.key);
    EXPECT_EQ(Screen().focus(), c.to) << "from " << c.from << " key " << c.key;
    EXPECT_EQ(Screen().hover(), c.to);
  };
  struct Opening {
    int mode;
    int return_scene;
    int switch_index;  // -1 when there is none
    // Left and right from the back button lead to the switch button, 30 or 31 by mode. From the
    // title there is none, so both keys stay on 33.
    int back_sideways;
  } openings[] = {{SAVELOAD_MODE_SAVE, SCENE_GAME, 30, 30},
                  {SAVELOAD_MODE_LOAD, SCENE_GAME, 31, 31},
                  {SAVELOAD_MODE_LOAD, SCENE_TITLE, -1, 33}};
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.return_scene);
    Screen().Enter();
    Open(o.mode, o.return_scene);
    while (Screen().page() != 3) Press(kPageDown);
    for (const Case& c : common) run(c);
    run({33, kLeft, o.back_sideways});
    run({33, kRight, o.back_sideways});
    if (o.switch_index >= 0) {
      // These rows are not in the common table because the switch button's index depends on the
      // mode and it is missing for a visit from the title.
      for (const Case& c : {Case{o.switch_index, kUp, 19}, Case{o.switch_index, kDown, 23},
                            Case{o.switch_index, kLeft, 33}, Case{o.switch_index, kRight, 33}})
        run(c);
    }
  }
}

TEST_F(SaveLoadSceneTest, ModeSwitchesByButtonAndLetter) {
  Open(SAVELOAD_MODE_SAVE);
  EXPECT_TRUE(Near(ScreenPixel(600, 740), PixelOf(kSavePage)));
  ClickAt(kSwitchPoint);
  EXPECT_EQ(Screen().mode(), SAVELOAD_MODE_LOAD);
  EXPECT_TRUE(Near(ScreenPixel(600, 740), PixelOf(kLoadPage)));
  // In load mode the button to the save side is enabled and its twin is not. Both lie at the same
  // place, so leaving both on would make the click ambiguous.
  EXPECT_EQ(g_input.area(SAVELOAD_HIT_TO_SAVE).enabled, 1);
  EXPECT_NE(g_input.area(SAVELOAD_HIT_TO_LOAD).enabled, 1);
  Press(kKeyS);
  EXPECT_EQ(Screen().mode(), SAVELOAD_MODE_SAVE);
  Press(kKeyL);
  EXPECT_EQ(Screen().mode(), SAVELOAD_MODE_LOAD);
  // A mode request through the scene's mode slot is not this screen's.
  Screen().SetMode(SAVELOAD_MODE_SAVE);
  EXPECT_EQ(Screen().mode(), SAVELOAD_MODE_LOAD);
}

// ---- The callers.

TEST_F(SaveLoadSceneTest, FromTheTitleItOnlyLoadsAndStartsTheGame) {
  UseSlot(4, 44);
  Open(SAVELOAD_MODE_SAVE, SCENE_TITLE);  // whatever mode the caller left
  EXPECT_EQ(Screen().mode(), SAVELOAD_MODE_LOAD);
  EXPECT_NE(g_input.area(SAVELOAD_HIT_TO_SAVE).enabled, 1);
  EXPECT_NE(g_input.area(SAVELOAD_HIT_TO_LOAD).enabled, 1);
  // With both switch buttons off, their place must not react to the mouse, and the letter below
  // must not get round that.
  HoverAt(kSwitchPoint);
  EXPECT_EQ(Screen().hover(), -1);
  Press(kKeyS);
  EXPECT_EQ(Screen().mode(), SAVELOAD_MODE_LOAD);

  // The game is put into another mode beforehand, so finding it in GAME_MODE_READ_AFTER_LOAD shows
  // that the load itself set it.
  Game().SetMode(GAME_MODE_AUTO);
  ClickAt(RowPoint(4));
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Game().GetMode(), GAME_MODE_READ_AFTER_LOAD);
  EXPECT_EQ(Game().phase(), 0);
  EXPECT_EQ(g_save_store.current().play.position, 44);
  EXPECT_EQ(System().play_count, 1u);
  EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_LOAD);
  EXPECT_EQ(Screen().hover(), -1);
}

TEST_F(SaveLoadSceneTest, ALoadFromTheMapOrTheActionMenuRestartsThemAndShowsTheGame) {
  UseSlot(4, 44);
  for (int caller : {SCENE_MAP, SCENE_PART_MENU}) {
    SCOPED_TRACE(caller);
    // -1 is a marker: the 0 found after the load can then only come from the screen restarting its
    // caller.
    Visited(caller).mode = -1;
    Screen().Enter();
    Open(SAVELOAD_MODE_LOAD, caller);
    ClickAt(RowPoint(4));
    EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
    EXPECT_EQ(Game().phase(), 0);
    EXPECT_EQ(Visited(caller).mode, 0) << "its first phase, through its mode slot";
  }
}

TEST_F(SaveLoadSceneTest, BackRecomposesTheGameOnlyForTheGame) {
  Open(SAVELOAD_MODE_SAVE, SCENE_GAME);
  // The log is emptied after opening, so the check covers the way back only. The title case does
  // the same and expects no game line to be drawn.
  hosts_.calls.clear();
  Press(kEsc);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_TRUE(hosts_.Called("RenderHistoryLine 0"));
  EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_LOAD);

  Open(SAVELOAD_MODE_LOAD, SCENE_TITLE);
  hosts_.calls.clear();
  ClickAt(kBackPoint);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  EXPECT_FALSE(hosts_.Called("RenderHistoryLine 0"));
}

TEST_F(SaveLoadSceneTest, TheGameScreensButtonsOpenItInEitherMode) {
  struct Case {
    int button_x;
    // The game's buttons are 42 apart, counted leftwards from 975, and 16 moves the point inside:
    // 975 - 252 + 16 = 739 for save and 781 for load.
    int mode;
  } cases[] = {{975 - 42 * 6 + 16, SAVELOAD_MODE_SAVE}, {975 - 42 * 5 + 16, SAVELOAD_MODE_LOAD}};
  for (const Case& c : cases) {
    g_app.SetScene(SCENE_GAME);
    Game().Enter();
    // The mouse waits away from the buttons until the main phase, so that none is hovered before
    // the test moves there.
    MouseTo(50, 700);
    ToMainPhase();
    MouseTo(c.button_x, 20);
    Frame();
    Key(KEY_LBUTTON);
    Frame();
    ASSERT_EQ(g_app.current_scene(), SCENE_SAVE_LOAD) << c.mode;
    EXPECT_EQ(Screen().mode(), c.mode);
    EXPECT_EQ(Screen().return_scene(), SCENE_GAME);
    Step();
    EXPECT_EQ(Screen().phase(), SAVELOAD_PHASE_INPUT);
    Press(kEsc);
  }
}

// ---- What is drawn and written.

TEST_F(SaveLoadSceneTest, SlotThirtySevenWritesItsThumbnailFromTheCallersFrame) {
  // The caller's frame: four quadrants.
  DrawSurface* screen = g_app.screen();
  const uint32_t quadrant[4] = {0x00102030, 0x00405060, 0x00708090, 0x00A0B0C0};
  for (int q = 0; q < 4; ++q) {
    // q % 2 picks the column and q / 2 the row: q = 3 gives the rectangle from (512, 384) to
    // (1024, 768).
    const SurfaceRect r{512 * (q % 2), 384 * (q / 2), 512 * (q % 2) + 512, 384 * (q / 2) + 384};
    screen->Fill(quadrant[q], &r);
  }
  // The snapshot has to be taken before the save screen draws over the frame, because the
  // thumbnail is made from it and must show the caller's picture.
  g_app.SnapshotScreen();
  EXPECT_EQ(SaveLoadScene::ThumbnailPath(37).substr(g_app.program_folder().Length()),
            "cg\\p_SaveThumb037.vxp");

  Open(SAVELOAD_MODE_SAVE);
  ClickAt(TabPoint(3));
  ClickAt(RowPoint(7));
  ASSERT_TRUE(std::filesystem::exists(ThumbnailFile(37)));
  EXPECT_EQ(Thumbnails(), 1);

  DrawSurface* back = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  VxpCodec codec;
  ASSERT_EQ(codec.LoadFile(back, ThumbnailFile(37).string().c_str()), kStreamOk);
  // The thumbnail is three quarters of the 1024 x 768 screen in both directions, so each quadrant
  // becomes 384 x 288 and the points below lie 100 pixels inside theirs.
  EXPECT_EQ(back->Width(), 768);
  EXPECT_EQ(back->Height(), 576);
  const auto* bits = static_cast<const uint32_t*>(back->Lock());
  for (int q = 0; q < 4; ++q) {
    const int x = 384 * (q % 2) + 100, y = 288 * (q / 2) + 100;
    // The pitch counts pixels here, not bytes, since it multiplies a row in a pointer to 32-bit
    // values.
    EXPECT_EQ(bits[y * back->Pitch() + x] & 0xFFFFFF, PixelOf(quadrant[q])) << q;
  }
  back->Unlock();
  g_app.renderer()->DestroySurface(back);

  // The hovered slot shows it, with its number.
  HoverAt(RowPoint(7));
  // The picture is shown unscaled with its corner at (235, 118). The offset (700, 500) is beyond
  // 384 and 288, so it falls into the last quadrant.
  EXPECT_EQ(ScreenPixel(235 + 100, 118 + 100), PixelOf(quadrant[0]));
  EXPECT_EQ(ScreenPixel(235 + 700, 118 + 500), PixelOf(quadrant[3]));
  EXPECT_EQ(Digits(kDetail, {328, 344, 360}, 80), "038");
  EXPECT_TRUE(Near(ScreenPixel(13 + 100, 114 + 59 * 7 + 45), PixelOf(kRowLitColour)));
  HoverAt(RowPoint(6));  // empty: no detail
  EXPECT_TRUE(Near(ScreenPixel(235 + 100, 118 + 100), PixelOf(kSavePage)));
}

TEST_F(SaveLoadSceneTest, ASixteenBitScreenLeavesNoOlderThumbnailBehind) {
  // The graphics are released and set up again because the desktop's depth has to be 16 bits
  // before InitGraphics runs. The pixel format is asserted below, as the test would prove nothing
  // on a 32-bit screen.
  g_app.Release();
  platform::headless::SetDesktop({1920, 1080, 16, 60});
  ASSERT_EQ(g_app.InitGraphics(window_, 1024, 768), 1);
  ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
  ASSERT_EQ(g_app.screen()->PixelFormat(), PIXEL_FORMAT_RGB555);
  // Three bytes are no real picture, but the file only has to exist: if it were left in place, the
  // slot would go on showing what belongs to an older save.
  save_test::WriteBytes(ThumbnailFile(1), {1, 2, 3});  // an older save's picture
  g_app.SnapshotScreen();
  Open(SAVELOAD_MODE_SAVE);
  ClickAt(RowPoint(1));
  EXPECT_EQ(g_save_store.slot(1)->used, 1);
  EXPECT_FALSE(std::filesystem::exists(ThumbnailFile(1)));
}

TEST_F(SaveLoadSceneTest, SlotListDigitsShowDateTimeAndNumber) {
  System().confirmations = 0;
  Open(SAVELOAD_MODE_SAVE);
  ClickAt(RowPoint(0));
  HoverAt(kNowhere);
  ASSERT_EQ(g_save_store.slot(0)->year, 2003);
  // Bytes past two digits show their last two.
  UseSlot(1, 1);
  g_save_store.slot(1)->month = 123;
  g_save_store.slot(1)->hour = 250;
  // Only the last two digits of the year come from the slot and the leading 20 is fixed, so 2199
  // is shown as 2099.
  g_save_store.slot(1)->year = 2199;
  // The slot was changed in memory behind the screen's back. Turning the page and coming back
  // makes it draw the list again from the new values.
  Press(kPageDown);
  Press(kPageUp);

  // Rows are 59 apart, and the time stands 22 below the date within its row.
  const int y0 = 120, y1 = 120 + 59;
  EXPECT_EQ(Digits(kDate, {90, 103, 116, 129}, y0), "2003");
  EXPECT_EQ(Digits(kDate, {154, 167}, y0), "04");
  EXPECT_EQ(Digits(kDate, {192, 205}, y0), "01");
  EXPECT_EQ(Digits(kDate, {116, 129}, y0 + 22), "09");
  EXPECT_EQ(Digits(kDate, {154, 167}, y0 + 22), "05");
  EXPECT_EQ(Digits(kDate, {192, 205}, y0 + 22), "07");
  EXPECT_EQ(Digits(kDate, {90, 103, 116, 129}, y1), "2099");
  EXPECT_EQ(Digits(kDate, {154, 167}, y1), "23");
  EXPECT_EQ(Digits(kDate, {116, 129}, y1 + 22), "50");
  // Empty rows have no date, every row its number.
  EXPECT_EQ(Digits(kDate, {90}, 120 + 59 * 2), "?");
  for (int r = 0; r < 10; ++r) {
    char expected[4];
    std::snprintf(expected, sizeof expected, "%03d", r + 1);
    EXPECT_EQ(Digits(kList, {27, 45, 63}, 119 + 59 * r), expected) << r;
  }
  // Up from page 0 wraps to page 9, whose last row is slot 99 and shows number 100. This is the
  // one number there that fills all three places.
  Press(kPageUp);
  EXPECT_EQ(Digits(kList, {27, 45, 63}, 119 + 59 * 9), "100");
}

TEST_F(SaveLoadSceneTest, CommentsWrapInsideWhatIsShownAndStayInTheirField) {
  struct Case {
    const char* name;
    std::string comment;
  } cases[] = {
      // Thirty full-width characters: 600 pixels, wider than the 400 shown.
      {"wide",
       [] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += u8"あ"_sj;
         return s;
       }()},
      {"no end", std::string(kSaveCommentSize, 'A')},
  };
  auto drawn_between = [&](int y0, int y1) {
    // The text area is 400 wide from x 519. Any pixel there that differs from the bare load page
    // counts as text, so the two calls below test the first line of 24 pixels and the one under
    // it.
    for (int x = 519; x < 919; ++x)
      for (int y = y0; y < y1; ++y)
        if (!Near(ScreenPixel(x, y), PixelOf(kLoadPage))) return true;
    return false;
  };
  UseSlot(2, 1);
  Open(SAVELOAD_MODE_LOAD);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char* comment = g_save_store.slot(2)->comment;
    // The field is cleared first so that the shorter comment ends in a zero and keeps nothing of
    // an earlier one.
    std::memset(comment, 0, kSaveCommentSize);
    std::memcpy(comment, c.comment.data(), std::min<size_t>(c.comment.size(), kSaveCommentSize));
    Reach(RowPoint(2));
    EXPECT_TRUE(drawn_between(80, 104)) << "the first line";
    EXPECT_TRUE(drawn_between(104, 128)) << "the rest on the next line";
    HoverAt(kNowhere);
  }
}

// ---- A folder that refuses the files.

TEST_F(SaveLoadSceneTest, AFailedSaveIsToldAndTheSlotKeepsWhatItHeld) {
  UseSlot(5, 10);
  const auto before = save_test::ReadBytes(SaveFile());
  g_save_store.current().play.position = 777;
  // With confirmations off a single click goes straight to the write, so the failing step is all
  // that happens in the read-only folder.
  System().confirmations = 0;
  Open(SAVELOAD_MODE_SAVE);
  const char* told = u8"セーブデータを書き込めませんでした。\r\nこのスロットは以前のままです。"_sj;
  // The body runs in a child, where a failed EXPECT would not reach this process. It therefore
  // reports by its return value, one bit for each fault: 5 means not told and left the screen.
  const int result = save_test::InReadOnlyFolder(folder_, [&] {
    platform::ClearMessageBoxLog();
    ClickAt(RowPoint(5));
    int faults = 0;
    if (!Told(told)) faults |= 1;
    if (g_save_store.slot(5)->play.position != 10) faults |= 2;
    if (Screen().phase() != SAVELOAD_PHASE_INPUT || g_app.current_scene() != SCENE_SAVE_LOAD)
      faults |= 4;
    return faults;
  });
  EXPECT_EQ(result, 0) << "1: not told, 2: slot changed, 4: left the screen";
  EXPECT_EQ(save_test::ReadBytes(SaveFile()), before);
  EXPECT_FALSE(std::filesystem::exists(ThumbnailFile(5)));
}

TEST_F(SaveLoadSceneTest, AFailedDeletionIsToldAndTheSlotsFollowTheFile) {
  UseSlot(5, 10);
  const auto before = save_test::ReadBytes(SaveFile());
  System().confirmations = 0;
  Open(SAVELOAD_MODE_SAVE);
  const char* told =
      u8"セーブデータの削除を書き込めませんでした。\r\nセーブデータは以前のままです。"_sj;
  const int result = save_test::InReadOnlyFolder(folder_, [&] {
    // The re-read needs the file: a parent folder closed to others hides it from the child.
    if (access(SaveFile().c_str(), R_OK) != 0) return 128;
    platform::ClearMessageBoxLog();
    ClickAt(DeletePoint(5));
    int faults = 0;
    if (!Told(told)) faults |= 1;
    // The deletion could not be written, so the slot has to be in use again in memory as well.
    // Otherwise the list would show it as deleted until the next start.
    if (g_save_store.slot(5)->used != 1) faults |= 2;
    ClickAt(kDeleteAllPoint);
    if (g_save_store.slot(5)->used != 1) faults |= 4;
    return faults;
  });
  // 128 is kept apart from the fault bits 1, 2 and 4. It means that the child could not read the
  // file at all, so the test has no result and is skipped instead of failed.
  if (result == 128) GTEST_SKIP() << "the save file cannot be read from the read-only child here";
  EXPECT_EQ(result, 0) << "1: not told, 2: one slot shown deleted, 4: all shown deleted";
  EXPECT_EQ(save_test::ReadBytes(SaveFile()), before);
}

}  // namespace
