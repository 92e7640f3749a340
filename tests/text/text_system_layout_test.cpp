// text_system_layout_test.cpp: a message laid out into glyphs and runs, with
// glyphs of fixed shapes at size 24 (single-byte 12 px, double-byte 24 px).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/sj_literal.h"
#include "text_system_support.h"

namespace {

using Positions = std::vector<std::pair<int, int>>;

// Copies from index first to the end, so an expected list has to name every remaining glyph, not
// just a few. A first beyond the list gives an empty result, so a layout that came out too short
// fails the comparison instead of reading past the vector.
Positions From(const std::vector<QueuedGlyph>& glyphs, size_t first) {
  Positions out;
  for (size_t i = first; i < glyphs.size(); ++i)
    out.emplace_back(glyphs[i].dest_x, glyphs[i].dest_y);
  return out;
}

// Repeats whole strings, so a double-byte character is never split; n counts characters only when
// s holds a single one.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct LayoutTest : ::testing::Test {
  // Declared before rig on purpose: the rasterizer installs itself through its scope member on
  // construction, so it is in place before the text system starts and, members being destroyed in
  // reverse order, outlives it.
  FixedGlyphs glyphs;
  TextRig rig;
  void SetUp() override { rig.Start(); }
};

// The cases share one rig, and each Layout call replaces entry 0 and starts again at (0, 4). The
// expected numbers imply a line of 864 px: 36 double-byte glyphs of 24 px fill it and the 37th
// wraps. For the word-wrap case, 70 letters and a space end at 852, so "bb" would reach 876 and
// moves down as a whole.
TEST_F(LayoutTest, PositionsOfGlyphs) {
  const std::string a = Sj(u8"あ"), i = Sj(u8"い");
  struct Case {
    const char* name;
    std::string text;
    const char* speaker;
    size_t first;  // the glyphs checked start here
    // Positions run through to the last glyph. Under a speaker the first text line starts at x 0
    // and only continued lines are indented by 24.
    Positions at;
    // Counts the speaker's glyph too, which is why 37 characters under "A" make 38.
    size_t count;
  } cases[] = {
      {"@n advances size + 1", a + "@n" + i, nullptr, 0, {{0, 4}, {0, 29}}, 2},
      {"@m advances size", a + "@m" + i, nullptr, 0, {{0, 4}, {0, 28}}, 2},
      {"@h advances size / 2", a + "@h" + i, nullptr, 0, {{0, 4}, {0, 16}}, 2},
      {"@p advances a third, truncated", a + "@p" + i, nullptr, 0, {{0, 4}, {0, 12}}, 2},
      {"a width break advances size + 2", Repeat(a, 37), nullptr, 35, {{840, 4}, {0, 30}}, 37},
      {"a word-wrap break advances size; the space stays",
       Repeat("a", 70) + " bb",
       nullptr,
       70,
       {{840, 4}, {0, 28}, {12, 28}},
       73},
      {"two hanging characters stay, a third moves on",
       Repeat(a, 36) + Sj(u8"。」。い"),
       nullptr,
       36,
       {{864, 4}, {888, 4}, {0, 30}, {24, 30}},
       40},
      {"a letter after a non-code @ is text", "@xy", nullptr, 0, {{0, 4}, {12, 4}}, 2},
      {"@wh12 sits 12 lower than the base size", "@wh12" + a, nullptr, 0, {{0, 16}}, 1},
      {"@wh36 sits 9 higher", "@wh36" + a, nullptr, 0, {{0, -5}}, 1},
      {"a word wider than a line is placed and continued",
       Repeat("a", 73),
       nullptr,
       71,
       {{852, 4}, {0, 30}},
       73},
      {"a lead byte before the end is dropped", a + "\x82", nullptr, 0, {{0, 4}}, 1},
      {"0xFD is a single-byte character",
       "\xFD"
       "ab",
       nullptr,
       0,
       {{0, 4}, {12, 4}, {24, 4}},
       3},
      {"the text goes under the speaker", a, "A", 0, {{0, 4}, {0, 28}}, 2},
      {"a width break under a speaker indents by the width of the bracket",
       Repeat(a, 37),
       "A",
       36,
       {{840, 28}, {24, 54}},
       38},
      {"@n under a speaker indents", a + "@n" + i, "A", 1, {{0, 28}, {24, 53}}, 3},
      {"@h keeps the indent",
       Repeat(a, 37) + "@h" + i,
       "A",
       36,
       {{840, 28}, {24, 54}, {24, 66}},
       39},
  };
  for (const auto& c : cases) {
    const auto g = rig.Layout(c.text, c.speaker);
    EXPECT_EQ(g.size(), c.count) << c.name;
    EXPECT_EQ(From(g, c.first), c.at) << c.name;
  }
}

TEST_F(LayoutTest, TextModeFourRunsSpeakerAndTextOnOneInstantLine) {
  // The mode stays set across Layout calls, so it is put back to 0 below to compare the same text
  // typed out. There the speaker is still instant and only the text is not.
  rig.text.SetMode(4);
  const std::string text = Sj(u8"あい");
  const auto g = rig.Layout(text, "A");
  EXPECT_EQ(From(g, 0), (Positions{{0, 4}, {12, 4}, {36, 4}}));
  for (const auto& q : g) EXPECT_EQ(q.instant, 1);
  rig.text.SetMode(0);
  const auto typed = rig.Layout(text, "A");
  EXPECT_EQ(typed[0].instant, 1);
  EXPECT_EQ(typed[1].instant, 0);
}

TEST_F(LayoutTest, ColoursWaitMarksIntervalsAndReset) {
  // Colour digits are written red first but stored as a COLORREF with red in the low byte, so
  // 0000FF becomes 0x00FF0000. The reset code is just @r: the c after it is the third glyph, and
  // it shows both colours back at their defaults.
  auto g = rig.Layout("@cc0000FFa@cs00ff00b@rc");
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].face_colour, 0x00FF0000u);
  EXPECT_EQ(g[0].shadow_colour, 0x444444u);
  EXPECT_EQ(g[1].face_colour, 0x00FF0000u);
  EXPECT_EQ(g[1].shadow_colour, 0x0000FF00u);
  EXPECT_EQ(g[2].face_colour, 0xFFFFFFu);
  EXPECT_EQ(g[2].shadow_colour, 0x444444u);

  // Five characters give five glyphs, so the wait code adds none of its own; code 13 sits on the
  // first glyph after @kw.
  g = rig.Layout(Sj(u8"あいう@kwえお"));
  std::vector<int> codes;
  for (const auto& q : g) codes.push_back(q.code);
  EXPECT_EQ(codes, (std::vector<int>{15, 15, 15, 13, 15}));

  // The interval applies from the code onwards, leaving the first letter at 0. The second @ms has
  // too few digits and produces neither a glyph nor a change to b.
  g = rig.Layout("a@ms0100b@ms12");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].interval, 0);
  EXPECT_EQ(g[1].interval, 100);
}

TEST_F(LayoutTest, CodesCutByTheEndOfTheTextStopThere) {
  for (const char* text :
       {"@ms12", "@cc00", "@cs", "@wh", "@wh0", "@kw", "@l", "@s1", "@", "@c", "@k"}) {
    const auto g = rig.Layout(std::string("x") + text);
    // For @c and @k the letter after the @ comes out as text, because alone it does not form a
    // code; the other cut codes vanish and leave only the x.
    const size_t letters = std::string(text) == "@c" || std::string(text) == "@k" ? 2 : 1;
    EXPECT_EQ(g.size(), letters) << text;
  }
}

TEST_F(LayoutTest, SizeCodesAreBounded) {
  // A height of 0 is raised to 1.
  auto g = rig.Layout("@wh00a");
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].height, 1);
  // A font number beyond the list is ignored: the run keeps message font 0.
  rig.Layout("@l05a");
  // Index 1 is the run holding the letter: the font code starts a new run even at the very
  // beginning of the text.
  EXPECT_STREQ(rig.Runs()[1].font.face_name, rig.text.font_template().face_name);
}

TEST_F(LayoutTest, AFullRunTextClosesAndTheNextRunStartsAtTheCharacter) {
  // At size 12 a double-byte glyph is 12 px wide, so 60 of them take 720 px and stay on one line;
  // the split below comes from the run's text being full, not from a width break.
  rig.text.SetSize(12);
  const std::string a = Sj(u8"あ");
  const auto g = rig.Layout(Repeat(a, 60));
  ASSERT_EQ(g.size(), 60u);
  const auto runs = rig.Runs();
  ASSERT_EQ(runs.size(), 2u);
  // 118 bytes are 59 double-byte characters. The 60th opens the second run at 59 * 12 = 708, whole
  // rather than cut between its two bytes.
  EXPECT_EQ(std::string(runs[0].text).size(), 118u);
  EXPECT_EQ(runs[1].x, 59 * 12);
  EXPECT_EQ(std::string(runs[1].text), a);
}

TEST_F(LayoutTest, StringFlagsAreLaidOutInPlaceAndBounded) {
  rig.host.string_flags[1] = "xy";
  EXPECT_EQ(rig.Layout("@s001!").size(), 3u);
  rig.host.string_flags[1] = "@s001";  // names itself
  EXPECT_EQ(rig.Layout("@s001").size(), 0u);
  // Each expansion adds a letter before naming itself again, so the glyph count shows how often
  // the flag was expanded; the limit has to end it.
  rig.host.string_flags[2] = "a@s002";
  const size_t n = rig.Layout("@s002").size();
  EXPECT_GT(n, 0u);
  EXPECT_LE(n, 65u);
  rig.host.local[3] = -42;
  // Numbers are laid out as their decimal text, so -42 takes three glyphs including the sign.
  EXPECT_EQ(rig.Layout("@f003").size(), 3u);
  EXPECT_EQ(rig.Layout("@g999").size(), 1u);  // out of range: 0
}

TEST_F(LayoutTest, RowsPastTheGlyphSurfaceAreLaidOutAndDrawnClipped) {
  const auto g = rig.Layout(Repeat("a@n", 40));
  ASSERT_EQ(g.size(), 40u);
  EXPECT_GT(g.back().source_y, rig.text.glyph_surface()->Height());
  // One step per glyph: the rows below the surface still take their turn, so the page reaches its
  // end instead of stopping at the first clipped row.
  EXPECT_EQ(rig.DrawPage(), 40);
}

TEST_F(LayoutTest, KeyedRunsDrawShadowThenFaceAndOldEntriesInFixedColours) {
  // The last b is text after the bold code @b. It starts at x 12, so its shadow goes out at 13 and
  // 14, then its face at 12 and 13: bold is the same glyph drawn twice, one pixel apart.
  rig.Layout("a@cc112233@cs445566@bb");
  struct Out {
    int x, y;
    uint32_t colour;
    bool operator==(const Out&) const = default;
  };
  auto outs = [&] {
    std::vector<Out> v;
    for (const auto& c : glyphs.calls) v.push_back({c.x, c.y, c.colour});
    return v;
  };
  EXPECT_EQ(outs(), (std::vector<Out>{{1, 1, 0x444444},
                                      {0, 0, 0xFFFFFF},
                                      {13, 1, 0x665544},
                                      {14, 1, 0x665544},
                                      {12, 0, 0x332211},
                                      {13, 0, 0x332211}}));
  for (const auto& c : glyphs.calls)
    EXPECT_EQ(c.font.weight, 400);  // the keyed path double-strikes
  rig.SetEntry("x");
  // Pushing y moves x to index 1, where it is drawn as an old entry. The recorded calls are
  // cleared after that, so only this rendering is compared.
  rig.text.PushMessage(nullptr, nullptr, "y", nullptr);
  glyphs.calls.clear();
  ASSERT_EQ(rig.text.RenderHistoryLine(1), 1);
  EXPECT_EQ(outs(), (std::vector<Out>{{1, 1, 0x00FF0000}, {0, 0, 0x00FFFF00}}));
}

TEST(LayoutFullColour, BoldIsWeightOnTheAntiAliasedPath) {
  FixedGlyphs glyphs;
  // The second argument turns full colour on; the fixture's rig leaves it off, hence a rig of its
  // own here.
  TextRig rig(32, 1);
  rig.Start();
  rig.Layout("a@bb");
  const auto runs = rig.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].font.weight, 400);
  EXPECT_EQ(runs[1].font.weight, 700);
  EXPECT_TRUE(glyphs.calls.empty());  // coverage, not text output
}

}  // namespace
