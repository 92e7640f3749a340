// game_picture_host.h: GamePictureHost, what the wait cursor, the face
// animation and the weather share from the running game: the renderer that
// owns their surfaces, the screen surface they draw on, the picture loader and
// the main window's timers.
#pragma once

#include <cstdint>

class DrawSurface;
class Renderer;
class Surface;

class GamePictureHost {
 public:
  virtual ~GamePictureHost() = default;

  // Null before the graphics start (and in a game that has none).
  virtual Renderer* PictureRenderer() = 0;
  virtual DrawSurface* Screen() = 0;
  // Loads the picture of that name into surface; 1 when it loaded.
  virtual int LoadPicture(Surface* surface, const char* name) = 0;
  // Timers of the main window; they only wake the main loop.
  virtual void SetWindowTimer(uint32_t id, uint32_t period_ms) = 0;
  virtual void KillWindowTimer(uint32_t id) = 0;
};
