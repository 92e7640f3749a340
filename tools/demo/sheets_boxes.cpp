// sheets_boxes.cpp: the shared yes/no box "p_MsgBox" (frame, buttons and the
// nine question rows, each with its mask) and the choice bars "p_select".
#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

constexpr uint32_t kBoxFill = 0x00503820;  // COLORREF: a deep blue
constexpr uint32_t kBoxBorder = 0x00E0C8A8;
constexpr uint32_t kButton = 0x00806048;
constexpr uint32_t kButtonLit = 0x0040B0F0;  // amber

// A mask whose corners are cut by r pixels and whose edge is half covered.
void RoundMask(DrawSurface* s, int x0, int y0, int x1, int y1, int r) {
  for (int y = y0; y < y1; ++y) {
    const int d = y - y0 < r ? r - (y - y0) : y1 - 1 - y < r ? r - (y1 - 1 - y) : 0;
    Fill(s, x0 + d, y, x1 - d, y + 1, 0x00808080);
    Fill(s, x0 + d + 1, y, x1 - d - 1, y + 1, kWhite);
  }
}

void DrawButton(DrawSurface* s, int x, int y, bool lit, const char* label) {
  Box(s, x, y, x + 160, y + 50, lit ? kButtonLit : kButton, lit ? kWhite : kBoxBorder);
  CentredLabel(s, x, y, x + 160, y + 50, 24, lit ? kWhite : 0x00E8E0D8, label);
}

void DrawMsgBox(DrawSurface* s) {
  s->Fill(0, nullptr);
  // Frame and its mask.
  Box(s, 0, 0, 528, 170, kBoxFill, kBoxBorder);
  Fill(s, 3, 3, 525, 5, 0x00705438);
  RoundMask(s, 0, 170, 528, 340, 6);
  // Buttons: yes and no, normal and lit, masks below.
  constexpr const char* kYes = u8"はい"_sj;
  constexpr const char* kNo = u8"いいえ"_sj;
  DrawButton(s, 0, 340, false, kYes);
  DrawButton(s, 160, 340, true, kYes);
  DrawButton(s, 0, 390, false, kNo);
  DrawButton(s, 160, 390, true, kNo);
  for (int y = 440; y < 540; y += 50)
    for (int x = 0; x < 320; x += 160) RoundMask(s, x, y, x + 160, y + 50, 4);
  // The question rows on the frame's colour, drawn whole.
  constexpr const char* kRows[] = {
      u8"すべてのデータを初期化しますか？"_sj, u8"設定を初期状態に戻しますか？"_sj,
      u8"この音量で決定しますか？"_sj,         u8"このデータに上書きしますか？"_sj,
      u8"このデータを削除しますか？"_sj,       u8"すべてのセーブデータを削除しますか？"_sj,
      u8"回想画面に戻りますか？"_sj,           u8"タイトルに戻りますか？"_sj,
      u8"ゲームを終了しますか？"_sj,
  };
  int y = 340;
  for (const char* row : kRows) {
    Fill(s, 320, y, 824, y + 66, kBoxFill);
    CentredLabel(s, 320, y, 824, y + 66, 26, kWhite, row);
    Fill(s, 824, y, 1328, y + 66, kWhite);
    y += 66;
  }
}

// A bar with soft ends between x 144 and 880 (the choice's hit area).
void DrawBar(DrawSurface* s, int y, uint32_t fill, uint32_t edge) {
  Fill(s, 144, y + 2, 880, y + 58, edge);
  Fill(s, 146, y + 4, 878, y + 56, fill);
}

void BarMask(DrawSurface* s, int y) {
  for (int x = 144; x < 880; ++x) {
    const int from_edge = x - 144 < 879 - x ? x - 144 : 879 - x;
    const uint32_t v = static_cast<uint32_t>(from_edge >= 24 ? 0xE0 : 0x20 + from_edge * 8);
    Fill(s, x, y + 2, x + 1, y + 58, v | v << 8 | v << 16);
  }
}

void DrawSelect(DrawSurface* s) {
  s->Fill(0, nullptr);
  DrawBar(s, 0, 0x00402818, kBoxBorder);
  DrawBar(s, 60, 0x003070B0, kWhite);
  BarMask(s, 120);
  BarMask(s, 180);
}

const DemoSheetRegistrar kSheets{{"p_MsgBox", 1328, 934, DrawMsgBox},
                                 {"p_select", 1024, 240, DrawSelect}};

}  // namespace
