// text_system_log_test.cpp: the message log view: its hit areas, the scroll
// bounds shared by the steps and the scrollbar drag, voice replay by row, and
// the frame's buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text_system_support.h"

namespace {

// These are COLORREF values with red in the low byte, whereas Screen() reads pixels with red in
// the high byte. The red here therefore appears as 0xFE0000 in the expectations below.
constexpr uint32_t kVoiceRed = 0x0000FF;  // COLORREF
constexpr uint32_t kPlainGreen = 0x00FF00;
constexpr uint32_t kLitYellow = 0x00FFFF;

// Takes the rectangle by value so that callers can pass a braced list where the surface wants a
// pointer. Inside LogTest the member Fill hides this one.
void Fill(DrawSurface* s, SurfaceRect r, uint32_t colour) { s->Fill(colour, &r); }

// A sheet with the layout's rectangles: the backdrop's mask is empty, so the
// log background is the darkened screen alone.
void DrawSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  // The tops and heights repeat the scrollbar hit areas 0 to 5. Each segment has four 40 px
  // columns: plain picture, its mask, lit picture, its mask.
  for (int y : {122, 148, 264, 438, 554, 670}) {
    const int h = y == 122 || y == 670 ? 22 : 112;
    Fill(s, {1024, y, 1064, y + h}, kPlainGreen);
    Fill(s, {1064, y, 1104, y + h}, 0xFFFFFF);
    Fill(s, {1104, y, 1144, y + h}, kLitYellow);
    Fill(s, {1144, y, 1184, y + h}, 0xFFFFFF);
  }
  Fill(s, {0, 768, 176, 803}, kPlainGreen);
  Fill(s, {176, 768, 352, 803}, kLitYellow);
  // One white strip covers the masks of both return pictures, 176 px each.
  Fill(s, {352, 768, 704, 803}, 0xFFFFFF);
  Fill(s, {0, 803, 16, 819}, kVoiceRed);
  // The grey mask belongs to the plain voice icon and the white one to the lit icon, so a plain
  // icon shows at half strength.
  Fill(s, {16, 803, 32, 819}, 0x808080);
  Fill(s, {32, 803, 48, 819}, 0xFFFFFF);
}

struct LogTest : ::testing::Test {
  FixedGlyphs glyphs;
  TextRig rig;
  void SetUp() override {
    // Registered before Start so that the picture is already available to anything the start-up
    // loads.
    rig.host.pictures["p_message_log"] = {2240, 819, DrawSheet};
    rig.Start();
    // A black screen stays black when darkened, so the pixels read later come from the buttons
    // alone.
    rig.host.screen->Fill(0, nullptr);
  }
  // n messages, entry k with voice "v<k>" unless voiced says otherwise,
  // behind an empty entry.
  void Fill(int n, std::vector<bool> voiced = {}) {
    rig.text.FreeLines();
    for (int i = n - 1; i >= 0; --i) {
      const bool voice = voiced.empty() || voiced[i];
      std::string v = "v", t = "line ";
      v += std::to_string(i);
      t += std::to_string(i);
      rig.text.PushMessage(voice ? v.c_str() : nullptr, nullptr, t.c_str(), nullptr);
    }
    rig.text.InitLogScreen();
  }
  uint32_t Screen(int x, int y) {
    DrawSurface* s = rig.host.screen;
    // Indexes by pitch in 32-bit pixels, so it suits only the 32-bit rig this fixture uses.
    return static_cast<uint32_t*>(s->Lock())[y * s->Pitch() + x];
  }
};

TEST_F(LogTest, InitRegistersTheHitAreasAndCountsTheEntries) {
  // This entry lies beyond the empty one and must not be counted.
  rig.text.PushMessage(nullptr, nullptr, "old", nullptr);
  rig.text.PushMessage(nullptr, "", "", nullptr);
  for (int i = 0; i < 5; ++i) rig.text.PushMessage(nullptr, nullptr, "x", nullptr);
  rig.host.calls.clear();
  rig.text.InitLogScreen();
  EXPECT_EQ(rig.text.log_count(), 5);  // up to the first empty entry
  EXPECT_EQ(rig.text.log_scroll(), 0);
  EXPECT_EQ(rig.host.calls, (std::vector<std::string>{
                                "disable areas", "area 0 942,122 40x22", "area 1 942,148 40x112",
                                "area 2 942,264 40x112", "area 3 942,438 40x112",
                                "area 4 942,554 40x112", "area 5 942,670 40x22",
                                "area 7 20,581 16x16", "area 8 20,436 16x16", "area 9 20,291 16x16",
                                "area 10 20,146 16x16", "area 11 829,715 176x35", "mask 0"}));
}

// The bound is entries - 4, or 0 when there are fewer: 51 entries stop at 47. Sixty steps are more
// than any case needs, so they also show that further steps change nothing.
TEST_F(LogTest, StepsAndTheLastPageStopWhereTheOldestPageFillsTheRows) {
  struct Case {
    int entries, max;
  } cases[] = {{10, 6}, {51, 47}, {4, 0}, {2, 0}, {0, 0}};
  for (const auto& c : cases) {
    Fill(c.entries);
    for (int i = 0; i < 60; ++i) rig.text.LogScrollStep();
    EXPECT_EQ(rig.text.log_scroll(), c.max) << c.entries;
    rig.text.LogScrollToFirst();
    EXPECT_EQ(rig.text.log_scroll(), 0);
    rig.text.LogScrollToLast();
    EXPECT_EQ(rig.text.log_scroll(), c.max) << c.entries;
  }
}

TEST_F(LogTest, TheOldestPageShowsFourEntries) {
  Fill(51);
  rig.text.LogScrollToLast();
  rig.text.DrawLogPage(0);
  // With scroll 47 the four rows show entries 47 to 50. The top row is drawn last, so the text
  // rectangle is left on it until the default is restored.
  EXPECT_EQ(rig.text.last_index(), 50);  // the top row holds the oldest entry
  EXPECT_EQ(rig.text.text_rect(), (SurfaceRect{50, 136, 780, 181}));
  rig.text.SetDefaultWindowRect();
  EXPECT_EQ(rig.text.text_rect(), kDefaultTextRect);
}

// The top of the track is the oldest page and the bottom the newest, and y is clamped at both
// ends. In x only 942 to 981 counts. A scroll of -1 marks a drag that must be ignored, checked as
// 0 because Fill starts the log there again.
TEST_F(LogTest, TheDragFollowsTheDrawnTrack) {
  struct Case {
    int entries, x, y, scroll;
  } cases[] = {
      {10, 950, 148, 6},  {10, 950, 0, 6},    {10, 950, 665, 0}, {10, 950, 700, 0},
      {10, 950, 407, 3},  {10, 942, 300, 4},  {10, 981, 300, 4}, {10, 941, 300, -1},
      {10, 982, 300, -1}, {10, 740, 300, -1}, {4, 950, 148, -1}, {2, 950, 148, -1},
  };
  for (const auto& c : cases) {
    Fill(c.entries);
    rig.host.cursor_x = c.x;
    rig.host.cursor_y = c.y;
    rig.text.DragLogScrollbar();
    EXPECT_EQ(rig.text.log_scroll(), c.scroll < 0 ? 0 : c.scroll)
        << c.entries << " " << c.x << "," << c.y;
  }
}

// Keys 7 to 10 stand for rows 0 to 3 from the bottom, so the entry is scroll + key - 7: scroll 5
// and key 9 give v7. Key 3, below that range, plays row 0. With three entries, key 10 would mean
// entry 3, which does not exist, and nothing plays.
TEST_F(LogTest, VoiceKeysPlayTheirRowsEntry) {
  struct Case {
    int entries, scroll, key;
    std::vector<std::string> played;
  } cases[] = {
      {10, 5, 9, {"voice v7"}}, {10, 5, 7, {"voice v5"}},
      {10, 5, 8, {"voice v6"}}, {10, 5, 10, {"voice v8"}},
      {10, 5, 3, {"voice v5"}}, {5, 1, 10, {"voice v4"}},
      {3, 0, 10, {}},
  };
  for (const auto& c : cases) {
    Fill(c.entries);
    for (int i = 0; i < c.scroll; ++i) rig.text.LogScrollStep();
    rig.host.calls.clear();
    rig.text.PlayLogVoiceForKey(c.key);
    EXPECT_EQ(rig.host.Calls("voice"), c.played) << c.entries << " " << c.key;
  }
}

TEST_F(LogTest, TheFrameShowsVoiceButtonsOnlyForVoicedEntries) {
  Fill(3, {true, true, false});
  rig.text.DrawLogFrame(nullptr, 7);
  // The points lie inside the registered hit areas; (28, 589) is the middle of area 7. Full red
  // under the white mask comes out as 0xFE and under the grey one as 0x7F.
  EXPECT_EQ(Screen(28, 589), 0xFE0000u);   // row 0 lit: the full mask
  EXPECT_EQ(Screen(28, 444), 0x7F0000u);   // row 1 plain: half
  EXPECT_EQ(Screen(28, 299), 0u);          // row 2 has no voice
  EXPECT_EQ(Screen(28, 154), 0u);          // row 3 holds no entry
  EXPECT_EQ(Screen(960, 300), 0x00FE00u);  // track segments plain
  EXPECT_EQ(Screen(900, 730), 0x00FE00u);  // return plain

  rig.text.DrawLogFrame(nullptr, 11);
  EXPECT_EQ(Screen(900, 730), 0xFEFE00u);  // return lit
  // Drawn over the previous frame without clearing the screen, so this also shows that the lit
  // icon does not remain beneath the plain one.
  EXPECT_EQ(Screen(28, 589), 0x7F0000u);
  rig.text.DrawLogFrame(nullptr, 2);
  // Only the segment of area 2 lights up; y 200 lies in area 1 and stays plain.
  EXPECT_EQ(Screen(960, 300), 0xFEFE00u);
  EXPECT_EQ(Screen(960, 200), 0x00FE00u);
  EXPECT_EQ(Screen(900, 730), 0x00FE00u);
}

}  // namespace
