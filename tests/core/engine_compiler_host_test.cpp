// engine_compiler_host_test.cpp: the compile progress line reaches the window.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/engine_compiler_host.h"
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
  EXPECT_GT(dark_in_band, 50);     // glyph pixels of the line
  EXPECT_EQ(light_outside, 0);     // the rest of the window untouched (black)
}

}  // namespace
