// sheets_confirm_box.cpp: "p_MsgBox", the yes/no box every screen shares: the
// frame, the buttons plain and lit, and the question rows, each beside its mask.
#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

constexpr const char* kQuestions[] = {
    u8"すべてのデータを初期化しますか？"_sj, u8"設定を初期状態に戻しますか？"_sj,
    u8"音量の設定を反映しますか？"_sj,       u8"このデータに上書きしますか？"_sj,
    u8"このデータを削除しますか？"_sj,       u8"すべてのセーブデータを削除しますか？"_sj,
    u8"回想シーンに戻りますか？"_sj,         u8"タイトルに戻りますか？"_sj,
    u8"ゲームを終了しますか？"_sj,
};

void DrawButton(DrawSurface* s, int x, int y, bool lit, const char* text) {
  Box(s, x + 2, y + 2, x + 158, y + 48, lit ? kAmber : kSteel, kLight);
  CentredLabel(s, x, y, x + 160, y + 50, 20, lit ? kNavy : kWhite, text);
  Fill(s, x + 2, y + 102, x + 158, y + 148, kWhite);  // its mask, 100 below
}

void DrawMessageBox(DrawSurface* s) {
  s->Fill(0, nullptr);
  Box(s, 0, 0, 528, 170, kNavy, kLight);
  Fill(s, 0, 170, 528, 340, kWhite);
  DrawButton(s, 0, 340, false, u8"はい"_sj);
  DrawButton(s, 160, 340, true, u8"はい"_sj);
  DrawButton(s, 0, 390, false, u8"いいえ"_sj);
  DrawButton(s, 160, 390, true, u8"いいえ"_sj);
  for (int i = 0; i < 9; ++i) {
    const int y = 340 + 66 * i;
    CentredLabel(s, 320, y, 824, y + 66, 22, kWhite, kQuestions[i]);
    // The row's mask: the text's own pixels, so only the letters cover the box.
    Fill(s, 824, y, 1328, y + 66, 0);
    CentredLabel(s, 824, y, 1328, y + 66, 22, kWhite, kQuestions[i]);
  }
}

const DemoSheetRegistrar kSheets{{"p_MsgBox", 1328, 934, DrawMessageBox}};

}  // namespace
