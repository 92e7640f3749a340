// sheets_story.cpp: the story's backgrounds (a room, a street at dusk, a
// night hill and the closing card) and the second speaker's sprite: a
// 300 x 500 figure with its mask in the right half, as layers are stored.
#include <cmath>
#include <cstdint>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

// The whole width from one colour to another over rows y0..y1.
void Rows(DrawSurface* s, int y0, int y1, int r0, int g0, int b0, int r1, int g1, int b1) {
  VerticalBlend(s, 0, y0, 1024, y1, Rgb(r0, g0, b0), Rgb(r1, g1, b1));
}

void DrawRoom(DrawSurface* s) {
  Rows(s, 0, 420, 236, 222, 196, 214, 196, 170);                      // wall
  Rows(s, 420, 768, 150, 104, 70, 110, 74, 48);                       // floor
  Fill(s, 0, 416, 1024, 424, Rgb(120, 86, 60));                       // skirting
  Box(s, 560, 70, 900, 330, Rgb(150, 200, 240), Rgb(250, 250, 245));  // window
  Fill(s, 726, 70, 734, 330, Rgb(250, 250, 245));
  Fill(s, 560, 196, 900, 204, Rgb(250, 250, 245));
  Ellipse(s, 640, 130, 40, 14, kWhite);          // a cloud
  Fill(s, 80, 300, 420, 330, Rgb(130, 90, 60));  // desk
  Fill(s, 100, 330, 120, 470, Rgb(110, 76, 50));
  Fill(s, 380, 330, 400, 470, Rgb(110, 76, 50));
  Fill(s, 150, 240, 260, 300, Rgb(70, 110, 160));  // books
  Fill(s, 270, 220, 300, 300, Rgb(170, 60, 60));
  Box(s, 80, 90, 300, 200, Rgb(250, 246, 230), Rgb(120, 90, 60));  // a poster
  CentredLabel(s, 80, 100, 300, 190, 30, Rgb(90, 70, 50), u8"町の地図"_sj);
}

void DrawStreet(DrawSurface* s) {
  Rows(s, 0, 360, 70, 80, 150, 250, 170, 110);  // dusk
  Rows(s, 360, 768, 90, 84, 90, 60, 56, 62);    // road
  for (int b = 0; b < 8; ++b) {
    const int x = b * 132, top = 120 + (b * 53) % 110;
    Fill(s, x + 4, top, x + 124, 400, Rgb(60 + b * 6, 50 + b * 4, 70));
    for (int wy = top + 20; wy < 380; wy += 40)
      for (int wx = x + 16; wx < x + 110; wx += 30)
        if ((wx / 30 + wy / 40 + b) % 3) Fill(s, wx, wy, wx + 16, wy + 22, Rgb(255, 214, 130));
  }
  Fill(s, 0, 400, 1024, 410, Rgb(160, 150, 140));  // kerb
  for (int x = 20; x < 1024; x += 160)
    Fill(s, x, 560, x + 80, 570, Rgb(230, 220, 200));  // road marks
  Fill(s, 700, 180, 710, 400, Rgb(50, 50, 60));        // a lamp post
  Ellipse(s, 705, 176, 18, 12, Rgb(255, 240, 180));
  Box(s, 90, 300, 330, 350, Rgb(40, 60, 90), Rgb(220, 220, 230));  // a shop sign
  CentredLabel(s, 90, 300, 330, 350, 28, Rgb(255, 230, 160), u8"喫茶　くいる"_sj);
}

void DrawNight(DrawSurface* s) {
  Rows(s, 0, 500, 6, 8, 30, 30, 40, 90);
  for (int k = 0; k < 140; ++k) {
    const int x = (k * 733) % 1024, y = (k * 97) % 460, big = k % 9 == 0;
    Fill(s, x, y, x + 1 + big, y + 1 + big, Rgb(240, 240, 255));
  }
  Ellipse(s, 200, 140, 46, 46, Rgb(250, 245, 210));  // the moon
  Ellipse(s, 220, 128, 40, 40, Rgb(12, 14, 40));
  for (int x = 0; x < 1024; ++x) {
    const int h = 470 + static_cast<int>(40 * std::sin(x / 160.0) + 12 * std::sin(x / 41.0));
    Fill(s, x, h, x + 1, 768, Rgb(16, 28, 30));
  }
}

void DrawEnding(DrawSurface* s) {
  Rows(s, 0, 768, 30, 30, 70, 200, 140, 110);
  uint32_t r = 12345;
  for (int k = 0; k < 40; ++k) {
    r = r * 214013u + 2531011u;
    const int x = static_cast<int>((r >> 16) % 1024), y = static_cast<int>((r >> 4) % 520);
    Ellipse(s, x, y, 3, 3, Rgb(255, 230, 200));
  }
  CentredLabel(s, 0, 170, 1024, 250, 64, kWhite, u8"〜　おしまい　〜"_sj);
  CentredLabel(s, 0, 290, 1024, 330, 28, Rgb(255, 240, 220),
               u8"ＱＵＩＬＶＥ　デモを遊んでくれてありがとう。"_sj);
  CentredLabel(s, 0, 350, 1024, 380, 22, Rgb(240, 220, 210),
               u8"つぎは　もうひとつの道も　選んでみてください。"_sj);
}

// Kai: short dark hair, a green jacket; the mask mirrors the figure.
void DrawKai(DrawSurface* s) {
  s->Fill(0, nullptr);
  for (int half = 0; half < 2; ++half) {
    const int o = 300 * half;
    auto c = [&](uint32_t colour) { return half ? kWhite : colour; };
    Fill(s, o + 70, 250, o + 230, 500, c(Rgb(60, 120, 80)));     // jacket
    Fill(s, o + 130, 250, o + 170, 330, c(Rgb(240, 240, 235)));  // shirt
    Ellipse(s, o + 150, 150, 72, 88, c(Rgb(236, 200, 170)));     // face
    Ellipse(s, o + 150, 90, 80, 44, c(Rgb(50, 40, 40)));         // hair
    if (!half) {
      Ellipse(s, o + 120, 160, 8, 10, Rgb(40, 40, 60));
      Ellipse(s, o + 180, 160, 8, 10, Rgb(40, 40, 60));
      Fill(s, o + 135, 200, o + 165, 204, Rgb(160, 80, 70));
    }
  }
}

const DemoSheetRegistrar kSheets{
    {"bg_room", 1024, 768, DrawRoom},   {"bg_street", 1024, 768, DrawStreet},
    {"bg_night", 1024, 768, DrawNight}, {"bg_ending", 1024, 768, DrawEnding},
    {"ch_kai", 600, 500, DrawKai},
};

}  // namespace
