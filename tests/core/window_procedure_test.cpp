// window_procedure_test.cpp: which message stores which input code, the
// destroy path and full-screen switching.
#include "core/window_procedure.h"

#include <gtest/gtest.h>

#include "core/display_mode.h"
#include "core/shell_fixture.h"
#include "platform/present.h"

namespace {

using shell_test::ShellTest;

using WindowProcedureTest = ShellTest;

// The wheel delta sits in the high word of wparam. Going through 16 bits stops the sign from
// spreading: -120 becomes 0xFF88 and then 0xFF880000, with no bits above 31 set.
uintptr_t WheelParam(int delta) {
  return static_cast<uintptr_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
}

// A move with the left button held turns an empty code into KEY_DRAG but leaves a press alone;
// without the button it clears a drag but keeps a key. A wheel delta of 0 counts as towards the
// user.
TEST_F(WindowProcedureTest, MessagesBecomeInputCodes) {
  struct Case {
    const char* what;
    int before;
    uint32_t message;
    uintptr_t wparam;
    int after;
  } cases[] = {
      {"key down", 0, platform::kWmKeyDown, 65, 65},
      {"ctrl down", 0, platform::kWmKeyDown, 17, 17},
      {"key up", 65, platform::kWmKeyUp, 65, 0},
      {"left down", 0, platform::kWmLButtonDown, platform::kMkLButton, KEY_LBUTTON},
      {"right down", 0, platform::kWmRButtonDown, platform::kMkRButton, KEY_RBUTTON},
      {"middle down", 0, platform::kWmMButtonDown, platform::kMkMButton, KEY_MBUTTON},
      {"left up", KEY_LBUTTON, platform::kWmLButtonUp, 0, 0},
      {"right up", KEY_RBUTTON, platform::kWmRButtonUp, 0, 0},
      {"middle up", KEY_MBUTTON, platform::kWmMButtonUp, 0, 0},
      {"wheel away", 0, platform::kWmMouseWheel, WheelParam(120), KEY_WHEEL_UP},
      {"wheel towards", 0, platform::kWmMouseWheel, WheelParam(-120), KEY_WHEEL_DOWN},
      {"wheel zero", 0, platform::kWmMouseWheel, WheelParam(0), KEY_WHEEL_DOWN},
      {"drag", 0, platform::kWmMouseMove, platform::kMkLButton, KEY_DRAG},
      {"drag goes on", KEY_DRAG, platform::kWmMouseMove, platform::kMkLButton, KEY_DRAG},
      {"move clears a drag", KEY_DRAG, platform::kWmMouseMove, 0, 0},
      {"move keeps a press", KEY_LBUTTON, platform::kWmMouseMove, platform::kMkLButton,
       KEY_LBUTTON},
      {"move keeps a key", 65, platform::kWmMouseMove, 0, 65},
      {"timer", 65, platform::kWmTimer, 0, 65},
      {"media notify", 65, kMmMciNotify, 0, 65},
      {"sound timer", 65, platform::kWmSoundTimer, 0, 65},
  };
  for (const auto& c : cases) {
    // Setting the code for each row keeps the rows independent of their order.
    g_input.SetCode(c.before);
    EXPECT_EQ(WndProc(window_, c.message, c.wparam, 0), 0) << c.what;
    EXPECT_EQ(g_input.code(), c.after) << c.what;
  }
}

TEST_F(WindowProcedureTest, PressAndMoveInOneBatchKeepThePress) {
  g_input.SetCode(0);
  platform::headless::MouseMove(window_, 100, 100);
  // The press and the second move are both handled before the code is read. That move arrives with
  // the button down, so turning it into KEY_DRAG would lose the click.
  platform::headless::MouseButton(window_, platform::kVkLButton, true);
  platform::headless::MouseMove(window_, 110, 100);
  platform::Message msg;
  while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
  EXPECT_EQ(g_input.code(), KEY_LBUTTON);
}

TEST_F(WindowProcedureTest, DestroyMakesTheQuitSceneCurrentAndRestoresTheDisplay) {
  g_app.SetScene(SCENE_GAME);
  ASSERT_EQ(EnterFullScreen(1024, 768), 1);
  // No messages are pumped before the checks, so the window procedure has to finish its work
  // inside DestroyWindow. Entering full screen first gives it a display mode to restore.
  platform::DestroyWindow(window_);
  EXPECT_EQ(g_app.current_scene(), SCENE_QUIT);
  EXPECT_EQ(g_full_screen_active, 0);
}

TEST_F(WindowProcedureTest, FullScreenSwitchesOnceAndRestoresSafely) {
  SaveDisplayMode();
  EXPECT_EQ(g_saved_display_mode.width, 1920);
  EXPECT_EQ(g_full_screen_active, 0);
  EXPECT_EQ(EnterFullScreen(1024, 768), 1);
  EXPECT_TRUE(platform::IsFullScreen(window_));
  // A result of 1 means that the mode was switched, 0 that full screen was already active; the
  // second call leaves the state as it is.
  EXPECT_EQ(EnterFullScreen(1024, 768), 0);
  EXPECT_EQ(g_full_screen_active, 1);
  RestoreDisplayMode();
  EXPECT_EQ(g_full_screen_active, 0);
  EXPECT_FALSE(platform::IsFullScreen(window_));
  RestoreDisplayMode();  // already in desktop mode
  EXPECT_EQ(g_full_screen_active, 0);
}

TEST_F(WindowProcedureTest, PaintPresentsTheScreen) {
  g_app.screen()->Fill(0x0000FF, nullptr);  // COLORREF red
  // Invalidating makes a paint message due, and the loop below hands it to the window procedure.
  platform::InvalidateRect(window_, nullptr);
  platform::Message msg;
  while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
  int w = 0, h = 0;
  const uint32_t* image = platform::WindowImage(window_, &w, &h);
  ASSERT_NE(image, nullptr);
  // Fill takes a COLORREF, with red in the low byte, while the window image has red in bits 16 to
  // 23, so 0x0000FF comes out as 0xFF0000.
  EXPECT_EQ(image[0], 0xFF0000u);
  EXPECT_EQ(image[static_cast<size_t>(w) * h - 1], 0xFF0000u);
}

}  // namespace
