// music_room_scene.h: MusicRoomScene, scene 10: the game's 20 music tracks in
// rows; choosing a row plays its track, a stop button silences it and a
// return button goes back to the title, whose own music then starts again.
#pragma once

#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Scene;

constexpr int kMusicRoomRowCount = 20;
constexpr int kMusicRoomReturn = 30;
constexpr int kMusicRoomStop = 31;

class MusicRoomScene : public ScreenScene {
 public:
  MusicRoomScene();
  explicit MusicRoomScene(ScreenHosts hosts);
  ~MusicRoomScene() override;

  void Unload() override;
  int Run() override;
  void Input() override;

  // The keyboard's focus after key Up (38) or Down (40).
  static int FocusAfter(int key, int focus);

  int playing_row() const { return playing_row_; }
  int track(int row) const { return row >= 0 && row < kMusicRoomRowCount ? tracks_[row] : 0; }

 private:
  void Load();
  void SetupHitAreas();
  void DrawHover(DrawSurface* target, int hover);
  void DrawPlaying(DrawSurface* target);
  void Activate();
  void Leave();

  ScreenSurface compose_;
  ScreenSurface page_;  // "p_music"
  ScreenSurface rows_;  // "p_music2"
  int playing_row_ = -1;
  int tracks_[kMusicRoomRowCount] = {};
};

// The scene table's entry for scene 10.
Scene* NewMusicRoomScene();
