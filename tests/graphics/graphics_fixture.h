// graphics_fixture.h: a headless main window and initialised renderers for
// the renderer, surface and codec tests, plus file helpers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/draw_surface.h"
#include "graphics/renderer16.h"
#include "graphics/renderer32.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"

inline platform::WindowHandle MakeHeadlessWindow(int width, int height, int depth) {
  platform::headless::Install();
  platform::headless::SetDesktop({1920, 1080, depth, 60});
  platform::RegisterWindowClass("QuilveGraphicsTest", platform::DefWindowProc);
  return platform::CreateWindow("QuilveGraphicsTest", "test", width, height);
}

inline RendererDesc DescFor(platform::WindowHandle window, int32_t width, int32_t height,
                            int32_t bits) {
  return RendererDesc{kRendererDescSize, 0, 0, width, height, bits, window};
}

// A window and a renderer of either depth, initialised at the window's size.
class RendererTest : public ::testing::Test {
 protected:
  void TearDown() override {
    renderer_.reset();
    if (window_) platform::DestroyWindow(window_);
  }

  template <class R>
  R* Start(int32_t width = 64, int32_t height = 48, int desktop_depth = 32, int32_t bits = 16) {
    window_ = MakeHeadlessWindow(width, height, desktop_depth);
    auto r = std::make_unique<R>();
    const RendererDesc desc = DescFor(window_, width, height, bits);
    EXPECT_EQ(r->Init(&desc), 0);
    R* raw = r.get();
    renderer_ = std::move(r);
    return raw;
  }

  // The window's picture as shown, row by row.
  std::vector<uint32_t> Shown() const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    if (!image) return {};
    return std::vector<uint32_t>(image, image + static_cast<size_t>(w) * h);
  }

  platform::WindowHandle window_ = 0;
  std::unique_ptr<Renderer> renderer_;
};

// A fresh folder under the build directory for files a test writes. ctest runs
// every test in its own process at once, so the folder carries the test's name.
inline std::filesystem::path TestFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string test =
      info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  const std::filesystem::path dir =
      std::filesystem::path(QUILVE_BUILD_DIR) / "graphics_test_files" / test / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Deterministic noise for pixel blocks.
inline uint32_t NoiseAt(uint32_t seed, uint32_t k) {
  uint32_t v = (seed + 1) * 2654435761u ^ (k * 2246822519u);
  v ^= v >> 15;
  v *= 2246822519u;
  v ^= v >> 13;
  return v;
}
