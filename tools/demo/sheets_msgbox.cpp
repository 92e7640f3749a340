// sheets_msgbox.cpp: the confirm box sheet "p_MsgBox" every screen shares:
// the frame, the yes and no buttons in both states, and one question row per
// box, each with its mask beside or below it.
#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

constexpr uint32_t kBoxFill = 0x00402818;

struct Question {
  int y;
  const char* text;
};

void DrawMsgBox(DrawSurface* s) {
  s->Fill(0, nullptr);
  Box(s, 0, 0, 528, 170, kBoxFill, kLight);
  Fill(s, 0, 170, 528, 340, kWhite);
  const char* yes = u8"はい"_sj;
  const char* no = u8"いいえ"_sj;
  Box(s, 0, 340, 160, 390, kSteel, kLight);
  CentredLabel(s, 0, 340, 160, 390, 22, kWhite, yes);
  Box(s, 160, 340, 320, 390, kAmber, kWhite);
  CentredLabel(s, 160, 340, 320, 390, 22, kNavy, yes);
  Box(s, 0, 390, 160, 440, kSteel, kLight);
  CentredLabel(s, 0, 390, 160, 440, 22, kWhite, no);
  Box(s, 160, 390, 320, 440, kAmber, kWhite);
  CentredLabel(s, 160, 390, 320, 440, 22, kNavy, no);
  Fill(s, 0, 440, 320, 540, kWhite);
  const Question questions[] = {
      {340, u8"すべてのデータを初期化しますか？"_sj},
      {406, u8"設定を初期状態に戻しますか？"_sj},
      {472, u8"音量を初期設定に戻しますか？"_sj},
      {538, u8"このデータに上書きしますか？"_sj},
      {604, u8"このデータを削除しますか？"_sj},
      {670, u8"すべてのセーブデータを削除しますか？"_sj},
      {736, u8"回想画面に戻りますか？"_sj},
      {802, u8"タイトルに戻りますか？"_sj},
      {868, u8"ゲームを終了しますか？"_sj},
  };
  for (const Question& q : questions) {
    Fill(s, 320, q.y, 824, q.y + 66, kBoxFill);
    CentredLabel(s, 320, q.y, 824, q.y + 66, 24, kWhite, q.text);
    Fill(s, 824, q.y, 1328, q.y + 66, kWhite);
  }
}

const DemoSheetRegistrar kSheets{{"p_MsgBox", 1328, 934, DrawMsgBox}};

}  // namespace
