// sheets_cg_gallery.cpp: the CG gallery's sheet "p_cg", the thumbnails of its
// first page "p_cgtn01" and the demo's event pictures (the define table's CG
// list): three groups, of a seaside by day, evening and night, a hill in sun
// and rain, and a street of lamps.
#include <string>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

enum Event { kSeaDay, kSeaEvening, kSeaNight, kHillSun, kHillRain, kLampStreet };

constexpr const char* kEventTitles[] = {u8"海辺（昼）"_sj,   u8"海辺（夕方）"_sj,
                                        u8"海辺（夜）"_sj,   u8"丘の木（晴れ）"_sj,
                                        u8"丘の木（雨）"_sj, u8"灯りの通り"_sj};

// Coordinates of the full 1024 x 768 picture scaled into a box.
struct Box2 {
  int x0, y0, w, h;
  int X(int x) const { return x0 + x * w / 1024; }
  int Y(int y) const { return y0 + y * h / 768; }
  int W(int x) const { return x * w / 1024 > 0 ? x * w / 1024 : 1; }
  int H(int y) const { return y * h / 768 > 0 ? y * h / 768 : 1; }
};

void PaintSea(DrawSurface* s, const Box2& b, Event e) {
  const uint32_t sky[][2] = {
      {0x00F0C080, 0x00F8E8C0}, {0x004060C0, 0x0080B0F0}, {0x00401008, 0x00603020}};
  const uint32_t sea[][2] = {
      {0x00C08030, 0x00804010}, {0x00605080, 0x00302040}, {0x00301808, 0x00100804}};
  const int k = e - kSeaDay;
  Gradient(s, b.x0, b.y0, b.x0 + b.w, b.Y(420), sky[k][0], sky[k][1]);
  Gradient(s, b.x0, b.Y(420), b.x0 + b.w, b.y0 + b.h, sea[k][0], sea[k][1]);
  const uint32_t light = e == kSeaNight ? 0x00C0E0F0 : e == kSeaEvening ? 0x0040A0FF : 0x0080F0FF;
  Ellipse(s, b.X(720), b.Y(e == kSeaEvening ? 390 : 160), b.W(60), b.H(60), light);
  Gradient(s, b.x0, b.Y(420), b.x0 + b.w, b.Y(440), sea[k][0], sea[k][0]);
  for (int i = 0; i < 12; ++i)  // waves
    Fill(s, b.X(80 * i + (i % 2) * 30), b.Y(480 + 22 * (i % 5)), b.X(80 * i + 60),
         b.Y(483 + 22 * (i % 5)), e == kSeaNight ? 0x00604030 : 0x00F0E0D0);
  Gradient(s, b.x0, b.Y(640), b.x0 + b.w, b.y0 + b.h, 0x0060A0C0, 0x004080A0);  // sand
}

void PaintHill(DrawSurface* s, const Box2& b, Event e) {
  const bool rain = e == kHillRain;
  Gradient(s, b.x0, b.y0, b.x0 + b.w, b.y0 + b.h, rain ? 0x00807070 : 0x00F0D090,
           rain ? 0x00A09090 : 0x00FFF0D0);
  Ellipse(s, b.X(512), b.Y(900), b.W(800), b.H(420), rain ? 0x00306030 : 0x0040A040);
  Fill(s, b.X(600), b.Y(260), b.X(630), b.Y(500), 0x00204060);  // trunk
  Ellipse(s, b.X(615), b.Y(240), b.W(140), b.H(110), rain ? 0x00205020 : 0x00308030);
  if (rain)
    for (int i = 0; i < 60; ++i)
      Fill(s, b.X((i * 173) % 1024), b.Y((i * 97) % 700), b.X((i * 173) % 1024) + 1,
           b.Y((i * 97) % 700 + 40), 0x00E0D0D0);
  else
    Ellipse(s, b.X(180), b.Y(140), b.W(70), b.H(70), 0x0080F0FF);
}

void PaintStreet(DrawSurface* s, const Box2& b) {
  Gradient(s, b.x0, b.y0, b.x0 + b.w, b.y0 + b.h, 0x00301008, 0x00602818);
  for (int i = 0; i < 7; ++i) {  // houses
    const int x = 20 + 150 * i, top = 260 + (i * 53) % 120;
    Fill(s, b.X(x), b.Y(top), b.X(x + 130), b.Y(620), 0x00201010 + 0x030303 * i);
    Fill(s, b.X(x + 40), b.Y(top + 60), b.X(x + 80), b.Y(top + 100), 0x0060C0F0);
  }
  Fill(s, b.x0, b.Y(620), b.x0 + b.w, b.y0 + b.h, 0x00303038);
  for (int i = 0; i < 4; ++i) {  // lamps
    const int x = 140 + 250 * i;
    Fill(s, b.X(x), b.Y(380), b.X(x + 8), b.Y(640), 0x00101010);
    Ellipse(s, b.X(x + 4), b.Y(370), b.W(30), b.H(30), 0x0080E0FF);
  }
}

void PaintEvent(DrawSurface* s, const Box2& b, Event e) {
  if (e <= kSeaNight)
    PaintSea(s, b, e);
  else if (e <= kHillRain)
    PaintHill(s, b, e);
  else
    PaintStreet(s, b);
}

template <Event E>
void DrawEvent(DrawSurface* s) {
  PaintEvent(s, {0, 0, 1024, 768}, E);
  // The viewer shows the picture 40 pixels down: the caption stays clear of the cut.
  Box(s, 32, 620, 400, 672, 0x00201008, kLight);
  Label(s, 48, 632, 26, kWhite, kEventTitles[E]);
}

// The first page's thumbnails: each group's first picture, with a dark strip
// along the bottom for the count.
void DrawThumbnails(DrawSurface* s) {
  s->Fill(0x00201008, nullptr);
  constexpr Event kFirsts[] = {kSeaDay, kHillSun, kLampStreet};
  // Each painted on a cell of its own, so no shape reaches the next cell.
  Renderer* renderer = s->Owner();
  DrawSurface* cell = renderer ? renderer->CreateDrawSurface(SURFACE_KIND_HEAP) : nullptr;
  if (!cell || cell->Create(216, 122) != 0) return;
  for (int slot = 0; slot < 3; ++slot) {
    PaintEvent(cell, {0, 0, 216, 122}, kFirsts[slot]);
    Fill(cell, 0, 92, 216, 122, 0x00201008);
    s->Blt(216 * (slot % 4), 122 * (slot / 4), cell, nullptr);
  }
  renderer->DestroySurface(cell);
}

void DrawGallerySheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  Gradient(s, 0, 0, 1024, 768, 0x00503018, 0x00180C04);
  Label(s, 40, 28, 26, kWhite, u8"ＣＧギャラリー"_sj);
  for (int t = 0; t < 8; ++t) {
    const std::string n = std::to_string(t + 1);
    Box(s, 233 + 58 * t, 24, 281 + 58 * t, 59, kSteel, kLight);
    CentredLabel(s, 233 + 58 * t, 24, 281 + 58 * t, 59, 20, kWhite, n.c_str());
    Box(s, 400, 768 + 35 * t, 448, 803 + 35 * t, kLight, kWhite);  // hovered
    CentredLabel(s, 400, 768 + 35 * t, 448, 803 + 35 * t, 20, kNavy, n.c_str());
    Box(s, 448, 768 + 35 * t, 496, 803 + 35 * t, kAmber, kWhite);  // the current page
    CentredLabel(s, 448, 768 + 35 * t, 496, 803 + 35 * t, 20, kNavy, n.c_str());
  }
  Label(s, 745, 64, 20, kWhite, u8"達成率"_sj);
  Label(s, 924, 58, 36, kWhite, "%");
  for (int slot = 0; slot < 16; ++slot) {  // empty places
    const int x = 54 + 232 * (slot % 4), y = 131 + 136 * (slot / 4);
    Box(s, x, y, x + 216, y + 122, 0x00281408, 0x00403020);
  }
  Label(s, 54, 690, 14, kLight, u8"PageUp／PageDown やホイールでページをめくります。"_sj);
  Box(s, 829, 715, 1005, 750, kSteel, kLight);
  CentredLabel(s, 829, 715, 1005, 750, 18, kWhite, u8"戻る"_sj);

  Box(s, 176, 768, 352, 803, kAmber, kWhite);
  CentredLabel(s, 176, 768, 352, 803, 18, kNavy, u8"戻る"_sj);
  Box(s, 848, 768, 992, 812, kAmber, kWhite);
  CentredLabel(s, 848, 768, 992, 812, 20, kNavy, u8"コンプリート！"_sj);
  Fill(s, 496, 768, 528, 816, kWhite);  // the completion digits' colour
  for (int d = 0; d < 10; ++d) {
    GlyphDigit(s, 528 + 32 * d, 768, 32, 48, d);
    Fill(s, 496 + 16 * d, 816, 512 + 16 * d, 843, kWhite);  // the count digits' colours
    GlyphDigit(s, 672 + 16 * d, 816, 16, 27, d);
  }
  Fill(s, 656, 816, 672, 843, kWhite);
  Fill(s, 832, 816, 848, 843, 0);
  CentredLabel(s, 832, 816, 848, 843, 27, kWhite, "/");
  // The frame, backdrop and mask at once: light inside, fading out at the
  // edge, so a tile is a little paler than when the hover shows it whole.
  for (int i = 0; i < 6; ++i) {
    const uint32_t v = static_cast<uint32_t>(0x30 + 0x1C * i);
    Fill(s, 712 + i, 843 + i, 928 - i, 965 - i, v * 0x010101);
  }
  Fill(s, 718, 849, 922, 959, 0x00C0C0C0);
  // The locked tile, and the hover mask that shows it whole.
  Fill(s, 496, 843, 712, 965, 0x00383028);
  CentredLabel(s, 496, 843, 712, 935, 48, kGrey, u8"？"_sj);
  CentredLabel(s, 496, 895, 712, 935, 14, kGrey, u8"まだ見ていません"_sj);
  Fill(s, 496, 935, 712, 965, 0x00201008);
  Fill(s, 712, 965, 928, 1087, kWhite);
}

const DemoSheetRegistrar kSheets{
    {"p_cg", 1024, 1087, DrawGallerySheet},     {"p_cgtn01", 864, 488, DrawThumbnails},
    {"ev01a", 1024, 768, DrawEvent<kSeaDay>},   {"ev01b", 1024, 768, DrawEvent<kSeaEvening>},
    {"ev01c", 1024, 768, DrawEvent<kSeaNight>}, {"ev02a", 1024, 768, DrawEvent<kHillSun>},
    {"ev02b", 1024, 768, DrawEvent<kHillRain>}, {"ev03a", 1024, 768, DrawEvent<kLampStreet>},
};

}  // namespace
