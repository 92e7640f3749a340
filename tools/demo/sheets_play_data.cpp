// sheets_play_data.cpp: the play-data screen's page sheet "p_playdata", the
// medal frames "medal", the captions "p_playdata2" and the 24 profile
// pictures "p_profile01".."p_profile24".
#include <algorithm>
#include <cmath>
#include <string>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

// Paints the play-data screen's sheets and its profile pictures, each through a function
// registered with its name and size. DrawPlayDataSheet joins two parts that meet at y 768:
// DrawPage above with the plain screen, DrawSheetParts below with the pieces to lay over it. Parts
// are cut to the sizes of the places they fill, so a panel and its piece change together. The
// tables are tied by index: names with their widths and positions, icon marks with the profile
// pages.
constexpr uint32_t kPanel = 0x00603C28;
constexpr uint32_t kPaper = 0x00E8F0F4;
constexpr uint32_t kInk = 0x00302820;
// Red is the lowest byte of these colours: kGold has red F0, green C0 and blue 30.
constexpr uint32_t kGold = 0x0030C0F0;
constexpr uint32_t kRed = 0x002020D0;

constexpr const char* kNames[] = {u8"ユイ"_sj, u8"ユイちゃん"_sj, u8"ユイさん"_sj, u8"ユイ先輩"_sj,
                                  u8"ユイ様"_sj};
// Width of each name's cell, by the index of kNames. The lit and chosen cells in DrawSheetParts
// start at two and three times this width, so 88 gives 176 and 264.
constexpr int kNameWidths[] = {88, 136, 120, 106, 106};
constexpr const char* kIconMarks[] = {
    u8"海"_sj, u8"空"_sj, u8"山"_sj, u8"森"_sj, u8"雨"_sj, u8"雪"_sj, u8"花"_sj, u8"月"_sj,
    u8"星"_sj, u8"火"_sj, u8"水"_sj, u8"風"_sj, u8"光"_sj, u8"影"_sj, u8"夢"_sj, u8"歌"_sj,
    u8"絵"_sj, u8"本"_sj, u8"鍵"_sj, u8"扉"_sj, u8"道"_sj, u8"橋"_sj, u8"船"_sj, u8"灯"_sj};
constexpr const char* kWeekdays[] = {u8"日"_sj, u8"月"_sj, u8"火"_sj, u8"水"_sj,
                                     u8"木"_sj, u8"金"_sj, u8"土"_sj};
constexpr const char* kTimesOfDay[] = {u8"朝"_sj, u8"昼"_sj,   u8"夕方"_sj,
                                       u8"夜"_sj, u8"深夜"_sj, u8"早朝"_sj};
constexpr const char* kMonths[] = {u8"５月"_sj, u8"６月"_sj, u8"７月"_sj};
// Weekday of each month's first day, with Sunday as 0. The months follow on from each other: May
// starts on 4 and has 31 days, (4 + 31) % 7 = 0 for June, and (0 + 30) % 7 = 2 for July.
constexpr int kMonthOffset[] = {4, 0, 2};
constexpr int kMonthDays[] = {31, 30, 31};

void Button(DrawSurface* s, int x, int y, int w, int h, uint32_t fill, const char* text) {
  Box(s, x, y, x + w, y + h, fill, kLight);
  CentredLabel(s, x, y, x + w, y + h, 16, kWhite, text);
}

// The page itself: panels, labels and the plain states of everything the
// screen draws over.
void DrawPage(DrawSurface* s) {
  // Covers the whole upper part, so no clearing is needed before it.
  Gradient(s, 0, 0, 1024, 768, 0x00402818, 0x00100804);
  // The left area: the profile previews cover it.
  Box(s, 16, 16, 328, 752, 0x00301C10, kSteel);
  Label(s, 40, 40, 24, kWhite, u8"プロフィール"_sj);
  Label(s, 40, 90, 14, kLight, u8"実績アイコンにカーソルを"_sj);
  Label(s, 40, 110, 14, kLight, u8"合わせると、人物紹介が"_sj);
  Label(s, 40, 130, 14, kLight, u8"ここに出ます。"_sj);
  Label(s, 356, 20, 28, kWhite, u8"プレイデータ"_sj);
  // The band is 634 x 65, which holds a caption of 632 x 63 with one pixel to spare on each side.
  Box(s, 355, 65, 989, 130, 0x00201008, kSteel);  // the caption band

  Box(s, 356, 156, 580, 384, kPanel, kLight);
  Label(s, 364, 164, 16, kWhite, u8"カレンダー"_sj);
  // 216 x 182, exactly the size of one calendar from DrawCalendar.
  Box(s, 357, 201, 573, 383, 0x00504030, kSteel);

  Box(s, 606, 156, 818, 392, kPanel, kLight);
  Label(s, 616, 164, 16, kWhite, u8"記録"_sj);
  // The labels leave gaps for the values, and the lines are 21 pixels apart, from y 223 to 370.
  Label(s, 616, 223, 12, kWhite, u8"第"_sj);
  Label(s, 664, 223, 12, kWhite, u8"章"_sj);
  Label(s, 733, 223, 12, kWhite, u8"話"_sj);
  Label(s, 660, 244, 12, kWhite, u8"年"_sj);
  Label(s, 696, 244, 12, kWhite, u8"月"_sj);
  Label(s, 733, 244, 12, kWhite, u8"日"_sj);
  Label(s, 638, 265, 12, kWhite, u8"日目"_sj);
  Label(s, 616, 286, 12, kWhite, u8"金"_sj);
  Label(s, 704, 286, 12, kWhite, u8"円"_sj);
  Label(s, 616, 307, 12, kWhite, u8"時間"_sj);
  Label(s, 706, 307, 12, kWhite, ":");
  Label(s, 734, 307, 12, kWhite, ":");
  Label(s, 616, 328, 12, kWhite, u8"プレイ"_sj);
  Label(s, 729, 328, 12, kWhite, u8"回"_sj);
  Label(s, 616, 349, 12, kWhite, u8"クリア"_sj);
  Label(s, 729, 349, 12, kWhite, u8"回"_sj);
  Label(s, 616, 370, 12, kWhite, u8"達成率"_sj);
  Label(s, 768, 370, 12, kWhite, "%");

  Box(s, 838, 156, 986, 347, kPanel, kLight);
  Label(s, 848, 164, 16, kWhite, u8"呼び名"_sj);
  for (int k = 0; k < 5; ++k) Label(s, 848, 201 + 30 * k, 14, kLight, kNames[k]);

  Label(s, 356, 420, 16, kWhite, u8"メダル"_sj);
  // 576 x 96 gives room for six medal frames of 96 x 96 in a row.
  Fill(s, 351, 451, 927, 547, 0x00201008);
  Label(s, 356, 579, 16, kWhite, u8"実績"_sj);
  // This button and the next have the same sizes as their lit versions in DrawSheetParts, which
  // can therefore cover them exactly.
  Button(s, 829, 659, 88, 40, kSteel, u8"閉じる"_sj);
  Button(s, 829, 715, 176, 35, kSteel, u8"戻る"_sj);
}

// Calendar of a month: 31-pixel columns, 23-pixel rows from y 65, so that the
// day marker placed by the screen rings the day's number.
void DrawCalendar(DrawSurface* s, int x0, int m) {
  // Directly below the name cells, whose five rows of 21 pixels from y 803 end at 908.
  constexpr int y0 = 908;
  Fill(s, x0, y0, x0 + 216, y0 + 182, kPaper);
  Label(s, x0 + 8, y0 + 6, 22, kInk, kMonths[m]);
  // Columns start one pixel left of their multiple of 31, so the seventh ends at 186 + 30 = 216,
  // the calendar's right edge.
  for (int c = 0; c < 7; ++c)
    CentredLabel(s, x0 + 31 * c - 1, y0 + 40, x0 + 31 * c + 30, y0 + 62, 12, c == 0 ? kRed : kInk,
                 kWeekdays[c]);
  for (int d = 1; d <= kMonthDays[m]; ++d) {
    // Counts cells from the Sunday of the first week. May 1 gives 1 + 4 - 1 = 4, column 4 of row
    // 0; May 31 gives 34, column 6 of row 4. Five rows end at 65 + 23 x 5 = 180 of the 182 pixels,
    // so a month that needs a sixth would run into the icons below.
    const int cell = d + kMonthOffset[m] - 1, c = cell % 7, r = cell / 7;
    const std::string n = std::to_string(d);
    CentredLabel(s, x0 + 31 * c - 1, y0 + 65 + 23 * r, x0 + 31 * c + 30, y0 + 88 + 23 * r, 13,
                 c == 0 ? kRed : kInk, n.c_str());
  }
}

void DrawSheetParts(DrawSurface* s) {
  // Clears only below the page, so what DrawPage painted stays.
  Fill(s, 0, 768, 1024, 1250, 0);
  Button(s, 176, 768, 176, 35, kAmber, u8"戻る"_sj);
  // One cell of plain colour, followed by ten digit shapes of the same 10 x 14 size.
  Fill(s, 352, 768, 362, 782, kWhite);  // the digits' colour
  for (int d = 0; d < 10; ++d) GlyphDigit(s, 362 + 10 * d, 768, 10, 14, d);
  for (int t = 0; t < 7; ++t) {
    // The sheet runs from Monday to Sunday while kWeekdays starts with Sunday, so index 0 goes
    // last: Monday is at 462, Saturday at 542 and Sunday at 558.
    const int x = t == 0 ? 558 : 446 + 16 * t;
    Fill(s, x, 768, x + 16, 782, kPanel);
    Label(s, x + 2, 769, 12, t == 0 ? 0x008080FF : kWhite, kWeekdays[t]);
  }
  for (int t = 0; t < 6; ++t) {
    // Starts where Sunday's cell ends, at 574; six cells of 32 end at 766, where the text for a
    // missing date begins.
    Fill(s, 574 + 32 * t, 768, 606 + 32 * t, 782, kPanel);
    Label(s, 576 + 32 * t, 769, 12, kAmber, kTimesOfDay[t]);
  }
  Fill(s, 766, 768, 966, 782, kPanel);
  Label(s, 770, 769, 12, kLight, u8"日付はまだありません"_sj);
  for (int k = 0; k < 5; ++k) {
    const int y = 803 + 21 * k, w = kNameWidths[k];
    // The placeholder is as wide as the name it stands for, so the hidden, lit and chosen cells of
    // one name are the same size.
    Fill(s, 0, y, w, y + 21, kPanel);
    Label(s, 4, y + 3, 14, kGrey, u8"？？？"_sj);
  }
  // Highlighted and chosen names, at their own places on the sheet.
  constexpr int kLitX[] = {176, 272, 240, 212, 212}, kChosenX[] = {264, 408, 360, 318, 318};
  for (int k = 0; k < 5; ++k) {
    const int y = 803 + 21 * k, w = kNameWidths[k];
    Box(s, kLitX[k], y, kLitX[k] + w, y + 21, kAmber, kWhite);
    Label(s, kLitX[k] + 4, y + 3, 14, kInk, kNames[k]);
    Fill(s, kChosenX[k], y, kChosenX[k] + w, y + 21, 0x00305020);
    // The joined string is a temporary that lives until this call returns; its pointer must not be
    // kept beyond that.
    Label(s, kChosenX[k] + 2, y + 3, 14, kGreen, (std::string(u8"●"_sj) + kNames[k]).c_str());
  }
  for (int m = 0; m < 3; ++m) DrawCalendar(s, 216 * m, m);
  // Three rows of 40 pixels per icon: unknown, plain and lit. Icon i carries the same mark as
  // profile page i + 1.
  for (int i = 0; i < 24; ++i) {
    const int x = 40 * i;
    Box(s, x, 1090, x + 40, 1130, 0x00302820, kGrey);
    CentredLabel(s, x, 1090, x + 40, 1130, 20, kGrey, u8"？"_sj);
    Box(s, x, 1130, x + 40, 1170, 0x00805030, kLight);
    CentredLabel(s, x, 1130, x + 40, 1170, 22, kWhite, kIconMarks[i]);
    Box(s, x, 1170, x + 40, 1210, kAmber, kWhite);
    CentredLabel(s, x, 1170, x + 40, 1210, 22, kInk, kIconMarks[i]);
  }
  // The day marker, a ring, and its mask.
  for (int x : {0, 32}) {
    // The left ring is the picture, the right one its mask. The inner ellipse is painted 0 in
    // both, so the middle is left out of the mask and the day's number shows through.
    const uint32_t c = x == 0 ? kRed : kWhite;
    Ellipse(s, x + 16, 1222, 15, 12, c);
    Ellipse(s, x + 16, 1222, 12, 9, 0);
  }
  Button(s, 152, 1210, 88, 40, kAmber, u8"閉じる"_sj);
}

void DrawPlayDataSheet(DrawSurface* s) {
  // Neither part clears the whole sheet: the page's gradient covers y 0 to 768 and the parts'
  // first fill the rest, so both are needed.
  DrawPage(s);
  DrawSheetParts(s);
}

// Eight frames of a turning medal: plain, gold, and the masks.
void DrawMedalSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  constexpr double kPi = 3.14159265358979;
  for (int f = 0; f < 8; ++f) {
    const int cx = 96 * f + 48;
    // The cosine narrows the medal as it turns: the radii run 40, 28, 4, 28 and then repeat. The
    // minimum of 4 keeps the edge-on frames 2 and 6 visible.
    const int rx = std::max(4, static_cast<int>(40 * std::fabs(std::cos(f * kPi / 4))));
    Ellipse(s, cx, 48, rx, 40, 0x00686868);
    // The rim is 5 pixels wide, but edge-on 4 - 5 would be negative, so the inner radius stops at
    // 2.
    Ellipse(s, cx, 48, std::max(2, rx - 5), 35, 0x00404040);
    Ellipse(s, cx, 144, rx, 40, 0x0000A0E0);
    Ellipse(s, cx, 144, std::max(2, rx - 5), 35, kGold);
    // One mask per frame does for both the plain and the gold medal, since all three rows use the
    // same outer radius.
    Ellipse(s, cx, 240, rx, 40, kWhite);
    // Only frames 0 and 4, seen from the front with radius 40, have room for the character.
    if (rx >= 30) {
      CentredLabel(s, cx - 20, 28, cx + 20, 68, 28, 0x00909090, u8"賞"_sj);
      CentredLabel(s, cx - 20, 124, cx + 20, 164, 28, 0x00004080, u8"賞"_sj);
    }
  }
}

// The captions, 632 x 63 each, by their column and row on the sheet.
struct Caption {
  int column, row;
  const char* text;
};
// The column and row place a caption, not its position in this list. Columns run from 0 to 3 and
// rows from 0 to 9; a caption outside that range would fall off the 2528 x 630 sheet. The five
// name captions, from column 1, row 5, follow the order of kNames.
constexpr Caption kCaptions[] = {
    {0, 0, u8"項目にカーソルを合わせると、ここに説明が出ます。"_sj},
    {0, 1, u8"カレンダー：物語の中の今日に印が付きます。"_sj},
    {0, 2, u8"記録：物語の進み具合と、遊んだ時間です。"_sj},
    {0, 3, u8"呼び名：ユイの呼ばれ方を選べます。"_sj},
    {0, 4, u8"メダル：条件を満たすと金色に変わります。"_sj},
    {0, 5, u8"実績：明るいアイコンをクリックすると人物紹介が開きます。"_sj},
    {0, 6, u8"章：いま読んでいる章の番号です。"_sj},
    {0, 7, u8"話数：読み終えた話の数です（最大９９）。"_sj},
    {0, 8, u8"日付：物語の中の日付、曜日と時間帯です。"_sj},
    {0, 9, u8"日数：物語の中で過ぎた日数です。"_sj},
    {1, 0, u8"所持金：いま持っているお金です。"_sj},
    {1, 1, u8"プレイ時間：これまでに遊んだ時間の合計です。"_sj},
    {1, 2, u8"プレイ回数：始めた回数と読み込んだ回数の合計です。"_sj},
    {1, 3, u8"クリア回数：物語を最後まで読んだ回数です。"_sj},
    {1, 4, u8"達成率：六つの結末のうち、見たものの割合です。"_sj},
    {1, 5, u8"呼び名「ユイ」にします。"_sj},
    {1, 6, u8"呼び名「ユイちゃん」にします。"_sj},
    {1, 7, u8"呼び名「ユイさん」にします。"_sj},
    {1, 8, u8"呼び名「ユイ先輩」にします。"_sj},
    {1, 9, u8"呼び名「ユイ様」にします。"_sj},
    {2, 0, u8"この呼び名はまだ選べません。"_sj},
    {2, 1, u8"この呼び名はまだ選べません。"_sj},
    {2, 2, u8"この呼び名はまだ選べません（物語を進めると開きます）。"_sj},
    {2, 3, u8"この呼び名はまだ選べません。"_sj},
    {2, 4, u8"この呼び名はまだ選べません。"_sj},
    {2, 5, u8"メダル１「はじめの一歩」：獲得しました！"_sj},
    {2, 6, u8"メダル２「雨の日」：獲得しました！"_sj},
    {2, 7, u8"メダル３「雪の便り」：獲得しました！"_sj},
    {2, 8, u8"メダル４「花の舞」：獲得しました！"_sj},
    {2, 9, u8"メダル５「海辺の記憶」：獲得しました！"_sj},
    {3, 0, u8"メダル６「すべての結末」：獲得しました！"_sj},
    {3, 1, u8"メダル１「はじめの一歩」：最初の章を読み終えると獲得。"_sj},
    {3, 2, u8"メダル２「雨の日」：雨の場面を見ると獲得。"_sj},
    {3, 3, u8"メダル３「雪の便り」：雪の場面を見ると獲得。"_sj},
    {3, 4, u8"メダル４「花の舞」：花びらの場面を見ると獲得。"_sj},
    {3, 5, u8"メダル５「海辺の記憶」：海の絵をすべて見ると獲得。"_sj},
    {3, 6, u8"メダル６「すべての結末」：六つの結末を見ると獲得。"_sj},
};

void DrawCaptionSheet(DrawSurface* s) {
  // The same colour as the boxes, so the three cells without a caption look like empty ones
  // without a border.
  s->Fill(0x00201008, nullptr);
  for (const Caption& c : kCaptions) {
    const int x = 632 * c.column, y = 63 * c.row;
    Box(s, x, y, x + 632, y + 63, 0x00201008, kSteel);
    Label(s, x + 16, y + 20, 18, kWhite, c.text);
  }
}

// Profile page p (1..24): the preview in the left half, the open page in the right.
template <int P>
void DrawProfile(DrawSurface* s) {
  // Each page adds 8 to green and 6 to red. Page 24 gives 0x0040E0A0, still without a carry; from
  // 28 on, green would overflow into blue.
  const uint32_t tint = 0x00402010 + 0x00000806 * P;
  Gradient(s, 0, 0, 344, 768, tint, 0x00100804);
  Box(s, 16, 16, 328, 752, tint, kLight);
  // P counts from 1 and the marks from 0, so P has to stay within 1 to 24 or this reads outside
  // the array.
  CentredLabel(s, 16, 120, 328, 360, 160, kWhite, kIconMarks[P - 1]);
  CentredLabel(s, 16, 400, 328, 440, 20, kLight, u8"人物紹介"_sj);
  const std::string number = std::to_string(P);
  CentredLabel(s, 16, 450, 328, 490, 28, kAmber, number.c_str());
  CentredLabel(s, 16, 560, 328, 600, 14, kLight, u8"クリックで開きます"_sj);
  // The right half begins at 344, half the width of 688, and repeats the preview's mark in dark
  // ink on a light page.
  Gradient(s, 344, 0, 688, 768, 0x00E0E8F0, 0x00B0C0D0);
  Box(s, 360, 16, 672, 752, 0x00F0F4F8, kSteel);
  Label(s, 380, 40, 24, kInk, u8"人物紹介"_sj);
  Label(s, 380, 80, 60, kInk, kIconMarks[P - 1]);
  Label(s, 380, 170, 16, kInk, u8"この物語に出てくる人たちの"_sj);
  Label(s, 380, 194, 16, kInk, u8"ひとりです。実績を集めると、"_sj);
  Label(s, 380, 218, 16, kInk, u8"その人のことが少しずつ"_sj);
  Label(s, 380, 242, 16, kInk, u8"わかっていきます。"_sj);
  Label(s, 380, 700, 14, kGrey, u8"「閉じる」で戻ります。"_sj);
}

// The sizes follow from the contents: the last parts end at 1210 + 40 = 1250, the medals take 8 x
// 3 cells of 96, and the captions 4 x 632 by 10 x 63.
const DemoSheetRegistrar kSheets{{"p_playdata", 1024, 1250, DrawPlayDataSheet},
                                 {"medal", 768, 288, DrawMedalSheet},
                                 {"p_playdata2", 2528, 630, DrawCaptionSheet}};

// As a template argument, the page number needs no parameter, so each page is a plain function
// taking only the surface. The number in the name and the argument must be kept equal by hand.
const DemoSheetRegistrar kProfiles{
    {"p_profile01", 688, 768, DrawProfile<1>},  {"p_profile02", 688, 768, DrawProfile<2>},
    {"p_profile03", 688, 768, DrawProfile<3>},  {"p_profile04", 688, 768, DrawProfile<4>},
    {"p_profile05", 688, 768, DrawProfile<5>},  {"p_profile06", 688, 768, DrawProfile<6>},
    {"p_profile07", 688, 768, DrawProfile<7>},  {"p_profile08", 688, 768, DrawProfile<8>},
    {"p_profile09", 688, 768, DrawProfile<9>},  {"p_profile10", 688, 768, DrawProfile<10>},
    {"p_profile11", 688, 768, DrawProfile<11>}, {"p_profile12", 688, 768, DrawProfile<12>},
    {"p_profile13", 688, 768, DrawProfile<13>}, {"p_profile14", 688, 768, DrawProfile<14>},
    {"p_profile15", 688, 768, DrawProfile<15>}, {"p_profile16", 688, 768, DrawProfile<16>},
    {"p_profile17", 688, 768, DrawProfile<17>}, {"p_profile18", 688, 768, DrawProfile<18>},
    {"p_profile19", 688, 768, DrawProfile<19>}, {"p_profile20", 688, 768, DrawProfile<20>},
    {"p_profile21", 688, 768, DrawProfile<21>}, {"p_profile22", 688, 768, DrawProfile<22>},
    {"p_profile23", 688, 768, DrawProfile<23>}, {"p_profile24", 688, 768, DrawProfile<24>},
};

}  // namespace
