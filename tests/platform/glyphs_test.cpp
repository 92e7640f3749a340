// glyphs_test.cpp: the glyphs piece against the installed Japanese font (IPA Gothic).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/encoding.h"
#include "platform/glyphs.h"
#include "platform/sj_literal.h"

namespace {

using platform::FontRequest;
using platform::GlyphFont;

// Checks font lookup, glyph measurement and text drawing against a real Japanese font. A test
// fills in a FontRequest, hands it to GlyphFont::Get and reads advances, metrics or coverage from
// the font it gets back. Where one glyph is wanted, Code first turns a double-byte literal into a
// character code; DrawText takes the bytes as they are. Drawing tests render into a Canvas, an
// in-memory picture with a known fill, so ink is whatever differs from that fill.
FontRequest Request(const char* face, int height, int width) {
  FontRequest r;
  r.face = face;
  r.height = height;
  r.width = width;
  return r;
}

// Decodes from index 0 and returns the first character alone; anything after it in the string is
// ignored.
platform::CharCode Code(const std::string& one_char) {
  size_t i = 0;
  return platform::NextCharCode(one_char.data(), one_char.size(), &i);
}

TEST(Glyphs, DefaultFaceResolvesToAJapaneseFace) {
  auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), 24, 12));
  ASSERT_TRUE(font->HasFace());
  const std::string a = u8"あ"_sj;
  EXPECT_EQ(font->Advance('A'), 12);
  EXPECT_EQ(font->Advance(Code(a)), 24);
  // An empty glyph is reported as 1 pixel wide, so a width above 4 shows that the face has
  // something to draw for the kana.
  EXPECT_GT(font->Glyph(Code(a)).width, 4)
      << "the fallback face has no kana: " << font->FamilyName();
  EXPECT_EQ(font->Metrics().height, 24);
  // Ascent and descent must split the cell height exactly, with no row left over or counted twice.
  EXPECT_EQ(font->Metrics().ascent + font->Metrics().descent, 24);
}

TEST(Glyphs, UnknownFaceFallsBackLikeTheDefault) {
  auto fallback = GlyphFont::Get(Request("No Such Face Anywhere", 24, 12));
  auto preferred = GlyphFont::Get(Request(platform::DefaultFaceName(), 24, 12));
  ASSERT_TRUE(fallback->HasFace());
  EXPECT_EQ(fallback->FamilyName(), preferred->FamilyName());
  const std::string a = u8"あ"_sj;
  EXPECT_EQ(fallback->Advance(Code(a)), 24);
}

TEST(Glyphs, InstalledFaceIsFoundByEitherName) {
  const std::string ja = u8"IPAゴシック"_sj;
  // Lookup must ignore case and accept the Japanese name, yet the family is reported under its
  // English name each time.
  for (const char* name : {"IPAGothic", "ipagothic", ja.c_str()}) {
    auto font = GlyphFont::Get(Request(name, 20, 10));
    EXPECT_EQ(font->FamilyName(), "IPAGothic") << name;
  }
  auto dejavu = GlyphFont::Get(Request("DejaVu Sans", 20, 0));
  // DejaVu Sans may not be installed; the request then falls back to another family and this check
  // is skipped. Width 0 keeps the face's own proportions, so 'i' and 'W' differ.
  if (dejavu->FamilyName() == "DejaVu Sans") {
    EXPECT_NE(dejavu->Advance('i'), dejavu->Advance('W'));
  }
}

TEST(Glyphs, WidthAndHeightScaleAsGdiMeansThem) {
  const std::string a = u8"あ"_sj;
  // The requested width is the advance of a half-width character, and a full-width one gets twice
  // that whatever the height: 24x6 gives 6 and 12, 20x20 gives 20 and 40.
  struct Case {
    int height, width, half, full;
  } cases[] = {
      {16, 8, 8, 16}, {24, 12, 12, 24}, {30, 15, 15, 30}, {20, 20, 20, 40}, {24, 6, 6, 12},
  };
  for (const auto& c : cases) {
    auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), c.height, c.width));
    EXPECT_EQ(font->Advance('A'), c.half) << c.height << "x" << c.width;
    EXPECT_EQ(font->Advance(Code(a)), c.full) << c.height << "x" << c.width;
    EXPECT_EQ(font->Metrics().height, c.height);
  }
}

TEST(Glyphs, CoverageIsSixtyFiveLevelsWithFullPixelsInsideTheSquare) {
  auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), 24, 12));
  const std::string square = u8"■"_sj;
  const auto& g = font->Glyph(Code(square));
  ASSERT_GT(g.width, 8);
  ASSERT_GT(g.height, 8);
  // Rows are padded to a multiple of 4 bytes, so pitch can exceed width and the coverage size
  // follows pitch.
  EXPECT_EQ(g.pitch % 4, 0);
  EXPECT_GE(g.pitch, g.width);
  ASSERT_EQ(g.coverage.size(), static_cast<size_t>(g.pitch) * g.height);
  for (uint8_t v : g.coverage) ASSERT_LE(v, 64);
  // The middle of a solid square is fully covered, which pins the top of the 0 to 64 scale.
  EXPECT_EQ(g.At(g.width / 2, g.height / 2), 64);
  const auto abc = g.Abc();
  EXPECT_EQ(abc.a + abc.b + abc.c, g.advance);
  EXPECT_EQ(abc.b, g.width);
}

TEST(Glyphs, EmptyGlyphIsOneByOne) {
  auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), 24, 12));
  const auto& space = font->Glyph(' ');
  EXPECT_EQ(space.width, 1);
  EXPECT_EQ(space.height, 1);
  // The single row holds one pixel but is padded to 4 bytes.
  EXPECT_EQ(space.coverage.size(), 4u);
  EXPECT_EQ(space.coverage[0], 0);
  const auto abc = space.Abc();
  EXPECT_GE(abc.b, 1);
  EXPECT_EQ(abc.a + abc.b + abc.c, 12);
}

TEST(Glyphs, ScriptSizesAreBounded) {
  // Height and width are clamped separately, so 5000 and 9000 both come down to 1024.
  auto huge = GlyphFont::Get(Request(platform::DefaultFaceName(), 5000, 9000));
  EXPECT_EQ(huge->Metrics().height, 1024);
  EXPECT_EQ(huge->Advance('A'), 1024);
  auto negative = GlyphFont::Get(Request(platform::DefaultFaceName(), -20, 0));
  EXPECT_GT(negative->Metrics().height, 20);  // an em height leaves room for the ascent and descent
  auto zero = GlyphFont::Get(Request(platform::DefaultFaceName(), 0, 0));
  EXPECT_EQ(zero->Metrics().height, 16);
}

TEST(Glyphs, NextCharCodeNeverReadsPastTheText) {
  // The index moves 0, 1, 3, 4: one byte for 'a', two for 0x82A0, then the lone 0x82 is returned
  // by itself. Reading on would have paired it with the string's terminator, which lies outside
  // the length of 4.
  const char text[] = "a\x82\xa0\x82";
  size_t i = 0;
  EXPECT_EQ(platform::NextCharCode(text, 4, &i), 'a');
  EXPECT_EQ(platform::NextCharCode(text, 4, &i), 0x82A0);
  EXPECT_EQ(platform::NextCharCode(text, 4, &i), 0x82);  // a lead byte cut off by the end
  EXPECT_EQ(i, 4u);
}

TEST(Glyphs, FamilyListIsBoundedAndConvertible) {
  const auto& names = platform::FontFamilies();
  ASSERT_FALSE(names.empty());
  EXPECT_LE(names.size(), platform::kMaxFontFamilies);
  EXPECT_STREQ(names.front().c_str(), platform::DefaultFaceName());
  std::set<std::string> unique;
  bool japanese = false;
  const std::string ipa = u8"IPAゴシック"_sj;
  for (const auto& n : names) {
    // The limit is in bytes of the double-byte encoding, not in characters; ToUtf8 serves the
    // failure message.
    EXPECT_LE(n.size(), 31u) << platform::ToUtf8(n);
    EXPECT_TRUE(unique.insert(n).second) << platform::ToUtf8(n);
    japanese |= n == ipa;
  }
  EXPECT_TRUE(japanese) << "IPA Gothic should be listed under its Japanese name";
}

// Holds the picture in p32 when bits is 32 and in p16 otherwise; the other vector stays empty. The
// 16-bit store keeps the low half of the fill.
struct Canvas {
  int width, height, bits;
  std::vector<uint32_t> p32;
  std::vector<uint16_t> p16;
  Canvas(int w, int h, int b, uint32_t fill) : width(w), height(h), bits(b) {
    if (b == 32)
      p32.assign(static_cast<size_t>(w) * h, fill);
    else
      p16.assign(static_cast<size_t>(w) * h, static_cast<uint16_t>(fill));
  }
  // The target points into the vector's storage, so the canvas must outlive it. Rows are packed,
  // with no padding after width pixels.
  platform::PixelTarget Target() {
    return {bits == 32 ? static_cast<void*>(p32.data()) : static_cast<void*>(p16.data()), width,
            width, height, bits};
  }
  uint32_t At(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * width + x;
    return bits == 32 ? p32[i] : p16[i];
  }
};

// Writes the picture where a person can look at it when a comparison fails.
void WritePgm(const Canvas& c, uint32_t background, const char* name) {
  const std::string path = std::string(QUILVE_BUILD_DIR) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P5 %d %d 255\n", c.width, c.height);
  // White for background and black for ink, one byte a pixel from the top row down, as binary PGM
  // expects.
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x) std::fputc(c.At(x, y) == background ? 255 : 0, f);
  std::fclose(f);
}

TEST(Glyphs, DrawTextIsBilevelAndTouchesOnlyGlyphPixels) {
  auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), 16, 8));
  const std::string text = u8"漢字かな"_sj;
  // In the 16-bit case each channel keeps its top 5 bits: 0x40, 0x80 and 0xFF become 8, 16 and 31,
  // which pack to 0x221F. The key is the canvas fill and differs from the text colour.
  struct Case {
    int bits;
    uint32_t key, colorref, expected;
  } cases[] = {
      {32, 0x00FF00FF, 0x00FF8040, 0x004080FF},  // COLORREF BBGGRR to 0x00RRGGBB, byte 3 zero
      {16, 0x7C1F, 0x00FF8040, (0x40 >> 3) << 10 | (0x80 >> 3) << 5 | (0xFF >> 3)},
  };
  for (const auto& c : cases) {
    Canvas canvas(80, 20, c.bits, c.key);
    const int end = font->DrawText(canvas.Target(), 2, 2, text.data(), text.size(), c.colorref);
    // DrawText returns the x after the text: four full-width characters of 16 pixels, starting at
    // 2.
    EXPECT_EQ(end, 2 + 64);
    int drawn = 0;
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) {
        const uint32_t v = canvas.At(x, y);
        if (v == c.key) continue;
        ++drawn;
        // A changed pixel must hold the exact text colour, so an edge blended with the background
        // would fail here.
        ASSERT_EQ(v, c.expected) << "bits " << c.bits << " at " << x << "," << y;
      }
    EXPECT_GT(drawn, 60) << c.bits;
  }
}

TEST(Glyphs, DrawTextClipsAtEveryEdge) {
  auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), 40, 20));
  const std::string text = u8"■■■"_sj;
  // Three 40-pixel squares span 120 pixels against a canvas of 30 by 24, so the text crosses an
  // edge at each of these offsets.
  for (int x : {-30, -5, 10, 25}) {
    for (int y : {-30, -5, 5, 20}) {
      Canvas canvas(30, 24, 32, 0);
      font->DrawText(canvas.Target(), x, y, text.data(), text.size(), 0xFFFFFF);
    }
  }
  platform::PixelTarget none;
  // With no pixels to draw on, the end position is still worked out: 3 * 40.
  EXPECT_EQ(font->DrawText(none, 0, 0, text.data(), text.size(), 0), 120);
}

TEST(Glyphs, BoldItalicAndUnderlineAreSynthesised) {
  FontRequest plain = Request(platform::DefaultFaceName(), 24, 12);
  FontRequest bold = plain;
  bold.weight = 700;
  FontRequest underline = plain;
  underline.underline = true;
  const std::string text = u8"川"_sj;
  // Counts ink on a black canvas, so the styles can be compared by how many pixels they set.
  auto count = [&](const FontRequest& r) {
    Canvas canvas(40, 30, 32, 0);
    GlyphFont::Get(r)->DrawText(canvas.Target(), 0, 0, text.data(), text.size(), 0xFFFFFF);
    int n = 0;
    for (uint32_t v : canvas.p32) n += v != 0;
    return n;
  };
  const int plain_pixels = count(plain);
  EXPECT_GT(count(bold), plain_pixels);
  FontRequest italic = plain;
  italic.italic = true;
  // A sheared upright stroke spans more columns than the upright one.
  EXPECT_GT(GlyphFont::Get(italic)->Glyph('l').width, GlyphFont::Get(plain)->Glyph('l').width);
  EXPECT_GE(count(underline), plain_pixels + 20);  // a line under the 24-pixel advance
}

// One short line rendered at the message size: catches drift of the baseline,
// the scale and the glyph placement.
constexpr int kGoldenTop = 4, kGoldenBottom = 23, kGoldenLeft = 4, kGoldenRight = 169;
// The hash covers the full 180 by 28 canvas, so changing the canvas size, origin, text or font
// size means taking new bounds and a new hash together.
constexpr uint32_t kGoldenHash = 266336526u;

TEST(Glyphs, GoldenJapaneseLine) {
  auto font = GlyphFont::Get(Request(platform::DefaultFaceName(), 24, 12));
  const std::string text = u8"今日は、雨。Ab"_sj;
  Canvas canvas(180, 28, 32, 0x00FF00FF);
  font->DrawText(canvas.Target(), 3, 2, text.data(), text.size(), 0x00FFFFFF);
  // The bounds start inside out so that the first ink pixel sets all four; a blank picture leaves
  // them that way and fails.
  int top = canvas.height, bottom = -1, left = canvas.width, right = -1;
  // FNV-1a over one ink flag per pixel, row by row, which notices changes inside the bounds that
  // the four edges would miss.
  uint32_t hash = 2166136261u;
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const bool ink = canvas.At(x, y) != 0x00FF00FF;
      hash = (hash ^ (ink ? 1u : 0u)) * 16777619u;
      if (!ink) continue;
      top = std::min(top, y), bottom = std::max(bottom, y);
      left = std::min(left, x), right = std::max(right, x);
    }
  const bool ok = top == kGoldenTop && bottom == kGoldenBottom && left == kGoldenLeft &&
                  right == kGoldenRight && hash == kGoldenHash;
  // Written before the checks below, so the picture named in the failure message is there to open.
  if (!ok) WritePgm(canvas, 0x00FF00FF, "glyphs_golden_line.pgm");
  EXPECT_EQ(top, kGoldenTop);
  EXPECT_EQ(bottom, kGoldenBottom);
  EXPECT_EQ(left, kGoldenLeft);
  EXPECT_EQ(right, kGoldenRight);
  EXPECT_EQ(hash, kGoldenHash) << "picture in " << QUILVE_BUILD_DIR << "/glyphs_golden_line.pgm";
}

}  // namespace
