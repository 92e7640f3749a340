// sheets_title.cpp: the logo screen's maker logo "plogo" and warning
// "pwarn", and the title sheet "p_entrance": the title picture with its unlit
// menu in the column 0,266-344,768 and below it the nine lit items stacked
// 36 pixels apart at 344,768+36i-688,804+36i.
#include <cmath>
#include <cstdint>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/glyphs.h"
#include "platform/sj_literal.h"
#include "text/font.h"

using namespace demo_colour;

namespace {

// Paints the start-up and title pictures from filled shapes and text alone, so later calls cover
// earlier ones and the order of calls is the depth order. The registrar at the end ties a name and
// a size to each sheet's Draw function. DrawEntrance goes through the same labels twice with
// DrawItem, unlit inside the picture and lit below it. The position constants feed both that
// drawing and the registered height, so the two stay in step.
constexpr int kItems = 9;
// Unlit items are 36 high on a pitch of 48, which leaves 12 pixels between them; the last runs
// from 266 + 48 * 8 = 650 to 686.
constexpr int kMenuTop = 266, kMenuPitch = 48, kItemHeight = 36, kMenuWidth = 344;
constexpr int kLitX = 344, kLitTop = 768;

// The index picks an item's place in both the unlit and the lit column. With fewer than kItems
// entries the rest would be null pointers.
constexpr const char* kItemLabels[kItems] = {
    u8"はじめから"_sj,     u8"つづきから"_sj, u8"プレイデータ"_sj,
    u8"ＣＧギャラリー"_sj, u8"回想モード"_sj, u8"音楽鑑賞"_sj,
    u8"環境設定"_sj,       u8"音量設定"_sj,   u8"ゲーム終了"_sj,
};

// Text with a dark drop shadow, legible over any picture.
void ShadowLabel(DrawSurface* s, int x, int y, int size, uint32_t colour, const char* cp932) {
  Font font;
  font.SetFace(platform::DefaultFaceName());
  font.SetSize(size);
  font.SetColor(colour);
  font.SetShadow(1);
  font.SetShadowColor(Rgb(16, 12, 24));
  font.DrawTextOnSurface(s, x, y, cp932);
}

void Disc(DrawSurface* s, int cx, int cy, int r, uint32_t colour) {
  Ellipse(s, cx, cy, r, r, colour);
}

// Paints a full disc, then a smaller one in the inside colour, so whatever lay within is lost;
// nested rings must be drawn from the outermost inwards.
void Ring(DrawSurface* s, int cx, int cy, int r, int width, uint32_t colour, uint32_t inside) {
  Disc(s, cx, cy, r, colour);
  Disc(s, cx, cy, r - width, inside);
}

void DrawLogo(DrawSurface* s) {
  s->Fill(0, nullptr);
  Ring(s, 512, 300, 96, 8, Rgb(240, 180, 60), 0);
  Ring(s, 512, 300, 70, 4, Rgb(200, 140, 40), 0);
  Disc(s, 512, 300, 30, Rgb(255, 220, 120));
  // Eight dots at distance 50, between the centre disc (radius 30) and the inner ring's hole
  // (radius 66). For k = 1 the offset 35.36 is cut to 35, which puts the dot at 547,335.
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159265358979 / 4;
    Disc(s, 512 + static_cast<int>(50 * std::cos(a)), 300 + static_cast<int>(50 * std::sin(a)), 6,
         Rgb(255, 200, 90));
  }
  CentredLabel(s, 0, 430, 1024, 490, 52, Rgb(250, 240, 220), u8"ルミナ工房"_sj);
  CentredLabel(s, 0, 500, 1024, 530, 20, Rgb(170, 160, 150), "LUMINA  WORKSHOP");
}

void DrawWarning(DrawSurface* s) {
  VerticalBlend(s, 0, 0, 1024, 768, Rgb(12, 16, 40), Rgb(4, 6, 16));
  Box(s, 132, 170, 892, 598, Rgb(18, 24, 52), Rgb(120, 130, 170));
  CentredLabel(s, 132, 200, 892, 250, 36, Rgb(250, 210, 120), u8"ご注意"_sj);
  Fill(s, 312, 262, 712, 264, Rgb(120, 130, 170));
  constexpr const char* kLines[] = {
      u8"この物語はフィクションです。"_sj,
      u8"登場する人物・団体・地名などはすべて架空のものであり、"_sj,
      u8"実在するものとは一切関係ありません。"_sj,
      u8"本ソフトウェアの無断複製・配布・放送を禁じます。"_sj,
      u8"長時間遊ぶときは、適度に休憩をとってください。"_sj,
  };
  int y = 300;
  for (const char* line : kLines) {
    CentredLabel(s, 132, y, 892, y + 30, 22, Rgb(230, 232, 240), line);
    // Compares pointers, not text: the third line gets the wider gap, so the lines start at 300,
    // 344, 388, 458 and 502.
    y += line == kLines[2] ? 70 : 44;
  }
}

// A town at dusk: sky, hills, roofs with lit windows.
void DrawTitlePicture(DrawSurface* s) {
  const uint32_t zenith = Rgb(24, 28, 80), middle = Rgb(120, 70, 130), horizon = Rgb(250, 160, 90);
  VerticalBlend(s, 0, 0, 1024, 330, zenith, middle);
  VerticalBlend(s, 0, 330, 1024, 560, middle, horizon);
  Fill(s, 0, 560, 1024, 768, horizon);
  // Must come before the hills: the disc reaches down to 530, and the hill at x = 820 starts at
  // 506 and hides the rest.
  Disc(s, 820, 470, 60, Rgb(255, 210, 140));
  for (int k = 0; k < 60; ++k) {
    const int x = (k * 397) % 1024, y = (k * 151) % 300;
    Fill(s, x, y, x + 2, y + 2, Rgb(230, 230, 255));
  }
  for (int x = 0; x < 1024; ++x) {  // far hills
    const int h = 500 + static_cast<int>(30 * std::sin(x / 90.0) + 15 * std::sin(x / 37.0));
    Fill(s, x, h, x + 1, 768, Rgb(70, 50, 90));
  }
  for (int b = 0; b < 14; ++b) {  // roofs and houses
    const int x = b * 76 - 10, w = 60 + (b * 13) % 30, top = 560 + (b * 37) % 70;
    Fill(s, x, top, x + w, 768, Rgb(40, 28, 56));
    for (int r = 0; r < 12; ++r)
      Fill(s, x + r, top - 12 + r, x + w - r, top - 11 + r, Rgb(52, 34, 64));
    // Steps of 34 and 22 both add 1 modulo 3, so every third window along a row or column stays
    // dark.
    for (int wy = top + 18; wy < 740; wy += 34)
      for (int wx = x + 10; wx + 12 < x + w; wx += 22)
        if ((wx + wy + b) % 3 != 0) Fill(s, wx, wy, wx + 10, wy + 14, Rgb(255, 200, 110));
  }
  ShadowLabel(s, 430, 110, 96, Rgb(255, 250, 240), u8"ＱＵＩＬＶＥ"_sj);
  ShadowLabel(s, 470, 230, 28, Rgb(255, 230, 200), u8"〜　小さな町の三日間　〜"_sj);
  ShadowLabel(s, 860, 20, 16, Rgb(220, 210, 230), u8"デモ版　Ver 1.00"_sj);
}

// One menu item in a 344 x 36 cell with its top at y.
void DrawItem(DrawSurface* s, int x, int y, int i, bool lit) {
  if (lit) {
    VerticalBlend(s, x, y, x + kMenuWidth, y + kItemHeight, Rgb(250, 190, 90), Rgb(200, 110, 50));
    Fill(s, x, y, x + 6, y + kItemHeight, Rgb(255, 250, 230));
  } else {
    Fill(s, x, y, x + kMenuWidth, y + kItemHeight, Rgb(26, 22, 44));
    Fill(s, x, y + kItemHeight - 1, x + kMenuWidth, y + kItemHeight, Rgb(70, 60, 100));
  }
  // The label has the same offset in both states, so exchanging one cell for the other does not
  // shift the text.
  ShadowLabel(s, x + 48, y + 6, 24, lit ? Rgb(255, 255, 255) : Rgb(210, 205, 225), kItemLabels[i]);
}

void DrawEntrance(DrawSurface* s) {
  s->Fill(0, nullptr);
  DrawTitlePicture(s);
  // The menu column is part of the picture: a panel with the unlit items.
  Fill(s, 0, kMenuTop, kMenuWidth, 768, Rgb(14, 12, 28));
  for (int i = 0; i < kItems; ++i) DrawItem(s, 0, kMenuTop + kMenuPitch * i, i, false);
  for (int i = 0; i < kItems; ++i) DrawItem(s, kLitX, kLitTop + kItemHeight * i, i, true);
}

const DemoSheetRegistrar kSheets{{"plogo", 1024, 768, DrawLogo},
                                 {"pwarn", 1024, 768, DrawWarning},
                                 {"p_entrance", 1024, kLitTop + kItemHeight* kItems, DrawEntrance}};

}  // namespace
