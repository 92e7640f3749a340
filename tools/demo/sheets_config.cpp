// sheets_config.cpp: the configuration screen's sheet "p_config": the page
// with every row of buttons unlit, and below it each button selected and
// lit, the lit font row with its half-covering mask and the lit list arrows.
#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

constexpr uint32_t kSelected = 0x00409030;  // COLORREF: a green the lit amber differs from
constexpr uint32_t kPanel = 0x00301C10;

// One button of a row: where the page shows it, its pictures' row in the
// sheet (selected at x 656, lit at x 544), and its label.
struct RowButton {
  int x, y, sheet_y;
  const char* label;
};

const RowButton kRowButtons[] = {
    {40, 187, 768, u8"ウィンドウ"_sj}, {160, 187, 802, u8"フルスクリーン"_sj},
    {40, 262, 836, u8"あり"_sj},       {160, 262, 870, u8"なし"_sj},
    {40, 382, 904, u8"する"_sj},       {160, 382, 938, u8"しない"_sj},
    {40, 456, 972, u8"続ける"_sj},     {160, 456, 1006, u8"止める"_sj},
    {40, 577, 1040, u8"遅い"_sj},      {160, 577, 1074, u8"普通"_sj},
    {280, 577, 1108, u8"速い"_sj},     {400, 577, 1142, u8"瞬間"_sj},
    {40, 652, 1176, u8"遅い"_sj},      {160, 652, 1210, u8"普通"_sj},
    {280, 652, 1244, u8"速い"_sj},     {400, 652, 1278, u8"最速"_sj},
};

struct RowTitle {
  int y;
  const char* text;
};
const RowTitle kRowTitles[] = {
    {157, u8"画面モード"_sj},           {232, u8"画面効果"_sj},
    {352, u8"未読の文章もスキップ"_sj}, {426, u8"選択肢の後もスキップ"_sj},
    {547, u8"文字の表示速度"_sj},       {622, u8"オートモードの速さ"_sj},
};

// The plain buttons: page position and size, lit picture's corner, label.
struct PlainButton {
  int x, y, w, h, lit_x, lit_y;
  const char* label;
};
const PlainButton kPlainButtons[] = {
    {580, 483, 216, 40, 216, 838, u8"初期設定に戻す"_sj},
    {580, 611, 216, 40, 216, 878, u8"全データ初期化"_sj},
    {829, 715, 176, 35, 176, 768, u8"戻る"_sj},
    {629, 715, 176, 35, 176, 803, u8"音量設定へ"_sj},
    {947, 268, 40, 40, 808, 768, u8"▲"_sj},
    {947, 334, 40, 40, 808, 808, u8"▼"_sj},
};

void Button(DrawSurface* s, int x, int y, int w, int h, uint32_t fill, uint32_t ink,
            const char* label) {
  Box(s, x, y, x + w, y + h, fill, kLight);
  CentredLabel(s, x, y, x + w, y + h, h >= 40 && w > 40 ? 20 : (w > 40 ? 15 : 22), ink, label);
}

void DrawPage(DrawSurface* s) {
  for (int y = 0; y < 768; y += 8) {
    const uint32_t v = static_cast<uint32_t>(24 + y * 40 / 768);
    Fill(s, 0, y, 1024, y + 8, v << 16 | (v * 2 / 3) << 8 | v / 3);
  }
  Label(s, 40, 48, 40, kWhite, u8"環境設定"_sj);
  Fill(s, 40, 100, 984, 102, kLight);
  for (const RowTitle& t : kRowTitles) Label(s, 40, t.y, 20, kWhite, t.text);
  for (const RowButton& b : kRowButtons) Button(s, b.x, b.y, 112, 34, kSteel, kWhite, b.label);
  Label(s, 584, 157, 20, kWhite, u8"文字のフォント"_sj);
  Box(s, 580, 188, 986, 226, kPanel, kLight);
  Box(s, 580, 268, 940, 372, kPanel, kLight);
  Label(s, 580, 380, 14, kLight, u8"一覧から選ぶと、上に見本が出ます"_sj);
  Label(s, 580, 455, 16, kLight, u8"画面と文字の設定を最初の状態にします"_sj);
  Label(s, 580, 583, 16, kLight, u8"セーブデータと記録をすべて消します"_sj);
  for (const PlainButton& b : kPlainButtons) Button(s, b.x, b.y, b.w, b.h, kSteel, kWhite, b.label);
}

void DrawConfigSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  DrawPage(s);
  for (const RowButton& b : kRowButtons) {
    Button(s, 544, b.sheet_y, 112, 34, kAmber, kNavy, b.label);
    Button(s, 656, b.sheet_y, 112, 34, kSelected, kWhite, b.label);
  }
  for (const PlainButton& b : kPlainButtons)
    Button(s, b.lit_x, b.lit_y, b.w, b.h, kAmber, kNavy, b.label);
  // The lit font row lies over the name: its mask lets half of the name through.
  Fill(s, 0, 918, 352, 942, kAmber);
  Fill(s, 0, 942, 352, 966, 0x00707070);
}

const DemoSheetRegistrar kSheets{{"p_config", 1024, 1312, DrawConfigSheet}};

}  // namespace
