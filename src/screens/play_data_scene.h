// play_data_scene.h: PlayDataScene, scene 6, the read-only record page: the
// story calendar and the counters of the current game, the play time that
// runs while the page is open, the play count, the completion, six medals,
// 24 achievement icons that open character profiles, and five name entries
// of which the player picks one.
#pragma once

#include <cstdint>

#include "screens/medal_animation.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Scene;

constexpr int kPlayDataIconCount = 24;
constexpr int kPlayDataNameCount = 5;
constexpr int kPlayDataMedalCount = 6;
// The global flag of each icon; icons 15, 16 and 17 share one.
constexpr int kPlayDataIconFlags[kPlayDataIconCount] = {
    20, 21, 22, 23, 25, 24, 35, 26, 27, 30, 28, 29, 31, 34, 33, 36, 36, 36, 32, 37, 38, 39, 40, 42};

// Hit areas.
constexpr int kPlayDataFirstMedal = 1;
constexpr int kPlayDataFirstName = 7;
constexpr int kPlayDataFirstLockedName = 12;
constexpr int kPlayDataFirstIcon = 17;
constexpr int kPlayDataLastIcon = kPlayDataFirstIcon + kPlayDataIconCount - 1;
constexpr int kPlayDataClose = 41;
constexpr int kPlayDataBack = 42;

// The local flag the chosen name entry is written to.
constexpr int kPlayDataNameFlag = 407;

struct PlayTime {
  uint32_t hours, minutes, seconds;
  friend bool operator==(const PlayTime&, const PlayTime&) = default;
};

class PlayDataScene : public ScreenScene {
 public:
  PlayDataScene();
  explicit PlayDataScene(ScreenHosts hosts);
  ~PlayDataScene() override;

  void Unload() override;
  int Run() override;
  void Input() override;

  // The saved play seconds plus the whole seconds since the start time;
  // 100 hours or more read 99:59:59.
  static PlayTime PlayTimeOf(uint32_t saved_seconds, uint32_t start_ms, uint32_t now_ms);
  // 100 x (how many of global flags 2..7 are at 1 or more) / 6, truncated.
  static int Completion(const int32_t* global_flags);
  // Where the caption of a hover lies on "p_playdata2"; medals look at
  // whether the hovered one was earned.
  static SurfaceRect CaptionSource(int hover, bool medal_earned);
  // Where icon 0..23 lies on the screen.
  static SurfaceRect IconPlace(int i);

  int profile_page() const { return profile_page_; }
  // The profile page the profile surface holds, -1 none.
  int profile_loaded() const { return profile_loaded_; }
  const MedalAnimation& medal_animation() const { return medal_animation_; }

 private:
  // Phases and input (play_data_scene.cpp).
  void Load();
  void SetupHitAreas();
  void Activate();
  void Return();
  // The profile picture of page 1..24 into the profile surface, unless it is
  // there already; a missing one is tried (and reported) once.
  bool LoadProfile(int page);

  // Drawing (play_data_draw.cpp).
  void Draw(DrawSurface* target);
  void DrawDigit(DrawSurface* target, int x, int y, int64_t digit);
  void DrawCalendar(DrawSurface* target);
  void DrawDate(DrawSurface* target);
  void DrawCounters(DrawSurface* target);
  void DrawPlayTime(DrawSurface* target);
  void DrawMedals(DrawSurface* target, int hover);
  void DrawIcons(DrawSurface* target);
  void DrawNames(DrawSurface* target, int hover);
  void DrawProfile(DrawSurface* target, int hover);

  ScreenSurface compose_;
  ScreenSurface work_;
  ScreenSurface page_;     // "p_playdata"
  ScreenSurface medal_;    // "medal"
  ScreenSurface caption_;  // "p_playdata2"
  ScreenSurface profile_;
  MedalAnimation medal_animation_;
  int profile_page_ = -1;
  int profile_loaded_ = -1;
  uint32_t profile_missing_ = 0;  // bit p - 1: page p's picture could not be loaded
};

// The scene table's entry for scene 6.
Scene* NewPlayDataScene();
