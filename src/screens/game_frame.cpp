// game_frame.cpp: the game frame's overlay.
#include "screens/game_frame.h"

#include "core/scene.h"
#include "screens/screens_globals.h"

void DrawGameFrame(DrawSurface* target) {
  if (g_choice_menu.IsOpen()) {
    g_choice_menu.Draw(target);
    return;
  }
  if (Scene* game = g_app.GetScene(SCENE_GAME)) {
    game->DrawStatusBar(0, target);
    game->DrawMenuButtons(target, -1, 0, 0, 0);
  }
}
