// sheets_confirm.cpp: the confirm box's sheet "p_MsgBox" that every screen
// shares: the frame, yes and no in two looks, and the nine question rows,
// each beside its mask.
#include <cstdint>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

struct Question {
  int y;
  const char* text;
};
constexpr Question kQuestions[] = {
    {340, u8"すべてのデータを初期化しますか？"_sj}, {406, u8"設定を最初の状態に戻しますか？"_sj},
    {472, u8"音量を最初の状態に戻しますか？"_sj},   {538, u8"このデータに上書きしますか？"_sj},
    {604, u8"このデータを削除しますか？"_sj},       {670, u8"すべてのセーブデータを削除しますか？"_sj},
    {736, u8"回想の画面に戻りますか？"_sj},         {802, u8"タイトル画面に戻りますか？"_sj},
    {868, u8"ゲームを終了しますか？"_sj},
};

void Button(DrawSurface* s, int x, int y, uint32_t fill, const char* text) {
  Box(s, x + 2, y + 2, x + 158, y + 48, fill, kWhite);
  CentredLabel(s, x, y, x + 160, y + 50, 24, kWhite, text);
  Fill(s, x + 2, y + 102, x + 158, y + 148, kWhite);  // its mask, 100 below
}

void DrawMsgBox(DrawSurface* s) {
  s->Fill(0, nullptr);
  Box(s, 0, 0, 528, 170, kNavy, kLight);
  Box(s, 6, 6, 522, 164, kNavy, kSteel);
  Fill(s, 0, 170, 528, 340, kWhite);
  Button(s, 0, 340, kSteel, u8"はい"_sj);
  Button(s, 160, 340, kAmber, u8"はい"_sj);
  Button(s, 0, 390, kSteel, u8"いいえ"_sj);
  Button(s, 160, 390, kAmber, u8"いいえ"_sj);
  for (const Question& q : kQuestions) {
    Fill(s, 320, q.y, 824, q.y + 66, kNavy);
    CentredLabel(s, 320, q.y, 824, q.y + 66, 26, kWhite, q.text);
    Fill(s, 824, q.y, 1328, q.y + 66, kWhite);
  }
}

const DemoSheetRegistrar kSheets{{"p_MsgBox", 1328, 934, DrawMsgBox}};

}  // namespace
