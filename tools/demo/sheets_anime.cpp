// sheets_anime.cpp: the wait cursor, the weather sheets and their mask, a
// speaker with eye and mouth frames, and a background whose lamp is a
// full-face animation (its frames stored below the visible picture).
#include <cstdint>

#include "demo_paint.h"
#include "demo_registry.h"
#include "graphics/draw_surface.h"

using namespace demo_colour;

namespace {

// The wait cursor: a white arrowhead on the message window's colour.
void DrawCursor(DrawSurface* s) {
  s->Fill(kNavy, nullptr);
  for (int r = 0; r < 10; ++r) Fill(s, 3 + r, 7 + r, 21 - r, 8 + r, kWhite);
}

// Two flakes: colour in columns 16-31, their masks in columns 0-15.
void DrawSnowSheet(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 16, 0, 32, 32, kWhite);
  Ellipse(s, 8, 8, 3, 3, kWhite);
  Ellipse(s, 8, 24, 5, 5, kWhite);
}

// Fourteen tumbling petal frames of size n side by side, masks one row below.
void DrawPetals(DrawSurface* s, int n) {
  s->Fill(0, nullptr);
  for (int f = 0; f < 14; ++f) {
    Fill(s, n * f, 0, n * f + n, n, f % 2 ? 0x00A080F0 : 0x00B090F8);
    const int rx = 1 + (n / 2 - 2) * (f < 7 ? 7 - f : f - 6) / 7;
    Ellipse(s, n * f + n / 2, n + n / 2, rx, n / 2 - 2, kWhite);
  }
}
void DrawSmallPetals(DrawSurface* s) { DrawPetals(s, 16); }
void DrawLargePetals(DrawSurface* s) { DrawPetals(s, 24); }

// Where the masked weather types give the picture back: the eaves at the top.
void DrawEaves(DrawSurface* s) {
  s->Fill(0, nullptr);
  Fill(s, 0, 0, 1024, 120, kWhite);
}

// A 300 x 500 sprite with its mask in the right half; below it the mouth
// frames at (0, 500) and the eye frames at (20, 500), 10 rows each.
void DrawSpeaker(DrawSurface* s) {
  s->Fill(0, nullptr);
  Ellipse(s, 150, 130, 80, 95, 0x0090B0E0);  // face
  Fill(s, 60, 240, 240, 500, 0x00705040);    // body
  Ellipse(s, 450, 130, 80, 95, kWhite);
  Fill(s, 360, 240, 540, 500, kWhite);
  Fill(s, 0, 500, 20, 510, 0x00303080);   // mouth shut
  Fill(s, 0, 510, 20, 520, 0x00202060);   // mouth open
  Fill(s, 20, 500, 60, 510, 0x00202020);  // eyes open
  Fill(s, 20, 515, 60, 517, 0x00202020);  // eyes shut
}

// The lamp: frame f glows brighter, then dims again. Its frames lie below row
// 768; the define text's full-face record shows them at (880, 120).
constexpr int kLampFrames = 4, kLampWidth = 60, kLampHeight = 40;
void DrawLamp(DrawSurface* s, int x, int y, int f) {
  Fill(s, x, y, x + kLampWidth, y + kLampHeight, 0x00202830);
  const uint32_t glow = static_cast<uint32_t>(0x60 + 0x30 * (f < 3 ? f : 4 - f));
  Ellipse(s, x + kLampWidth / 2, y + kLampHeight / 2, 14, 14, (glow / 3) << 16 | glow << 8 | glow);
}

void DrawLampRoom(DrawSurface* s) {
  for (int y = 0; y < 768; y += 8) {
    const uint32_t v = static_cast<uint32_t>(30 + y * 100 / 768);
    Fill(s, 0, y, 1024, y + 8, (v / 3) << 16 | (v / 2) << 8 | v);
  }
  Fill(s, 0, 0, 1024, 120, 0x00182028);  // the eaves
  DrawLamp(s, 880, 120, 0);
  for (int f = 0; f < kLampFrames; ++f) DrawLamp(s, 0, 768 + kLampHeight * f, f);
}

const DemoSheetRegistrar kSheets{
    {"anime_cursor", 24, 24, DrawCursor},
    {"ef_snow", 32, 32, DrawSnowSheet},
    {"p_roses", 224, 32, DrawSmallPetals},
    {"p_rosel", 336, 48, DrawLargePetals},
    {"ef_eaves", 1024, 768, DrawEaves},
    {"ch_yui", 600, 520, DrawSpeaker},
    {"bg_lamp", 1024, 768 + kLampFrames* kLampHeight, DrawLampRoom},
};

}  // namespace
