// engine_compiler_host_test.cpp: the compile progress line reaches the window.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/engine_compiler_host.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/sj_literal.h"
#include "shell_fixture.h"

namespace {

using shell_test::ShellTest;

// Dark pixels in the window picture inside and outside the progress band.
void CountDark(platform::WindowHandle window, int* inside, int* outside) {
  int w = 0, h = 0;
  const uint32_t* image = platform::WindowImage(window, &w, &h);
  ASSERT_NE(image, nullptr);
  *inside = *outside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool dark = (image[y * w + x] & 0xFFFFFF) < 0x404040;
      const bool in_band = x < 320 && y < 18;
      if (dark && in_band) ++*inside;
      if (!dark && !in_band) ++*outside;
    }
}

TEST_F(ShellTest, CompileProgressIsDrawnAtTheTopLeftOfTheWindow) {
  EngineCompilerHost host;
  host.ShowProgress(u8"処理済みの行：120"_sj);
  int dark_in_band = 0, light_outside = 0;
  CountDark(window_, &dark_in_band, &light_outside);
  EXPECT_GT(dark_in_band, 50);  // glyph pixels of the line
  EXPECT_EQ(light_outside, 0);  // the rest of the window untouched (black)
}

// The line is drawn, presented and the messages pumped at most every 50 ms,
// and once more with the latest count when the compile stops.
TEST_F(ShellTest, CompileProgressIsDrawnAtMostEveryFiftyMilliseconds) {
  platform::ScopedFakeClock clock(1000);
  EngineCompilerHost host;
  CompilerHost().PumpMessages();  // the first paint of the window
  const int before = platform::headless::ShowCount(window_);
  struct Step {
    uint32_t advance;
    int key;    // posted before the step
    int shown;  // presents so far
    int code;   // the last key the pump delivered
  } steps[] = {
      {0, 65, 1, 65}, {10, 66, 1, 65}, {39, 0, 1, 65}, {1, 0, 2, 66}, {5, 67, 2, 66},
  };
  for (const Step& step : steps) {
    clock->Advance(step.advance);
    if (step.key)
      platform::PostMessage(window_, platform::kWmKeyDown, static_cast<uintptr_t>(step.key), 0);
    host.ShowProgress(u8"処理済みの行：7"_sj);
    host.PumpMessages();
    EXPECT_EQ(platform::headless::ShowCount(window_) - before, step.shown) << step.advance;
    EXPECT_EQ(g_input.code(), step.code) << step.advance;
  }
  host.FlushProgress();  // the count not drawn yet, and the waiting key
  EXPECT_EQ(platform::headless::ShowCount(window_) - before, 3);
  EXPECT_EQ(g_input.code(), 67);
  host.FlushProgress();
  EXPECT_EQ(platform::headless::ShowCount(window_) - before, 3);
  host.ShowProgress(u8"処理済みの行：1"_sj);  // the next compile starts drawing at once
  EXPECT_EQ(platform::headless::ShowCount(window_) - before, 4);
}

}  // namespace
