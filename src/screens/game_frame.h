// game_frame.h: what the game screen puts over the snapshot when the engine
// asks for the game frame (Application::RenderGameFrame).
#pragma once

class DrawSurface;

// The open choice menu alone, else the game screen's status bar and buttons.
void DrawGameFrame(DrawSurface* target);
