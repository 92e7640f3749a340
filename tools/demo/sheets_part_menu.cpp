// sheets_part_menu.cpp: the action menu's sheet "p_tavrin_part": the menu
// strip, six category buttons in three looks, the item column with its
// highlights, counts, help lines and the status panel.
#include <cstdint>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"
#include "screens/part_menu_layout.h"

using namespace demo_colour;
using namespace part_menu_layout;

namespace {

// Paints the action menu's single sheet from top to bottom in one pass, after clearing it to zero.
// Most positions come from part_menu_layout, while several sizes are literals here that have to
// agree with it. Pictures that need a cut-out get a mask of the same shape elsewhere on the sheet,
// so a change to one has to be made to the other. Colours hold red in the lowest byte, then green,
// then blue.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// A larger kCategoryCount would still compile and leave null pointers at the end of this array, so
// add a string along with each new category.
constexpr const char* kCategories[kCategoryCount] = {u8"話す"_sj, u8"調べる"_sj, u8"移動する"_sj,
                                                     u8"休む"_sj, u8"持ち物"_sj, u8"考える"_sj};
constexpr const char* kItems[kItemRows] = {u8"一"_sj, u8"二"_sj, u8"三"_sj, u8"四"_sj,
                                           u8"五"_sj, u8"六"_sj, u8"七"_sj};
// Shares its index with kItems: entry r has to describe the button that kItems[r] labels.
constexpr const char* kItemHelp[kItemRows] = {
    u8"一番目の行動：まず声をかけてみる。"_sj,   u8"二番目の行動：もう少し詳しく聞く。"_sj,
    u8"三番目の行動：周りを見回す。"_sj,         u8"四番目の行動：手に取ってみる。"_sj,
    u8"五番目の行動：少し待ってみる。"_sj,       u8"六番目の行動：思い切って動く。"_sj,
    u8"七番目の行動：今日はここまでにする。"_sj,
};
constexpr const char* kMenuLetters[7] = {u8"保"_sj, u8"読"_sj, u8"流"_sj, u8"記"_sj,
                                         u8"設"_sj, u8"音"_sj, u8"題"_sj};
// Count digits in a 5 x 7 pixel font, rows top to bottom, bit 4 leftmost.
constexpr uint8_t kDigitFont[10][7] = {
    {14, 17, 19, 21, 25, 17, 14}, {4, 12, 4, 4, 4, 4, 14},  {14, 17, 1, 2, 4, 8, 31},
    {31, 2, 4, 2, 1, 17, 14},     {2, 6, 10, 18, 31, 2, 2}, {31, 16, 30, 1, 1, 17, 14},
    {6, 8, 16, 30, 17, 17, 14},   {31, 1, 2, 4, 8, 8, 8},   {14, 17, 17, 14, 17, 17, 14},
    {14, 17, 17, 15, 1, 2, 12},
};
// Indexed by look, which also selects the column on the sheet, from left to right.
constexpr uint32_t kLookFill[3] = {Rgb(60, 70, 110), Rgb(110, 130, 190), Rgb(200, 150, 60)};

void HelpLine(DrawSurface* s, int y, const char* text) {
  // The height of 34 is fixed here, while the callers take y from the layout; lines placed closer
  // than that would paint over each other.
  Fill(s, 0, y, kHelpWidth, y + 34, 0x00201008);
  Label(s, 16, y + 7, 20, kWhite, text);
}

// A round item button of 36 x 36 with a letter.
void ItemButton(DrawSurface* s, int x, int y, uint32_t fill, const char* letter) {
  // Radius 17 about the centre of the 36-pixel cell leaves a pixel free on each side. The second
  // ellipse covers all but a white rim two pixels wide.
  Ellipse(s, x + 18, y + 18, 17, 17, kWhite);
  Ellipse(s, x + 18, y + 18, 15, 15, fill);
  CentredLabel(s, x, y, x + 36, y + 36, 20, kWhite, letter);
}

void DrawPartSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  // The menu strip, as the HUD's.
  Fill(s, 719, 0, 1024, 40, kNavy);
  Fill(s, 719, 38, 1024, 40, kLight);
  for (int j = 0; j < 7; ++j) {
    // The seventh button starts at 723 + 42 x 6 = 975 and ends at 1007, inside the strip's right
    // edge of 1024.
    const int x = 723 + 42 * j;
    Box(s, x, 4, x + 32, 36, kSteel, kWhite);
    CentredLabel(s, x, 4, x + 32, 36, 18, kWhite, kMenuLetters[j]);
  }
  // Categories: picture and mask for each look.
  for (int c = 0; c < kCategoryCount; ++c) {
    const int y = kCategorySheetY + kCategoryHeight * c;
    for (int look = 0; look < 3; ++look) {
      const int x = kLookWidth * look;
      Box(s, x, y + 2, x + kLookWidth - 8, y + kCategoryHeight - 2, kLookFill[look], kWhite);
      CentredLabel(s, x, y, x + kLookWidth - 8, y + kCategoryHeight, 24, kWhite, kCategories[c]);
      // Same size and height as the picture's box, moved right by kLookMaskOffset, so the mask
      // takes in the white border too.
      Fill(s, x + kLookMaskOffset, y + 2, x + kLookMaskOffset + kLookWidth - 8,
           y + kCategoryHeight - 2, kWhite);
    }
  }
  // The item column: seven buttons and back on a panel; its mask.
  Box(s, kItemColumn.x0, kItemColumn.y0, kItemColumn.x1, kItemColumn.y1, Rgb(40, 40, 70), kLight);
  // The difference kItemX - kItemColumnX is the button's offset inside the column, added here to
  // the column's left edge on the sheet. No such shift is made for y: kItemTop and kBackY are used
  // as sheet positions.
  for (int r = 0; r < kItemRows; ++r)
    ItemButton(s, kItemColumn.x0 + (kItemX - kItemColumnX), kItemTop + kItemPitch * r, kSteel,
               kItems[r]);
  ItemButton(s, kItemColumn.x0 + (kItemX - kItemColumnX), kBackY, Rgb(120, 60, 60), u8"戻"_sj);
  // Light grey instead of white, so the panel counts as partly covered. The width of 80 is a
  // literal, and the bottom is the column's own, so the mask fits only while its top and width
  // match kItemColumn.
  Fill(s, kItemColumnMaskX, kItemColumnMaskY, kItemColumnMaskX + 80, kItemColumn.y1, 0x00C0C0C0);
  // Unavailable, lit items, lit back and the shared mask of a round button.
  ItemButton(s, kUnavailable.x0, kUnavailable.y0, kGrey, u8"×"_sj);
  // Radius 17 matches the outer ellipse in ItemButton, so the white rim lies within the mask.
  Ellipse(s, kUnavailableMaskX + 18, kUnavailableMaskY + 18, 17, 17, kWhite);
  // The lit buttons lie side by side at kItemSize, whereas the plain ones stand in a column at
  // kItemPitch.
  for (int t = 0; t < kItemRows; ++t)
    ItemButton(s, kLitItemX + kItemSize * t, kLitItemY, kAmber, kItems[t]);
  ItemButton(s, kLitBack.x0, kLitBack.y0, kAmber, u8"戻"_sj);
  Ellipse(s, kLitMaskX + 18, kLitMaskY + 18, 17, 17, kWhite);
  // Count digits: one colour cell, a shape per digit.
  Fill(s, kDigitColour.x0, kDigitColour.y0, kDigitColour.x1, kDigitColour.y1, Rgb(255, 240, 160));
  for (int d = 0; d < 10; ++d) {
    // Tests the five bits from 16 down to 1. The top row of digit 1 is 4, so only bit 2 matches
    // and one pixel is set, two to the right of that digit's left edge.
    for (int row = 0; row < 7; ++row)
      for (int bit = 0; bit < 5; ++bit)
        if (kDigitFont[d][row] & (16 >> bit)) {
          const int x = kDigitShapeX + kDigitWidth * d + bit, y = kDigitShapeY + row;
          Fill(s, x, y, x + 1, y + 1, kWhite);
        }
  }
  // Help lines.
  HelpLine(s, kHelpNone.y0, u8"どれについて行動するか、左の項目を選んでください。"_sj);
  HelpLine(s, kHelpOpen.y0, u8"右の列から行動を選んでください。数字は残りの回数です。"_sj);
  // Line t belongs to item button t, so the order follows kItemHelp.
  for (int t = 0; t < kItemRows; ++t) HelpLine(s, kHelpItemTop + kHelpItemPitch * t, kItemHelp[t]);
  HelpLine(s, kHelpBack.y0, u8"何もせずに前へ戻ります。"_sj);
  // The status panel and its two values: 0..15 large, 0..15 small.
  Box(s, kStatusPanel.x0, kStatusPanel.y0, kStatusPanel.x1, kStatusPanel.y1, Rgb(40, 50, 80),
      kWhite);
  Label(s, kStatusPanel.x0 + 8, kStatusPanel.y0 + 14, 18, kWhite, u8"気力"_sj);
  Label(s, kStatusPanel.x0 + 8, kStatusPanel.y0 + 58, 16, kWhite, u8"日数"_sj);
  // The size 144 x 86 is a literal; it has to follow kStatusPanel if the panel is resized.
  Fill(s, kStatusPanelMaskX, kStatusPanelMaskY, kStatusPanelMaskX + 144, kStatusPanelMaskY + 86,
       kWhite);
  // Values up to 9 use one full-width digit and the rest two ASCII digits, which take about the
  // same room in a fixed-width Japanese font.
  const char* numbers[16] = {u8"０"_sj, u8"１"_sj, u8"２"_sj, u8"３"_sj, u8"４"_sj, u8"５"_sj,
                             u8"６"_sj, u8"７"_sj, u8"８"_sj, u8"９"_sj, "10",      "11",
                             "12",      "13",      "14",      "15"};
  for (int v = 0; v < 16; ++v) {
    const int x1 = kFirstValueX + kFirstValuePitch * v;
    CentredLabel(s, x1, kFirstValueY, x1 + kFirstValuePitch, kFirstValueY + kFirstValueHeight, 26,
                 kAmber, numbers[v]);
    // The mask is a solid cell directly below the number, so each value takes twice the cell
    // height.
    Fill(s, x1, kFirstValueY + kFirstValueHeight, x1 + kFirstValuePitch,
         kFirstValueY + 2 * kFirstValueHeight, kWhite);
    // The small values start kSecondValueFirst cells in from the left edge, so value v sits in
    // cell v + kSecondValueFirst.
    const int x2 = kSecondValuePitch * (v + kSecondValueFirst);
    CentredLabel(s, x2, kSecondValueY, x2 + kSecondValuePitch, kSecondValueY + kSecondValueHeight,
                 14, kWhite, numbers[v]);
    Fill(s, x2, kSecondValueY + kSecondValueHeight, x2 + kSecondValuePitch,
         kSecondValueY + 2 * kSecondValueHeight, kWhite);
  }
}

// Width and height are literals: a layout that grows past 1200 x 1636 needs them raised as well.
const DemoSheetRegistrar kSheets{{"p_tavrin_part", 1200, 1636, DrawPartSheet}};

}  // namespace
