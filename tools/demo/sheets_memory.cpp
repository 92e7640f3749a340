// sheets_memory.cpp: the recollection screen's sheet "p_memory" (background,
// tabs, return button, the locked tile and the entry masks) and its nine
// thumbnail pages "p_metn01" to "p_metn09".
#include <string>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

constexpr const char* kPageDigits[] = {u8"１"_sj, u8"２"_sj, u8"３"_sj, u8"４"_sj, u8"５"_sj,
                                       u8"６"_sj, u8"７"_sj, u8"８"_sj, u8"９"_sj};
constexpr const char* kScenePrefix = u8"場面　"_sj;
constexpr uint32_t kPanel = 0x00301C14;
constexpr uint32_t kTextPanel = 0x00201008;

// The tab of page p at x, y in one look.
void Tab(DrawSurface* s, int x, int y, int p, uint32_t fill, uint32_t border, uint32_t text) {
  Box(s, x, y, x + 48, y + 35, fill, border);
  CentredLabel(s, x, y, x + 48, y + 35, 20, text, kPageDigits[p]);
}

void DrawMemorySheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  for (int y = 0; y < 768; y += 8) {
    const uint32_t v = static_cast<uint32_t>(24 + y * 40 / 768);
    Fill(s, 0, y, 1024, y + 8, ((v + 24) << 16) | ((v / 2) << 8) | v);
  }
  Label(s, 40, 20, 36, kWhite, u8"回想"_sj);
  Label(s, 40, 64, 16, kLight, u8"ページ"_sj);
  for (int p = 0; p < 9; ++p) Tab(s, 233 + 58 * p, 24, p, kNavy, kSteel, kLight);
  Box(s, 44, 121, 980, 537, kPanel, kSteel);      // the entries
  Box(s, 54, 546, 966, 678, kTextPanel, kSteel);  // the hovered scene's text
  Label(s, 54, 690, 16, kLight, u8"場面をクリックすると、その場面をもう一度見られます。"_sj);
  Label(s, 54, 712, 16, kLight, u8"ページは PageUp / PageDown かホイールでもめくれます。"_sj);
  Box(s, 829, 715, 1005, 750, kNavy, kSteel);
  CentredLabel(s, 829, 715, 1005, 750, 20, kLight, u8"戻る"_sj);

  // Below the background: the lit return button, the tabs, the locked tile.
  Box(s, 176, 768, 352, 803, kAmber, kWhite);
  CentredLabel(s, 176, 768, 352, 803, 20, kWhite, u8"戻る"_sj);
  for (int p = 0; p < 9; ++p) {
    Tab(s, 448, 768 + 35 * p, p, kGreen, kWhite, kNavy);   // the current page
    Tab(s, 400, 768 + 35 * p, p, kAmber, kWhite, kWhite);  // under the mouse
  }
  Box(s, 496, 843, 712, 965, 0x00404040, kAmber);
  Fill(s, 497, 844, 711, 964, kAmber);  // the border only the lit mask shows
  Fill(s, 501, 848, 707, 960, 0x00383838);
  CentredLabel(s, 496, 860, 712, 920, 40, kGrey, u8"？"_sj);
  CentredLabel(s, 496, 915, 712, 950, 18, kLight, u8"まだ見ていない場面"_sj);

  // The entry mask, also the frame behind a reached entry: opaque inside a
  // half-covered ring, clear at the edge, so the lit mask below adds a border.
  Fill(s, 712, 843, 928, 965, 0);
  Fill(s, 714, 845, 926, 963, kGrey);
  Fill(s, 717, 848, 923, 960, kWhite);
  Fill(s, 712, 965, 928, 1087, kWhite);  // the lit locked tile's mask
}

// Entry i of page p: scene n's small picture and its number.
void DrawThumbnail(DrawSurface* s, int page, int i) {
  const int n = 12 * page + i;
  const int x = 216 * (i % 4), y = 122 * (i / 4);
  for (int row = 0; row < 122; row += 4) {
    const uint32_t v = static_cast<uint32_t>(60 + row * 100 / 122);
    const uint32_t hue = static_cast<uint32_t>(n * 37 % 80);
    Fill(s, x, y + row, x + 216, y + row + 4,
         ((v / 2 + hue) << 16) | ((v / 2) << 8) | (v / 3 + hue / 2));
  }
  Fill(s, x + 30, y + 70, x + 186, y + 110, 0x00203040);  // a floor
  Fill(s, x + 140, y + 24, x + 180, y + 70, 0x0060C0F0);  // a lamp
  const std::string label =
      std::string(kScenePrefix) + std::to_string(n / 10) + std::to_string(n % 10);
  Label(s, x + 12, y + 10, 20, kWhite, label.c_str());
}

template <int Page>
void DrawThumbnailPage(DrawSurface* s) {
  s->Fill(0, nullptr);
  for (int i = 0; i < 12; ++i) DrawThumbnail(s, Page, i);
}

const DemoSheetRegistrar kSheets{
    {"p_memory", 1024, 1088, DrawMemorySheet},    {"p_metn01", 864, 366, DrawThumbnailPage<0>},
    {"p_metn02", 864, 366, DrawThumbnailPage<1>}, {"p_metn03", 864, 366, DrawThumbnailPage<2>},
    {"p_metn04", 864, 366, DrawThumbnailPage<3>}, {"p_metn05", 864, 366, DrawThumbnailPage<4>},
    {"p_metn06", 864, 366, DrawThumbnailPage<5>}, {"p_metn07", 864, 366, DrawThumbnailPage<6>},
    {"p_metn08", 864, 366, DrawThumbnailPage<7>}, {"p_metn09", 864, 366, DrawThumbnailPage<8>},
};

}  // namespace
