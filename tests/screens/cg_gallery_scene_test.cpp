// cg_gallery_scene_test.cpp: the CG gallery: groups from the define table's
// list, pages and slots, counts and completion, the focus table, the viewer
// with its stepping through seen pictures, and names that would leave the
// picture folder.
#include "screens/cg_gallery_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/cg_gallery_fixture.h"

namespace {

using namespace screen_test::cg;
using screen_test::CgGalleryFixture;

// Checks the CG gallery at two levels. Plain tests pass small tables to CgGroups and to the static
// functions of CgGalleryScene, which decide grouping, counts, focus and stepping without drawing.
// The CgGalleryTest cases run the scene itself: they set the seen flags and the picture list, call
// Open, then feed it frames with a key, click or hover and read colours back from the screen. A
// change of phase often needs one more RunFrame before its picture shows. Flags, list, scene and
// hit areas are globals, so the fixture resets the flags and list around each test.
constexpr int kEsc = 27, kPageUp = 33, kPageDown = 34, kLeft = 37, kUp = 38, kRight = 39,
              kDown = 40;
class CgGalleryTest : public CgGalleryFixture {
 protected:
  // The base fixture comes first, since the sheets, flags and scene set here build on it. The
  // current scene is set because leaving the gallery switches it to the title.
  void SetUp() override {
    CgGalleryFixture::SetUp();
    WriteGallerySheets();
    std::fill(std::begin(Seen()), std::end(Seen()), 0);
    g_app.SetScene(SCENE_CG_GALLERY);
    // Picture 0 stands before the first group; then groups of 3, 1 and 2.
    LoadNames({"op_title", "ev01a", "ev01b", "ev01c", "ev02a", "ev03A", "ev03b"});
  }
  void TearDown() override {
    // The define table outlives the test, so it is emptied for whatever runs next.
    LoadNames({});
    CgGalleryFixture::TearDown();
  }

  // Enter starts the scene at loading again, so a test can call this repeatedly to pick up changed
  // flags or names.
  void Open() {
    gallery_.Enter();
    RunFrame(gallery_);
  }
  // The offset of 100,40 lies well inside the 216x122 tile, clear of the four-pixel frame border.
  void ClickSlot(int slot) { ClickAt(gallery_, SlotX(slot) + 100, SlotY(slot) + 40); }

  CgGalleryScene gallery_{hosts_.hosts()};
};

TEST(CgGroupsTest, NamesEndingInAStartGroups) {
  // The test is on the last whole character, in either case, so a trail byte that equals 'a'
  // doesn't count. The literal is split because a following 'a' would otherwise be read as part of
  // the hex escape.
  struct Case {
    const char* name;
    bool start;
  } cases[] = {{"ev01a", true},
               {"ev01A", true},
               {"ev01b", false},
               {"a", true},
               {"", false},
               {"\x83\x61", false},  // a double-byte character whose second byte is 'a'
               {"\x83\x61"
                "a",
                true},
               {"ev01a.", false}};
  for (const Case& c : cases) EXPECT_EQ(CgGroups::IsGroupStart(c.name), c.start) << c.name;
  EXPECT_FALSE(CgGroups::IsGroupStart(nullptr));
}

TEST(CgGroupsTest, GroupsRunToTheNextStartPagesHoldSixteen) {
  CgGroups groups;
  // "op" and "x" come before the first name ending in a, so they count as pictures but belong to
  // no group.
  for (const char* n : {"op", "x", "e1a", "e1b", "e1c", "e2a", "e3a", "e3b"}) groups.Add(n);
  ASSERT_EQ(groups.GroupCount(), 3);
  EXPECT_EQ(groups.PictureCount(), 8);
  // Ends are exclusive: a group ends where the next one starts, and the last one at the picture
  // count.
  const int starts[] = {2, 5, 6}, ends[] = {5, 6, 8};
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(groups.GroupStart(g), starts[g]);
    EXPECT_EQ(groups.GroupEnd(g), ends[g]);
  }
  const int of[] = {-1, -1, 0, 0, 0, 1, 2, 2};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(groups.GroupOf(i), of[i]) << i;
  EXPECT_EQ(groups.GroupOf(8), -1);
  EXPECT_EQ(groups.GroupAt(0, 2), 2);
  EXPECT_EQ(groups.GroupAt(0, 3), -1);
  // Forty names ending in a make forty groups of one picture, 43 in total. Page 2 starts at group
  // 32, so slot 10 holds group 42 and slot 11 is empty.
  for (int i = 0; i < 40; ++i) groups.Add("more_a");
  EXPECT_EQ(groups.GroupCount(), 43);
  EXPECT_EQ(groups.GroupAt(1, 0), 16);
  EXPECT_EQ(groups.GroupAt(2, 10), 42);
  EXPECT_EQ(groups.GroupAt(2, 11), -1);
  // Page 8 and slot 16 are each one past the last valid index.
  EXPECT_EQ(groups.GroupAt(8, 0), -1);
  EXPECT_EQ(groups.GroupAt(0, 16), -1);
}

TEST(CgGalleryCount, RightAlignedWithTensModTen) {
  // Glyphs are listed from the right, 16 pixels apart from x 198. A number from 10 up gets a tens
  // digit, and hundreds are dropped: 105 of 123 reads 05/23.
  struct Case {
    int seen, total;
    std::vector<CgCountGlyph> glyphs;
  } cases[] = {
      {3, 12, {{198, 2}, {182, 1}, {166, kCgCountSlash}, {150, 3}}},
      {12, 12, {{198, 2}, {182, 1}, {166, kCgCountSlash}, {150, 2}, {134, 1}}},
      {0, 5, {{198, 5}, {182, kCgCountSlash}, {166, 0}}},
      {5, 123, {{198, 3}, {182, 2}, {166, kCgCountSlash}, {150, 5}}},
      {105, 123, {{198, 3}, {182, 2}, {166, kCgCountSlash}, {150, 5}, {134, 0}}},
  };
  for (const Case& c : cases) {
    CgCountGlyph out[kCgCountGlyphMax];
    const int n = CgGalleryScene::CountGlyphs(c.seen, c.total, out);
    EXPECT_EQ(std::vector<CgCountGlyph>(out, out + n), c.glyphs) << c.seen << "/" << c.total;
  }
}

TEST(CgGalleryNextVariant, StepsThroughTheWholeListAndWraps) {
  const int32_t seen[] = {0, 1, 0, 1, 1, 2};  // 2 is not seen
  struct Case {
    // From 4 the search passes index 5, whose value is 2, and wraps to 1. A current index of -1
    // simply starts the search at the front.
    int current, next;
  } cases[] = {{1, 3}, {3, 4}, {4, 1}, {5, 1}, {-1, 1}, {0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(CgGalleryScene::NextVariant(seen, 6, c.current), c.next) << c.current;
  const int32_t none[] = {0, 0, 0};
  // With nothing seen the current index comes back, so the search ends after one round.
  EXPECT_EQ(CgGalleryScene::NextVariant(none, 3, 2), 2);
  const int32_t only[] = {0, 1};
  EXPECT_EQ(CgGalleryScene::NextVariant(only, 2, 1), 1);
}

TEST(CgGalleryCompletion, TruncatedShareOfSeenPictures) {
  int32_t seen[20] = {};
  EXPECT_EQ(CgGalleryScene::CompletionPercent(seen, 0), 0) << "no pictures";
  seen[0] = 1;
  // One of 14 is 7.14 percent, cut to 7.
  EXPECT_EQ(CgGalleryScene::CompletionPercent(seen, 14), 7);
  seen[1] = 2;  // only 1 means seen
  EXPECT_EQ(CgGalleryScene::CompletionPercent(seen, 3), 33);
  // Entries past the given count are ignored, so the one seen picture makes 100 percent.
  EXPECT_EQ(CgGalleryScene::CompletionPercent(seen, 1), 100);
}

TEST(CgGalleryFocus, TheArrowTable) {
  struct Case {
    // Focus 0 to 7 are the page tabs, 8 to 23 the four rows of four slots, and 24 is Back; -1 is
    // no focus, from which each arrow leads to the first slot. Left and right wrap within a row,
    // so 8 goes to 11. Up from the top row and down from Back lead to the current page's tab,
    // which is why the page is passed in.
    int focus, key, page, after;
  } cases[] = {
      {0, kLeft, 0, 7},   {0, kRight, 0, 1},   {0, kUp, 0, 24},    {0, kDown, 3, 8},
      {3, kLeft, 0, 2},   {7, kRight, 0, 0},   {7, kLeft, 0, 6},   {8, kLeft, 0, 11},
      {8, kRight, 0, 9},  {11, kRight, 0, 8},  {11, kLeft, 0, 10}, {13, kLeft, 0, 12},
      {8, kUp, 5, 5},     {10, kUp, 2, 2},     {12, kUp, 0, 8},    {19, kDown, 0, 23},
      {20, kDown, 0, 24}, {23, kDown, 0, 24},  {23, kUp, 0, 19},   {20, kLeft, 0, 23},
      {24, kLeft, 0, 24}, {24, kRight, 0, 24}, {24, kUp, 0, 23},   {24, kDown, 6, 6},
      {-1, kLeft, 0, 8},  {-1, kUp, 0, 8},     {-1, kRight, 0, 8}, {-1, kDown, 0, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CgGalleryScene::FocusAfter(c.key, c.focus, c.page), c.after)
        << c.focus << " key " << c.key;
}

TEST(CgGalleryNames, OnlyPlainFileNamesAreOpened) {
  // Separators, a colon and two dots in a row are refused wherever they stand, and so is an empty
  // name, so a name from the list can't lead out of the picture folder.
  struct Case {
    const char* name;
    bool plain;
  } cases[] = {{"ev01a", true},
               {"../ev01a", false},
               {"..\\ev01a", false},
               {"sub/ev01a", false},
               {"c:ev01a", false},
               {"ev..01a", false},
               {"", false},
               {"\x83\x5c"
                "a",
                true}};  // a trail byte 0x5C is no separator
  for (const Case& c : cases)
    EXPECT_EQ(CgGalleryScene::IsPlainPictureName(c.name), c.plain) << c.name;
}

TEST_F(CgGalleryTest, TilesCountsAndCompletion) {
  Seen()[1] = Seen()[3] = 1;  // two of group 0's three
  Seen()[700] = 1;            // beyond the list: not counted
  Open();
  EXPECT_EQ(gallery_.groups().GroupCount(), 3);
  EXPECT_TRUE(Shows(SlotX(0) + 100, SlotY(0) + 40, Thumb(0)));
  EXPECT_TRUE(Shows(SlotX(0) + 1, SlotY(0) + 1, 0)) << "the frame's backdrop at the border";
  EXPECT_EQ(CountAt(0), "2/3");
  // Pictures 1 and 3 belong to group 0, so groups 1 and 2 have nothing seen and show the locked
  // tile, though still with their counts.
  EXPECT_TRUE(Shows(SlotX(1) + 100, SlotY(1) + 40, kLocked));
  EXPECT_TRUE(Shows(SlotX(1) + 1, SlotY(1) + 1, kBackground))
      << "the locked tile through the frame's mask";
  EXPECT_EQ(CountAt(1), "0/1");
  EXPECT_EQ(CountAt(2), "0/2");
  EXPECT_TRUE(Shows(SlotX(3) + 100, SlotY(3) + 40, kBackground)) << "no group, no tile";
  EXPECT_EQ(PercentDigitAt(857), 2);
  EXPECT_EQ(PercentDigitAt(889), 8) << "2 of 7 is 28 %";
  // Tabs are 58 pixels wide from x 233, so 240 lies on the first one, which is the current page.
  EXPECT_TRUE(Shows(240, 30, kTabCurrent));
  EXPECT_EQ(MessageBoxes(), 0);
}

TEST_F(CgGalleryTest, CompletionDigitsAndMark) {
  Seen()[1] = 1;
  // The new list has 14 pictures, and flag 1 is still set, so the share is one of 14.
  LoadNames(std::vector<std::string>(14, "ev01a"));
  Open();
  EXPECT_EQ(PercentDigitAt(857), -1) << "7 %: the ones digit alone";
  EXPECT_EQ(PercentDigitAt(889), 7);
  // At 100 percent the mark takes the place of the digits, so no digit may be found at their spot.
  for (int i = 0; i < 14; ++i) Seen()[i] = 1;
  Open();
  EXPECT_TRUE(Shows(830, 60, kMark));
  EXPECT_EQ(PercentDigitAt(889), -1);
  // The flags stay set while the list is emptied, so the 0 must come from the list's length.
  LoadNames({});
  Open();
  EXPECT_EQ(PercentDigitAt(889), 0) << "no pictures: 0 %";
}

TEST_F(CgGalleryTest, HoverLightsTabsTilesAndBack) {
  // Picture 2 lies in group 0, so slot 0 has a thumbnail while slot 1 stays locked.
  Seen()[2] = 1;
  Open();
  HoverFrame(gallery_, 233 + 58 * 5 + 10, 30);
  EXPECT_TRUE(Shows(233 + 58 * 5 + 10, 30, kTabHover));
  HoverFrame(gallery_, SlotX(0) + 100, SlotY(0) + 40);
  EXPECT_TRUE(Shows(SlotX(0) + 1, SlotY(0) + 1, Thumb(0)))
      << "a hovered thumbnail covers its frame";
  // The pointer has moved on to a tile, so the tab must have lost its light.
  EXPECT_FALSE(Shows(233 + 58 * 5 + 10, 30, kTabHover));
  HoverFrame(gallery_, SlotX(1) + 100, SlotY(1) + 40);
  EXPECT_TRUE(Shows(SlotX(1) + 1, SlotY(1) + 1, kLocked))
      << "the hovered locked tile through the hover mask";
  // Leaving the tile has to draw its frame again over the border the bare thumbnail covered.
  EXPECT_TRUE(Shows(SlotX(0) + 1, SlotY(0) + 1, 0));
  EXPECT_EQ(CountAt(1), "0/1");
  HoverFrame(gallery_, 900, 730);
  EXPECT_TRUE(Shows(900, 730, kBackLit));
}

TEST_F(CgGalleryTest, TheViewerStepsThroughEverySeenPictureAndWraps) {
  Seen()[2] = Seen()[3] = Seen()[6] = 1;
  Open();
  ClickSlot(1);  // nothing seen there
  EXPECT_EQ(gallery_.phase(), CG_PHASE_GRID);
  // The click chooses the picture and changes the phase; the picture is looked for on screen after
  // the next frame.
  ClickSlot(0);
  EXPECT_EQ(gallery_.phase(), CG_PHASE_SHOW);
  EXPECT_EQ(gallery_.current_picture(), 2) << "the group's first seen picture";
  RunFrame(gallery_);
  EXPECT_TRUE(Shows(500, 400, Picture(2)));
  EXPECT_TRUE(Shows(500, 20, 0)) << "the picture lies 40 pixels down";
  // Stepping crosses group borders: 3 is in group 0, 6 in group 2, and after it the search wraps
  // to 2.
  const int expected[] = {3, 6, 2, 3};
  for (int next : expected) {
    KeyFrame(gallery_, KEY_LBUTTON);
    RunFrame(gallery_);
    EXPECT_EQ(gallery_.current_picture(), next);
    EXPECT_TRUE(Shows(500, 400, Picture(next)));
  }
  // The transition count proves that the left key shows the picture anew even though the index
  // stays the same.
  const int before = hosts_.transitions;
  KeyFrame(gallery_, kLeft);  // the same picture again
  RunFrame(gallery_);
  EXPECT_EQ(gallery_.current_picture(), 3);
  EXPECT_EQ(hosts_.transitions, before + 1);
  KeyFrame(gallery_, kEsc);
  EXPECT_EQ(gallery_.phase(), CG_PHASE_REBUILD);
  RunFrame(gallery_);
  EXPECT_EQ(gallery_.phase(), CG_PHASE_GRID);
  EXPECT_EQ(CountAt(0), "2/3");
  // The hit areas must work again once the grid is back, or Back could not be clicked.
  EXPECT_EQ(g_input.area(kCgBack).enabled, 1);
}

TEST_F(CgGalleryTest, PagesWrapAndEmptyPagesLoadNoThumbnails) {
  Seen()[1] = 1;
  Open();
  // There are eight pages, so page up from 0 goes to 7, and turning the wheel down from 7 returns
  // to 0.
  KeyFrame(gallery_, kPageUp);
  EXPECT_EQ(gallery_.page(), 7);
  EXPECT_TRUE(Shows(233 + 58 * 7 + 10, 30, kTabCurrent));
  EXPECT_TRUE(Shows(SlotX(0) + 100, SlotY(0) + 40, kBackground)) << "an empty grid";
  KeyFrame(gallery_, KEY_WHEEL_DOWN);
  EXPECT_EQ(gallery_.page(), 0);
  KeyFrame(gallery_, kPageDown);
  EXPECT_EQ(gallery_.page(), 1);
  ClickAt(gallery_, 233 + 58 * 3 + 10, 30);
  EXPECT_EQ(gallery_.page(), 3);
  ClickAt(gallery_, 233 + 10, 30);
  EXPECT_EQ(gallery_.page(), 0);
  EXPECT_TRUE(Shows(SlotX(0) + 100, SlotY(0) + 40, Thumb(0)));
  EXPECT_EQ(MessageBoxes(), 0) << "no thumbnail sheet is asked for on a page without groups";
}

TEST_F(CgGalleryTest, LeavingTheViewerReopensThePicturesPageWithinRange) {
  struct Case {
    // With 21 groups the last is group 20, and 20 / 16 gives page 1. With 140 it is group 139, and
    // 139 / 16 gives 8, which is held to the last page, 7.
    int groups;
    int page;
  } cases[] = {{21, 1}, {140, 7}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (int g = 0; g < c.groups; ++g) names.push_back("ev" + std::to_string(g) + "a");
    LoadNames(names);
    std::fill(std::begin(Seen()), std::end(Seen()), 0);
    // With just the first and last pictures seen, a single step in the viewer reaches the last
    // group.
    Seen()[0] = Seen()[c.groups - 1] = 1;
    Open();
    ClickAt(gallery_, 233 + 10, 30);  // page 0: the page is kept between visits
    ClickSlot(0);
    EXPECT_EQ(gallery_.current_picture(), 0) << c.groups;
    RunFrame(gallery_);
    KeyFrame(gallery_, KEY_LBUTTON);  // on to the last group's picture
    RunFrame(gallery_);
    EXPECT_EQ(gallery_.current_picture(), c.groups - 1);
    KeyFrame(gallery_, kEsc);
    EXPECT_EQ(gallery_.page(), c.page) << c.groups;
    RunFrame(gallery_);
    EXPECT_EQ(gallery_.phase(), CG_PHASE_GRID);
  }
}

TEST_F(CgGalleryTest, ANameWithAFolderIsRefused) {
  // Both names end in a, so each starts a group and fills one of the first two slots.
  LoadNames({"..\\secreta", "sub/ev01a"});
  Seen()[0] = Seen()[1] = 1;
  Open();
  for (int slot : {0, 1}) {
    // Cleared for each slot, so the one box found below belongs to this click. The viewer still
    // opens on a refused name, and Esc leads back from it.
    platform::ClearMessageBoxLog();
    ClickSlot(slot);
    RunFrame(gallery_);
    EXPECT_TRUE(Shows(500, 400, 0)) << "a black viewer";
    const auto log = platform::MessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find(slot == 0 ? "..\\secreta" : "sub/ev01a"), std::string::npos);
    KeyFrame(gallery_, kEsc);
    RunFrame(gallery_);
  }
}

TEST_F(CgGalleryTest, ArrowsMoveTheFocusOverTheGrid) {
  Open();
  // The pointer rests on nothing, so the first arrow starts from no focus.
  HoverFrame(gallery_, 10, 700);  // outside every area
  KeyFrame(gallery_, kDown);
  EXPECT_EQ(gallery_.focus(), kCgFirstSlot);
  // No picture is seen in this test, so the focused tile is a locked one, lit as if hovered.
  EXPECT_TRUE(Shows(SlotX(0) + 1, SlotY(0) + 1, kLocked));
  KeyFrame(gallery_, kUp);
  EXPECT_EQ(gallery_.focus(), kCgFirstTab) << "up from the top row: the current page's tab";
  EXPECT_TRUE(Shows(233 + 10, 30, kTabHover));
  KeyFrame(gallery_, kUp);
  EXPECT_EQ(gallery_.focus(), kCgBack);
  EXPECT_TRUE(Shows(900, 730, kBackLit));
  KeyFrame(gallery_, kRight);
  // Back has no neighbour to the right, so the focus stays there, and the hover state follows the
  // focus.
  EXPECT_EQ(gallery_.hover(), kCgBack);
}

TEST_F(CgGalleryTest, EscOnTheGridLeavesForTheTitleWithoutARedraw) {
  Open();
  // A colour the gallery doesn't draw; finding it after Esc proves that the leaving frame painted
  // nothing over it.
  g_app.screen()->Fill(0x00123456, nullptr);
  KeyFrame(gallery_, kEsc);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  EXPECT_EQ(gallery_.phase(), CG_PHASE_LOAD);
  EXPECT_TRUE(Shows(500, 400, 0x00123456));
  // The page is kept for the next visit.
  g_app.SetScene(SCENE_CG_GALLERY);
  gallery_.Enter();
  RunFrame(gallery_);
  KeyFrame(gallery_, kPageDown);
  // This time the gallery is left through Back, so both ways out are covered.
  ClickAt(gallery_, 900, 730);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  g_app.SetScene(SCENE_CG_GALLERY);
  Open();
  EXPECT_EQ(gallery_.page(), 1);
}

TEST_F(CgGalleryTest, RedrawPaintsTheGridWithItsAreas) {
  Seen()[1] = 1;
  Open();
  // Areas off and a foreign colour on the screen stand for another screen having covered the
  // gallery; Redraw has to bring back both the picture and the areas.
  g_input.DisableHitAreas();
  g_app.screen()->Fill(0x00123456, nullptr);
  gallery_.Redraw();
  EXPECT_TRUE(Shows(SlotX(0) + 100, SlotY(0) + 40, Thumb(0)));
  EXPECT_TRUE(Shows(1000, 10, kBackground));
  // The first and last tab, the first and last slot, and Back.
  for (int i : {0, 7, 8, 23, 24}) EXPECT_EQ(g_input.area(i).enabled, 1) << i;
}

}  // namespace
