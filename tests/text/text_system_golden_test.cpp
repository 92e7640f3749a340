// text_system_golden_test.cpp: one message page drawn with the installed
// Japanese font (IPA Gothic) on both pixel formats, compared by checksum.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/sj_literal.h"
#include "text_system_support.h"

namespace {

// The message area as RGB, written beside the build when a picture differs.
void WritePpm(DrawSurface* s, const SurfaceRect& r, const std::string& name) {
  const std::string path = std::string(QUILVE_BUILD_DIR) + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  // Giving up quietly is enough, since the caller's checksum comparison still fails the test.
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", r.x1 - r.x0, r.y1 - r.y0);
  const bool wide = s->PixelFormat() == PIXEL_FORMAT_XRGB32;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      uint8_t rgb[3];
      if (wide) {
        // Pitch counts pixels, not bytes, because it indexes a pointer already cast to the pixel
        // type.
        const uint32_t p = static_cast<uint32_t*>(s->Lock())[y * s->Pitch() + x];
        rgb[0] = static_cast<uint8_t>(p >> 16), rgb[1] = static_cast<uint8_t>(p >> 8),
        rgb[2] = static_cast<uint8_t>(p);
      } else {
        const uint16_t p = static_cast<uint16_t*>(s->Lock())[y * s->Pitch() + x];
        // Each channel has 5 bits, red highest. Shifting by 3 turns 31 into 248, so white comes
        // out slightly dark in the picture.
        rgb[0] = static_cast<uint8_t>((p >> 10 & 31) << 3),
        rgb[1] = static_cast<uint8_t>((p >> 5 & 31) << 3),
        rgb[2] = static_cast<uint8_t>((p & 31) << 3);
      }
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
}

// Mixes in whole raw pixels row by row, with the multiplication wrapping at 32 bits. Position
// counts as well as colour, and so do bits that WritePpm leaves out, so two equal pictures can
// still differ in checksum.
uint32_t Hash(DrawSurface* s, const SurfaceRect& r) {
  uint32_t h = 2166136261u;
  const bool wide = s->PixelFormat() == PIXEL_FORMAT_XRGB32;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const uint32_t p = wide ? static_cast<uint32_t*>(s->Lock())[y * s->Pitch() + x]
                              : static_cast<uint16_t*>(s->Lock())[y * s->Pitch() + x];
      h = (h ^ p) * 16777619u;
    }
  return h;
}

struct Golden {
  int bits, full_colour;
  uint32_t hash;
  const char* file;
};

// No FixedGlyphs member here, unlike the other fixtures: the checksums depend on the real font.
class GoldenPage : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenPage, OnePageWithSpeakerColourAndWaitMark) {
  const Golden& g = GetParam();
  TextRig rig(g.bits, g.full_colour);
  rig.Start();
  DrawSurface* screen = rig.host.screen;
  // The checksum also covers pixels no glyph touches, so the background must be set to a known
  // colour first.
  screen->Fill(0x403020, nullptr);
  const std::string speaker = u8"ミカ"_sj;
  const std::string text =
      u8"今日は朝から雨が降っていた。@cc80C0FF窓の外を@kw眺めながら、"_sj
      "Rain at 24 px, "
      u8"私は昨日の出来事を思い出していた。「また明日」と笑って手を振った姿が浮かぶ。@n"_sj
      u8"@wh18小さな字と@r元の大きさ。"_sj;
  rig.text.PushMessage(nullptr, speaker.c_str(), text.c_str(), nullptr);
  ASSERT_EQ(rig.text.RenderHistoryLine(0), 1);
  rig.DrawPage();
  const uint32_t hash = Hash(screen, kMessageArea);
  if (hash != g.hash) WritePpm(screen, kMessageArea, g.file);
  EXPECT_EQ(hash, g.hash) << "picture in " << QUILVE_BUILD_DIR << "/" << g.file;
}

// The two rows take different drawing paths, anti-aliased at 32 bits and keyed at 16, so each
// needs its own checksum.
INSTANTIATE_TEST_SUITE_P(BothFormats, GoldenPage,
                         ::testing::Values(Golden{32, 1, 2450718082u, "text_golden_page32.ppm"},
                                           Golden{16, 0, 2198373238u, "text_golden_page16.ppm"}));

}  // namespace
