// anime_system.h: AnimeSystem, the wait cursor and face animations. For now
// it holds its start-up state only.
#pragma once

class DrawSurface;

class AnimeSystem {
 public:
  AnimeSystem() = default;
  AnimeSystem(const AnimeSystem&) = delete;
  AnimeSystem& operator=(const AnimeSystem&) = delete;
  virtual ~AnimeSystem() = default;

  int LoadCursor() {
    cursor_loaded_ = 1;
    return 1;
  }
  void HideCursor() {}
  void Release() { cursor_loaded_ = 0; }
  int cursor_loaded() const { return cursor_loaded_; }

  // ---- Stand-ins for what the game screen calls every frame and at page
  // ends; the face animation replaces them.
  void ShowCursor(DrawSurface* /*surface*/) {}
  void EraseCursor(DrawSurface* /*surface*/) {}
  void DrawCursor() {}
  int FrameHook() { return 0; }
  void UpdateFullAnime() {}
  void StopMepachi(int /*slot*/) {}
  // ---- End of the stand-ins.

 private:
  int cursor_loaded_ = 0;
};
