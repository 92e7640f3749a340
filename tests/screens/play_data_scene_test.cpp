// play_data_scene_test.cpp: the play-data page: play-time formatting on the
// fake clock, the completion table, medal timing, the icon flags, captions,
// the profile pictures, the name entries, clamped flags and the way back.
#include "screens/play_data_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/title_menu_fixture.h"

namespace {

using screen_test::TitleMenuTest;

constexpr int kEsc = 27;
// Each cell of the painted sheets is filled with one flat colour, so reading a single screen pixel
// is enough to tell which cell the page copied there.
constexpr uint32_t kPage = 0x00101010, kDigit = 0x000000FF, kNoDate = 0x00808000;
constexpr uint32_t kLocked = 0x00505050, kNameLit = 0x0000FFFF, kChosen = 0x00FF00FF;
constexpr uint32_t kMonth[] = {0x00400000, 0x00004000, 0x00000040};  // months 5, 6, 7
constexpr uint32_t kIconUnlit = 0x00303030, kIconLit = 0x0000A000, kIconHover = 0x00A0A000;
constexpr uint32_t kDayMarker = 0x00F0F0F0, kCloseLit = 0x00A000A0, kBackLit = 0x000080FF;
constexpr uint32_t kPreview = 0x00406080, kProfilePage = 0x00806040;

constexpr uint32_t Weekday(int t) { return 0x00200000 + 0x00100000 * t; }
constexpr uint32_t TimeOfDay(int t) { return 0x00002000 + 0x00001000 * t; }
// The earned flag picks the colour channel and the frame adds 0x10 to the low byte: Medal(false,
// 1) is 0x90 and Medal(true, 1) is 0x8010. A wrong row and a wrong frame therefore read
// differently.
constexpr uint32_t Medal(bool earned, int frame) {
  return (earned ? 0x00008000 : 0x00000080) + 0x10 * frame;
}
// Caption cells of "p_playdata2" by their column and row of 632 x 63.
constexpr uint32_t Caption(int column, int row) {
  // The row goes into the middle byte and the column into the low one. Caption(3, 2) gives 0x38
  // and 0xA0, so 0x008038A0. Row 9, the last one used, gives 0xE0 and still fits its byte.
  return 0x00800000 | (0x18 * row + 0x08) << 8 | (0x30 * column + 0x10);
}

// The fixture paints its own sheets, sets flags directly through Local and Global, runs the scene
// frame by frame and then reads the result back from screen pixels with Shows and Digits.
class PlayDataTest : public TitleMenuTest {
 protected:
  void SetUp() override {
    TitleMenuTest::SetUp();
    WritePlayDataSheets();
    // The start time is set to the current fake clock, so no play time has passed when a test
    // begins and the page shows just the saved seconds until the test advances the clock.
    g_app.SetScene(SCENE_PLAY_DATA);
    *g_app.start_time() = platform::TimeGetTime();
    // Global flags outlive a test: back to a fresh installation's.
    std::fill(std::begin(g_system_data.payload().global_flags),
              std::end(g_system_data.payload().global_flags), 0);
    // The defaults must follow the zero fill above; in the other order the fill would wipe any
    // flag they set. HitAreasOfTheTable relies on this when it expects five unlocked names without
    // setting a flag.
    g_system_data.SetDefaults();
    g_system_data.payload().play_count = 0;
  }

  void WritePlayDataSheets() {
    // Later patches paint over earlier ones, so the black digit strip has to precede its white
    // columns. Digit cells are 10 wide from x 362 and digit d has its column d pixels in: digit 3
    // starts at 392 and is white at 395. The weekday cells are not in index order either: 1 to 6
    // run from x 462 in steps of 16 and 0 comes last, at 558.
    Sheet("p_playdata", 1024, 1250, kPage,
          {
              {{352, 768, 362, 782}, kDigit},
              // Digit d's shape: one white column, at d, so the column tells the digit.
              {{362, 768, 462, 782}, 0},
              {{362, 768, 363, 782}, 0xFFFFFF},
              {{373, 768, 374, 782}, 0xFFFFFF},
              {{384, 768, 385, 782}, 0xFFFFFF},
              {{395, 768, 396, 782}, 0xFFFFFF},
              {{406, 768, 407, 782}, 0xFFFFFF},
              {{417, 768, 418, 782}, 0xFFFFFF},
              {{428, 768, 429, 782}, 0xFFFFFF},
              {{439, 768, 440, 782}, 0xFFFFFF},
              {{450, 768, 451, 782}, 0xFFFFFF},
              {{461, 768, 462, 782}, 0xFFFFFF},
              {{558, 768, 574, 782}, Weekday(0)},
              {{462, 768, 478, 782}, Weekday(1)},
              {{478, 768, 494, 782}, Weekday(2)},
              {{494, 768, 510, 782}, Weekday(3)},
              {{510, 768, 526, 782}, Weekday(4)},
              {{526, 768, 542, 782}, Weekday(5)},
              {{542, 768, 558, 782}, Weekday(6)},
              {{574, 768, 606, 782}, TimeOfDay(0)},
              {{606, 768, 638, 782}, TimeOfDay(1)},
              {{638, 768, 670, 782}, TimeOfDay(2)},
              {{670, 768, 702, 782}, TimeOfDay(3)},
              {{702, 768, 734, 782}, TimeOfDay(4)},
              {{734, 768, 766, 782}, TimeOfDay(5)},
              {{766, 768, 966, 782}, kNoDate},
              {{176, 768, 352, 803}, kBackLit},
              {{0, 803, 136, 908}, kLocked},
              {{176, 803, 408, 908}, kNameLit},
              {{264, 803, 352, 824}, kChosen},
              {{408, 824, 544, 845}, kChosen},
              {{360, 845, 480, 866}, kChosen},
              {{318, 866, 424, 908}, kChosen},
              {{0, 908, 216, 1090}, kMonth[0]},
              {{216, 908, 432, 1090}, kMonth[1]},
              {{432, 908, 648, 1090}, kMonth[2]},
              {{0, 1090, 960, 1130}, kIconUnlit},
              {{0, 1130, 960, 1170}, kIconLit},
              {{0, 1170, 960, 1210}, kIconHover},
              {{0, 1210, 32, 1242}, kDayMarker},
              {{32, 1210, 64, 1242}, 0xFFFFFF},
              {{152, 1210, 240, 1250}, kCloseLit},
          });
    // Frame 0's mask leaves its last column and row clear, where the page shows.
    Sheet("medal", 768, 288, 0xFFFFFF,
          {
              {{0, 0, 96, 96}, Medal(false, 0)},
              {{96, 0, 192, 96}, Medal(false, 1)},
              {{192, 0, 288, 96}, Medal(false, 2)},
              {{0, 96, 96, 192}, Medal(true, 0)},
              {{96, 96, 192, 192}, Medal(true, 1)},
              {{95, 192, 96, 288}, 0},
              {{0, 287, 96, 288}, 0},
          });
    // Patches fill the caption cells used below.
    Sheet("p_playdata2", 2528, 630, 0,
          {
              {{0, 0, 632, 63}, Caption(0, 0)},
              {{0, 567, 632, 630}, Caption(0, 9)},
              {{0, 315, 632, 378}, Caption(0, 5)},
              {{1896, 126, 2528, 189}, Caption(3, 2)},
              {{1264, 315, 1896, 378}, Caption(2, 5)},
              {{632, 63, 1264, 126}, Caption(1, 1)},
          });
    // The left half, 344 wide, is what hovering an icon shows and the right half is the opened
    // profile. Two colours let a test tell which half was drawn.
    Sheet("p_profile01", 688, 768, kPreview, {{{344, 0, 688, 768}, kProfilePage}});
  }

  // Both accessors return references, so a test can assign a flag as well as read it. Local flags
  // belong to the current save and global ones to the system data shared by all saves.
  static int32_t& Local(int n) { return g_save_store.current().play.local_flags[n]; }
  static int32_t& Global(int n) { return g_system_data.payload().global_flags[n]; }
  // The digit drawn with its top left at (x, y): the column its shape lit; -1 for none.
  int DigitAt(int x, int y) const {
    // The sample row is the middle of the 14-pixel cell. Printed digits stand at least 11 apart,
    // so the ten columns scanned never reach into the next digit: for a cell at x 640, colour at
    // 645 means a 5.
    for (int c = 0; c < 10; ++c)
      if (Shows(x + c, y + 7, kDigit)) return c;
    return -1;
  }
  // A place without a digit becomes '-', so a suppressed leading zero can be told from a drawn
  // one: "-7" and "07" are different results.
  std::string Digits(std::initializer_list<int> xs, int y) const {
    std::string out;
    for (int x : xs) {
      const int d = DigitAt(x, y);
      out += d < 0 ? '-' : static_cast<char>('0' + d);
    }
    return out;
  }
  // The return scene is set before Enter, and one frame is run so that there is something to read
  // from the screen. Calling it again on the same scene makes the page take in flags changed since
  // the last visit.
  void Open(int return_scene = SCENE_GAME) {
    scene_.SetReturnScene(return_scene);
    scene_.Enter();
    RunFrame(scene_);
  }

  // The base class's hosts_ is constructed before this member, and both exist before SetUp runs,
  // so the scene must not need the sheets or flags until Enter.
  PlayDataScene scene_{hosts_.hosts()};
};

TEST(PlayDataTime, SavedSecondsPlusTheWholeSecondsSinceTheStart) {
  // 3723 is 3600 + 120 + 3, hence 1:02:03, and 359999 is 99:59:59, the highest time shown. With
  // 0xFFFFFFFF saved, five more seconds in 32 bits would wrap to 4, so the sum must be capped
  // without wrapping. From 0xFFFFF000 to 0x00001000 the clock moves 0x2000 = 8192 ms, which counts
  // as 8 seconds.
  struct Case {
    uint32_t saved, start, now;
    PlayTime shown;
  } cases[] = {
      {0, 1000, 1000, {0, 0, 0}},
      {0, 1000, 1999, {0, 0, 0}},  // part of a second is not counted
      {0, 1000, 6000, {0, 0, 5}},
      {3723, 500, 500, {1, 2, 3}},
      {359999, 0, 0, {99, 59, 59}},
      {359999, 0, 1000, {99, 59, 59}},  // 100 hours
      {360000 * 3, 0, 0, {99, 59, 59}},
      {0xFFFFFFFF, 0, 5000, {99, 59, 59}},     // never wraps to a short time
      {0, 0xFFFFF000, 0x00001000, {0, 0, 8}},  // across the clock's wrap
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlayDataScene::PlayTimeOf(c.saved, c.start, c.now), c.shown)
        << c.saved << " " << c.now;
}

TEST(PlayDataCompletion, SixthsOfTheFlagsTwoToSevenAtOneOrMore) {
  // The share is cut off, not rounded: 1 of 6 is 16.67 and gives 16, 5 of 6 is 83.3 and gives 83.
  const int expected[] = {0, 16, 33, 50, 66, 83, 100};
  for (int reached = 0; reached <= 6; ++reached) {
    int32_t flags[10] = {5, 5, 0, 0, 0, 0, 0, 0, 5, 5};  // 0, 1, 8 and 9 do not count
    // The first flag reached holds 7 instead of 1, so adding up the values would give a wrong
    // share; each flag may count once only.
    for (int i = 0; i < reached; ++i) flags[2 + i] = i == 0 ? 7 : 1;
    // A negative flag must not count as reached. Flag 7 is free to hold it until all six are
    // reached, when the loop above has set it to 1.
    if (reached < 6) flags[7] = -1;
    EXPECT_EQ(PlayDataScene::Completion(flags), expected[reached]) << reached;
  }
}

TEST(MedalTiming, SteppingAt120HoldingFramesFourAndZero) {
  MedalAnimation m;
  // The first call only starts the animation: it takes 10000 as the start, and frame 0 is on show
  // until 120 ms later.
  m.Update(3, 10000);
  ASSERT_TRUE(m.running());
  EXPECT_EQ(m.medal(), 3);
  // Clock time (from the start) at which each frame appears.
  struct Step {
    // Frames change every 120 ms, but frame 4 stays from 480 to 980 and frame 0, once reached
    // again, from 1340 to 1840: 500 ms each. The very first frame 0 gets no such hold and ends at
    // 120. The times just before a change check that it does not come early.
    uint32_t at;
    int frame;
  } steps[] = {{119, 0}, {120, 1},  {240, 2},  {360, 3},  {480, 4},  {979, 4},
               {980, 5}, {1100, 6}, {1220, 7}, {1340, 0}, {1839, 0}, {1840, 1}};
  for (const Step& s : steps) {
    m.Update(3, 10000 + s.at);
    EXPECT_EQ(m.frame(), s.frame) << s.at;
  }
  m.Update(4, 20000);  // another medal starts at frame 0
  EXPECT_EQ(m.medal(), 4);
  EXPECT_EQ(m.frame(), 0);
  EXPECT_EQ(m.next(), 20120u);
  m.Update(7, 20200);  // no medal: off
  EXPECT_FALSE(m.running());
  // The next step is due at 0xFFFFFFF0 + 120, which wraps to 0x68. The second call, at 0x70, is 8
  // ms past it and has to step although its number is far smaller than the start.
  m.Update(4, 0xFFFFFFF0);  // restarts, and the step across the wrap still comes
  m.Update(4, 0x00000070);
  EXPECT_EQ(m.frame(), 1);
}

TEST(PlayDataCaptions, ByHoverAndMedal) {
  // Medals not earned run down column 3 from row 1. Earned ones run down column 2 from row 5, and
  // since medal 5 takes its last row, medal 6 goes on at the top of column 3. Only hovers 1 to 6
  // are listed with both values of the flag. Icons and their surrounding area share one caption,
  // and 42, -1 and 99 fall to the cell at the origin.
  struct Case {
    int hover;
    bool earned;
    int x, y;
  } cases[] = {
      {1, true, 1264, 315}, {5, true, 1264, 567},   {1, false, 1896, 63}, {5, false, 1896, 315},
      {6, true, 1896, 0},   {6, false, 1896, 378},  {7, false, 632, 315}, {11, false, 632, 567},
      {12, false, 1264, 0}, {16, false, 1264, 252}, {17, false, 0, 315},  {41, false, 0, 315},
      {56, false, 0, 315},  {43, false, 0, 63},     {44, false, 0, 378},  {47, false, 0, 567},
      {48, false, 632, 0},  {52, false, 632, 252},  {53, false, 0, 126},  {55, false, 0, 252},
      {42, false, 0, 0},    {-1, false, 0, 0},      {99, false, 0, 0}};
  for (const Case& c : cases) {
    const SurfaceRect r = PlayDataScene::CaptionSource(c.hover, c.earned);
    EXPECT_EQ(r, (SurfaceRect{c.x, c.y, c.x + 632, c.y + 63})) << c.hover << " " << c.earned;
  }
}

TEST_F(PlayDataTest, ShowsTheRecordFromTheFlags) {
  // Local 402 is the month, 400 the day, 401 the weekday and 403 the time of day, as the checks
  // below read them back: 6 and 15 give the "0615" of the date.
  Local(61) = 1, Local(402) = 6, Local(400) = 15, Local(401) = 3, Local(403) = 2;
  Local(60) = 7, Local(406) = 12345;
  Global(18) = 5, Global(19) = 150, Global(49) = 17;
  g_system_data.payload().play_count = 3;
  g_system_data.payload().play_seconds = 3723;
  // Three of the six flags from 2 to 7 are set, so the completion line has to read 50.
  for (int f : {2, 4, 6}) Global(f) = 1;
  Open();
  EXPECT_EQ(Digits({640, 651, 711, 722}, 223), "0599") << "global 19 is capped at 99";
  EXPECT_EQ(Digits({615, 626, 637, 648, 673, 684, 710, 721}, 244), "20080615");
  EXPECT_TRUE(Shows(755, 248, Weekday(3)));
  EXPECT_TRUE(Shows(780, 248, TimeOfDay(2)));
  EXPECT_EQ(Digits({615, 626}, 265), "-7");
  EXPECT_EQ(Digits({642, 653, 664, 681, 692}, 286), "12345");
  EXPECT_EQ(Digits({684, 695, 712, 723, 740, 751}, 307), "010203");
  // The saved play count 3 and global 49 at 17 are added to give 20, while the next line shows
  // global 49 by itself.
  EXPECT_EQ(Digits({684, 695, 706, 717}, 328), "0020") << "the play count with global 49";
  EXPECT_EQ(Digits({684, 695, 706, 717}, 349), "0017");
  EXPECT_EQ(Digits({734, 745, 756}, 370), "-50");
  EXPECT_TRUE(Shows(500, 220, kMonth[1]));
  EXPECT_TRUE(Shows(360, 270 + 46, kDayMarker)) << "day 15 of June: first column, third row";
}

TEST_F(PlayDataTest, FullCompletionAndSmallNumbers) {
  for (int f = 2; f <= 7; ++f) Global(f) = 1;
  Global(19) = 4;
  Local(406) = 42;
  Open();
  EXPECT_EQ(Digits({734, 745, 756}, 370), "100");
  EXPECT_EQ(Digits({711, 722}, 223), "-4");
  // 42 leaves the first two places empty but pads to three digits, so the zero before 42 is drawn.
  // Other numbers here drop theirs, as the "-4" above shows.
  EXPECT_EQ(Digits({642, 653, 664, 681, 692}, 286), "--042");
  EXPECT_TRUE(Shows(700, 248, kNoDate)) << "local 400 at 0: no date";
}

TEST_F(PlayDataTest, FlagsAndSavedValuesOutOfRangeAreClamped) {
  Local(61) = 1, Local(402) = 9, Local(400) = -5, Local(401) = -3, Local(403) = 50, Local(407) = 99;
  Local(60) = -4, Local(406) = 2000000000;
  // With the play count below, global 49 tests the sum: 0xFFFFFFF0 + 100 would wrap to 84 in 32
  // bits, but the page has to show its limit of 9999.
  Global(18) = -20, Global(49) = 100;
  g_system_data.payload().play_count = 0xFFFFFFF0;
  Open();
  EXPECT_TRUE(Shows(755, 248, Weekday(0)));
  EXPECT_TRUE(Shows(780, 248, TimeOfDay(5)));
  EXPECT_EQ(Digits({710, 721}, 244), "00");
  // Entries are 30 apart from y 198, so 198 + 120 is the top of the fifth and last one.
  EXPECT_TRUE(Shows(850, 198 + 120 + 5, kChosen)) << "local 407 past the list marks its last entry";
  EXPECT_EQ(Digits({615, 626}, 265), "-0");
  EXPECT_EQ(Digits({642, 653, 664, 681, 692}, 286), "99999");
  EXPECT_EQ(Digits({640, 651}, 223), "00");
  EXPECT_EQ(Digits({684, 695, 706, 717}, 328), "9999");
  // A grid of every third pixel is enough, as a marker is much larger than 3 pixels. The ASSERT
  // stops at the first hit and so avoids thousands of repeated failures.
  for (int y = 150; y < 420; y += 3)
    for (int x = 300; x < 600; x += 3)
      ASSERT_FALSE(Shows(x, y, kDayMarker)) << x << "," << y << ": no day";
  EXPECT_FALSE(Shows(500, 220, kMonth[1])) << "no calendar for month 9";
  Local(400) = 1;  // month 9 has no picture, but the day still has its marker
  Open();
  EXPECT_TRUE(Shows(360, 270, kDayMarker));
}

TEST_F(PlayDataTest, PlayTimeRunsWhileThePageIsOpen) {
  g_system_data.payload().play_seconds = 59;
  Open();
  EXPECT_EQ(Digits({684, 695, 712, 723, 740, 751}, 307), "000059");
  // 59 saved seconds and one on the clock make a full minute, which checks the carry from seconds
  // to minutes.
  clock_->Advance(1000);
  RunFrame(scene_);
  EXPECT_EQ(Digits({684, 695, 712, 723, 740, 751}, 307), "000100");
  // The saved seconds are changed while the page is open, so this also needs the page to read them
  // again in each frame. With two seconds elapsed the sum passes 100 hours and stays at 99:59:59.
  g_system_data.payload().play_seconds = 359999;
  clock_->Advance(1000);
  RunFrame(scene_);
  EXPECT_EQ(Digits({684, 695, 712, 723, 740, 751}, 307), "995959");
}

TEST_F(PlayDataTest, EachIconFollowsItsFlagInTheTable) {
  for (int i = 0; i < kPlayDataIconCount; ++i) {
    // All icon flags are cleared in each round, so just one is set at a time. Several icons may
    // share a flag, so every icon is compared by its flag and not by its position in the table.
    for (int f : kPlayDataIconFlags) Global(f) = 0;
    Global(kPlayDataIconFlags[i]) = 1;
    Open();
    for (int j = 0; j < kPlayDataIconCount; ++j) {
      const bool shares = kPlayDataIconFlags[j] == kPlayDataIconFlags[i];
      const SurfaceRect at = PlayDataScene::IconPlace(j);
      EXPECT_EQ(g_input.area(kPlayDataFirstIcon + j).enabled == 1, shares) << i << " " << j;
      EXPECT_TRUE(Shows(at.x0 + 20, at.y0 + 20, shares ? kIconLit : kIconUnlit)) << i << " " << j;
    }
  }
  // Icon 13 lies in the lower left corner of the icons' surrounding area, number 56: that area
  // starts at x 356 and ends at 573 + 126 = 699.
  EXPECT_EQ(PlayDataScene::IconPlace(13), (SurfaceRect{356, 659, 396, 699}));
}

TEST_F(PlayDataTest, ANegativeIconFlagLightsTheIconButLeavesItShut) {
  // Drawing and opening follow different conditions: -1 is enough to light the icon but does not
  // enable its hit area. Merging the two checks would break this.
  Global(kPlayDataIconFlags[1]) = -1;
  Open();
  const SurfaceRect at = PlayDataScene::IconPlace(1);
  EXPECT_TRUE(Shows(at.x0 + 5, at.y0 + 5, kIconLit));
  EXPECT_NE(g_input.area(kPlayDataFirstIcon + 1).enabled, 1);
}

TEST_F(PlayDataTest, AProfilePreviewIsLoadedOnceAndAMissingOneWarnsOnce) {
  Global(kPlayDataIconFlags[0]) = 1;
  Global(kPlayDataIconFlags[4]) = 1;  // p_profile05 does not exist
  Open();
  const SurfaceRect first = PlayDataScene::IconPlace(0), fifth = PlayDataScene::IconPlace(4);
  HoverFrame(scene_, first.x0 + 5, first.y0 + 5);
  EXPECT_TRUE(Shows(first.x0 + 5, first.y0 + 5, kIconHover));
  EXPECT_TRUE(Shows(100, 100, kPreview));
  EXPECT_EQ(scene_.profile_loaded(), 1);
  // The file changes under the open page: a preview read again would show it.
  WriteSheet("p_profile01", 688, 768, kPage);
  for (int i = 0; i < 5; ++i) RunFrame(scene_);
  EXPECT_TRUE(Shows(100, 100, kPreview)) << "the preview is read once, not every frame";
  // The first picture is put back because the last hover of the test may read the file again after
  // the other icon has been hovered.
  WriteSheet("p_profile01", 688, 768, kPreview, {{{344, 0, 688, 768}, kProfilePage}});
  // The mouse leaves the icon between the two rounds, so the second one is a new hover of the
  // missing picture. The single message box expected afterwards shows that a failed load is
  // remembered.
  for (int round = 0; round < 2; ++round) {
    HoverFrame(scene_, fifth.x0 + 5, fifth.y0 + 5);
    for (int i = 0; i < 5; ++i) RunFrame(scene_);
    EXPECT_TRUE(Shows(100, 100, kPage)) << "no picture, the page shows";
    HoverFrame(scene_, 700, 100);
  }
  EXPECT_EQ(MessageBoxes(), 1);
  HoverFrame(scene_, first.x0 + 5, first.y0 + 5);
  EXPECT_TRUE(Shows(100, 100, kPreview));
}

TEST_F(PlayDataTest, AnOpenProfileStaysUntilClosed) {
  Global(kPlayDataIconFlags[0]) = 1;
  Open();
  const SurfaceRect first = PlayDataScene::IconPlace(0);
  // Pages count from 1, so icon 0 opens page 1, and -1 means that none is open.
  ClickAt(scene_, first.x0 + 5, first.y0 + 5);
  EXPECT_EQ(scene_.profile_page(), 1);
  EXPECT_TRUE(Shows(100, 100, kProfilePage));
  // This point is inside hit area 41, the close button. The mouse has left the icon by now, yet
  // the profile must remain until the button is clicked.
  HoverFrame(scene_, 835, 665);
  EXPECT_TRUE(Shows(835, 665, kCloseLit));
  EXPECT_TRUE(Shows(100, 100, kProfilePage));
  EXPECT_TRUE(Shows(360, 70, Caption(0, 5)));
  KeyFrame(scene_, KEY_LBUTTON);
  EXPECT_EQ(scene_.profile_page(), -1);
  EXPECT_TRUE(Shows(100, 100, kPage));
}

TEST_F(PlayDataTest, TheHoveredMedalTurnsAndShowsItsCaption) {
  // Global 43 makes medal 1 earned. The medals are 96 apart from x 351, so x 360 is in the first
  // and x 460 in the second.
  Global(43) = 1;
  Open();
  EXPECT_TRUE(Shows(360, 460, Medal(true, 0)));
  EXPECT_TRUE(Shows(460, 460, Medal(false, 0)));
  HoverFrame(scene_, 460, 460);
  EXPECT_TRUE(Shows(360, 70, Caption(3, 2))) << "medal 2, not earned";
  clock_->Advance(120);
  RunFrame(scene_);
  EXPECT_TRUE(Shows(460, 460, Medal(false, 1)));
  EXPECT_TRUE(Shows(360, 460, Medal(true, 0)));
  HoverFrame(scene_, 360, 460);
  EXPECT_TRUE(Shows(360, 460, Medal(true, 0))) << "a new hover starts at frame 0";
  EXPECT_TRUE(Shows(460, 460, Medal(false, 0)));
  EXPECT_TRUE(Shows(360, 70, Caption(2, 5))) << "medal 1, earned";
  // The restore reaches the sixth medal's last column and row.
  const SurfaceRect corner{920, 540, 927, 547};
  g_app.screen()->Fill(0x000000FF, &corner);
  RunFrame(scene_);
  EXPECT_TRUE(Shows(926, 546, kPage));
  EXPECT_TRUE(Shows(926, 540, kPage));
}

TEST_F(PlayDataTest, CaptionOnlyAreasShowTheirCaption) {
  Open();
  // The text lines are 21 apart: this one is area 47 at y 265 and the play time line below is area
  // 49 at y 307.
  HoverFrame(scene_, 616, 267);  // the line of local 60
  EXPECT_TRUE(Shows(360, 70, Caption(0, 9)));
  HoverFrame(scene_, 616, 310);  // the play time line
  EXPECT_TRUE(Shows(360, 70, Caption(1, 1)));
  HoverFrame(scene_, 5, 5);
  EXPECT_TRUE(Shows(360, 70, Caption(0, 0)));
}

TEST_F(PlayDataTest, NameEntriesFromTheGameAndFromTheTitle) {
  Global(14) = 0;  // entry 2 locked
  Open(SCENE_TITLE);
  // A name entry has two hit areas, of which one is enabled: the name itself or its locked twin.
  // The locked one still takes the mouse, but a click on it must not write the flag.
  EXPECT_EQ(g_input.area(kPlayDataFirstName + 2).enabled, 0);
  EXPECT_EQ(g_input.area(kPlayDataFirstLockedName + 2).enabled, 1);
  EXPECT_TRUE(Shows(850, 262, kLocked));
  ClickAt(scene_, 850, 262);
  EXPECT_EQ(Local(kPlayDataNameFlag), 0) << "a locked entry is not chosen";
  ClickAt(scene_, 850, 232);
  EXPECT_EQ(Local(kPlayDataNameFlag), 1) << "written from the title too";
  EXPECT_TRUE(Shows(850, 232, kNameLit));
  // The mouse has to move off first, because a hovered entry is drawn in its lit colour, which
  // would hide whether a marker is there.
  HoverFrame(scene_, 700, 100);
  EXPECT_FALSE(Shows(850, 232, kChosen)) << "no marker for a visit from the title";
  Open(SCENE_GAME);
  EXPECT_TRUE(Shows(850, 232, kChosen));
}

TEST_F(PlayDataTest, HitAreasOfTheTable) {
  Open();
  // The cases take the ends of the runs and some areas between them. Names differ in width but not
  // in spacing: areas 7 and 9 are 60 apart for two entries.
  struct Case {
    int index;
    HitArea area;
  } cases[] = {{1, {351, 451, 96, 96, 1, 0}},   {6, {831, 451, 96, 96, 1, 0}},
               {7, {844, 198, 88, 21, 1, 0}},   {9, {844, 258, 120, 21, 1, 0}},
               {41, {829, 659, 88, 40, 1, 0}},  {42, {829, 715, 176, 36, 1, 0}},
               {49, {614, 307, 152, 14, 1, 0}}, {52, {614, 370, 168, 14, 1, 0}},
               {56, {356, 573, 560, 126, 1, 0}}};
  for (const Case& c : cases) {
    const HitArea& a = g_input.area(c.index);
    EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height, a.enabled}),
              (std::vector<int>{c.area.x, c.area.y, c.area.width, c.area.height, 1}))
        << c.index;
  }
  int enabled = 0;
  // The total catches an area that is enabled but should not be. With the default flags the icons
  // and the locked names have to stay off.
  for (int i = 0; i < HIT_AREA_COUNT; ++i) enabled += g_input.area(i).enabled == 1;
  EXPECT_EQ(enabled, 6 + 5 + 16) << "medals, the five unlocked names, 41 to 56";
}

TEST_F(PlayDataTest, BackRecomposesTheGameFrameOnlyForTheGame) {
  struct Case {
    int return_scene;
    bool click;
    bool recomposed;
  } cases[] = {{SCENE_GAME, true, true},
               {SCENE_GAME, false, true},
               {SCENE_TITLE, false, false},
               {SCENE_MAP, true, false}};
  for (const Case& c : cases) {
    Open(c.return_scene);
    // Opening the page may call the hosts too, so the log is emptied to leave only the calls made
    // on the way back.
    hosts_.calls.clear();
    if (c.click)
      ClickAt(scene_, 900, 730);
    else
      KeyFrame(scene_, kEsc);
    EXPECT_EQ(g_app.current_scene(), c.return_scene);
    EXPECT_EQ(hosts_.Called("Transition 20 whole"), c.recomposed) << c.return_scene;
    EXPECT_EQ(hosts_.Called("RenderHistoryLine 0"), c.recomposed) << c.return_scene;
    EXPECT_EQ(scene_.phase(), 0);
    // Going back has changed the current scene, so the next case needs the play-data page made
    // current again.
    g_app.SetScene(SCENE_PLAY_DATA);
  }
}

}  // namespace
