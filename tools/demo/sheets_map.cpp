// sheets_map.cpp: the map screen's sheets: the town map for each time of day
// with its area highlights and masks, button highlights, place names,
// markers and help overlay; the help strips "map_help"; the hit mask
// "p_map_area" whose green names the area under the mouse.
#include <cstdint>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"
#include "screens/map_layout.h"

using namespace demo_colour;
using namespace map_layout;

namespace {

// Paints the map screen's sheets from the shared coordinates in map_layout, so the pictures,
// highlights, masks and mouse areas agree only while they all read the same tables. DrawMapSheet
// runs once per time of day: DrawPicture fills rows 0 to 767 in that time's colours, and DrawParts
// fills the rest, which is the same for the four times. DrawHelpSheet and DrawHitMask paint two
// separate sheets. The tables are matched by index, so entries must keep the order of kAreas and
// kMarkers. Colours carry red in the low byte and green in bits 8 to 15, which the hit mask relies
// on.
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

// label_size is both the text size and the measure that places the name's band above the bottom of
// the area's ellipse.
struct AreaLook {
  const char* name;
  int label_size;
};
constexpr AreaLook kAreaLooks[kAreaCount] = {
    {u8"商店街"_sj, 26}, {u8"学園"_sj, 26},   {u8"停"_sj, 14},   {u8"神社"_sj, 18},
    {u8"図書館"_sj, 18}, {u8"公園"_sj, 18},   {u8"駅"_sj, 16},   {u8"病院"_sj, 18},
    {u8"喫茶店"_sj, 18}, {u8"丘の上"_sj, 22}, {u8"海岸"_sj, 22},
};
// Entry 0 is the prompt for when no area is chosen, so area a has its name at a + 1, the same
// numbering the hit mask uses.
constexpr const char* kPlaceNames[kAreaCount + 1] = {
    u8"行き先を選んでください"_sj,
    u8"商店街"_sj,
    u8"学園"_sj,
    u8"バス停"_sj,
    u8"神社"_sj,
    u8"図書館"_sj,
    u8"公園"_sj,
    u8"駅前"_sj,
    u8"病院"_sj,
    u8"喫茶店"_sj,
    u8"丘の上"_sj,
    u8"海岸"_sj,
};
constexpr const char* kMarkerNames[kMarkerCount] = {
    u8"ユイ"_sj, u8"カイ"_sj, u8"ミオ"_sj,   u8"ソラ"_sj, u8"リク"_sj,
    u8"ハナ"_sj, u8"ケン"_sj, u8"出来事"_sj, u8"アオ"_sj, u8"ナギ"_sj,
    u8"トモ"_sj, u8"レン"_sj, u8"ヒナ"_sj,   u8"！"_sj,   u8"？"_sj,
};
// Runs parallel to kMarkerNames and kMarkers; a marker added to one needs an entry at the same
// index in the others.
constexpr uint32_t kMarkerColours[kMarkerCount] = {
    Rgb(220, 80, 90),   Rgb(70, 110, 220), Rgb(200, 120, 40), Rgb(60, 160, 200), Rgb(90, 160, 70),
    Rgb(220, 110, 170), Rgb(120, 90, 60),  Rgb(200, 60, 200), Rgb(60, 140, 140), Rgb(150, 150, 60),
    Rgb(180, 80, 40),   Rgb(90, 90, 180),  Rgb(230, 150, 60), Rgb(230, 60, 60),  Rgb(60, 100, 230),
};

struct TimeLook {
  const char* title;
  uint32_t ground, road, area, text;
};
// The position here is the template argument of DrawMapSheet, so reordering the rows would swap
// the pictures registered under the map names.
constexpr TimeLook kTimes[] = {
    {u8"朝の町"_sj, Rgb(150, 190, 130), Rgb(225, 215, 180), Rgb(120, 165, 105), Rgb(30, 40, 30)},
    {u8"夕方の町"_sj, Rgb(200, 140, 90), Rgb(235, 190, 140), Rgb(170, 110, 70), Rgb(50, 20, 10)},
    {u8"夜の町"_sj, Rgb(40, 50, 90), Rgb(90, 100, 140), Rgb(55, 70, 120), Rgb(230, 230, 250)},
    {u8"深夜の町"_sj, Rgb(15, 18, 40), Rgb(50, 55, 80), Rgb(25, 30, 60), Rgb(200, 200, 230)},
};

constexpr const char* kMenuLetters[7] = {u8"保"_sj, u8"読"_sj, u8"流"_sj, u8"記"_sj,
                                         u8"設"_sj, u8"音"_sj, u8"題"_sj};

// Turns a corner and size into a centre and radii. The radii are one less than half the size,
// which keeps the shape inside its box: a width of 100 gives centre x + 50 and radius 49.
void AreaEllipse(DrawSurface* s, int x, int y, int w, int h, uint32_t colour) {
  Ellipse(s, x + w / 2, y + h / 2, w / 2 - 1, h / 2 - 1, colour);
}

void DrawButton(DrawSurface* s, int x, int y, int w, int h, uint32_t fill, uint32_t text,
                const char* label, int size) {
  Box(s, x, y, x + w, y + h, fill, kWhite);
  CentredLabel(s, x, y, x + w, y + h, size, text, label);
}

// The visible map, rows 0..767.
void DrawPicture(DrawSurface* s, const TimeLook& t) {
  Fill(s, 0, 0, 1024, 768, t.ground);
  Fill(s, 0, 0, 1024, 40, kNavy);  // behind the status bar and the menu buttons
  for (int j = 0; j < 7; ++j)
    DrawButton(s, 723 + 42 * j, 4, 32, 32, kSteel, kWhite, kMenuLetters[j], 18);
  // Roads between the places.
  Fill(s, 0, 300, 1024, 318, t.road);
  Fill(s, 300, 40, 318, 509, t.road);
  Fill(s, 520, 150, 538, 509, t.road);
  Fill(s, 60, 430, 600, 444, t.road);
  // The ellipses are all painted before any name, so a neighbouring area painted later can't cover
  // a name.
  for (int a = 0; a < kAreaCount; ++a) {
    const Area& r = kAreas[a];
    AreaEllipse(s, r.x, r.y, r.width, r.height, t.area);
  }
  for (int a = 0; a < kAreaCount; ++a) {
    const Area& r = kAreas[a];
    // The band is label_size + 4 rows high and ends 4 rows above the area's bottom. For size 26 it
    // runs from 34 to 4 rows above it.
    CentredLabel(s, r.x, r.y + r.height - kAreaLooks[a].label_size - 8, r.x + r.width,
                 r.y + r.height - 4, kAreaLooks[a].label_size, t.text, kAreaLooks[a].name);
  }
  Label(s, 20, 52, 28, t.text, t.title);
  DrawButton(s, kHelpButtonX, kLeaveButtonY, kWideButtonWidth, kWideButtonHeight, kNavy, kWhite,
             u8"今日は出かけない"_sj, 16);
  DrawButton(s, kHelpButtonX, kHelpButtonY, kWideButtonWidth, kWideButtonHeight, kNavy, kWhite,
             u8"地図の使い方"_sj, 16);
  // Below the map band the place name stands at the left, the way home at the right.
  DrawButton(s, kSecondExitX, kSecondExitY, kSecondExitSize, kSecondExitSize, kSteel, kWhite,
             u8"家へ"_sj, 22);
  // Painted last, so it covers whatever reaches below row 616.
  Fill(s, 0, 616, 1024, 768, 0x00201008);  // under the message window
}

// Rows 768 and below: highlights, masks, names, markers and the help overlay.
void DrawParts(DrawSurface* s) {
  // Clears to black first, because the masks below paint only their covering parts and count on 0
  // around them. The end row must match the height registered for the map sheets.
  Fill(s, 0, 768, 1024, 3225, 0);
  // One patch of plain colour serves as the highlight, while each area has a mask of its own
  // shape.
  Fill(s, kAreaPatchX, kAreaPatchY, kAreaPatchX + 408, kAreaPatchY + 256, Rgb(255, 235, 120));
  for (const Area& a : kAreas) {
    AreaEllipse(s, a.mask_x, a.mask_y, a.width, a.height, kWhite);
    // Insetting by 3 and shrinking by 6 keeps the same centre, which leaves a white rim around a
    // grey, partly covering inside.
    AreaEllipse(s, a.mask_x + 3, a.mask_y + 3, a.width - 6, a.height - 6, 0x00909090);
  }
  // The order must follow the first three entries of kButtons; the sizes below repeat those of the
  // unlit buttons in DrawPicture.
  const char* lit_labels[] = {u8"地図の使い方"_sj, u8"今日は出かけない"_sj, u8"家へ"_sj};
  for (int i = 0; i < 3; ++i) {
    const Button& b = kButtons[i];
    DrawButton(s, b.lit.x0, b.lit.y0, b.lit.x1 - b.lit.x0, b.lit.y1 - b.lit.y0, kAmber, kWhite,
               lit_labels[i], i == 2 ? 22 : 16);
  }
  // Runs to kAreaCount inclusive because of the extra prompt strip, whose longer text gets the
  // smaller size.
  for (int n = 0; n <= kAreaCount; ++n) {
    const int y = kPlaceStripY + kPlaceStripPitch * n;
    Fill(s, 0, y, kPlaceStripWidth, y + kPlaceStripPitch, kNavy);
    Fill(s, 6, y + 20, kPlaceStripWidth - 6, y + 76, kSteel);
    CentredLabel(s, 6, y + 20, kPlaceStripWidth - 6, y + 76, n == 0 ? 22 : 32, kWhite,
                 kPlaceNames[n]);
  }
  for (int m = 0; m < kMarkerCount; ++m) {
    const Marker& k = kMarkers[m];
    // Markers taller than 40 give their last 30 rows to the point: a height of 70 leaves a head of
    // 40. Lower ones are all head and get no point.
    const int w = k.width, h = k.height, head = h > 40 ? h - 30 : h;
    // Plain and lit pictures lie side by side, w apart. The plain one's border has the marker's
    // own colour and so vanishes; the lit one gets a white border and a pale stripe.
    for (int lit = 0; lit < 2; ++lit) {
      const int x = kMarkerPictureX + w * lit;
      Fill(s, x, k.row, x + w, k.row + h, lit ? kWhite : kMarkerColours[m]);
      Fill(s, x + 3, k.row + 3, x + w - 3, k.row + head - 3, kMarkerColours[m]);
      if (lit) Fill(s, x + 3, k.row + 3, x + w - 3, k.row + 8, Rgb(255, 255, 200));
      CentredLabel(s, x, k.row, x + w, k.row + head,
                   w >= 80   ? 18
                   : w >= 48 ? 16
                             : 22,
                   kWhite, kMarkerNames[m]);
    }
    // The pin: a box with a point below it.
    const int mx = kMarkerPictureX + 2 * w;
    Fill(s, mx, k.row, mx + w, k.row + head, kWhite);
    for (int r = 0; head < h && r < h - head; ++r) {
      // The half width shrinks evenly to the tip. With w = 48 and 30 rows it is 24 at r = 0, 12 at
      // r = 15 and 0 at r = 29. Mask, plain and lit picture use the same value, so their outlines
      // match.
      const int half = (w / 2) * (h - head - r) / (h - head);
      Fill(s, mx + w / 2 - half, k.row + head + r, mx + w / 2 + half, k.row + head + r + 1, kWhite);
      Fill(s, kMarkerPictureX + w / 2 - half, k.row + head + r, kMarkerPictureX + w / 2 + half,
           k.row + head + r + 1, kMarkerColours[m]);
      Fill(s, kMarkerPictureX + w + w / 2 - half, k.row + head + r,
           kMarkerPictureX + w + w / 2 + half, k.row + head + r + 1, kWhite);
    }
  }
  // The help overlay and its mask: a floating panel.
  const int oy = kHelpOverlay.y0;
  Fill(s, 0, oy, 1024, oy + 184, kNavy);
  Box(s, 40, oy + 8, 984, oy + 176, 0x00402010, kWhite);
  Label(s, 70, oy + 22, 26, kAmber, u8"地図の使い方"_sj);
  Label(s, 70, oy + 64, 20, kWhite, u8"・目印をクリックすると、その場所へ出かけます。"_sj);
  Label(s, 70, oy + 96, 20, kWhite,
        u8"・何もしないまま三十秒たつと、今日は出かけずに終わります。"_sj);
  Label(s, 70, oy + 128, 20, kWhite, u8"・スペースキーか右クリックでこの説明を閉じます。"_sj);
  // Same rectangle as the panel's box above, so the navy margin around the panel stays at mask 0.
  Fill(s, 40, kHelpOverlayMaskY + 8, 984, kHelpOverlayMaskY + 176, kWhite);
}

// A registrar entry carries just a name, a size and a function taking the surface, so the time is
// fixed at compile time to give each sheet its own function.
template <int kTime>
void DrawMapSheet(DrawSurface* s) {
  DrawPicture(s, kTimes[kTime]);
  DrawParts(s);
}

struct HelpText {
  const char* area;
  const char* marker;
  const char* marker_again;
};
// In the first column row 0 is the prompt, rows 1 to 11 are the areas, and rows 12 to 14 are
// staying in, the map help and going home. The marker columns don't follow kMarkerNames
// throughout: アオ is in row 5 here but at index 8 there.
constexpr HelpText kHelp[15] = {
    {u8"目印をクリックして、今日の行き先を選びましょう。"_sj, u8"ユイに会いに行く。"_sj,
     u8"ユイにまた会いに行く。"_sj},
    {u8"商店街：にぎやかな通り。人が集まる。"_sj, u8"カイに会いに行く。"_sj,
     u8"カイとまた話す。"_sj},
    {u8"学園：広い校庭のある学校。"_sj, u8"ミオを探しに行く。"_sj, u8"ミオをまた探す。"_sj},
    {u8"バス停：町の外へ向かうバスが止まる。"_sj, u8"ソラの様子を見に行く。"_sj,
     u8"ソラをまた訪ねる。"_sj},
    {u8"神社：静かな森の中の社。"_sj, u8"リクと待ち合わせる。"_sj, u8"リクとまた会う。"_sj},
    {u8"図書館：古い本がたくさんある。"_sj, u8"アオの話を聞きに行く。"_sj, u8"アオにまた聞く。"_sj},
    {u8"公園：噴水のある小さな公園。"_sj, u8"ハナと散歩する。"_sj, u8"ハナとまた歩く。"_sj},
    {u8"駅前：電車が一時間に二本来る。"_sj, u8"ケンを手伝いに行く。"_sj, u8"ケンをまた手伝う。"_sj},
    {u8"病院：丘のふもとの病院。"_sj, u8"ナギを見舞う。"_sj, u8"ナギをまた見舞う。"_sj},
    {u8"喫茶店：ランプの灯る喫茶店。"_sj, u8"トモとお茶を飲む。"_sj, u8"トモとまたお茶を飲む。"_sj},
    {u8"丘の上：町が一望できる。"_sj, u8"レンに本を返しに行く。"_sj, u8"レンにまた会う。"_sj},
    {u8"海岸：波の音が聞こえる砂浜。"_sj, u8"ヒナと海を見に行く。"_sj, u8"ヒナとまた海へ。"_sj},
    {u8"今日はどこにも出かけずに過ごします。"_sj, u8"町で何かが起きている。"_sj,
     u8"あの出来事の続き。"_sj},
    {u8"地図の使い方を表示します。"_sj, u8"気になる知らせがある。"_sj, u8"    知らせの続き。"_sj},
    {u8"寄り道をせずに家へ帰ります。"_sj, u8"誰かが呼んでいる。"_sj, u8"    また呼ばれている。"_sj},
};
constexpr const char* kStateLabels[9] = {u8"一度目"_sj, u8"二度目"_sj, u8"三度目"_sj,
                                         u8"四度目"_sj, u8"五度目"_sj, u8"六度目"_sj,
                                         u8"七度目"_sj, u8"八度目"_sj, u8"九度目"_sj};

// Strips of 688 x 96 in the message window's colours; the state labels lie
// at the left of column 2's last rows, so those rows write further right.
void DrawHelpSheet(DrawSurface* s) {
  Fill(s, 0, 0, 3 * kHelpStripWidth, 1536, 0x00201008);
  for (int row = 0; row < 15; ++row) {
    const int y = row * kHelpStripHeight;
    const char* texts[3] = {kHelp[row].area, kHelp[row].marker, kHelp[row].marker_again};
    for (int column = 0; column < 3; ++column) {
      const int x = column * kHelpStripWidth;
      Fill(s, x, y + kHelpStripHeight - 2, x + kHelpStripWidth, y + kHelpStripHeight, kSteel);
      // A strip counts as overlapping the labels once its bottom edge passes kLabelY; its text
      // then starts 20 pixels right of them instead of at 24.
      const int indent = column == 2 && y + kHelpStripHeight > kLabelY ? kLabelWidth + 20 : 24;
      Label(s, x + indent, y + 14, 22, column == 0 ? kWhite : Rgb(255, 240, 200), texts[column]);
    }
  }
  // Drawn after the strips, so the labels lie on top of their background and dividing lines. v
  // counts from 1, hence the v - 1 for both place and text.
  for (int v = 1; v <= 9; ++v) {
    const int y = kLabelY + kLabelHeight * (v - 1);
    Box(s, kLabelX, y, kLabelX + kLabelWidth, y + kLabelHeight, kAmber, kWhite);
    CentredLabel(s, kLabelX, y, kLabelX + kLabelWidth, y + kLabelHeight, 18, kNavy,
                 kStateLabels[v - 1]);
  }
}

// Green = the area number, 0 where there is none.
void DrawHitMask(DrawSurface* s) {
  s->Fill(0, nullptr);
  for (int a = 0; a < kAreaCount; ++a) {
    const Area& r = kAreas[a];
    // Area 0 is written as 0x000100 and area 10 as 0x000B00, so that 0 can stand for no area. The
    // boxes are those DrawPicture uses, and where two overlap the later area wins.
    AreaEllipse(s, r.x, r.y, r.width, r.height, static_cast<uint32_t>(a + 1) << 8);
  }
}

// The sizes must cover what the functions paint: 3225 is also the end row in DrawParts, and 1536
// the height filled in DrawHelpSheet.
const DemoSheetRegistrar kSheets{
    {"map_morning", 1024, 3225, DrawMapSheet<0>},
    {"map_evening", 1024, 3225, DrawMapSheet<1>},
    {"map_night", 1024, 3225, DrawMapSheet<2>},
    {"map_midnight", 1024, 3225, DrawMapSheet<3>},
    {"map_help", 3 * kHelpStripWidth, 1536, DrawHelpSheet},
    {"p_map_area", 1024, 768, DrawHitMask},
};

}  // namespace
