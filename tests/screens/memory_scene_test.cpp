// memory_scene_test.cpp: the recollection screen on the fake clock with fake
// hosts: which tiles a page shows, the hovered scene, page keys, the keyboard
// focus, the way back and a replay that ends back here.
#include "screens/memory_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/define_records.h"
#include "screens/screen_fixture.h"

namespace {

using screen_test::DefineRecords;
using screen_test::Near;
using screen_test::ScreenTest;

constexpr int kEsc = 27, kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38, kRight = 39,
              kDown = 40;

// Sheet colours (COLORREF). The entry mask leaves a border of four pixels
// clear, which the lit locked tile's mask covers.
constexpr uint32_t kBackground = 0x00202020;
// The sheet colours are COLORREF values, so the tests pass them through PixelOf before they
// compare them with a presented pixel.
constexpr uint32_t kLocked = 0x00004080;
constexpr uint32_t kCurrentTab = 0x0000C000;
constexpr uint32_t kLitTab = 0x00C0C000;
constexpr uint32_t kLitReturn = 0x000000C0;
// Each page's thumbnail sheet gets its own colour: page 0 gives 0x00100030 and page 8 gives
// 0x00900030. A tile cut from another page's sheet therefore differs from the colour expected for
// this page.
constexpr uint32_t ThumbnailColour(int page) { return 0x00100000u * (page + 1) + 0x30; }

// What a test reads at the centre of a grid cell. kNone means that the page background shows
// there, so no tile was drawn.
enum Tile { kNone, kLockedTile, kThumb };

// Runs the recollection screen on small synthetic sheets and a define table filled by the test.
// Texts and Seen choose what the screen may show, the input helpers drive it one frame at a time,
// and TileAt and TextShown read the result back from presented pixels.
class MemorySceneTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The sheets stay in the game folder between tests, so the first test to run writes them for
    // the others.
    static bool written = false;
    if (!written) {
      // Below the 1024 by 768 page lie the parts the scene cuts out. The locked tile is 216 by
      // 122. The first white patch is the normal mask, 208 by 114, which leaves four pixels clear
      // on each side of such a tile; the second is the full-size mask.
      WriteSheet("p_memory", 1024, 1088, 0,
                 {{{0, 0, 1024, 768}, kBackground},
                  {{496, 843, 712, 965}, kLocked},
                  {{716, 847, 924, 961}, 0x00FFFFFF},
                  {{712, 965, 928, 1087}, 0x00FFFFFF},
                  {{448, 768, 496, 1083}, kCurrentTab},
                  {{400, 768, 448, 1083}, kLitTab},
                  {{176, 768, 352, 803}, kLitReturn}});
      // Each sheet is 864 by 366, which is four by three tiles of 216 by 122. The files are
      // numbered from 1, so page 0 uses p_metn01.
      for (int p = 0; p < 9; ++p)
        WriteSheet(("p_metn0" + std::to_string(p + 1)).c_str(), 864, 366, ThumbnailColour(p));
      written = true;
    }
    hosts_.cut_transitions = true;
    Texts(100);
    g_app.SetScene(SCENE_MEMORY);
    MouseTo(2, 2);  // over nothing
  }
  // The define table is global. Loading empty records puts it back, so the texts of one test do
  // not decide which tiles the next one sees.
  void TearDown() override {
    DefineRecords().LoadInto(&g_define_table);
    ScreenTest::TearDown();
  }

  // Gives texts to the scenes 0 to count - 1. With a count of 10, scene 9 has a text and scene 10
  // has none; a count of 0 loads a table without texts.
  static void Texts(int count) {
    DefineRecords records;
    for (int n = 0; n < count; ++n)
      records.MemoryText(n, "title " + std::to_string(n), "text " + std::to_string(n));
    records.LoadInto(&g_define_table);
  }
  // Clears every flag before it sets the listed ones, so a case does not inherit scenes reached in
  // an earlier one.
  static void Seen(std::initializer_list<int> scenes) {
    for (int32_t& s : g_system_data.payload().scene_seen) s = 0;
    for (const int n : scenes) g_system_data.payload().scene_seen[n] = 1;
  }
  // Classifies a grid cell by the pixel at its centre. Cells are 232 apart across and 136 down,
  // and 108 and 61 are half a tile: entry 5 is read at 54 + 232 + 108 = 394, 131 + 136 + 61 = 328.
  // A colour that is neither thumbnail nor locked tile must be the exact background; anything else
  // fails the test here, although kNone is still returned.
  static Tile TileAt(int i, int page) {
    const uint32_t p = Pixel(54 + 232 * (i % 4) + 108, 131 + 136 * (i / 4) + 61);
    if (Near(p, PixelOf(ThumbnailColour(page)))) return kThumb;
    if (Near(p, PixelOf(kLocked))) return kLockedTile;
    EXPECT_EQ(p, PixelOf(kBackground)) << "entry " << i;
    return kNone;
  }
  // The same centre as in TileAt, as a rectangle of one pixel. If the grid moves, both formulas
  // have to change together.
  static SurfaceRect EntryCentre(int i) {
    const int x = 54 + 232 * (i % 4) + 108, y = 131 + 136 * (i / 4) + 61;
    return {x, y, x + 1, y + 1};
  }
  // Moves the mouse and spends the one frame the scene needs to notice it, so a click sent
  // afterwards acts on this entry.
  void HoverEntry(MemoryScene& scene, int i) {
    const SurfaceRect c = EntryCentre(i);
    MouseTo(c.x0, c.y0);
    scene.Run();
  }
  // The first frame of input only follows the mouse's last move.
  static void Start(MemoryScene& scene) {
    // The first Run loads the screen and ends in the input phase. The second is the frame that
    // only follows the mouse, so a key sent after Start is acted on.
    scene.Run();
    scene.Run();
  }
  // Queues one key and runs the single frame that consumes it.
  void Fire(MemoryScene& scene, int key) {
    Key(key);
    scene.Run();
  }
  // Looks for a pixel that is not exactly background in the text area at the lower left. Checking
  // every other row is enough to find drawn glyphs and keeps the scan short.
  bool TextShown() const {
    for (int y = 558; y < 690; y += 2)
      for (int x = 64; x < 400; ++x)
        if (Pixel(x, y) != PixelOf(kBackground)) return true;
    return false;
  }
};

// Two inputs decide a tile: a reached scene shows its thumbnail even without a text, an unreached
// scene with a text shows the locked tile, and a scene with neither shows nothing. The scene
// number is 12 * page + entry, so scene 29 is entry 5 of page 2, and page 8 starts at 96 and has
// scenes only in its first four cells.
TEST_F(MemorySceneTest, TheAvailabilityOfEveryTile) {
  struct Case {
    const char* name;
    int page;
    std::initializer_list<int> seen;
    int texts;
    Tile tiles[12];
  } cases[] = {
      {"scene 3 of twelve texts",
       0,
       {3},
       12,
       {kLockedTile, kLockedTile, kLockedTile, kThumb, kLockedTile, kLockedTile, kLockedTile,
        kLockedTile, kLockedTile, kLockedTile, kLockedTile, kLockedTile}},
      {"ten texts: no tile beyond them",
       0,
       {3},
       10,
       {kLockedTile, kLockedTile, kLockedTile, kThumb, kLockedTile, kLockedTile, kLockedTile,
        kLockedTile, kLockedTile, kLockedTile, kNone, kNone}},
      {"a reached scene without a text",
       0,
       {11},
       10,
       {kLockedTile, kLockedTile, kLockedTile, kLockedTile, kLockedTile, kLockedTile, kLockedTile,
        kLockedTile, kLockedTile, kLockedTile, kNone, kThumb}},
      {"page 2, scene 29",
       2,
       {29},
       100,
       {kLockedTile, kLockedTile, kLockedTile, kLockedTile, kLockedTile, kThumb, kLockedTile,
        kLockedTile, kLockedTile, kLockedTile, kLockedTile, kLockedTile}},
      {"the last page ends with scene 99",
       8,
       {96, 99},
       100,
       {kThumb, kLockedTile, kLockedTile, kThumb, kNone, kNone, kNone, kNone, kNone, kNone, kNone,
        kNone}},
      {"nothing reached, no texts",
       0,
       {},
       0,
       {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
  };
  for (const Case& c : cases) {
    Texts(c.texts);
    Seen(c.seen);
    // A new scene for each case, with the page set before the first Run, so that the first picture
    // drawn is already the one to check.
    MemoryScene scene(hosts_.hosts());
    scene.SetPage(c.page);
    scene.Run();
    // The pixels mean something only once the page has been drawn, so a scene that did not reach
    // input ends the test here.
    ASSERT_EQ(scene.phase(), kMemoryPhaseInput) << c.name;
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(TileAt(i, c.page), c.tiles[i]) << c.name << ", entry " << i;
    // The page tabs start at x 233 and are 58 apart; 24 more lands inside the tab. For page 8 that
    // is 233 + 464 + 24 = 721.
    EXPECT_TRUE(Near(Pixel(233 + 58 * c.page + 24, 40), PixelOf(kCurrentTab))) << c.name;
  }
}

// SetUp has loaded 100 texts, so 99 is the last scene. The twelve cells of page 8 would run on to
// 96 + 11 = 107, and -1 is the value for nothing hovered; neither query may take such numbers for
// a scene.
TEST_F(MemorySceneTest, EntriesPastTheReplayTableAreNoEntries) {
  for (int n : {99, 100, 107, -1}) EXPECT_EQ(MemoryScene::HasEntry(n), n == 99) << n;
  Seen({99});
  EXPECT_TRUE(MemoryScene::Reached(99));
  EXPECT_FALSE(MemoryScene::Reached(100));
  EXPECT_FALSE(MemoryScene::Reached(-1));
}

TEST_F(MemorySceneTest, TheFirstFrameStopsTheSoundAndShowsThePage) {
  MemoryScene scene(hosts_.hosts());
  scene.Run();
  const std::vector<std::string> sounds = {"StopEffectA", "StopEffectB",  "StopAllSe",
                                           "StopVoice",   "ClearNextBgm", "StopBgm 1"};
  std::vector<std::string> heard;
  // Keeps only the sound-stopping calls, in the order they were made, so that other host calls in
  // this frame do not disturb the comparison.
  for (const auto& c : hosts_.calls)
    if (c.rfind("Stop", 0) == 0 || c == "ClearNextBgm") heard.push_back(c);
  EXPECT_EQ(heard, sounds);
  EXPECT_EQ(hosts_.Count("Transition 20 whole"), 1);
  EXPECT_EQ(scene.phase(), kMemoryPhaseInput);
  EXPECT_EQ(scene.hover(), -1);
  // Hit areas 12 to 20 are the nine page tabs, here checked at the left edge of the last one, 233
  // + 58 * 8 = 697. Area 21 is the return button, and 22 must not be active.
  EXPECT_TRUE(g_input.area(21).Contains(829, 715));
  EXPECT_TRUE(g_input.area(12 + 8).Contains(233 + 58 * 8, 24));
  EXPECT_FALSE(g_input.area(22).enabled == 1);
}

TEST_F(MemorySceneTest, TheHoveredSceneShowsItsTextAndALockedOneItsLitTile) {
  Seen({3});
  MemoryScene scene(hosts_.hosts());
  scene.Run();
  EXPECT_FALSE(TextShown());
  // One pixel inside the tile's corner falls in the four-pixel border the normal mask leaves
  // clear. The thumbnail colour can appear there only when the tile is drawn lit, without that
  // mask.
  const int corner_x = 54 + 232 * 3 + 1, corner_y = 131 + 1;  // entry 3's corner, outside the mask
  EXPECT_FALSE(Near(Pixel(corner_x, corner_y), PixelOf(ThumbnailColour(0))));
  HoverEntry(scene, 3);
  EXPECT_EQ(scene.hover(), 3);
  EXPECT_TRUE(Near(Pixel(corner_x, corner_y), PixelOf(ThumbnailColour(0))))
      << "the lit thumbnail, unmasked";
  EXPECT_TRUE(TextShown()) << "title and text of scene 3";
  EXPECT_EQ(Pixel(900, 670), PixelOf(kBackground)) << "the layout's key colour is left out";
  EXPECT_EQ(MemoryScene::EntryText(3), "title 3@n@nhtext 3");
  // Entry 4 is the first cell of the second row, so its corner is at 55, 268. The border is
  // background until the locked tile is lit.
  const int border_x = 54 + 232 * 0 + 1, border_y = 131 + 136 * 1 + 1;  // entry 4's corner
  EXPECT_EQ(Pixel(border_x, border_y), PixelOf(kBackground));
  HoverEntry(scene, 4);
  EXPECT_FALSE(TextShown()) << "a locked scene says nothing";
  EXPECT_TRUE(Near(Pixel(border_x, border_y), PixelOf(kLocked))) << "the lit tile, border and all";
  MouseTo(233 + 58 * 5 + 10, 30);
  scene.Run();
  EXPECT_TRUE(Near(Pixel(233 + 58 * 5 + 10, 30), PixelOf(kLitTab)));
  MouseTo(900, 730);
  scene.Run();
  EXPECT_TRUE(Near(Pixel(900, 730), PixelOf(kLitReturn)));
}

// Page up and down and the wheel step by one page and wrap: 8 goes on to 0, and 0 goes back to 8.
TEST_F(MemorySceneTest, PageKeysAndTabsWrapAroundNinePages) {
  struct Case {
    int from, key, to;
  } cases[] = {{8, kPageDown, 0},
               {0, kPageUp, 8},
               {3, KEY_WHEEL_DOWN, 4},
               {0, KEY_WHEEL_UP, 8},
               {4, kPageUp, 3}};
  for (const Case& c : cases) {
    MemoryScene scene(hosts_.hosts());
    scene.SetPage(c.from);
    Start(scene);
    Fire(scene, c.key);
    EXPECT_EQ(scene.page(), c.to) << c.from << " key " << c.key;
    EXPECT_TRUE(Near(Pixel(233 + 58 * c.to + 24, 40), PixelOf(kCurrentTab))) << c.to;
    EXPECT_EQ(g_input.code(), 0) << "the key is spent";
  }
  // Scene 40 is entry 4 of page 3, since 3 * 12 + 4 = 40. Its thumbnail proves that the click
  // loaded page 3's pictures and did not just move the tab.
  Seen({40});
  MemoryScene scene(hosts_.hosts());
  Start(scene);
  // The tab has to be hovered for a frame before the click, because the click acts on what is
  // hovered.
  MouseTo(233 + 58 * 3 + 10, 30);
  scene.Run();
  Fire(scene, KEY_LBUTTON);
  EXPECT_EQ(scene.page(), 3);
  EXPECT_EQ(TileAt(4, 3), kThumb) << "page 3's thumbnails";
}

// Focus numbers match the hit areas: 0 to 11 are entries, 12 to 20 tabs, 21 the return button and
// -1 nothing. Left from 0 wraps to 11 on a full page but stays at 0 on page 8, where entry 11 has
// no scene. Up from the top row reaches the tabs, and down from the bottom row reaches the return
// button. Without a focus, left does nothing and the other arrows start at 0.
TEST_F(MemorySceneTest, ArrowKeysMoveTheFocus) {
  struct Case {
    int key, focus, page, to;
  } cases[] = {
      {kLeft, 0, 3, 11},  {kLeft, 0, 8, 0},    {kLeft, 5, 0, 4},   {kRight, 11, 0, 0},
      {kRight, 0, 8, 0},  {kRight, 3, 8, 4},   {kUp, 2, 0, 12},    {kUp, 7, 0, 3},
      {kDown, 6, 0, 10},  {kDown, 9, 0, 21},   {kDown, 0, 8, 21},  {kDown, 1, 8, 5},
      {kLeft, 12, 0, 20}, {kRight, 20, 0, 12}, {kLeft, 15, 0, 14}, {kUp, 14, 0, 21},
      {kDown, 14, 0, 0},  {kUp, 21, 0, 11},    {kUp, 21, 8, 0},    {kDown, 21, 0, 12},
      {kLeft, 21, 0, 21}, {kRight, 21, 0, 21}, {kLeft, -1, 0, -1}, {kRight, -1, 0, 0},
      {kUp, -1, 0, 0},    {kDown, -1, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MemoryScene::MoveFocus(c.key, c.focus, c.page), c.to)
        << "key " << c.key << " from " << c.focus << " on page " << c.page;

  // The same table through real frames: the focus moved by the keys is also what hover() reports.
  MemoryScene scene(hosts_.hosts());
  Start(scene);
  Fire(scene, kDown);
  EXPECT_EQ(scene.hover(), 0);
  Fire(scene, kLeft);
  EXPECT_EQ(scene.hover(), 11);
}

TEST_F(MemorySceneTest, BackLeadsToTheTitleAndFadesTheMusic) {
  for (const int key : {kEsc, static_cast<int>(KEY_RBUTTON), static_cast<int>(KEY_LBUTTON)}) {
    // The recorded calls and the current scene outlive one pass of the loop, so both are set again
    // before each key.
    hosts_.calls.clear();
    g_app.SetScene(SCENE_MEMORY);
    MemoryScene scene(hosts_.hosts());
    Start(scene);
    // The left button goes back only from the return button, so that case hovers it for a frame
    // first.
    if (key == KEY_LBUTTON) {
      MouseTo(900, 730);  // the return button
      scene.Run();
    }
    Fire(scene, key);
    EXPECT_EQ(g_app.current_scene(), SCENE_TITLE) << key;
    EXPECT_TRUE(hosts_.Called("FadeBgm 1")) << key;
    EXPECT_EQ(scene.phase(), 0) << key;
    EXPECT_FALSE(scene.loaded()) << "unloaded in the frame it left";
  }
}

TEST_F(MemorySceneTest, AReplayFromPageTwoEndsBackOnPageTwo) {
  Seen({29});
  // What the interpreter does for the replay start.
  hosts_.on_start_replay = [](int) {
    g_app.SetScene(SCENE_GAME);
    g_app.GetScene(SCENE_GAME)->Enter();
    g_app.GetScene(SCENE_GAME)->SetMode(GAME_MODE_REPLAY_STARTED);
  };
  MemoryScene scene(hosts_.hosts());
  scene.SetPage(2);
  scene.Run();
  // Page 2 begins at scene 24, so entry 4 is scene 28, which was not reached, and entry 5 below is
  // scene 29, which was.
  HoverEntry(scene, 4);
  Fire(scene, KEY_LBUTTON);
  EXPECT_FALSE(hosts_.Called("StartReplay 28")) << "a locked scene does nothing";
  EXPECT_EQ(g_app.current_scene(), SCENE_MEMORY);

  hosts_.calls.clear();
  HoverEntry(scene, 5);
  Fire(scene, KEY_LBUTTON);
  // The calls were cleared just before, so this is the complete list for the click: the replay
  // starts, the flag window is refreshed, and then the picture changes.
  const std::vector<std::string> expected = {"StartReplay 29", "RefreshFlagWindow",
                                             "Transition 20 whole"};
  EXPECT_EQ(hosts_.calls, expected);
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_EQ(Game().GetMode(), GAME_MODE_REPLAY_STARTED);
  // The game's local flags carry a mark that this replay was started from here.
  EXPECT_EQ(g_save_store.current().play.local_flags[kReplayPlaceFlag], kReplayPlace);
  EXPECT_EQ(Pixel(500, 400), 0u) << "a black picture under the status bar";
  EXPECT_EQ(scene.phase(), 0);
  EXPECT_FALSE(scene.loaded());

  // The replayed scene's end makes the recollection current again.
  g_app.SetScene(SCENE_MEMORY);
  // The same scene object runs again from phase 0, so it reloads its pictures, but the page number
  // has survived the unloading.
  scene.Run();
  EXPECT_EQ(scene.phase(), kMemoryPhaseInput);
  EXPECT_EQ(scene.page(), 2);
  EXPECT_EQ(TileAt(5, 2), kThumb);
  EXPECT_TRUE(hosts_.Called("StopBgm 1")) << "the replay's music ends";
}

}  // namespace
