// sheets_music_room.cpp: the music room's page "p_music" with its lit buttons,
// and "p_music2", each track's row plain, hovered and playing.
#include <string>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

// Both sheets are built from one row painter: DrawRow fetches a track's title by its index, so
// page and row sheet keep the same order. DrawPage fills the 1024 x 768 screen and puts the lit
// buttons below it. DrawRows sets each track's three looks side by side, its plain look using the
// page's colours.
constexpr const char* kTracks[20] = {
    u8"はじまりの朝"_sj, u8"海辺の道"_sj,
    u8"放課後"_sj,       u8"雨の日"_sj,
    u8"ランプの部屋"_sj, u8"夕暮れ"_sj,
    u8"星の降る夜"_sj,   u8"追憶"_sj,
    u8"小さな約束"_sj,   u8"風の丘"_sj,
    u8"雪の便り"_sj,     u8"花びらの舞"_sj,
    u8"迷い道"_sj,       u8"静かな午後"_sj,
    u8"タイトル"_sj,     u8"タイトル（すべての絵を見て）"_sj,
    u8"別れ"_sj,         u8"再会"_sj,
    u8"エンディング"_sj, u8"スタッフロール"_sj,
};

// One row, 880 x 28, at (x, y): its number, its title and a look of its own.
void DrawRow(DrawSurface* s, int x, int y, int i, uint32_t fill, uint32_t text, const char* mark) {
  Box(s, x, y, x + 880, y + 28, fill, kSteel);
  std::string number = std::to_string(i + 1);
  // Pads to two digits: i = 8 gives "09", i = 9 already gives "10".
  if (i < 9) number.insert(0, 1, '0');
  Label(s, x + 60, y + 5, 18, text, number.c_str());
  Label(s, x + 110, y + 5, 18, text, kTracks[i]);
  if (mark) Label(s, x + 760, y + 5, 18, text, mark);
}

void Button(DrawSurface* s, int x, int y, int w, int h, uint32_t fill, uint32_t text,
            const char* label) {
  Box(s, x, y, x + w, y + h, fill, kLight);
  CentredLabel(s, x, y, x + w, y + h, 18, text, label);
}

void DrawPage(DrawSurface* s) {
  s->Fill(0, nullptr);
  Gradient(s, 0, 0, 1024, 768, 0x00402010, 0x00100408);
  Label(s, 40, 40, 32, kWhite, u8"ミュージックルーム"_sj);
  Label(s, 40, 90, 14, kLight, u8"曲をクリックすると再生します。"_sj);
  // The last row spans y 694 to 722 and reaches under the return button at 829, 715, so the rows
  // must be painted before the buttons.
  for (int i = 0; i < 20; ++i) DrawRow(s, 0, 124 + 30 * i, i, 0x00301810, kLight, nullptr);
  Button(s, 789, 24, 216, 40, kSteel, kWhite, u8"■　停止"_sj);
  Button(s, 829, 715, 176, 35, kSteel, kWhite, u8"戻る"_sj);
  Button(s, 176, 768, 176, 35, kAmber, kNavy, u8"戻る"_sj);
  Button(s, 216, 803, 216, 40, kAmber, kNavy, u8"■　停止"_sj);
}

void DrawRows(DrawSurface* s) {
  s->Fill(0, nullptr);
  for (int i = 0; i < 20; ++i) {
    // Rows touch here, unlike the page's pitch of 30: 20 x 28 gives the sheet's height of 560.
    const int y = 28 * i;
    DrawRow(s, 0, y, i, 0x00301810, kLight, nullptr);
    DrawRow(s, 880, y, i, 0x00605030, kWhite, nullptr);
    DrawRow(s, 1760, y, i, 0x00208040, kWhite, u8"♪ 再生中"_sj);
  }
}

const DemoSheetRegistrar kSheets{{"p_music", 1024, 843, DrawPage},
                                 {"p_music2", 2640, 560, DrawRows}};

}  // namespace
