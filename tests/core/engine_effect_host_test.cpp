// engine_effect_host_test.cpp: transitions reach the application's screen and
// window and follow the system data's effect mode.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/engine_effect_host.h"
#include "graphics/effect_player.h"
#include "platform/clock.h"
#include "platform/present.h"
#include "shell_fixture.h"

namespace {

using shell_test::ShellTest;

uint32_t ShownAt(platform::WindowHandle window, int x, int y) {
  int w = 0, h = 0;
  const uint32_t* image = platform::WindowImage(window, &w, &h);
  return image ? image[y * w + x] & 0xFFFFFF : 0xDEADBEEF;
}

TEST_F(ShellTest, TransitionsPlayIntoTheApplicationsWindowInItsEffectMode) {
  platform::ScopedFakeClock clock(5000);
  EngineEffectHost host;
  EffectPlayer player;
  player.SetHost(&host);
  ASSERT_EQ(player.Init(), 1);
  DrawSurface* red = MakeSurface(1024, 768, 0x0000FF);
  const uint8_t mode = g_system_data.payload().effect_mode;
  struct Case {
    uint8_t mode;
    uint32_t slept;  // 23 fades over 31 frames of 100 ms; none mode cuts at once
  } cases[] = {{EFFECT_MODE_FULL, 3100}, {EFFECT_MODE_NONE, 0}};
  for (const Case& c : cases) {
    g_app.screen()->Fill(0, nullptr);
    g_system_data.payload().effect_mode = c.mode;
    const uint64_t slept = clock->slept();
    EXPECT_EQ(player.Play(red, 23, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(clock->slept() - slept, c.slept) << int{c.mode};
    EXPECT_EQ(ShownAt(window_, 10, 100), 0xFF0000u);
    EXPECT_EQ(ShownAt(window_, 10, 10), 0u);  // the status strip is not repainted
  }
  g_system_data.payload().effect_mode = mode;
  g_app.renderer()->DestroySurface(red);
}

}  // namespace
