// volume_scene.h: VolumeScene, scene 12, the volume screen: sliders and mutes
// for the master volume, music, voices, effects and four sound categories, a
// switch per speaker, a looping test sound per row, the default settings and
// the way on to the configuration screen. While it is shown the game's sounds
// are silenced and remembered; leaving restarts them.
#pragma once

#include <cstdint>

#include "screens/screen_scene.h"
#include "screens/screen_surface.h"
#include "script/play_state.h"
#include "sound/sound_constants.h"

class DrawSurface;

enum VolumeScenePhase : int {
  VOLUME_PHASE_LOAD = 0,
  VOLUME_PHASE_ENTER = 1,
  VOLUME_PHASE_PAGE = 2,
  VOLUME_PHASE_INPUT = 3,
  VOLUME_PHASE_CONFIRM = 4,
  VOLUME_PHASE_DRAG = 7,
};

enum VolumeHit : int {
  VOLUME_HIT_SLIDER_FIRST = 0,  // 0..7, row r
  VOLUME_HIT_TEST_FIRST = 18,   // 18..24, rows 1..7
  VOLUME_HIT_MASTER_MUTE = 34,
  VOLUME_HIT_MUTE_FIRST = 35,     // 35..41, rows 1..7
  VOLUME_HIT_SPEAKER_FIRST = 42,  // 42..62, speakers 0..20
  VOLUME_HIT_DEFAULTS = 69,
  VOLUME_HIT_RETURN = 70,
  VOLUME_HIT_CONFIG = 71,
  VOLUME_HIT_BOX_NO = 72,
  VOLUME_HIT_BOX_YES = 73,
};

constexpr int TEST_BGM_TRACK = 99;
constexpr int SOUND_TEST_FIRST = 17;  // tests 17..23 are rows 1..7
constexpr int kVolumeRows = 8;
constexpr int kVolumeTests = 7;
constexpr int kVolumeSpeakers = 21;
constexpr int kRememberedSounds = 20;  // ambient channels 1..20

class VolumeScene : public ScreenScene {
 public:
  VolumeScene();
  explicit VolumeScene(ScreenHosts hosts);
  ~VolumeScene() override;

  void Unload() override;
  int Run() override;
  // Stores the snapshot-taken flag: 1 when the game's sounds were already remembered.
  void SetPhase(int taken) override { snapshot_taken_ = taken; }
  void RestoreSnapshot(int stop_music) override;
  void TakeSnapshot() override;
  void Input() override;
  // The screen filled black, the hit areas registered again and the page drawn unlit.
  void Redraw();

  // A slider's value for the cursor's x: 39 gives 0, 440 gives 100.
  static int SliderValue(int x);
  // The knob's x for a value: 32 + value x 0.01 x 400, truncated.
  static int KnobX(int value);
  // A speaker is shown once its global flag is above 0; the last always is.
  static bool SpeakerShown(int speaker);
  // The channel a test sounds on (the music stream's handle for test 17).
  static SoundHandle TestChannel(int test);

  int remembered_music() const { return remembered_music_; }
  const char* remembered_sound(int i) const { return remembered_sounds_[i]; }
  int test_flag(int row) const {
    return row >= 1 && row <= kVolumeTests ? test_flags_[row - 1] : 0;
  }
  int snapshot_taken() const { return snapshot_taken_; }

 private:
  void Load();
  void EnterVisit();
  void BuildPage();
  void InitFromSettings();
  void SetupHitAreas();
  // Every channel the screen uses, the music stream too when asked.
  void StopAllSounds(bool with_music);

  // Tests (volume_scene_sound.cpp).
  void PlayTest(int test, bool start);
  void StartTestSound(int row);
  void StopTest(int test);
  void ApplyRow(int row, bool both_effect_channels);
  void ApplyAudibleRows();
  void RestoreMovieVolume();

  // Drawing (volume_scene_draw.cpp).
  void DrawPage(DrawSurface* target, int hover);
  void DrawSliders(DrawSurface* target, int hover);
  void DrawHighlight(DrawSurface* target, int hover);
  void DrawCaption(DrawSurface* target, int hover);
  void ComposePortraits();

  // Input.
  bool OnButton(int index);
  void SetSlider(int row, int value);
  void DragSlider(int row);
  void StepSlider(int row, int delta);
  void MoveFocus(int key);
  void ToggleMasterMute();
  void ToggleMute(int row);
  void ToggleSpeaker(int speaker);
  int CursorX() const;
  void ShowConfirm();
  void VolumeConfirmInput();
  void ConfirmYes();
  void BackToPage();
  void Return();
  void OpenConfig();

  ScreenSurface page_;
  ScreenSurface work_;
  ScreenSurface sheet_;
  ScreenSurface captions_;
  ScreenSurface please_wait_;
  int snapshot_taken_ = 0;
  int master_mute_copy_ = 0;
  int mute_copies_[kVolumeTests] = {};
  int voice_switches_[kVolumeSpeakers] = {};
  int test_flags_[kVolumeTests] = {};
  int remembered_music_ = 0;
  char remembered_sounds_[kRememberedSounds][kPathNameSize] = {};
};

// The scene table's entry for scene 12.
Scene* NewVolumeScene();
