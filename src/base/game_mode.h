// game_mode.h: the modes of the game screen (Scene::SetMode on scene 7) that
// the interpreter, the save store and the screens set and test.
#pragma once

constexpr int kGameModeRead = 1;
constexpr int kGameModeAuto = 3;
constexpr int kGameModeSkip = 6;
constexpr int kGameModeReplay = 8;
constexpr int kGameModeKeyWaitMovie = 9;
constexpr int kGameModeMovie = 10;  // a cut movie plays until its end or a key
constexpr int kGameModeKeyWait = 12;
constexpr int kGameModeMap = 16;
constexpr int kGameModePartMenu = 18;
constexpr int kGameModeAreaSelect = 21;
