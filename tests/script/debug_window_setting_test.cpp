// debug_window_setting_test.cpp: the debug windows' settings files: the strict
// reader, the writer, the clamp to the desktop.
#include <gtest/gtest.h>

#include <string>

#include "base/scratch_folder.h"
#include "script/debug_window_setting.h"

namespace {

using platform::Point;

// Accepts two decimal numbers from -100000 to 100000 on two lines, with spaces around them. A plus
// sign, a hex prefix, a third number or a missing second one refuses the whole text.
TEST(DebugWindowSetting, ParsesTwoNumbersAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    int x, y;
  } cases[] = {
      {"800\r\n10", true, 800, 10},
      {"800\r\n10\r\n", true, 800, 10},
      {" -20\n  35 ", true, -20, 35},
      {"0\r\n0", true, 0, 0},
      {"100000\r\n-100000", true, 100000, -100000},
      {"100001\r\n0", false, 0, 0},
      {"99999999999999999999\r\n0", false, 0, 0},
      {"800", false, 0, 0},
      {"800\r\n", false, 0, 0},
      {"", false, 0, 0},
      {"8O0\r\n10", false, 0, 0},
      {"800\r\n10\r\n7", false, 0, 0},
      {"800x\r\n10", false, 0, 0},
      {"0x20\r\n10", false, 0, 0},
      {"--5\r\n10", false, 0, 0},
      {"-\r\n10", false, 0, 0},
      {"+5\r\n10", false, 0, 0},
  };
  for (const auto& c : cases) {
    // A start value that no row expects, so a refused text that still wrote to the point is
    // noticed.
    Point p{-7, -7};
    EXPECT_EQ(DebugWindowSetting::Parse(c.text, std::string(c.text).size(), &p), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(p.x, c.x) << c.text;
      EXPECT_EQ(p.y, c.y) << c.text;
    } else {
      EXPECT_EQ(p.x, -7) << "a refused text changed the point: " << c.text;
    }
  }
  const char with_nul[] = "1\r\n2\0";
  Point p;
  // The array ends in the written NUL and the one the compiler adds. Taking 1 off its size leaves
  // the written one inside the text, which must be refused.
  EXPECT_FALSE(DebugWindowSetting::Parse(with_nul, sizeof with_nul - 1, &p));
  const std::string long_text(DebugWindowSetting::kMaxFileBytes + 1, ' ');
  // Trailing spaces are allowed above, so it is the length that refuses this text.
  EXPECT_FALSE(DebugWindowSetting::Parse(("1\n2" + long_text).c_str(), long_text.size() + 3, &p));
}

// The file has no line break after the second number. Write does not create missing folders, and
// Read refuses a file of 104 bytes even though its numbers are good.
TEST(DebugWindowSetting, WritesLeftCrLfTopAndReadsItBack) {
  ScratchFolder scratch;
  const std::string path = scratch.Path("SceDebugWindowSetting.ini");
  ASSERT_TRUE(DebugWindowSetting::Write(path, Point{-12, 345}));
  EXPECT_EQ(scratch.Read("SceDebugWindowSetting.ini"), "-12\r\n345");
  Point p;
  ASSERT_TRUE(DebugWindowSetting::Read(path, &p));
  EXPECT_EQ(p.x, -12);
  EXPECT_EQ(p.y, 345);
  EXPECT_FALSE(DebugWindowSetting::Read(scratch.Path("missing.ini"), &p));
  scratch.Write("big.ini", "1\r\n2" + std::string(100, ' '));
  EXPECT_FALSE(DebugWindowSetting::Read(scratch.Path("big.ini"), &p));
  EXPECT_FALSE(DebugWindowSetting::Write(scratch.Path("no/such/folder.ini"), Point{1, 2}));
}

// A window that sticks out is moved back by its own size: 1024 - 640 = 384 and 768 - 430 = 338.
// One larger than the desktop goes to its left top corner, not to the negative 1024 - 2000.
TEST(DebugWindowSetting, KeepsWindowsOnTheDesktop) {
  const platform::Rect desk{0, 0, 1024, 768};
  struct Case {
    Point at;
    int w, h;
    Point expected;
  } cases[] = {
      {{800, 10}, 200, 100, {800, 10}},     {{800, 10}, 640, 430, {384, 10}},
      {{5000, 5000}, 640, 430, {384, 338}}, {{-300, -20}, 640, 430, {0, 0}},
      {{50, 50}, 2000, 1000, {0, 0}},
  };
  for (const auto& c : cases) {
    const Point p = DebugWindowSetting::Clamp(c.at, c.w, c.h, desk);
    EXPECT_EQ(p.x, c.expected.x) << c.at.x << "," << c.at.y << " " << c.w;
    EXPECT_EQ(p.y, c.expected.y) << c.at.x << "," << c.at.y << " " << c.w;
  }
  // A desktop that does not start at 0,0. The rectangle holds edges, not sizes, so x is 0 - 100 =
  // -100 and y is raised to the top edge, 24.
  const Point moved =
      DebugWindowSetting::Clamp(Point{0, 0}, 100, 100, platform::Rect{-1280, 24, 0, 1024});
  EXPECT_EQ(moved.x, -100);
  EXPECT_EQ(moved.y, 24);
}

}  // namespace
