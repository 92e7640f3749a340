// scene_table.cpp: the screens of the scene table, by index.
#include "entry/scene_table.h"

#include "core/application.h"
#include "screens/flow_chart_scene.h"
#include "screens/game_scene.h"
#include "screens/memory_scene.h"

namespace {

using MakeScene = Scene* (*)();

// Filled by index as the screens are built; an empty entry leaves the slot
// empty, which the tick treats as a screen that never runs.
constexpr MakeScene kSceneTable[SCENE_COUNT] = {
    nullptr, nullptr, nullptr, NewFlowChartScene, nullptr, nullptr, nullptr, NewGameScene,
    nullptr, NewMemoryScene,
};

}  // namespace

Scene* NewScene(int index) {
  if (index < 0 || index >= SCENE_COUNT || !kSceneTable[index]) return nullptr;
  return kSceneTable[index]();
}
