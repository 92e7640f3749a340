// engine_face_anime_host.cpp: the engine's FaceAnimeHost. The sprite layers are the
// interpreter's live layer records, the background the play state's; the
// animation slots have no animation system behind them yet, so the starts and
// stops change nothing.
#include "entry/engine_face_anime_host.h"

#include <cstring>
#include <string>

#include "core/globals.h"

namespace {

class EngineHost : public FaceAnimeHost {
 public:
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
