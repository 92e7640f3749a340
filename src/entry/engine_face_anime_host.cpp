// engine_face_anime_host.cpp: the engine's FaceAnimeHost. The slots are the global
// animation system's; the sprite layers are the interpreter's live layer
// records, the background the play state's. The interpreter keeps no layer or
// background pictures yet, so LayerPicture and BackgroundSurface stay null and
// the slots started with them draw nothing.
#include "entry/engine_face_anime_host.h"

#include <cstring>
#include <string>

#include "core/globals.h"

namespace {

class EngineHost : public FaceAnimeHost {
 public:
  void StopKutiAll() override { g_anime_system.StopKutiAll(); }
  int StartKuti(int slot, const char* name, Surface* sheet, int layer_x) override {
    return g_anime_system.StartKuti(slot, name, sheet, layer_x);
  }
  int StartGroupKuti(int slot, const char* name, Surface* sheet, int layer_x, const char* group) override {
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
  int LayerX(int layer) override { return (layer >= 0 && layer < kLayerCount) ? g_scenario_vm.Layer(layer).x : 0; }
  const char* BackgroundName() override {
    const char* name = g_save_store.current().play.background;
    background_.assign(name, strnlen(name, kPathNameSize));
    return background_.c_str();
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
