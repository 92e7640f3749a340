// font_test.cpp: Font's record, setters and its shadow and bold passes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/renderer16.h"
#include "platform/glyphs.h"
#include "platform/sj_literal.h"
#include "text/font.h"
#include "text_test_support.h"

namespace {

// One rasterizer call without its text. The defaulted comparison lets whole lists be checked with
// a single EXPECT_EQ, order included.
struct Pass {
  int x, y;
  uint32_t colour;
  bool operator==(const Pass&) const = default;
};

std::vector<Pass> Passes(const RecordingRasterizer& r) {
  std::vector<Pass> out;
  for (const auto& c : r.calls) out.push_back({c.x, c.y, c.colour});
  return out;
}

TEST(Font, ShadowAndBoldPassesInOrder) {
  constexpr uint32_t kFace = 0x00112233, kShadow = 0x00445566;
  // Later passes cover earlier ones, so the order is part of the result: shadow first, the face at
  // its true position last. The shadow lies at (+1, +1), the bold copy one pixel to the right.
  // With both on, the shadow is doubled too, which puts its second copy at (12, 21) for text at
  // (10, 20).
  struct Case {
    int shadow, bold;
    std::vector<Pass> passes;
  } cases[] = {
      {0, 0, {{10, 20, kFace}}},
      {1, 0, {{11, 21, kShadow}, {10, 20, kFace}}},
      {0, 1, {{11, 20, kFace}, {10, 20, kFace}}},
      {1, 1, {{11, 21, kShadow}, {12, 21, kShadow}, {11, 20, kFace}, {10, 20, kFace}}},
      // Only the value 1 switches a pass on.
      {2, 0, {{10, 20, kFace}}},
      {0, 2, {{10, 20, kFace}}},
      {2, 2, {{10, 20, kFace}}},
      {1, 2, {{11, 21, kShadow}, {10, 20, kFace}}},
      {2, 1, {{11, 20, kFace}, {10, 20, kFace}}},
  };
  DeviceContext dc;
  for (const auto& c : cases) {
    // Never passed to the font: it records just by existing, so it has to be alive while DrawText
    // runs, and a new one per case starts with an empty list.
    RecordingRasterizer rec;
    Font font;
    font.SetShadow(c.shadow);
    // Bold must be set even when a case wants it off, because the default record has it on.
    font.SetBold(c.bold);
    font.SetColor(kFace);
    font.SetShadowColor(kShadow);
    EXPECT_EQ(font.DrawText(&dc, 10, 20, "text"), 0);
    EXPECT_EQ(Passes(rec), c.passes) << "shadow " << c.shadow << " bold " << c.bold;
    for (const auto& call : rec.calls) EXPECT_EQ(call.text, "text");
  }
}

TEST(Font, NullArgumentsDrawNothing) {
  RecordingRasterizer rec;
  Font font;
  DeviceContext dc;
  EXPECT_EQ(font.DrawText(nullptr, 0, 0, "x"), 3);
  EXPECT_EQ(font.DrawText(&dc, 0, 0, nullptr), 3);
  EXPECT_EQ(font.DrawTextOnSurface(nullptr, 0, 0, "x"), 3);
  // The checks come before the first pass, so not even a shadow is drawn for a bad argument.
  EXPECT_TRUE(rec.calls.empty());
}

TEST(Font, DefaultsFillOnlyTheGivenRecord) {
  Font font;
  FontDesc other;
  // A fill pattern that no default uses, so a field that SetDefaults skips can be told from one it
  // writes.
  std::memset(&other, 0xAB, sizeof other);
  // Gives the font a colour of its own, to show that filling another record leaves the font's
  // record alone.
  font.SetColor(0x123456);
  ASSERT_EQ(font.SetDefaults(&other), 0);
  EXPECT_EQ(font.GetDesc()->text_colour, 0x123456u);
  EXPECT_EQ(other.size, 76);
  EXPECT_EQ(other.reserved0, 0xABAB);  // reserved fields are left alone
  EXPECT_EQ(other.log_font.height, 16);
  EXPECT_EQ(other.log_font.width, 8);
  EXPECT_EQ(other.log_font.weight, 400);
  EXPECT_EQ(other.log_font.char_set, 128);
  EXPECT_EQ(other.text_colour, 0xFFFFFFu);
  EXPECT_EQ(other.shadow_colour, 0u);
  EXPECT_EQ(other.shadow, 0);
  EXPECT_EQ(other.bold, 1);
  EXPECT_STREQ(other.log_font.face_name, platform::DefaultFaceName());
  EXPECT_EQ(font.SetDefaults(nullptr), 3);
  font.Reset();
  // A bytewise comparison against a record that began as 0xAB, so the defaults must write all of
  // log_font, including the bytes after the end of the face name.
  EXPECT_EQ(std::memcmp(&font.GetDesc()->log_font, &other.log_font, sizeof other.log_font), 0);
}

TEST(Font, SetSizeAndSetSizeWH) {
  // The width is half the height, rounded down: 15 gives 7. A value that isn't positive leaves the
  // field as it was, so 0 and -3 change nothing, and a height of 1 is taken while its half, 0,
  // leaves the width at 8.
  struct Case {
    int h;
    int height, width;
  } cases[] = {
      {1, 1, 8}, {0, 16, 8}, {-3, 16, 8}, {15, 15, 7}, {2, 2, 1},
  };
  for (const auto& c : cases) {
    Font font;
    font.SetSize(c.h);
    EXPECT_EQ(font.GetDesc()->log_font.height, c.height) << c.h;
    EXPECT_EQ(font.GetDesc()->log_font.width, c.width) << c.h;
  }
  Font font;
  // The width comes first. Each argument is judged by itself: the 0 is ignored and the 20 taken,
  // and the next call does the reverse.
  font.SetSizeWH(0, 20);
  EXPECT_EQ(font.GetDesc()->log_font.height, 20);
  EXPECT_EQ(font.GetDesc()->log_font.width, 8);
  font.SetSizeWH(12, -1);
  EXPECT_EQ(font.GetDesc()->log_font.height, 20);
  EXPECT_EQ(font.GetDesc()->log_font.width, 12);
}

TEST(Font, SetDescChecksTheRecordSize) {
  Font font;
  FontDesc d = *font.GetDesc();
  d.text_colour = 0x0000FF;
  // One byte short of the real record. The whole record is refused, so the colour changed above
  // must not reach the font; with 76 the same record is accepted.
  d.size = 75;
  EXPECT_EQ(font.SetDesc(&d), 8);
  EXPECT_EQ(font.GetDesc()->text_colour, 0xFFFFFFu);
  EXPECT_EQ(font.SetDesc(nullptr), 3);
  d.size = 76;
  EXPECT_EQ(font.SetDesc(&d), 0);
  EXPECT_EQ(font.GetDesc()->text_colour, 0x0000FFu);
}

TEST(Font, SetFaceKeepsWholeCharactersWithin31Bytes) {
  const std::string a = u8"あ"_sj;
  // The character is two bytes in CP932. Sixteen of them are 32 bytes, and cutting at 31 would
  // leave half a character, so 30 are kept. With a single-byte "a" in front the total is 33, and 1
  // + 15 * 2 is exactly 31, so the cut falls between characters.
  std::string fifteen_and_one, a_and_sixteen = "a";
  for (int i = 0; i < 15; ++i) fifteen_and_one += a;
  const std::string kept_fifteen = fifteen_and_one;
  fifteen_and_one += a;
  for (int i = 0; i < 16; ++i) a_and_sixteen += a;
  struct Case {
    std::string name, kept;
  } cases[] = {
      {"Short", "Short"},
      {std::string(40, 'x'), std::string(31, 'x')},
      {fifteen_and_one, kept_fifteen},               // 32 bytes: the last character goes whole
      {a_and_sixteen, a_and_sixteen.substr(0, 31)},  // 33 bytes: 31 of them are whole characters
  };
  for (const auto& c : cases) {
    Font font;
    font.SetFace(c.name.c_str());
    EXPECT_EQ(std::string(font.GetDesc()->log_font.face_name), c.kept) << c.name.size();
    // The field is 32 bytes and its last one stays a terminator even when 31 bytes of name fill
    // the rest.
    EXPECT_EQ(font.GetDesc()->log_font.face_name[31], '\0');
  }
  Font font;
  font.SetFace(nullptr);
  EXPECT_STREQ(font.GetDesc()->log_font.face_name, platform::DefaultFaceName());
}

TEST(Font, DrawTextOnSurfaceNeedsADeviceContext) {
  HeadlessRenderer hr;
  ASSERT_EQ(hr.init_result, 0);
  DrawSurface* heap = hr.Make(SURFACE_KIND_HEAP, 64, 32);
  DrawSurface* dib = hr.Make(SURFACE_KIND_DIB, 64, 32);
  ASSERT_TRUE(heap && dib);
  RecordingRasterizer rec;
  Font font;
  // A heap surface has no device context to draw through, so the call fails with 23 before any
  // pass; the DIB surface below has one.
  EXPECT_EQ(font.DrawTextOnSurface(heap, 0, 0, "x"), 23);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(font.DrawTextOnSurface(dib, 3, 4, "x"), 0);
  EXPECT_EQ(rec.calls.size(), 2u);  // the default record is double-struck
}

// The real glyphs through a DIB surface: shadow below, face on top, key intact.
TEST(Font, DrawsShadowUnderTheFaceOnASurface) {
  HeadlessRenderer hr;
  DrawSurface* dib = hr.Make(SURFACE_KIND_DIB, 64, 32);
  ASSERT_TRUE(dib);
  ASSERT_EQ(dib->Fill(0xFF00FF, nullptr), 0);
  // No recording rasterizer exists in this test, so the text goes through the real one and leaves
  // pixels.
  Font font;
  font.SetShadow(1);
  font.SetColor(0x0000FF);        // red face
  font.SetShadowColor(0x00FF00);  // green shadow
  const std::string square = u8"■"_sj;
  ASSERT_EQ(font.DrawTextOnSurface(dib, 2, 2, square.c_str()), 0);
  // The pitch is used as a count of pixels, not bytes, when indexing. The pointer is used only
  // until Unlock.
  auto* px = static_cast<uint32_t*>(dib->Lock());
  int face = 0, shadow = 0, other = 0;
  for (int y = 0; y < dib->Height(); ++y)
    for (int x = 0; x < dib->Width(); ++x) {
      const uint32_t v = px[y * dib->Pitch() + x];
      // Font colours hold red in the low byte while pixels hold it in the high one, so the colour
      // set as 0x0000FF is counted as 0xFF0000.
      face += v == 0xFF0000;
      shadow += v == 0x00FF00;
      // Anything that is neither face, shadow nor key counts here, so expecting 0 also rules out
      // blended edges.
      other += v != 0xFF0000 && v != 0x00FF00 && v != 0xFF00FF;
    }
  dib->Unlock();
  EXPECT_GT(face, 50);
  // The bound is low because the face, double-struck by default, covers most of the shadow and
  // leaves only the right and bottom edges.
  EXPECT_GT(shadow, 5);
  EXPECT_EQ(other, 0);
}

// RGB555 surfaces get the colour in five bits per channel, bit 15 clear.
TEST(Font, DrawsRgb555OnSixteenBitSurfaces) {
  Renderer16 renderer;
  RendererDesc desc{kRendererDescSize, 0, 0, 1024, 768, 16, 0};
  ASSERT_EQ(renderer.Init(&desc), 0);
  DrawSurface* dib = renderer.CreateDrawSurface(SURFACE_KIND_DIB);
  ASSERT_TRUE(dib);
  ASSERT_EQ(dib->Create(40, 24), 0);
  ASSERT_EQ(dib->PixelFormat(), PIXEL_FORMAT_RGB555);
  ASSERT_EQ(dib->Fill(0xFF00FF, nullptr), 0);
  const auto* px = static_cast<const uint16_t*>(dib->Lock());
  // The key is read back after the fill, so the test needs no assumption about how 0xFF00FF is
  // rounded to 16 bits.
  const uint16_t key = px[0];
  dib->Unlock();
  Font font;
  font.SetColor(0x00FF8040);  // r 0x40, g 0x80, b 0xFF
  const std::string square = u8"■"_sj;
  ASSERT_EQ(font.DrawTextOnSurface(dib, 0, 0, square.c_str()), 0);
  // Locked again because the text is drawn while the surface is unlocked.
  px = static_cast<const uint16_t*>(dib->Lock());
  int face = 0, other = 0;
  for (int y = 0; y < dib->Height(); ++y)
    for (int x = 0; x < dib->Width(); ++x) {
      const uint16_t v = px[y * dib->Pitch() + x];
      // Each channel loses its low three bits: 0x40 gives 8, 0x80 gives 16 and 0xFF gives 31,
      // which pack to 0x221F with bit 15 clear.
      face += v == ((0x40 >> 3) << 10 | (0x80 >> 3) << 5 | (0xFF >> 3));
      other += v != key && v != ((0x40 >> 3) << 10 | (0x80 >> 3) << 5 | (0xFF >> 3));
    }
  dib->Unlock();
  EXPECT_GT(face, 50);
  EXPECT_EQ(other, 0);
}

}  // namespace
