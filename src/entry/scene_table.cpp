// scene_table.cpp: the screens of the scene table, by index.
#include "entry/scene_table.h"

#include "core/application.h"
#include "screens/cg_gallery_scene.h"
#include "screens/config_scene.h"
#include "screens/entrance_scene.h"
#include "screens/flow_chart_scene.h"
#include "screens/game_scene.h"
#include "screens/logo_scene.h"
#include "screens/map_scene.h"
#include "screens/memory_scene.h"
#include "screens/music_room_scene.h"
#include "screens/part_menu_scene.h"
#include "screens/play_data_scene.h"
#include "screens/save_load_scene.h"
#include "screens/volume_scene.h"

namespace {

using MakeScene = Scene* (*)();

// Filled by index as the screens are built; an empty entry leaves the slot
// empty, which the tick treats as a screen that never runs.
constexpr MakeScene kSceneTable[SCENE_COUNT] = {
    NewLogoScene,       // 0
    NewEntranceScene,   // 1
    nullptr,            // 2
    NewFlowChartScene,  // 3
    nullptr,            // 4
    nullptr,            // 5
    NewPlayDataScene,   // 6
    NewGameScene,       // 7
    NewCgGalleryScene,  // 8
    NewMemoryScene,     // 9
    NewMusicRoomScene,  // 10
    NewConfigScene,     // 11
    NewVolumeScene,     // 12
    NewSaveLoadScene,   // 13
    nullptr,            // 14
    NewMapScene,        // 15
    NewPartMenuScene,   // 16
};

}  // namespace

Scene* NewScene(int index) {
  if (index < 0 || index >= SCENE_COUNT || !kSceneTable[index]) return nullptr;
  return kSceneTable[index]();
}
