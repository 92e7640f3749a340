// text_system_glyphs_test.cpp: coverage written by DrawGlyphString, and a
// page drawn step by step with its wait marks, page end and colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sj_literal.h"
#include "text_system_support.h"

namespace {

// One 3 x 2 glyph for 'a' (coverage 0, 1, 64 / 32, 64, 0, box 2 right of the
// pen and 1 below the cell top) and an empty 1 x 1 box for the space.
class CoverageGlyphs : public RecordingRasterizer {
 public:
  const platform::GlyphBitmap& Glyph(const LogFont&, platform::CharCode code) override {
    glyph_ = platform::GlyphBitmap{};
    if (code == ' ') {
      glyph_.origin_x = 0;
      glyph_.advance = 5;
      glyph_.coverage.assign(4, 0);
      return glyph_;
    }
    glyph_.width = 3;
    glyph_.height = 2;
    glyph_.pitch = 4;
    glyph_.origin_x = 2;
    glyph_.origin_y = kAscent - 1;
    glyph_.advance = 6;
    glyph_.coverage = {0, 1, 64, 0, 32, 64, 0, 0};
    return glyph_;
  }
  platform::FontMetrics Metrics(const LogFont&) override {
    platform::FontMetrics m;
    m.ascent = kAscent;
    m.height = 8;
    return m;
  }
  static constexpr int kAscent = 6;

 private:
  platform::GlyphBitmap glyph_;
};

constexpr uint32_t kBack = 0x00123456;

struct Canvas {
  explicit Canvas(TextRig& rig, int w = 10, int h = 4) {
    s = rig.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
    EXPECT_EQ(s->Create(w, h), 0);
    s->Fill(0x563412, nullptr);  // kBack as a COLORREF
  }
  uint32_t At(int x, int y) { return static_cast<uint32_t*>(s->Lock())[y * s->Pitch() + x]; }
  DrawSurface* s;
};

TEST(DrawGlyphString, CoverageBecomesOpaqueGreyAndZeroLeavesThePixel) {
  CoverageGlyphs glyphs;
  TextRig rig;
  Canvas c(rig);
  LogFont font{};
  ASSERT_EQ(rig.text.DrawGlyphString(font, 1, 0, "a", c.s), 0);
  struct Px {
    int x, y;
    uint32_t v;
  } expect[] = {
      {3, 1, kBack},      {4, 1, 0xFF030303}, {5, 1, 0xFFFFFFFF},  // m = 0, 1, 64
      {3, 2, 0xFF7F7F7F}, {4, 2, 0xFFFFFFFF}, {5, 2, kBack},       // m = 32, 64, 0
      {2, 1, kBack},      {6, 1, kBack},      {4, 0, kBack},      {4, 3, kBack},
  };
  for (const auto& p : expect) EXPECT_EQ(c.At(p.x, p.y), p.v) << p.x << "," << p.y;
}

TEST(DrawGlyphString, PixelsOutsideTheSurfaceAreNotWritten) {
  CoverageGlyphs glyphs;
  TextRig rig;
  struct Case {
    int x, y;
    std::vector<std::pair<int, int>> written;
  } cases[] = {
      {-4, 2, {{0, 3}}},          // only the last column of row 0 lands inside
      {6, 2, {{9, 3}}},           // row 0's first two columns: x 8 (m 0) and 9 (m 1)
      {1, -2, {{3, 0}, {4, 0}}},  // row 1 only
      {1, 3, {}},                 // below the surface
  };
  for (const auto& k : cases) {
    Canvas c(rig);
    rig.text.DrawGlyphString(LogFont{}, k.x, k.y, "a", c.s);
    std::vector<std::pair<int, int>> written;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 10; ++x)
        if (c.At(x, y) != kBack) written.emplace_back(x, y);
    EXPECT_EQ(written, k.written) << k.x << "," << k.y;
  }
}

TEST(DrawGlyphString, ASpaceDrawsNothingAndAdvancesItsWidths) {
  CoverageGlyphs glyphs;
  TextRig rig;
  Canvas c(rig, 16, 4);
  rig.text.DrawGlyphString(LogFont{}, 0, 0, " a", c.s);
  EXPECT_EQ(c.At(5 + 2 + 2, 1), 0xFFFFFFFFu);  // 'a' starts at the space's advance
  EXPECT_EQ(c.At(2, 1), kBack);
}

TEST(DrawGlyphString, RefusesAnythingButA32BitSurface) {
  CoverageGlyphs glyphs;
  TextRig rig(16);
  DrawSurface* s = rig.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(s->Create(8, 4), 0);
  s->Fill(0, nullptr);
  EXPECT_NE(rig.text.DrawGlyphString(LogFont{}, 0, 0, "a", s), 0);
  const auto* p = static_cast<uint16_t*>(s->Lock());
  for (int i = 0; i < s->Pitch() * 4; ++i) ASSERT_EQ(p[i], 0) << i;
}

struct PageTest : ::testing::Test {
  FixedGlyphs glyphs;
  TextRig rig;
  void SetUp() override { rig.Start(); }
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const auto& c : rig.host.calls)
      if (c.rfind("wait", 0) != 0) out.push_back(c);
    return out;
  }
};

TEST_F(PageTest, AWaitMarkPausesAfterItsGlyphAndThePageEndShowsTheCursor) {
  rig.Layout(Sj(u8"あいう@kwえお"));
  rig.host.calls.clear();
  EXPECT_EQ(rig.DrawPage(), 5);
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"panel 0", "mode 13", "cursor 106,640", "restart cursor",
                                      "mode 14", "cursor 130,640", "show cursor"}));
  EXPECT_EQ(rig.host.Calls("wait").size(), 5u);
  EXPECT_EQ(rig.text.glyph_cursor(), nullptr);
  EXPECT_EQ(rig.text.DrawQueuedGlyphs(nullptr, 0), 0);  // complete
}

TEST_F(PageTest, InstantGlyphsGoWithTheNextTypedOne) {
  rig.Layout(Sj(u8"あい"), "AB");
  EXPECT_EQ(rig.DrawPage(), 2);
  rig.text.SetMode(4);  // all instant: the page ends without the end-of-page mode
  rig.Layout(Sj(u8"あい"), "AB");
  rig.host.calls.clear();
  EXPECT_EQ(rig.DrawPage(), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"panel 0"}));
}

TEST_F(PageTest, IntervalsReachTheGameScreenPerTypedGlyph) {
  rig.Layout("a@ms0250bc");
  rig.host.calls.clear();
  rig.DrawPage();
  EXPECT_EQ(rig.host.Calls("wait"), (std::vector<std::string>{"wait 0", "wait 250", "wait 250"}));
}

TEST_F(PageTest, OlderEntriesAndAPageNotReadyLeaveTheSceneAlone) {
  rig.SetEntry(Sj(u8"あ@kwい"));
  rig.text.PushMessage(nullptr, nullptr, "x", nullptr);
  ASSERT_EQ(rig.text.RenderHistoryLine(1), 1);
  rig.host.calls.clear();
  rig.DrawPage(nullptr, -1);  // the last laid out: entry 1
  EXPECT_TRUE(rig.host.Calls("mode").empty());
  rig.text.SetPageReady(0);
  rig.text.BeginPage();
  EXPECT_EQ(rig.text.DrawQueuedGlyphs(nullptr, 0), 0);
  EXPECT_EQ(rig.text.glyph_cursor(), rig.text.glyph_list());
}

// A new game, a load or a replay forgets the lines: the page being typed
// from the old line must not be typed or redrawn on the new game's screen.
TEST_F(PageTest, ForgottenLinesLeaveNoPageBehind) {
  rig.Layout("abc");
  rig.text.BeginPage();
  ASSERT_EQ(rig.text.DrawQueuedGlyphs(nullptr, 0), 1);
  rig.text.FreeLines();
  rig.host.calls.clear();
  EXPECT_EQ(rig.text.DrawQueuedGlyphs(nullptr, 0), 0) << "the rest of the old page";
  EXPECT_EQ(rig.text.RenderHistoryLine(0), -1);
  rig.text.BeginPage();
  EXPECT_EQ(rig.text.DrawQueuedGlyphs(nullptr, -1), 0) << "the old page again";
  EXPECT_EQ(Events(), (std::vector<std::string>{"panel 0"}));
  EXPECT_TRUE(rig.host.Calls("wait").empty());
  rig.Layout("de");
  EXPECT_EQ(rig.DrawPage(), 2) << "the next line is typed as ever";
}

TEST(PageAntiAliased, GlyphsAreColourMasksWithTheirShadowOnePixelOff) {
  FixedGlyphs glyphs;
  TextRig rig(32, 1);
  rig.Start();
  DrawSurface* screen = rig.host.screen;
  screen->Fill(0, nullptr);
  rig.Layout(Sj(u8"@cc0000FFあ@cc00FF00い"));
  rig.DrawPage();
  const auto* px = static_cast<uint32_t*>(screen->Lock());
  auto at = [&](int x, int y) { return px[y * screen->Pitch() + x]; };
  // A full-coverage blend gives each channel one below the colour.
  EXPECT_EQ(at(10 + 12, 650), 0x0000FEu);           // あ in blue
  EXPECT_EQ(at(10 + 24 + 12, 650), 0x00FE00u);      // い in green, after a refill
  EXPECT_EQ(at(10 + 24 + 23, 650), 0x434343u);      // the shadow column right of い
  EXPECT_EQ(at(10 + 12, 636 + 4 + 24), 0x434343u);  // the shadow row below
  EXPECT_TRUE(glyphs.calls.empty());
}

TEST(PageAntiAliased, TheLargestGlyphIsDrawnWhole) {
  FixedGlyphs glyphs;
  TextRig rig(32, 1);
  rig.Start();
  rig.text.SetSize(200);
  DrawSurface* screen = rig.host.screen;
  screen->Fill(0, nullptr);
  const auto g = rig.Layout(Sj(u8"あ"));
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].width, 200);
  rig.DrawPage();
  const auto* px = static_cast<uint32_t*>(screen->Lock());
  EXPECT_EQ(px[700 * screen->Pitch() + 10 + 190], 0xFEFEFEu);
}

TEST(PageKeyed, ASixteenBitDisplayKeepsTheKeyedPathWhateverTheFlag) {
  FixedGlyphs glyphs;
  TextRig rig(16, 1);
  rig.Start();
  EXPECT_EQ(rig.text.AntiAliased(), 0);
  rig.Layout("a@bb");
  EXPECT_EQ(glyphs.calls.size(), 6u);  // text output, the bold run double-struck
  EXPECT_EQ(rig.Runs()[1].font.weight, 400);
  EXPECT_EQ(rig.DrawPage(), 2);
}

}  // namespace
