// sheets_save.cpp: the save and load screen's page sheets "p_save" and
// "p_load": the page (ten slot rows, ten page tabs, the detail frame, the
// buttons) and below it the highlights, the tabs of the current and the
// hovered page and the three digit strips.
#include <cstdio>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

constexpr uint32_t kDeep = 0x00301810;
constexpr uint32_t kRowFill = 0x00603828;
constexpr uint32_t kLitFill = 0x00C09060;
constexpr uint32_t kRed = 0x002020B0;
constexpr uint32_t kMaskGrey = 0x00505050;

struct PageText {
  const char* title;
  const char* mode_switch;  // the other mode's button
};

void DigitLabel(DrawSurface* s, int x0, int y0, int x1, int y1, int size, uint32_t colour, int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%d", n);
  CentredLabel(s, x0, y0, x1, y1, size, colour, text);
}

void Button(DrawSurface* s, int x, int y, uint32_t fill, uint32_t text, const char* label) {
  Box(s, x, y, x + 176, y + 35, fill, kLight);
  CentredLabel(s, x, y, x + 176, y + 35, 20, text, label);
}

void DrawPage(DrawSurface* s, const PageText& t) {
  s->Fill(0, nullptr);
  for (int y = 0; y < 768; y += 8) Fill(s, 0, y, 1024, y + 8, kDeep + 0x000402 * (y / 64));
  Label(s, 24, 26, 30, kWhite, t.title);
  for (int p = 0; p < 10; ++p) {
    const int x = 233 + 58 * p;
    Box(s, x, 24, x + 48, 59, kRowFill, kSteel);
    DigitLabel(s, x, 24, x + 48, 59, 18, kLight, p + 1);
  }
  for (int r = 0; r < 10; ++r) {
    const int y = 114 + 59 * r;
    Box(s, 13, y, 221, y + 50, kRowFill, kSteel);
    Label(s, 142, y + 6, 12, kLight, "/");
    Label(s, 180, y + 6, 12, kLight, "/");
    Label(s, 143, y + 28, 12, kLight, ":");
    Label(s, 181, y + 28, 12, kLight, ":");
    Box(s, 27, y + 34, 83, y + 47, kSteel, kLight);
    CentredLabel(s, 27, y + 34, 83, y + 47, 11, kWhite, u8"削除"_sj);
  }
  Box(s, 233, 74, 1005, 696, kNavy, kSteel);
  Label(s, 284, 80, 20, kLight, "No.");
  CentredLabel(s, 235, 380, 1003, 420, 22, kSteel,
               u8"スロットにマウスを合わせると画面と台詞が出ます"_sj);
  Button(s, 629, 715, kNavy, kLight, t.mode_switch);
  Button(s, 829, 24, kNavy, kLight, u8"全て削除"_sj);
  Button(s, 829, 715, kNavy, kLight, u8"戻る"_sj);
}

void DrawParts(DrawSurface* s, const PageText& t) {
  // Row highlight and its mask: a bright frame over a faint tint.
  Fill(s, 608, 768, 816, 818, kLitFill);
  Fill(s, 608, 818, 816, 868, kWhite);
  Fill(s, 611, 821, 813, 865, kMaskGrey);
  Box(s, 552, 768, 608, 781, kRed, kWhite);
  CentredLabel(s, 552, 768, 608, 781, 11, kWhite, u8"削除"_sj);
  for (int p = 0; p < 10; ++p) {
    const int y = 768 + 35 * p;
    Box(s, 400, y, 448, y + 35, kSteel, kWhite);  // hovered
    DigitLabel(s, 400, y, 448, y + 35, 18, kWhite, p + 1);
    Box(s, 448, y, 496, y + 35, kAmber, kWhite);  // current
    DigitLabel(s, 448, y, 496, y + 35, 18, kNavy, p + 1);
  }
  Button(s, 176, 768, kSteel, kWhite, u8"戻る"_sj);
  Button(s, 176, 803, kSteel, kWhite, t.mode_switch);
  Button(s, 176, 838, kSteel, kWhite, u8"全て削除"_sj);
  // Digit strips: a colour cell, then the shape of every digit as its mask.
  Fill(s, 0, 873, 16, 897, kWhite);
  Fill(s, 0, 897, 12, 915, kLight);
  Fill(s, 0, 915, 16, 935, kAmber);
  for (int d = 0; d < 10; ++d) {
    Digit(s, 16 * (d + 1), 873, 16, 24, d);
    Digit(s, 12 + 12 * d, 897, 12, 18, d);
    Digit(s, 16 * (d + 1), 915, 16, 20, d);
  }
}

void DrawSave(DrawSurface* s) {
  const PageText t{u8"セーブ"_sj, u8"ロードへ"_sj};
  DrawPage(s, t);
  DrawParts(s, t);
}

void DrawLoad(DrawSurface* s) {
  const PageText t{u8"ロード"_sj, u8"セーブへ"_sj};
  DrawPage(s, t);
  DrawParts(s, t);
}

const DemoSheetRegistrar kSheets{{"p_save", 1024, 1118, DrawSave},
                                 {"p_load", 1024, 1118, DrawLoad}};

}  // namespace
