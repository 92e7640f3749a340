// engine_face_anime_host.cpp: the engine's FaceAnimeHost. The slots are the global
// animation system's; the sprite layers and their pictures are the
// interpreter's live layer records and its live background name and picture
// (a colour fill clears the name, so no face starts on the fill).
#include "entry/engine_face_anime_host.h"

#include <cstring>
#include <string>

#include "core/globals.h"
#include "graphics/draw_surface.h"

namespace {

class EngineHost : public FaceAnimeHost {
 public:
  void StopKutiAll() override { g_anime_system.StopKutiAll(); }
  int StartKuti(int slot, const char* name, Surface* sheet, int layer_x) override {
    return g_anime_system.StartKuti(slot, name, sheet, layer_x);
  }
  int StartGroupKuti(int slot, const char* name, Surface* sheet, int layer_x,
                     const char* group) override {
    return g_anime_system.StartGroupKuti(slot, name, sheet, layer_x, group);
  }
  void StopFullAnimeAll() override { g_anime_system.StopFullAnimeAll(); }
  void StartFullAnime(int slot, const char* name, Surface* sheet, int layer_x) override {
    g_anime_system.StartFullAnime(slot, name, sheet, layer_x);
  }

  const char* LayerPictureName(int layer) override {
    if (layer < 0 || layer >= kLayerCount) return "";
    const char* name = g_scenario_vm.Layer(layer).name;
    text_.assign(name, strnlen(name, sizeof(LayerRecord::name)));
    return text_.c_str();
  }
  int LayerX(int layer) override {
    return (layer >= 0 && layer < kLayerCount) ? g_scenario_vm.Layer(layer).x : 0;
  }
  Surface* LayerPicture(int layer) override { return g_scenario_vm.LayerPicture(layer); }
  const char* BackgroundName() override {
    const char* name = g_scenario_vm.BackgroundName();
    background_.assign(name, strnlen(name, kPathNameSize));
    return background_.c_str();
  }
  Surface* BackgroundSurface() override {
    DrawSurface* background = g_scenario_vm.BackgroundSurface();
    return (background && background->Width() > 0) ? background : nullptr;
  }

 private:
  std::string text_;
  std::string background_;
};

}  // namespace

FaceAnimeHost& EngineFaceAnimeHost() {
  static EngineHost host;
  return host;
}
