// title_menu_fixture.h: the menu screens (play data, music room, CG gallery)
// run on their own, current in the application's scene table, with sheets of
// flat colours whose pixels tell which element was drawn where.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "screens/screen_fixture.h"

namespace screen_test {

// COLORREF 0x00BBGGRR as the screen holds it, 0x00RRGGBB.
constexpr uint32_t PixelOf(uint32_t colour) {
  return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

class TitleMenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    hosts_.cut_transitions = true;
    platform::ClearMessageBoxLog();
    MouseTo(1, 1);
    g_input.HitTest(window_);
  }

  // WriteSheet once per process (the game folder lives as long).
  void Sheet(const char* name, int w, int h, uint32_t colour, const std::vector<Patch>& patches) {
    static std::set<std::string> written;
    if (written.insert(name).second) WriteSheet(name, w, h, colour, patches);
  }
  void RemoveSheet(const char* name) {
    std::filesystem::remove(folder_ / "cg" / (std::string(name) + ".bmp"));
  }

  static uint32_t ScreenPixel(int x, int y) {
    DrawSurface* s = g_app.screen();
    const auto* bits = static_cast<const uint32_t*>(s->Lock());
    const uint32_t p = bits[static_cast<size_t>(y) * s->Pitch() + x];
    s->Unlock();
    return p & 0x00FFFFFF;
  }
  // The picture the checks look at: the screen surface, or what a test says.
  virtual uint32_t PixelAt(int x, int y) const { return ScreenPixel(x, y); }
  // The picture at (x, y) shows the sheet colour, allowing for masked blending.
  bool Shows(int x, int y, uint32_t colour) const { return Near(PixelAt(x, y), PixelOf(colour)); }
  static int MessageBoxes() { return static_cast<int>(platform::MessageBoxLog().size()); }

  // A frame of a scene as the tick runs it, with a key fired in it.
  static void RunFrame(Scene& scene) {
    for (int i = 0; i < 10 && scene.Run() != 0; ++i) {}
  }
  void KeyFrame(Scene& scene, int code) {
    Key(code);
    RunFrame(scene);
  }
  // The mouse moves onto (x, y), and a frame sees it.
  void HoverFrame(Scene& scene, int x, int y) {
    MouseTo(x, y);
    RunFrame(scene);
  }
  void ClickAt(Scene& scene, int x, int y) {
    HoverFrame(scene, x, y);
    KeyFrame(scene, KEY_LBUTTON);
  }
};

}  // namespace screen_test
