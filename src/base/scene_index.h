// scene_index.h: the indices of the application's scene table, named once for
// every layer that switches or asks for a scene.
#pragma once

constexpr int SCENE_COUNT = 18;
constexpr int SCENE_LOGO = 0;
constexpr int SCENE_TITLE = 1;
constexpr int SCENE_FLOW_CHART = 3;
constexpr int SCENE_PLAY_DATA = 6;
constexpr int SCENE_GAME = 7;
constexpr int SCENE_CG_GALLERY = 8;
constexpr int SCENE_MEMORY = 9;
constexpr int SCENE_MUSIC_ROOM = 10;
constexpr int SCENE_CONFIG = 11;
constexpr int SCENE_VOLUME = 12;
constexpr int SCENE_SAVE_LOAD = 13;
constexpr int SCENE_MAP = 15;
constexpr int SCENE_PART_MENU = 16;
constexpr int SCENE_QUIT = 17;
