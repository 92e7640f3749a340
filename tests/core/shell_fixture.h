// shell_fixture.h: a headless main window with the engine's window procedure
// and the application's renderer, for the shell tests that need g_app.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/window_procedure.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/message_box.h"
#include "platform/window.h"

namespace shell_test {

inline constexpr const char* kClassName = "QuilveShellTest";

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { StartWindow(32); }

  void TearDown() override {
    g_input.ReleaseMask();
    g_app.Release();
    // The sound system keeps its window; the next test starts it afresh.
    g_app.sound_system().Shutdown();
    if (window_ && platform::IsWindow(window_)) platform::DestroyWindow(window_);
    g_app.SetScene(0);
    g_app.SetSceneFactory(nullptr);
    g_input.SetCode(0);
    g_input.DisableHitAreas();
    platform::SetProgramPathForTesting("");
    platform::ClearMessageBoxLog();
  }

  void StartWindow(int depth) {
    platform::headless::Install();
    platform::headless::SetDesktop({1920, 1080, depth, 60});
    platform::RegisterWindowClass(kClassName, WndProc);
    window_ = platform::CreateWindow(kClassName, "shell test", 1024, 768);
    ASSERT_NE(window_, 0u);
    platform::ShowWindow(window_);
    ASSERT_EQ(g_app.InitGraphics(window_, 1024, 768), 1);
    ASSERT_NE(g_app.renderer(), nullptr);
    g_app.SetScene(0);
  }

  // A fresh folder under the build folder named after the running test.
  static std::string ScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path p = std::filesystem::path(QUILVE_BUILD_DIR) / "core_scratch" /
                              (std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p / "cg");
    return p.string() + "/";
  }

  // A drawable surface of the renderer, created at the size and filled.
  static DrawSurface* MakeSurface(int w, int h, uint32_t colour) {
    DrawSurface* s = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    EXPECT_EQ(s->Create(w, h), 0);
    s->Fill(colour, nullptr);
    return s;
  }

  platform::WindowHandle window_ = 0;
};

}  // namespace shell_test
