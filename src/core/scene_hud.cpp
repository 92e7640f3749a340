// scene_hud.cpp: the game HUD drawn from the sheet "p_message": status bar,
// menu buttons and toggles, bottom panel, and the HUD's hit areas.
#include <cstdint>

#include "core/globals.h"
#include "core/scene.h"
#include "graphics/draw_surface.h"

namespace {

// Draws the game HUD by turning flag values into rectangles on one sheet and copying them to the
// target, and registers the matching mouse areas. Local flags come from the current save record
// and global flags from the system data, read afresh on each draw, so nothing is cached between
// frames. Positions are repeated as plain numbers in the drawing code and in the hit areas, so
// moving a button means changing both. Values with no picture are mostly turned into rectangles
// that the sheet clipping drops.
constexpr int kFlagStatusStyle = 61;  // 2 hides the bar, 0 shows a label
constexpr int kFlagDay = 400;
constexpr int kFlagWeekday = 401;
constexpr int kFlagMonth = 402;
constexpr int kFlagTimeOfDay = 403;
constexpr int kFlagCounter = 406;
constexpr int kFlagPlace = 414;
constexpr int kFlagMapResult = 234;
constexpr int kFlagGaugeFirst = 330;
constexpr int kGlobalNumber = 18;
constexpr int kGlobalGauge = 19;

// Map result (local flag 234) to its status-bar icon; -1 draws nothing.
constexpr int kMapResultIcon[] = {1,  1,  2, 2,  3,  4, 5,  8,  9,  14, 7,  10, 11,
                                  12, 13, 6, -1, -1, 0, -1, -1, 16, 17, 18, 15};
constexpr int kMapResultIconCount = sizeof(kMapResultIcon) / sizeof(kMapResultIcon[0]);

struct HudArea {
  int index, x, y, width, height;
};
constexpr HudArea kHudAreas[] = {
    {8, 946, 639, 72, 20},  {9, 946, 669, 72, 20},    {10, 946, 699, 72, 20},
    {11, 946, 729, 72, 20}, {12, 19, 10, 281, 22},    {13, 333, 4, 84, 14},
    {14, 333, 21, 87, 14},  {15, 768, 654, 179, 114}, {17, 0, 616, 1024, 12},
};
constexpr int kMenuButtonCount = 7;
constexpr int kReplayFirstGreyButton = 3;

// Sheet coordinates from flag values, in 64 bits and held within a range far
// off the sheet: extreme flags then clip to nothing instead of overflowing.
constexpr int64_t kFarOff = 1 << 20;
int32_t SheetCoord(int64_t v) {
  return static_cast<int32_t>(v < -kFarOff ? -kFarOff : v > kFarOff ? kFarOff : v);
}

// While a recollection replays, the menu buttons that leave the scene are grey.
bool Replaying() { return g_scenario_vm.replay_flag() != 0; }

const int32_t* LocalFlags() { return g_save_store.current().play.local_flags; }
const int32_t* GlobalFlags() { return g_system_data.payload().global_flags; }

}  // namespace

void Scene::DrawStatusBar(int /*ignored*/, DrawSurface* target) {
  const int32_t* local = LocalFlags();
  const int32_t* global = GlobalFlags();
  if (status_bar_shown_ == 0 || local[kFlagStatusStyle] == 2) return;
  Copy(target, 0, 0, {0, 0, 723, 40});
  if (local[kFlagStatusStyle] == 0) {
    Copy(target, 12, 10, {521, 192, 808, 214});
  } else {
    DrawStatusDate(target, local);
  }
  if (const int32_t n = global[kGlobalNumber]; n > 0) {
    const int tens = (n / 10) % 10, units = n % 10;
    // Digits are 10 pixels wide and the tens place is left out when zero, so 7 draws one digit and
    // 42 takes its masks from x 40 and x 20.
    if (tens != 0) CopyMasked(target, 349, 4, {100, 214, 110, 228}, 10 * tens, 214);
    CopyMasked(target, 360, 4, {100, 214, 110, 228}, 10 * units, 214);
  }
  // The gauge factor is a single-precision 0.01 in a wider product, so 100 gives 39 pixels.
  const double k = static_cast<double>(0.01f);
  const int w = static_cast<int>(static_cast<double>(global[kGlobalGauge]) * k * -40.0);
  // w is zero or negative for a gauge of 0 or more, so subtracting it moves the right edge
  // outwards: 100 gives -39 and a strip from 392 to 431.
  Copy(target, 351, 23, {392, 214, 392 - w, 224});
  // Place labels lie seven to a row and count from 1. Flag 109 gives a = 8, column 1 of row 1, at
  // (144, 733). Flag 0 gives -1, a rectangle from -144 to 0 that clips to nothing.
  const int a = (local[kFlagPlace] % 100) - 1;
  Copy(target, 420, 14,
       {144 * (a % 7), 713 + 20 * (a / 7), 144 * (a % 7) + 144, 733 + 20 * (a / 7)});
  const int32_t result = local[kFlagMapResult];
  // Icons lie ten to a row: result 9 is icon 14, at (384, 329). The range test must come before
  // the table lookup; its -1 gives a rectangle left of the sheet, which draws nothing.
  const int c = result >= 0 && result < kMapResultIconCount ? kMapResultIcon[result] : -1;
  Copy(target, 588, 14,
       {96 * (c % 10), 309 + 20 * (c / 10), 96 * (c % 10) + 96, 329 + 20 * (c / 10)});
}

void Scene::DrawStatusDate(DrawSurface* target, const int32_t* local) {
  const SurfaceRect digit{0, 228, 16, 250};
  CopyMasked(target, 112, 10, digit, 16 * (local[kFlagMonth] % 10), 192);
  // The tens are not reduced modulo 10, so a huge day could overflow 32 bits when multiplied;
  // hence the 64-bit product. Day 25 takes its masks from x 32 and x 80.
  CopyMasked(target, 148, 10, digit, SheetCoord(16 * int64_t{local[kFlagDay] / 10}), 192);
  CopyMasked(target, 164, 10, digit, 16 * (local[kFlagDay] % 10), 192);
  // Adding 6 modulo 7 shifts the cells by one: weekday 1 uses the first cell and weekday 0 the
  // last, at offset 144.
  const int w = static_cast<int>((int64_t{local[kFlagWeekday]} + 6) % 7) * 24;
  CopyMasked(target, 206, 10, {160 + w, 192, 184 + w, 214}, 160 + w, 214);
  const int64_t t = local[kFlagTimeOfDay];
  // Cells 0 to 4 run in steps of 40 from x 328. Value 5 would start at 528, inside the label that
  // begins at 521, so it has a cell of its own at 944.
  const SurfaceRect time =
      t == 5 ? SurfaceRect{944, 192, 984, 214}
             : SurfaceRect{SheetCoord(328 + 40 * t), 192, SheetCoord(368 + 40 * t), 214};
  Copy(target, 246, 10, time);
}

void Scene::DrawMenuButtons(DrawSurface* target, int hovered, int /*ignored*/, uint8_t toggle0_on,
                            uint8_t toggle1_on) {
  Copy(target, 723, 0, {723, 0, 1024, 40});
  if (Replaying()) {
    // x 849 is the place of button 3 (975 - 42 * 3), so the four grey pictures cover buttons 3 to
    // 6.
    for (int k = 0; k < 4; k++)
      Copy(target, 849 - 42 * k, 4, {528 - 32 * k, 434, 560 - 32 * k, 466});
  }
  for (int j = 0; j < 4; j++)
    Copy(target, 946, 639 + 30 * j, {656 + 72 * j, 214, 728 + 72 * j, 234});
  if (toggle0_on) CopyMasked(target, 946, 639, {656, 254, 728, 274}, 656, 274);
  if (toggle1_on) CopyMasked(target, 946, 669, {728, 254, 800, 274}, 728, 274);
  if (hovered >= 0 && hovered < kMenuButtonCount) {
    Copy(target, 975 - 42 * hovered, 4, {624 - 32 * hovered, 246, 656 - 32 * hovered, 278});
  } else if (hovered == 8) {
    if (!toggle0_on) CopyMasked(target, 946, 639, {656, 234, 728, 254}, 656, 274);
  } else if (hovered == 9) {
    if (!toggle1_on) CopyMasked(target, 946, 669, {728, 234, 800, 254}, 728, 274);
  } else if (hovered == 10 || hovered == 11) {
    const int j = hovered - 8;
    CopyMasked(target, 946, 639 + 30 * j, {656 + 72 * j, 234, 728 + 72 * j, 254}, 656 + 72 * j,
               274);
  }
  if (hovered == 15 || hovered == 17) {
    if (g_hover_effect.Prepare()) g_hover_effect.Draw(target);
  }
}

void Scene::SetHudHitAreas() {
  // During a replay only buttons 0 to 2 are registered. The areas of buttons 3 to 6 are not
  // touched here, so this call does not remove ones set earlier.
  const int buttons = Replaying() ? kReplayFirstGreyButton : kMenuButtonCount;
  for (int i = 0; i < buttons; i++) g_input.SetHitArea(i, 975 - 42 * i, 4, 32, 32);
  for (const HudArea& a : kHudAreas) g_input.SetHitArea(a.index, a.x, a.y, a.width, a.height);
}

void Scene::DrawPanelBackground(DrawSurface* target) { Copy(target, 0, 616, {0, 937, 1024, 1089}); }

void Scene::DrawBottomPanel(int mode, const SurfaceRect* rect, DrawSurface* target,
                            int background_kind) {
  if (mode == 1) {
    if (!rect) return;
    Copy(target, 0, 617, {0, 938, 1024, 948});
    Copy(target, 0, 617, *rect);
    return;
  }
  const int32_t* local = LocalFlags();
  if (background_kind > 0) {
    DrawPanelBackground(target);
  } else {
    Copy(target, 0, 616, {0, 40, 1024, 192});
  }
  // A negative kind gets the plain panel without the counter; only exactly 0 shows it.
  if (background_kind == 0) DrawCounter(target, local[kFlagCounter]);
  if (const int32_t r = local[kFlagMapResult]; r >= 0 && r <= 15) {
    // Results 0 and 1 share the first gauge and 2 and 3 the second; from 4 on each has its own, so
    // result 9 reads flag 337. The flag's value is the bar's width in pixels, and zero or less
    // draws nothing.
    const int m = r <= 1 ? 0 : r <= 3 ? 1 : r - 2;
    const int32_t v = local[kFlagGaugeFirst + m];
    Copy(target, 0, 617, {0, 926, v, 936});
  }
}

void Scene::DrawCounter(DrawSurface* target, int32_t n) {
  const SurfaceRect digit{0, 264, 32, 309};
  // The first 32-pixel cell is the digits' fill and the masks follow it, hence d + 1: digit 0 has
  // its mask at x 32.
  auto draw = [&](int x, int d) { CopyMasked(target, x, 709, digit, 32 * (d + 1), 264); };
  if (n >= 10000) {
    draw(730, n / 10000);
    draw(763, (n % 10000) / 1000);
  } else if (const int thousands = (n % 10000) / 1000; thousands != 0) {
    draw(763, thousands);
  }
  // The last three places are drawn even when zero, so 5 shows as 005. A zero in the thousands is
  // drawn only when a ten-thousands digit stands before it.
  draw(796, (n % 1000) / 100);
  draw(839, (n % 100) / 10);
  draw(872, n % 10);
}
