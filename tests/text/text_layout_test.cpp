// text_layout_test.cpp: TextLayout's line breaking, tags, substitutions and
// typing, recorded through a text output of fixed advances (w = 10, height 20).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/sj_literal.h"
#include "text/text_layout.h"
#include "text_test_support.h"

namespace {

// The text colour of the default style, expected wherever no tag sets another.
constexpr uint32_t kWhite = 0xFFFFFF;

// Literals are written as UTF-8, while the layout reads CP932, where the kana and punctuation used
// here take two bytes. Text and expectations both have to go through this.
std::string Sj(const char8_t* utf8) {
  return platform::ToCp932(reinterpret_cast<const char*>(utf8));
}

// One drawn run: a line break, a tag or a marker ends it, so the way text is split is compared
// along with its place and colour.
struct Seg {
  std::string text;  // CP932
  int x, y;
  uint32_t colour;
  bool operator==(const Seg&) const = default;
};

// GoogleTest uses this to print a failed comparison. The text is turned back into UTF-8 for
// reading, and the stream is set back to decimal so later numbers aren't printed in hex.
std::ostream& operator<<(std::ostream& os, const Seg& s) {
  return os << "{\"" << platform::ToUtf8(s.text) << "\", " << s.x << ", " << s.y << ", 0x"
            << std::hex << s.colour << std::dec << "}";
}

// A layout on a 320 x 240 surface; the base style has bold off so each
// segment is one output unless a tag turns a pass on.
struct Rig {
  // Declared before the layout so that it is destroyed after it; the layout's surface belongs to
  // this renderer.
  HeadlessRenderer hr;
  TextLayout layout;
  RecordingRasterizer rec;

  explicit Rig(uint16_t flags = kLayoutFlagsDefault, int right = 100, int left = 0) {
    Attach(right, left);
    layout.SetFlags(flags);
  }

  void Attach(int right = 100, int left = 0) {
    EXPECT_EQ(layout.Attach(&hr.renderer, 320, 240), 0);
    // The style starts from the default so its size field stays valid; SetStyle refuses a record
    // whose size is wrong.
    TextStyle s;
    layout.GetDefaultStyle(&s);
    // A single-byte character is 10 wide and a double-byte one 20. Lines are 24 apart: this
    // height, which equals the default line height, plus the default gap of 4.
    s.font.log_font.height = 20;
    s.font.log_font.width = 10;
    s.font.bold = 0;
    s.right_margin = static_cast<uint16_t>(right);
    s.left_margin = static_cast<uint16_t>(left);
    EXPECT_EQ(layout.SetStyle(&s), 0);
  }

  // Lays the text out from the top and returns only the runs of this call, as the recorder is
  // emptied first. Empty runs are dropped. Substitutions defined by an earlier call stay in force.
  std::vector<Seg> Render(const std::string& text) {
    rec.calls.clear();
    EXPECT_EQ(layout.RenderFromTop(text.c_str()), 0);
    std::vector<Seg> out;
    for (const auto& c : rec.calls)
      if (!c.text.empty()) out.push_back({c.text, c.x, c.y, c.colour});
    return out;
  }
};

TEST(TextLayout, SegmentsOfTexts) {
  constexpr uint16_t kHang = LAYOUT_FLAG_HANG, kWrap = LAYOUT_FLAG_WORD_WRAP, kNone = 0;
  // A line takes a character only while its end stays below the limit. With a margin of 100 and no
  // hang, four double-byte characters end at 80 and a fifth would end at 100, so it wraps. With
  // hang the limit is 80: three fit, and the fourth wraps unless it is a kinsoku character, which
  // may end at 80 and closes the line.
  struct Case {
    const char* name;
    // Numbers in tags have a fixed width, and a character that isn't a digit still uses up its
    // place as 0: "@LH20x" reads 200 and swallows the x, and "@Nabc" draws nothing since "bc" goes
    // to the number. A tag that isn't known loses only the @ in most rows, while "@P" with a wrong
    // second letter loses both letters.
    const char8_t* text;
    // Word wrap moves a whole word: "ab " ends at 30 and "don't-stop" adds 100, which passes 120.
    // A word too long for an empty line is split by characters instead, four of 10 to a line of
    // 50.
    uint16_t flags;
    // At 15 with hang the limit of margin - 2w would fall below zero. A line still takes one
    // character in that case, and so does one too narrow for a double-byte character, so layout
    // always moves forward.
    int right;
    std::vector<std::pair<const char8_t*, std::vector<int>>> segs;  // text, {x, y[, colour]}
  } cases[] = {
      {"hang: limit is margin - 2w",
       u8"あいうえ",
       kHang,
       100,
       {{u8"あいう", {0, 0}}, {u8"え", {0, 24}}}},
      {"hang: kinsoku hangs and ends the line",
       u8"あいう。え",
       kHang,
       100,
       {{u8"あいう。", {0, 0}}, {u8"え", {0, 24}}}},
      {"no hang: strictly below the margin",
       u8"あいうえお",
       kNone,
       100,
       {{u8"あいうえ", {0, 0}}, {u8"お", {0, 24}}}},
      {"no hang: kinsoku does not hang",
       u8"あいうえ。",
       kNone,
       100,
       {{u8"あいうえ", {0, 0}}, {u8"。", {0, 24}}}},
      {"tag mid-line continues at the pen",
       u8"abc@ABdef",
       kNone,
       200,
       {{u8"abc", {0, 0}}, {u8"def", {31, 0}}, {u8"def", {30, 0}}}},
      {"@AE turns the attributes off", u8"@AB@AS@AExyz", kNone, 200, {{u8"xyz", {0, 0}}}},
      {"@N first leaves an empty line", u8"@Nxyz", kNone, 200, {{u8"xyz", {0, 24}}}},
      // Second letters match in either case: "@Na" is "@NA" and reads "bc" as its number.
      {"@Na is @NA", u8"@Nabc", kNone, 200, {}},
      {"@LH20x reads 200", u8"@LH20xa@Nb", kNone, 200, {{u8"a", {0, 0}}, {u8"b", {0, 204}}}},
      {"@C sets the text colour", u8"@C0000FFab", kNone, 200, {{u8"ab", {0, 0, 0xFF0000}}}},
      {"@CS sets the shadow colour",
       u8"@AS@CS00FF00x",
       kNone,
       200,
       {{u8"x", {1, 1, 0x00FF00}}, {u8"x", {0, 0}}}},
      {"lower-case tags",
       u8"@as@cs00ff00@c0000ffx",
       kNone,
       200,
       {{u8"x", {1, 1, 0x00FF00}}, {u8"x", {0, 0, 0xFF0000}}}},
      {"word wrap: don't-stop is one word",
       u8"ab don't-stop",
       kWrap,
       120,
       {{u8"ab ", {0, 0}}, {u8"don't-stop", {0, 24}}}},
      {"word wrap: hang limit",
       u8"hello world",
       kHang | kWrap,
       100,
       {{u8"hello ", {0, 0}}, {u8"world", {0, 24}}}},
      {"over-long word goes character by character",
       u8"abcdefghij",
       kWrap,
       50,
       {{u8"abcd", {0, 0}}, {u8"efgh", {0, 24}}, {u8"ij", {0, 48}}}},
      {"double-byte wider than the room",
       u8"あい",
       kNone,
       15,
       {{u8"あ", {0, 0}}, {u8"い", {0, 24}}}},
      {"right margin below 2w wraps", u8"ab", kHang, 15, {{u8"a", {0, 0}}, {u8"b", {0, 24}}}},
      {"unknown tag draws its letter", u8"@Xab", kNone, 200, {{u8"Xab", {0, 0}}}},
      {"@A with another letter", u8"@Aqx", kNone, 200, {{u8"Aqx", {0, 0}}}},
      {"@P with another letter eats both", u8"@Pzab", kNone, 200, {{u8"ab", {0, 0}}}},
      {"@NA adds spacing once",
       u8"a@NA010b@Nx",
       kNone,
       200,
       {{u8"a", {0, 0}}, {u8"b", {0, 34}}, {u8"x", {0, 58}}}},
      {"@NH adds half the height", u8"a@NHb", kNone, 200, {{u8"a", {0, 0}}, {u8"b", {0, 34}}}},
      {"@NC breaks the line", u8"a@NCb", kNone, 200, {{u8"a", {0, 0}}, {u8"b", {0, 24}}}},
      {"trail byte 0x40 is no tag", u8"a　b", kNone, 200, {{u8"a　b", {0, 0}}}},
      {"tag cut off by the end", u8"ab@C12", kNone, 200, {{u8"ab", {0, 0}}}},
      {"definition cut off by the end", u8"ab@ZS0", kNone, 200, {{u8"ab", {0, 0}}}},
      {"@LC is a column from the edge", u8"@ML010@LC003x", kNone, 200, {{u8"x", {30, 0}}}},
      {"@ML applies from the next line",
       u8"@ML020a@Nb",
       kNone,
       200,
       {{u8"a", {0, 0}}, {u8"b", {20, 24}}}},
      {"@PD and @PR move the pen", u8"@PD010@PR005x", kNone, 200, {{u8"x", {5, 10}}}},
      {"@PU and @PL move it back",
       u8"@PR020a@PL005@PU004b",
       kNone,
       200,
       {{u8"a", {20, 0}}, {u8"b", {25, -4}}}},
      {"@R returns to the base style", u8"@AB@C0000FF@Rx", kNone, 200, {{u8"x", {0, 0}}}},
      {"@S sets height and width", u8"@S030xy", kNone, 200, {{u8"xy", {0, -10}}}},
      {"@MR narrows the line", u8"@MR030abcd", kNone, 200, {{u8"ab", {0, 0}}, {u8"cd", {0, 24}}}},
  };
  for (const auto& c : cases) {
    // A new rig per row, so that styles and definitions from one text can't affect the next.
    Rig rig(c.flags, c.right);
    std::vector<Seg> expected;
    // The colour is an optional third number; rows without it expect white.
    for (const auto& [text, v] : c.segs)
      expected.push_back({Sj(text), v[0], v[1], v.size() > 2 ? uint32_t(v[2]) : kWhite});
    EXPECT_EQ(rig.Render(Sj(c.text)), expected) << c.name;
  }
}

TEST(TextLayout, TagsChangeTheCurrentStyle) {
  // Each row names the field it reads through a lambda without captures, which converts to the
  // plain function pointer. Colours are written red first in a tag but stored with red in the low
  // byte, so "aBcDeF" becomes 0xEFCDAB, and "12" cut off by the end gives red 0x12 and zeros.
  struct Case {
    const char* text;
    int (*field)(const TextStyle&);
    // The pen's y is the bottom of the line, not its top: after "@PD010" it is 20 + 10 = 30.
    // "@PU025" takes it to -5, which the unsigned 16-bit field shows as 65531.
    int expected;
  } cases[] = {
      {"@LH20x", [](const TextStyle& s) -> int { return s.line_height; }, 200},
      {"@LH2", [](const TextStyle& s) -> int { return s.line_height; },
       200},  // missing digits count 0
      {"@LD007", [](const TextStyle& s) -> int { return s.line_gap; }, 7},
      {"@ML010", [](const TextStyle& s) -> int { return s.left_margin; }, 10},
      {"@MR050", [](const TextStyle& s) -> int { return s.right_margin; }, 50},
      {"@MR050@ME", [](const TextStyle& s) -> int { return s.right_margin; }, 320},
      {"@ML050@ME", [](const TextStyle& s) -> int { return s.left_margin; }, 0},
      {"@SH030", [](const TextStyle& s) -> int { return s.font.log_font.height; }, 30},
      {"@SW012", [](const TextStyle& s) -> int { return s.font.log_font.width; }, 12},
      {"@S025", [](const TextStyle& s) -> int { return s.font.log_font.width; }, 12},
      {"@C0000FF", [](const TextStyle& s) -> int { return static_cast<int>(s.font.text_colour); },
       0xFF0000},
      {"@CS00FF00",
       [](const TextStyle& s) -> int { return static_cast<int>(s.font.shadow_colour); }, 0x00FF00},
      {"@C12", [](const TextStyle& s) -> int { return static_cast<int>(s.font.text_colour); },
       0x000012},
      {"@CaBcDeF", [](const TextStyle& s) -> int { return static_cast<int>(s.font.text_colour); },
       0xEFCDAB},
      {"@CxyzxyZ", [](const TextStyle& s) -> int { return static_cast<int>(s.font.text_colour); },
       0},
      {"@AB", [](const TextStyle& s) -> int { return s.font.bold; }, 1},
      {"@AB@ABe", [](const TextStyle& s) -> int { return s.font.bold; }, 0},
      {"@AI", [](const TextStyle& s) -> int { return s.font.log_font.italic; }, 1},
      {"@AI@AIE", [](const TextStyle& s) -> int { return s.font.log_font.italic; }, 0},
      {"@AS", [](const TextStyle& s) -> int { return s.font.shadow; }, 1},
      {"@AU", [](const TextStyle& s) -> int { return s.font.log_font.underline; }, 1},
      {"@AU@AE", [](const TextStyle& s) -> int { return s.font.log_font.underline; }, 0},
      {"@PD010", [](const TextStyle& s) -> int { return s.y; }, 30},
      {"@PU025", [](const TextStyle& s) -> int { return s.y; }, 65531},  // 16-bit pen wraps
      {"@LC004", [](const TextStyle& s) -> int { return s.x; }, 40},
  };
  for (const auto& c : cases) {
    // The right margin of 200 differs from the surface width, so the row for "@ME" shows that it
    // restores the full 320 and not the base style's margin.
    Rig rig(0, 200);
    rig.Render(c.text);
    EXPECT_EQ(c.field(rig.layout.CurrentStyle()), c.expected) << c.text;
  }
}

TEST(TextLayout, ReadersStopAtTheEndAndNeverSplitACharacter) {
  Rig rig;
  rig.layout.SetText("12");
  // Places beyond the end count as 0 but don't move the position: "12" read as three digits is
  // 120, with the position left at 2. A further read gives 0 and stays there.
  EXPECT_EQ(rig.layout.ReadDecimal(3), 120);
  EXPECT_EQ(rig.layout.Position(), 2);
  EXPECT_EQ(rig.layout.ReadDecimal(3), 0);
  EXPECT_EQ(rig.layout.Position(), 2);
  // "@LH12" followed by a double-byte character whose trail byte is '@'.
  const std::string text = "@LH12" + Sj(u8"　") + "x";
  // The double-byte character fills the third digit's place and is consumed whole. If only its
  // lead byte were, the trail byte would be taken for an @ and swallow the x.
  EXPECT_EQ(rig.Render(text), (std::vector<Seg>{{"x", 0, 0, kWhite}}));
  EXPECT_EQ(rig.layout.CurrentStyle().line_height, 120);
}

TEST(TextLayout, ParseTagOnlyAtAnAtSign) {
  Rig rig;
  rig.layout.SetText("x@N");
  // The position is at the x; a tag later in the text doesn't count, and the call answers 7.
  EXPECT_EQ(rig.layout.ParseTag(), 7);
}

TEST(TextLayout, SubstitutionsPersistUntilRelease) {
  Rig rig(0, 300);
  // A definition, from its start tag to "@ZE", draws nothing itself.
  EXPECT_TRUE(rig.Render("@ZS07Hello@ZE").empty());
  // The marker is replaced before the text is laid out, so the result is one run and not three.
  EXPECT_EQ(rig.Render("A@z07B"), (std::vector<Seg>{{"AHelloB", 0, 0, kWhite}}));
  EXPECT_EQ(rig.Render("A@Z07B"), (std::vector<Seg>{{"AHelloB", 0, 0, kWhite}}));
  rig.layout.Release();
  // Release also gives up the surface, so the layout must be attached again before it can render.
  rig.Attach(300);
  // With the definition gone the marker stays in the text. It draws nothing and takes no room, but
  // it splits the run, so B starts at 10.
  EXPECT_EQ(rig.Render("A@z07B"), (std::vector<Seg>{{"A", 0, 0, kWhite}, {"B", 10, 0, kWhite}}));
}

TEST(TextLayout, SubstitutionsNest) {
  Rig rig(0, 300);
  // The first definition uses number 02 before that exists. This works because a body is expanded
  // when it is used, not when it is stored.
  rig.Render("@ZS01<@z02>@ZE@ZS02mid@ZE");
  EXPECT_EQ(rig.Render("a@z01b"), (std::vector<Seg>{{"a<mid>b", 0, 0, kWhite}}));
}

TEST(TextLayout, SubstitutionOfItselfIsLeftAsAMarker) {
  Rig rig(0, 300);
  rig.Render("@ZS05[@z05]@ZE");
  rig.layout.SetText("a@z05b");
  // The body is put in once and the marker inside it is left alone, which keeps a definition that
  // contains itself from growing without end.
  EXPECT_EQ(rig.layout.Text(), "a[@z05]b");
  // The leftover marker behaves like an undefined one: nothing drawn, but "]b" becomes a run of
  // its own at 20.
  EXPECT_EQ(rig.Render("a@z05b"), (std::vector<Seg>{{"a[", 0, 0, kWhite}, {"]b", 20, 0, kWhite}}));
}

TEST(TextLayout, SubstitutionCycleTerminates) {
  Rig rig(0, 300);
  rig.Render("@ZS01x@z02@ZE@ZS02y@z01@ZE");
  rig.layout.SetText("@z01");
  // Each definition brings in the other, so every replacement lengthens the text. The bound of
  // 65536 bytes is what ends it, and the lower check shows that the four-byte marker was expanded
  // at all.
  EXPECT_LE(rig.layout.Text().size(), 65536u);
  EXPECT_GT(rig.layout.Text().size(), 4u);
  rig.Render("@z01");  // draws, and returns
}

TEST(TextLayout, SetKinsoku) {
  Rig rig;
  const std::string ten = Sj(u8"、");
  EXPECT_EQ(rig.layout.SetKinsoku(nullptr), 3);
  // Three bytes can't be a list of two-byte characters. A refused list leaves the one in force
  // unchanged.
  EXPECT_EQ(rig.layout.SetKinsoku((ten + "A").c_str()), 2);
  EXPECT_EQ(rig.layout.Kinsoku(), KINSOKU_DEFAULT);
  EXPECT_EQ(rig.layout.SetKinsoku("AB"), 2);  // even length, but no lead byte
  EXPECT_EQ(rig.layout.Kinsoku(), KINSOKU_DEFAULT);
  EXPECT_EQ(rig.layout.SetKinsoku(ten.c_str()), 0);
  EXPECT_EQ(rig.layout.Kinsoku(), ten);
  // The empty string differs from the refused lists above: it returns the same code, 2, yet the
  // list is emptied.
  EXPECT_EQ(rig.layout.SetKinsoku(""), 2);
  EXPECT_EQ(rig.layout.Kinsoku(), "");
  const std::string list = Sj(u8"、。！？）」");
  EXPECT_EQ(std::string(KINSOKU_DEFAULT), list);
}

TEST(TextLayout, CustomKinsokuHangs) {
  Rig rig(LAYOUT_FLAG_HANG, 100);
  const std::string e = Sj(u8"え"), text = Sj(u8"あいうえお"), first = Sj(u8"あいうえ"),
                    second = Sj(u8"お");
  // The list now holds only this character. It would end at 80, the hang limit for a margin of
  // 100, and so would wrap by default; as a kinsoku character it stays and closes the line,
  // leaving the fifth for the next.
  ASSERT_EQ(rig.layout.SetKinsoku(e.c_str()), 0);
  EXPECT_EQ(rig.Render(text), (std::vector<Seg>{{first, 0, 0, kWhite}, {second, 0, 24, kWhite}}));
}

TEST(TextLayout, AttachReleaseAndStyles) {
  HeadlessRenderer hr;
  TextLayout layout;
  // Without a surface the calls that draw on it answer 19.
  EXPECT_EQ(layout.Clear(), 19);
  EXPECT_EQ(layout.ClearAndRender("x"), 19);
  EXPECT_EQ(layout.Attach(nullptr, 10, 10), 3);
  EXPECT_EQ(layout.Attach(&hr.renderer, 0, 10), 2);
  EXPECT_EQ(layout.Attach(&hr.renderer, 10, -1), 2);
  // None of the failed attempts may leave a surface behind. Null answers 3, and a width or height
  // below 1 answers 2.
  EXPECT_EQ(layout.GetSurface(), nullptr);
  ASSERT_EQ(layout.Attach(&hr.renderer, 300, 40), 0);
  ASSERT_NE(layout.GetSurface(), nullptr);
  // The margin starts out as the surface width, so text uses the full line until a style or tag
  // narrows it.
  EXPECT_EQ(layout.BaseStyle().right_margin, 300);
  EXPECT_EQ(layout.BaseStyle().key_colour, 0xFF00FFu);
  EXPECT_EQ(layout.BaseStyle().line_height, 20);
  EXPECT_EQ(layout.BaseStyle().line_gap, 4);
  EXPECT_EQ(layout.Flags(), 0x0101);
  TextStyle s;
  EXPECT_EQ(layout.GetDefaultStyle(nullptr), 3);
  layout.GetDefaultStyle(&s);
  s.line_gap = 9;
  // A size the layout doesn't accept; the record is refused as a whole, so the gap of 9 isn't
  // taken over either.
  s.size = 95;
  EXPECT_EQ(layout.SetStyle(&s), 8);
  EXPECT_EQ(layout.BaseStyle().line_gap, 4);
  EXPECT_EQ(layout.SetStyle(nullptr), 3);
  EXPECT_EQ(layout.Render(nullptr), 3);
  EXPECT_EQ(layout.RenderFromTop(nullptr), 3);
  EXPECT_EQ(layout.BeginTyping(nullptr), 3);
  EXPECT_EQ(layout.AppendText(nullptr), 3);
  EXPECT_EQ(layout.Clear(), 0);
  auto* px = static_cast<uint32_t*>(layout.GetSurface()->Lock());
  EXPECT_EQ(px[0], 0xFF00FFu);
  layout.GetSurface()->Unlock();
  // Counted while the layout still has its surface, so one fewer after Release shows that the
  // surface went back to the renderer.
  const int before = hr.renderer.SurfaceCount();
  EXPECT_EQ(layout.Release(), 0);
  EXPECT_EQ(layout.GetSurface(), nullptr);
  EXPECT_EQ(hr.renderer.SurfaceCount(), before - 1);
}

TEST(TextLayout, RenderContinuesFromThePosition) {
  Rig rig(0, 200);
  rig.Render("ab");
  // Needed because the next call goes to the layout directly and not through the rig, which would
  // clear the list itself.
  rig.rec.calls.clear();
  // Unlike RenderFromTop, Render keeps both the read position and the pen. The first two bytes of
  // the new text are skipped and "cd" is drawn at 20, right after the earlier "ab".
  rig.layout.Render("abcd");  // position 2 of the new text
  ASSERT_EQ(rig.rec.calls.size(), 1u);
  EXPECT_EQ(rig.rec.calls[0].text, "cd");
  EXPECT_EQ(rig.rec.calls[0].x, 20);
}

TEST(TextLayout, TypingDrawsOneCharacterPerCall) {
  Rig rig(0, 200);
  // Typing needs a text from BeginTyping first; until then the call answers 9.
  EXPECT_EQ(rig.layout.TypeNextChar(), 9);
  const std::string i_kana = Sj(u8"い"), text = "a" + i_kana + "@Nx";
  ASSERT_EQ(rig.layout.BeginTyping(text.c_str()), 0);
  std::vector<Seg> typed;
  // The cap keeps a typing state that never finishes from hanging the test; three characters and
  // one tag need far fewer calls.
  for (int i = 0; i < 10 && !rig.layout.TypingDone(); ++i) {
    rig.rec.calls.clear();
    EXPECT_EQ(rig.layout.TypeNextChar(), 0);
    // Empty runs aren't filtered here as they are in Render, so the "@N" step must not produce
    // one.
    for (const auto& c : rig.rec.calls) typed.push_back({c.text, c.x, c.y, c.colour});
  }
  EXPECT_EQ(typed,
            (std::vector<Seg>{{"a", 0, 0, kWhite}, {i_kana, 10, 0, kWhite}, {"x", 0, 24, kWhite}}));
  EXPECT_EQ(rig.layout.TypingDone(), 1);
  // More text reopens typing that had finished, and the pen stays where it was: "d" comes at 10,
  // after the x that began the second line.
  rig.layout.AppendText("d");
  EXPECT_EQ(rig.layout.TypingDone(), 0);
  rig.rec.calls.clear();
  rig.layout.TypeNextChar();
  ASSERT_EQ(rig.rec.calls.size(), 1u);
  EXPECT_EQ(rig.rec.calls[0].text, "d");
  EXPECT_EQ(rig.rec.calls[0].x, 10);
}

// The real glyphs: a rendered line leaves glyph pixels in the text colour on
// the key colour, and nothing below the line.
TEST(TextLayout, ClearAndRenderDrawsGlyphsOnTheKey) {
  HeadlessRenderer hr;
  TextLayout layout;
  ASSERT_EQ(layout.Attach(&hr.renderer, 200, 60), 0);
  TextStyle s;
  layout.GetDefaultStyle(&s);
  // Bold would repeat the glyphs one pixel to the right and could put ink in column 64, which
  // counts as stray below.
  s.font.bold = 0;
  s.font.text_colour = 0x00FF00;
  ASSERT_EQ(layout.SetStyle(&s), 0);
  const std::string text = Sj(u8"テキスト");
  ASSERT_EQ(layout.ClearAndRender(text.c_str()), 0);
  DrawSurface* surf = layout.GetSurface();
  auto* px = static_cast<uint32_t*>(surf->Lock());
  int ink = 0, stray = 0;
  for (int y = 0; y < surf->Height(); ++y)
    for (int x = 0; x < surf->Width(); ++x) {
      const uint32_t v = px[y * surf->Pitch() + x];
      if (v == 0xFF00FF) continue;
      ink += v == 0x00FF00;
      // Four double-byte characters at the default size of 16 x 8 fill a box of 64 x 16. Ink
      // outside it, or in any colour but the exact text colour, is stray, so blended edges would
      // fail as well.
      stray += v != 0x00FF00 || y >= 16 || x >= 64;
    }
  surf->Unlock();
  EXPECT_GT(ink, 40);
  EXPECT_EQ(stray, 0);
}

}  // namespace
