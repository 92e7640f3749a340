// demo_driver.h: the generated demo game played headless through the real
// start-up and shut-down: the main loop is replaced by a script that ticks
// the application on the fake clock and gives input to the main window as
// the player would. The scenario test and the real-window check's reference
// frames both drive the demo this way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "entry/system_shell_steps.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"

namespace demo_test {

// Writes the demo game into folder with the generator; false when it failed.
inline bool MakeDemoFolder(const std::string& generator, const std::string& sources,
                           const std::string& folder) {
  const std::string command = "'" + generator + "' '" + sources + "' '" + folder + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}

class DemoDriver : public SystemShellSteps {
 public:
  using Play = std::function<void(DemoDriver&)>;
  DemoDriver(platform::FakeClock* clock, Play play) : clock_(clock), play_(std::move(play)) {}

  void RunMainLoop() override { play_(*this); }

  // What is queued goes to the window procedure, then one tick; the loop is
  // woken every 10 ms. The current scene is noted whenever it changes.
  void Tick() {
    platform::Message msg{};
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    g_app.Tick();
    clock_->Advance(10);
    if (scenes.empty() || scenes.back() != g_app.current_scene())
      scenes.push_back(g_app.current_scene());
    if (after_tick) after_tick();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Ticks until done() holds, at most limit of them; whether it held.
  bool TicksUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) Tick();
    return done();
  }
  // To (x, y) of the picture; in full screen, to the point of the screen
  // that shows it.
  void MoveTo(int x, int y) {
    if (platform::IsFullScreen(window())) {
      const platform::DisplayMode desktop = platform::GetDesktopMode();
      const platform::Rect area =
          platform::FitPicture(kScreenWidth, kScreenHeight, desktop.width, desktop.height);
      x = area.left + (x * (area.right - area.left) + kScreenWidth - 1) / kScreenWidth;
      y = area.top + (y * (area.bottom - area.top) + kScreenHeight - 1) / kScreenHeight;
    }
    platform::headless::MouseMove(window(), x, y);
    Ticks(2);
  }
  void Click() {
    platform::headless::MouseButton(window(), platform::kVkLButton, true);
    Tick();
    platform::headless::MouseButton(window(), platform::kVkLButton, false);
    Ticks(3);
  }
  void Press(int vk) {
    platform::headless::KeyDown(window(), vk);
    Tick();
    platform::headless::KeyUp(window(), vk);
    Ticks(3);
  }
  // Clicks, each followed by a short pause for waits, until done() holds.
  bool ClickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) {
      Click();
      Ticks(20);
    }
    return done();
  }
  void CloseWindow() {
    platform::headless::Close(window());
    Tick();
  }

  // FNV-1a over the presented pixels inside the rectangle.
  uint64_t Checksum(int x0, int y0, int x1, int y1) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window(), &w, &h);
    uint64_t sum = 1469598103934665603ull;
    for (int y = y0; image && y < y1 && y < h; ++y)
      for (int x = x0; x < x1 && x < w; ++x)
        sum = (sum ^ (image[y * w + x] & 0xFFFFFF)) * 1099511628211ull;
    return sum;
  }
  uint64_t Checksum() const { return Checksum(0, 0, kScreenWidth, kScreenHeight); }
  uint32_t Pixel(int x, int y) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window(), &w, &h);
    return image && x >= 0 && y >= 0 && x < w && y < h ? image[y * w + x] & 0xFFFFFF : 0xFFFFFFFF;
  }
  // The presented picture as a binary PPM.
  bool SaveFrame(const std::string& path) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window(), &w, &h);
    if (!image) return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int i = 0; i < w * h; ++i) {
      const char rgb[3] = {static_cast<char>(image[i] >> 16), static_cast<char>(image[i] >> 8),
                           static_cast<char>(image[i])};
      out.write(rgb, 3);
    }
    return static_cast<bool>(out);
  }

  std::vector<int> scenes;
  // Called after every tick, for a driver that watches each one.
  std::function<void()> after_tick;

 private:
  platform::FakeClock* clock_;
  Play play_;
};

}  // namespace demo_test
