// scene_table.cpp: the screens of the scene table, by index.
#include "entry/scene_table.h"

#include "core/application.h"
#include "screens/entrance_scene.h"
#include "screens/game_scene.h"
#include "screens/logo_scene.h"
#include "screens/save_load_scene.h"
#include "screens/map_scene.h"
#include "screens/part_menu_scene.h"
#include "screens/config_scene.h"
#include "screens/volume_scene.h"

namespace {

using MakeScene = Scene* (*)();

// Filled by index as the screens are built; an empty entry leaves the slot
// empty, which the tick treats as a screen that never runs.
constexpr MakeScene kSceneTable[SCENE_COUNT] = {
    NewLogoScene, NewEntranceScene, nullptr, nullptr, nullptr, nullptr, nullptr, NewGameScene,
    nullptr, nullptr, nullptr, NewConfigScene, NewVolumeScene, NewSaveLoadScene, nullptr, NewMapScene,
    NewPartMenuScene,
};

}  // namespace

Scene* NewScene(int index) {
  if (index < 0 || index >= SCENE_COUNT || !kSceneTable[index]) return nullptr;
  return kSceneTable[index]();
}
