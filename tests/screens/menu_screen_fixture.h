// menu_screen_fixture.h: the map and the action menu run headless on the fake
// clock with recording hosts; the other screens record how they were handed
// over to, and the sheets of menu_sheets.h lie in the game folder.
#pragma once

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/present.h"
#include "screens/map_scene.h"
#include "screens/menu_sheets.h"
#include "screens/part_menu_scene.h"
#include "screens/screen_fixture.h"

namespace screen_test {

inline Scene* MakeMenuTestScene(int index) {
  if (index == SCENE_MAP) return new MapScene(g_fake_hosts->hosts());
  if (index == SCENE_PART_MENU) return new PartMenuScene(g_fake_hosts->hosts());
  constexpr int kVisited[] = {SCENE_TITLE,  SCENE_FLOW_CHART, SCENE_PLAY_DATA,
                              SCENE_GAME,   SCENE_MEMORY,     SCENE_CONFIG,
                              SCENE_VOLUME, SCENE_SAVE_LOAD,  SCENE_QUIT};
  for (int v : kVisited)
    if (v == index) return new VisitedScene;
  return nullptr;
}

class MenuScreenTest : public ScreenTest {
 protected:
  SceneFactory Factory() const override { return MakeMenuTestScene; }

  void SetUp() override {
    ScreenTest::SetUp();
    menu_sheets::WriteMenuSheetsOnce(g_app.renderer(), (folder_ / "cg").string() + "/");
    g_input.CreateMask();
    g_app.GetScene(SCENE_MAP)->SetReturnScene(SCENE_GAME);
    g_app.GetScene(SCENE_PART_MENU)->SetReturnScene(SCENE_GAME);
    MouseTo(5, 300);  // over nothing
  }
  void TearDown() override {
    g_input.ReleaseMask();
    ScreenTest::TearDown();
  }

  MapScene& Map() { return *static_cast<MapScene*>(g_app.GetScene(SCENE_MAP)); }
  PartMenuScene& Menu() { return *static_cast<PartMenuScene*>(g_app.GetScene(SCENE_PART_MENU)); }
  static int32_t& Local(int n) { return g_save_store.current().play.local_flags[n]; }

  // One tick of the current screen: its Run again while it asks.
  void Tick() {
    for (int i = 0; i < 10; ++i) {
      Scene* s = g_app.GetScene(g_app.current_scene());
      if (!s || s->Run() == 0) break;
    }
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Opens a screen as the game screen hands over to it.
  void Visit(int scene) {
    g_app.SetScene(scene);
    g_app.GetScene(scene)->SetReturnScene(SCENE_GAME);
    Ticks(2);
  }
  // The mouse to a point and a frame to follow it, then a key on the next.
  void ClickAt(int x, int y) {
    MouseTo(x, y);
    Tick();
    Key(KEY_LBUTTON);
    Tick();
  }
  void Press(int code) {
    Key(code);
    Tick();
  }
  uint32_t Pixel(int x, int y) const {
    int w = 0, h = 0;
    const uint32_t* image = platform::WindowImage(window_, &w, &h);
    return image && x < w && y < h ? image[y * w + x] & 0xFFFFFF : 0;
  }
  bool Shows(int x, int y, uint32_t pixel) const { return Near(Pixel(x, y), pixel); }
  static uint32_t SurfacePixel(DrawSurface* s, int x, int y) {
    const auto* bits = static_cast<const uint32_t*>(s->Lock());
    const uint32_t p = bits ? bits[y * s->Pitch() + x] & 0xFFFFFF : 0;
    s->Unlock();
    return p;
  }
};

}  // namespace screen_test
