// weather_streaks.h: the weather types drawn as lines (rain, drizzle and
// sparkles). Each line goes straight onto the screen and the clean picture is
// mixed back over it at the line's level, so the line shows through faintly.
#pragma once

class DrawSurface;

struct StreakCanvas {
  DrawSurface* screen;
  DrawSurface* clean;  // the picture without weather
  DrawSurface* mask;   // the mask picture of the masked types
};

using StreakDrawer = void (*)(const StreakCanvas& canvas);

void DrawRain(const StreakCanvas& canvas);            // 1
void DrawDrizzle(const StreakCanvas& canvas);         // 2
void DrawSlantRainRight(const StreakCanvas& canvas);  // 8
void DrawSlantRainLeft(const StreakCanvas& canvas);   // 9
void DrawWindDrizzle(const StreakCanvas& canvas);     // 10
void DrawRisingDrizzle(const StreakCanvas& canvas);   // 11
void DrawSparkles(const StreakCanvas& canvas);        // 20
