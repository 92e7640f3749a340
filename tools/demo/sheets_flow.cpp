// sheets_flow.cpp: the flow chart's sheet "p_flow" (the chart page, the node
// markers and their masks, the label covers, the lit return button) and the
// preview picture of every node of the demo's flow rows.
#include <iterator>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

// The chapter labels in the places the covers go, by the global flag that
// lifts each cover; the demo's define table puts a node just left of each.
struct Chapter {
  int flag;
  int x, y;
  const char* label;
  const char* preview_title;
  const char* preview_text;
};
constexpr Chapter kChapters[] = {
    {20, 513, 176, u8"一　雨の部屋"_sj, u8"第一章　雨の部屋"_sj,
     u8"試験用の部屋で二人が出会う。窓の外は雨。"_sj},
    {21, 513, 236, u8"二　ランプ"_sj, u8"第二章　ランプ"_sj, u8"奥のランプがときどき瞬く。"_sj},
    {22, 513, 296, u8"三　雪の夜"_sj, u8"第三章　雪の夜"_sj, u8"雨が雪に変わる。"_sj},
    {23, 513, 356, u8"四　花びら"_sj, u8"第四章　花びら"_sj, u8"軒の向こうを花びらが舞う。"_sj},
    {25, 513, 440, u8"五　軒の下"_sj, u8"第五章　軒の下"_sj, u8"雨宿りの約束。"_sj},
    {35, 513, 500, u8"六　約束"_sj, u8"第六章　約束"_sj, u8"二人が同じ日を選ぶ。"_sj},
    {26, 513, 560, u8"七　旅立ち"_sj, u8"第七章　旅立ち"_sj, u8"部屋を出て、町へ向かう。"_sj},
    {27, 789, 176, u8"八　別れ道"_sj, u8"第八章　別れ道"_sj, u8"道が二つに分かれる。"_sj},
    {30, 789, 260, u8"九　手紙"_sj, u8"第九章　手紙"_sj, u8"届かなかった手紙。"_sj},
    {28, 789, 320, u8"十　再会"_sj, u8"第十章　再会"_sj, u8"駅でもう一度会う。"_sj},
    {29, 789, 380, u8"十一　灯り"_sj, u8"第十一章　灯り"_sj, u8"町の灯りがともる。"_sj},
    {31, 789, 464, u8"十二　春"_sj, u8"第十二章　春"_sj, u8"雪が解ける。"_sj},
    {37, 789, 524, u8"終章"_sj, u8"終章"_sj, u8"元の部屋に戻る。"_sj},
};
constexpr int kBranchX = 300, kBranchY = 430;  // the node of flag 173

// A 13-pixel disc by its row widths; the branch node is a diamond.
constexpr int kDiscRows[13] = {5, 9, 11, 11, 13, 13, 13, 13, 13, 11, 11, 9, 5};
void Disc(DrawSurface* s, int x, int y, uint32_t colour) {
  for (int r = 0; r < 13; ++r)
    Fill(s, x + (13 - kDiscRows[r]) / 2, y + r, x + (13 + kDiscRows[r]) / 2, y + r + 1, colour);
}
void Diamond(DrawSurface* s, int x, int y, uint32_t colour) {
  for (int r = 0; r < 13; ++r) {
    const int half = r < 7 ? r : 12 - r;
    Fill(s, x + 6 - half, y + r, x + 7 + half, y + r + 1, colour);
  }
}

void DrawFlowSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  for (int y = 0; y < 768; y += 8) {
    const uint32_t v = static_cast<uint32_t>(20 + y * 36 / 768);
    Fill(s, 0, y, 1024, y + 8, ((v * 2) << 16) | (v << 8) | (v / 2));
  }
  Fill(s, 0, 0, 40, 768, kNavy);  // left of what the hover restores
  Label(s, 64, 28, 36, kWhite, u8"流れ図"_sj);
  Label(s, 64, 76, 16, kLight, u8"物語の進み方"_sj);
  // The information area has no frame: a preview covers its text whole.
  Label(s, 625, 44, 18, kWhite, u8"印のついた節点が、通った場面です。"_sj);
  Label(s, 625, 72, 18, kWhite, u8"点滅しているのが今いる場面です。"_sj);
  Label(s, 625, 100, 18, kWhite, u8"節点に合わせると場面の絵が出ます。"_sj);

  // The lines between the nodes, then an empty socket under every node.
  Fill(s, 500, 186, 502, 570, kSteel);
  Fill(s, 776, 186, 778, 534, kSteel);
  Fill(s, 501, 185, 777, 187, kSteel);
  Fill(s, kBranchX + 6, kBranchY + 6, 501, kBranchY + 8, kSteel);
  for (const Chapter& c : kChapters) {
    Disc(s, c.x - 19, c.y + 4, kGrey);
    Box(s, c.x, c.y, c.x + 104, c.y + 20, kNavy, kSteel);
    Label(s, c.x + 6, c.y + 2, 16, kWhite, c.label);
  }
  Diamond(s, kBranchX, kBranchY, kGrey);
  Label(s, kBranchX - 36, kBranchY + 18, 16, kLight, u8"分かれ道"_sj);
  Box(s, 829, 715, 1005, 750, kNavy, kSteel);
  CentredLabel(s, 829, 715, 1005, 750, 20, kLight, u8"戻る"_sj);

  // Below the page: the lit return button, the markers, the node masks, the covers.
  Box(s, 176, 768, 352, 803, kAmber, kWhite);
  CentredLabel(s, 176, 768, 352, 803, 20, kWhite, u8"戻る"_sj);
  Fill(s, 0, 803, 13, 816, kAmber);
  Fill(s, 13, 803, 26, 816, 0x0080FFFF);
  for (int node = 0; node < 13; ++node) Disc(s, 26, 803 + 13 * node, kWhite);
  Diamond(s, 26, 803 + 13 * 13, kWhite);
  for (int k = 0; k < 13; ++k) {
    Box(s, 352, 768 + 20 * k, 456, 788 + 20 * k, 0x00303030, kGrey);
    CentredLabel(s, 352, 768 + 20 * k, 456, 788 + 20 * k, 16, kGrey, u8"？？？"_sj);
  }
}

// A preview: the chapter's title and a line about it on a 624 x 100 card.
void DrawPreview(DrawSurface* s, const char* title, const char* text, uint32_t tint) {
  s->Fill(0x00100808, nullptr);
  Box(s, 0, 0, 624, 100, 0x00180C0C, kAmber);
  Fill(s, 8, 8, 168, 92, tint);  // the scene's picture
  Fill(s, 20, 60, 156, 88, 0x00203040);
  Label(s, 184, 14, 24, kWhite, title);
  Label(s, 184, 56, 18, kLight, text);
}

template <int K>
void DrawChapterPreview(DrawSurface* s) {
  DrawPreview(s, kChapters[K].preview_title, kChapters[K].preview_text, 0x00806040 + 0x000810 * K);
}
void DrawBranchPreview(DrawSurface* s) {
  DrawPreview(s, u8"分かれ道"_sj, u8"別れ道を通ったあとの二つの行き先。"_sj, 0x00A08060);
}
void DrawBranchPreviewBefore(DrawSurface* s) {
  DrawPreview(s, u8"分かれ道"_sj, u8"この先はまだ分かりません。"_sj, 0x00404040);
}

static_assert(std::size(kChapters) == 13);
const DemoSheetRegistrar kSheets{
    {"p_flow", 1024, 1040, DrawFlowSheet},
    {"p_flow020", 624, 100, DrawChapterPreview<0>},
    {"p_flow021", 624, 100, DrawChapterPreview<1>},
    {"p_flow022", 624, 100, DrawChapterPreview<2>},
    {"p_flow023", 624, 100, DrawChapterPreview<3>},
    {"p_flow025", 624, 100, DrawChapterPreview<4>},
    {"p_flow035", 624, 100, DrawChapterPreview<5>},
    {"p_flow026", 624, 100, DrawChapterPreview<6>},
    {"p_flow027", 624, 100, DrawChapterPreview<7>},
    {"p_flow030", 624, 100, DrawChapterPreview<8>},
    {"p_flow028", 624, 100, DrawChapterPreview<9>},
    {"p_flow029", 624, 100, DrawChapterPreview<10>},
    {"p_flow031", 624, 100, DrawChapterPreview<11>},
    {"p_flow037", 624, 100, DrawChapterPreview<12>},
    {"p_flow173", 624, 100, DrawBranchPreview},
    {"p_flow173b", 624, 100, DrawBranchPreviewBefore},
};

}  // namespace
