// game_frame.cpp: the game frame's overlay, drawn by the game screen when it exists.
#include "screens/game_frame.h"

#include "core/scene.h"
#include "screens/game_scene.h"
#include "screens/screens_globals.h"

void DrawGameFrame(DrawSurface* target) {
  if (auto* game = dynamic_cast<GameScene*>(g_app.GetScene(SCENE_GAME))) {
    game->ComposeGameFrame(target);
    return;
  }
  if (g_choice_menu.IsOpen()) g_choice_menu.Draw(target, -1);
}
