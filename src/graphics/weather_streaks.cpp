// weather_streaks.cpp: the line-drawn weather types. Random numbers are drawn
// in the order the fields are listed, so a seed always gives the same lines.
#include "graphics/weather_streaks.h"

#include <cstdint>

#include "graphics/draw_surface.h"
#include "platform/random.h"

namespace {

// COLORREF values; the top byte is ignored by the drawing operations.
constexpr uint32_t kRainColour = 0xFFBB9999;
constexpr uint32_t kDrizzleColour = 0xFF999999;
constexpr int32_t kRainLevel = 125;

// Weather lives in the 800 x 600 area at the top left of the picture.
constexpr int kAreaWidth = 800;
constexpr int kAreaHeight = 600;
constexpr int kSpawnRows = 550;
constexpr int kAbove = 50;  // lines may start this far above the picture
constexpr int kSegmentRows = 20;

constexpr int kRainLines = 10;
constexpr int kRainLength = 120;
constexpr int kDrizzleLines = 100;
constexpr int kSlantSegments = 6;
constexpr int kSparkleLines = 30;

int Rand() { return platform::Random(); }

void StreakLine(const StreakCanvas& c, int32_t x, int32_t y, int32_t width, int32_t height,
                uint32_t colour, int32_t level) {
  const SurfaceRect r{x, y, x + width, y + height};
  c.screen->FrameRect(colour, &r);
  c.screen->BltAlphaLevel(x, y, c.clean, &r, level);
}

// Drizzle levels and lengths: (rand() & 127) + base.
int32_t Spread(int32_t base) { return (Rand() & 127) + base; }

// Types 10 and 11: segments one column right each, going down (10) or up (11).
void DrawDrizzleSegments(const StreakCanvas& c, bool rising) {
  for (int i = 0; i < kDrizzleLines; ++i) {
    const int32_t x = Rand() % kAreaWidth;
    const int32_t row = Rand() % kSpawnRows;
    const int32_t n = Spread(40) / kSegmentRows;
    const int32_t level = Spread(100);
    const int32_t first = rising ? row + kSegmentRows * n - kAbove : row - kAbove;
    const int32_t step = rising ? -kSegmentRows : kSegmentRows;
    for (int32_t k = 0; k < n; ++k)
      StreakLine(c, x + k, first + step * k, 1, kSegmentRows, kDrizzleColour, level);
  }
}

void DrawSlantRain(const StreakCanvas& c, bool left) {
  for (int i = 0; i < kRainLines; ++i) {
    const int32_t x = Rand() % kAreaWidth;
    const int32_t y = Rand() % kSpawnRows;
    for (int32_t k = 0; k < kSlantSegments; ++k) {
      const int32_t column = left ? x + kSlantSegments - 1 - k : x + k;
      StreakLine(c, column, y - kAbove + kSegmentRows * k, 1, kSegmentRows, kRainColour,
                 kRainLevel);
    }
  }
}

}  // namespace

void DrawRain(const StreakCanvas& c) {
  for (int i = 0; i < kRainLines; ++i) {
    const int32_t x = Rand() % kAreaWidth;
    const int32_t y = Rand() % kSpawnRows - kAbove;
    StreakLine(c, x, y, 1, kRainLength, kRainColour, kRainLevel);
  }
}

void DrawDrizzle(const StreakCanvas& c) {
  for (int i = 0; i < kDrizzleLines; ++i) {
    const int32_t x = Rand() % kAreaWidth;
    const int32_t y = Rand() % kSpawnRows - kAbove;
    const int32_t length = Spread(40);
    const int32_t level = Spread(100);
    StreakLine(c, x, y, 1, length, kDrizzleColour, level);
  }
}

void DrawSlantRainRight(const StreakCanvas& c) { DrawSlantRain(c, false); }
void DrawSlantRainLeft(const StreakCanvas& c) { DrawSlantRain(c, true); }
void DrawWindDrizzle(const StreakCanvas& c) { DrawDrizzleSegments(c, false); }

void DrawRisingDrizzle(const StreakCanvas& c) {
  DrawDrizzleSegments(c, true);
  // What the mask covers shows the clean picture over the drizzle.
  const SurfaceRect area{0, 0, kAreaWidth, kAreaHeight};
  c.screen->BltMasked(0, 0, c.clean, &area, c.mask, 0, 0);
}

// Lines rising to the right one pixel at a time; each pixel gets the clean
// picture back through the mask, so sparkles only show where it is dark.
void DrawSparkles(const StreakCanvas& c) {
  for (int i = 0; i < kSparkleLines; ++i) {
    int32_t x = Rand() % kAreaWidth;
    const int32_t r = Rand();
    const int32_t length = (Rand() & 47) + 20;
    const int32_t level = Spread(60);
    int32_t y = r % kSpawnRows + length - kAbove;
    for (int32_t k = 0; k < length && x < kAreaWidth; ++k, ++x, --y) {
      StreakLine(c, x, y, 1, 1, kDrizzleColour, level);
      const SurfaceRect pixel{x, y, x + 1, y + 1};
      c.screen->BltMasked(x, y, c.clean, &pixel, c.mask, x, y);
    }
  }
}
