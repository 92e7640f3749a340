// sheets_game.cpp: the game screen's HUD sheet "p_message", the message log's
// sheet "p_message_log" and the demo's first background.
#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"
#include "platform/sj_literal.h"

using namespace demo_colour;

namespace {

// The HUD sheet: every rectangle the HUD copies from, in plain shapes.
void DrawHudSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 0, 0, 1024, 40, kNavy);  // status bar and button strip
  Fill(s, 0, 38, 1024, 40, kLight);
  for (int i = 0; i < 7; i++) Fill(s, 975 - 42 * i, 4, 1007 - 42 * i, 36, kSteel);
  for (int i = 0; i < 7; i++)
    Fill(s, 624 - 32 * i, 246, 656 - 32 * i, 278, kLight);  // hovered buttons
  for (int k = 0; k < 4; k++)
    Fill(s, 528 - 32 * k, 434, 560 - 32 * k, 466, kGrey);  // greyed buttons
  Fill(s, 0, 40, 1024, 192, kNavy);                        // bottom panel
  Fill(s, 0, 40, 1024, 42, kLight);
  Fill(s, 0, 937, 1024, 1089, kSteel);  // panel background
  Fill(s, 0, 914, 1024, 924, kAmber);   // the map's time gauge
  Fill(s, 0, 926, 1024, 936, kGreen);   // panel gauge
  Fill(s, 0, 938, 1024, 948, kNavy);
  Fill(s, 521, 192, 808, 214, kSteel);  // label instead of the date
  for (int t = 0; t < 5; t++)
    Fill(s, 330 + 40 * t, 194, 366 + 40 * t, 212, kAmber - 0x100 * 16 * t);
  Fill(s, 946, 194, 982, 212, kAmber);
  for (int k = 0; k < 7; k++) {  // weekdays and their masks
    Fill(s, 160 + 24 * k, 192, 184 + 24 * k, 214, kLight);
    Fill(s, 162 + 24 * k, 216, 182 + 24 * k, 234, kWhite);
  }
  Fill(s, 0, 228, 16, 250, kWhite);  // digit colours
  Fill(s, 100, 214, 110, 228, kWhite);
  Fill(s, 0, 264, 32, 309, kWhite);
  for (int d = 0; d < 10; d++) {
    Digit(s, 16 * d, 192, 16, 22, d);
    Digit(s, 10 * d, 214, 10, 14, d);
    Digit(s, 32 * (d + 1), 264, 32, 45, d);
  }
  Fill(s, 392, 214, 432, 224, kGreen);  // status gauge
  for (int j = 0; j < 4; j++) {         // toggles, hovered, on, masks
    Fill(s, 656 + 72 * j, 214, 728 + 72 * j, 234, kSteel);
    Fill(s, 656 + 72 * j, 234, 728 + 72 * j, 254, kLight);
    Fill(s, 656 + 72 * j, 254, 728 + 72 * j, 274, kAmber);
    Fill(s, 658 + 72 * j, 276, 726 + 72 * j, 292, kWhite);
  }
  for (int c = 0; c < 19; c++) {  // map result icons
    const int x = 96 * (c % 10), y = 309 + 20 * (c / 10);
    Fill(s, x + 2, y + 2, x + 94, y + 18, 0x00402000 + 0x0C0C * c);
  }
  for (int a = 0; a < 21; a++) {  // place names
    const int x = 144 * (a % 7), y = 713 + 20 * (a / 7);
    Fill(s, x + 2, y + 2, x + 142, y + 18, 0x00203040 + 0x080400 * a);
  }
}

// The message-log sheet: backdrop, scrollbar, return and voice buttons, each
// beside its mask (white opaque, grey half-covered).
void DrawLogSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 0, 0, 1024, 768, kNavy);  // backdrop and its half-covering mask
  Fill(s, 40, 96, 984, 722, 0x00201008);
  Fill(s, 1216, 0, 2240, 768, 0x00A0A0A0);
  constexpr int kScrollRows[][2] = {{122, 144}, {148, 260}, {264, 376},
                                    {438, 550}, {554, 666}, {670, 692}};
  for (const auto& r : kScrollRows) {  // plain and lit, each with its mask
    Fill(s, 1024, r[0], 1064, r[1], kSteel);
    Fill(s, 1064, r[0], 1104, r[1], kWhite);
    Fill(s, 1104, r[0], 1144, r[1], kLight);
    Fill(s, 1144, r[0], 1184, r[1], kWhite);
  }
  Fill(s, 0, 768, 176, 803, kSteel);  // return button, lit, masks
  Fill(s, 176, 768, 352, 803, kLight);
  Fill(s, 352, 768, 704, 803, kWhite);
  Fill(s, 0, 803, 16, 819, kAmber);  // voice button: one picture, two masks
  Fill(s, 16, 803, 32, 819, kGrey);
  Fill(s, 32, 803, 48, 819, kWhite);
}

void DrawBackground(DrawSurface* s) {
  for (int y = 0; y < 768; y += 8) {
    const uint32_t v = static_cast<uint32_t>(40 + y * 120 / 768);
    Fill(s, 0, y, 1024, y + 8, (v << 16) | ((v / 2) << 8) | (v / 3));
  }
  Fill(s, 112, 420, 912, 560, 0x00304050);
  CentredLabel(s, 0, 160, 1024, 260, 48, kWhite, u8"ＱＵＩＬＶＥ　デモ"_sj);
}

const DemoSheetRegistrar kSheets{{"p_message", 1024, 1089, DrawHudSheet},
                                 {"p_message_log", 2240, 819, DrawLogSheet},
                                 {"bg_demo", 1024, 768, DrawBackground}};

}  // namespace
