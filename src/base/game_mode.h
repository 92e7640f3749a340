// game_mode.h: the modes of the game screen (Scene::SetMode on scene 7) that
// the interpreter, the save store and the screens set and test.
#pragma once

enum GameSceneMode : int {
  GAME_MODE_READ = 1,
  GAME_MODE_READ_AFTER_LOAD = 2,
  GAME_MODE_AUTO = 3,
  GAME_MODE_SKIP = 6,
  GAME_MODE_REPLAY_STARTED = 8,
  GAME_MODE_MOVIE = 9,
  GAME_MODE_CUT_MOVIE = 10,
  GAME_MODE_CLICK_WAIT = 12,
  GAME_MODE_PAGE_WAIT = 13,
  GAME_MODE_PAGE_END = 14,
  GAME_MODE_IGNORED = 15,
  GAME_MODE_MAP = 16,
  GAME_MODE_BACK_FROM_MAP = 17,
  GAME_MODE_PART_MENU = 18,
  GAME_MODE_BACK_FROM_PART_MENU = 19,
  GAME_MODE_AREA_SELECT = 21,
};
