// application.h: Application, the hub object: process arguments, window,
// renderer and screen surfaces, the scene table, data folders and file names,
// the sound and movie front-end and the state of the music queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/pack_archive.h"
#include "base/scene_index.h"
#include "base/string.h"
#include "platform/window.h"
#include "sound/dsound_system.h"
#include "sound/movie_player.h"

class DrawSurface;
class Renderer;
class Scene;
class Surface;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

// The scene object for a table index, or null where the table has none.
using SceneFactory = Scene* (*)(int index);
// What the game screen draws over the snapshot for RenderGameFrame (the open
// choice menu, else the HUD); the screens own it, the entry installs it.
using GameFrameDrawer = void (*)(DrawSurface* target);

// 1 unless the name is a speaker's voice (8 characters, the 8th naming the
// speaker) and that speaker's voices or all voices are switched off.
int VoiceAllowed(const char* name);

class Application {
 public:
  Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  virtual ~Application();

  // Start-up: arguments, paths and names, scene objects, graphics pack. 1.
  int Init(void* instance, void* previous_instance, const char* command_line, int show_command);
  int SetScene(int index);
  Scene* GetScene(int index) const;
  int InitGraphics(platform::WindowHandle window, int width, int height);
  void LocateGraphics();
  void LocateSound();
  // The folder where the data disc is mounted (ending in '/'), empty when none.
  std::string FindDataDisc() const;
  int LoadImage(Surface* surface, const char* name);
  int ImageExists(const char* name) const;
  void CenterWindow();
  void SnapshotScreen();
  DrawSurface* RenderGameFrame();
  // Runs the current scene until it yields; 0 when the index has no scene.
  int Tick();
  void Release();

  // Sound and movie front-end.
  int VoiceVolume(const char* name);
  void SetChannelVolume(SoundHandle handle, int volume, uint8_t use_given_mute, uint8_t given_mute);
  void ApplyPendingFrequency(SoundHandle handle, int hz);
  int LoadVoiceChannel(const char* name);
  // The sound lookup into any channel, without playing it or asking the
  // speaker switches (the volume screen's test sounds).
  int LoadSoundChannel(SoundHandle handle, const char* name) { return LoadByLookup(handle, name); }
  void PlayVoice(const char* name, int loop);
  void StopVoice();
  void PlayEffectSound(const char* name, int second_channel);
  void StopEffectA();
  void StopEffectB();
  void PlaySe(const char* name, SoundHandle handle);
  void StopSe(SoundHandle handle);
  void StopAllSe();
  void RestartChannelSilently(SoundHandle handle);
  void PlayFlagWindowSound();
  void PlayBgm(int number, int loop, int force_record);
  void BgmService(int force);
  int LocateBgm(char* out, const char* file_name);
  void FadeBgm(int seconds);
  void StopBgm(int force);
  int IsBgmPlaying();
  void UpdateBgmStream();
  void ClearNextBgm();
  int PlayMovie(const char* name, const int32_t* rect, int slot);
  int PlayMovieRecorded(const char* name, const int32_t* rect, int slot);
  void InitMovie();
  int PollMovie();
  void SetMovieRate(int slot, int value);
  void ToggleMoviePause();
  void StopMovies(int n);
  void CloseMovie();

  // The game screen's queries (application_game.cpp).
  int VoicePlaying();
  // 1 while the script wait's deadline lies ahead; once it has passed, the
  // deadline is cleared and the answer is 0.
  int WaitPending();
  // The entry installs the scene table; tests and tools make scenes of their
  // own. Without a factory every slot is empty.
  void SetSceneFactory(SceneFactory factory) { scene_factory_ = factory; }
  // Null: RenderGameFrame returns the snapshot as it is.
  void SetGameFrameDrawer(GameFrameDrawer drawer) { game_frame_drawer_ = drawer; }

  platform::WindowHandle window() const { return window_; }
  Renderer* renderer() const { return renderer_.get(); }
  DrawSurface* screen() const { return screen_; }
  DrawSurface* snapshot() const { return snapshot_; }
  PackArchive& graphics_pack() { return graphics_pack_; }
  const String& title() const { return title_; }
  const String& program_folder() const { return program_folder_; }
  const String& program_file() const { return program_file_; }
  const String& disc_label() const { return disc_label_; }
  const String& voice_folder() const { return voice_folder_; }
  const String& image_folder() const { return image_folder_; }
  const char* command_line() const { return command_line_ ? command_line_.get() : ""; }
  int show_command() const { return show_command_; }
  int full_colour() const { return full_colour_; }
  void SetFullColour(int on) { full_colour_ = on; }
  uint32_t* start_time() { return &start_time_; }
  int current_scene() const { return current_scene_; }
  int bits_per_pixel() const { return bits_per_pixel_; }
  DSoundSystem& sound_system() { return sound_system_; }
  MoviePlayer& movie_player() { return movie_player_; }
  SoundHandle music_handle() const { return music_handle_; }
  int queued_music() const { return queued_music_; }
  int sound_pack_found() const { return sound_pack_found_; }
  const char* sound_pack_name() const { return sound_pack_name_; }
  const char* graphics_pack_name() const { return graphics_pack_name_; }
  const char* save_file_name() const { return save_file_name_; }
  uint32_t wait_deadline() const { return wait_deadline_; }
  uint8_t wait_on() const { return wait_on_; }
  // The deadline alone: a wait in skip mode sets it without the wait-on flag.
  void SetWaitDeadline(uint32_t deadline) { wait_deadline_ = deadline; }
  void SetWaitOn(uint8_t on) { wait_on_ = on; }
  void ClearWait() { wait_on_ = 0; }
  int pending_frequency() const { return pending_frequency_; }
  void SetPendingFrequency(int hz) { pending_frequency_ = hz; }
  int auto_save_slot() const { return auto_save_slot_; }
  const std::string& sound_pack_path() const { return sound_pack_path_; }
  const std::string& graphics_pack_path() const { return graphics_pack_path_; }

 private:
  void SplitProgramPath(const std::string& path);
  void CreateScenes();
  // The path of a file in a folder of the data disc ("cg", "voice", ...),
  // empty when no disc is mounted.
  std::string DiscPath(const char* folder, const char* name) const;
  static bool UsableDataName(const char* name);
  // The sound file lookup: the pack's .eog, then the voice folder's .eog and .wav.
  int LoadByLookup(SoundHandle handle, const char* name);
  // The track file of a music number into path (260 characters); 0 when none.
  int FindTrack(int number, char* path);
  // A new stream for the track, at the music volume, started.
  void StartTrack(const char* path, int number, int loop, bool record);
  int32_t PlayMovieFrom(const char* name, const int32_t* rect, int slot, bool loop_each_attempt);
  int32_t MovieVolume() const;

  void* instance_ = nullptr;
  void* previous_instance_ = nullptr;
  platform::WindowHandle window_ = 0;
  std::unique_ptr<char[]> command_line_;
  int show_command_ = 0;
  std::unique_ptr<Renderer> renderer_;
  DrawSurface* screen_ = nullptr;
  PackArchive graphics_pack_;
  DrawSurface* snapshot_ = nullptr;
  String title_;
  String program_folder_;
  String program_file_;
  String disc_label_;
  String voice_folder_;
  String image_folder_;
  int full_colour_ = 0;
  uint32_t start_time_ = 0;
  int current_scene_ = 0;
  std::unique_ptr<Scene> scenes_[SCENE_COUNT];
  int bits_per_pixel_ = 0;
  DSoundSystem sound_system_;
  MoviePlayer movie_player_;  // after the sound system: it goes first, with its mixer buffers
  uint32_t movie_pause_count_ = 0;
  int sound_pack_found_ = 0;
  SoundHandle music_handle_ = 0;
  int queued_music_ = -1;
  int queued_loop_ = 0;
  char sound_pack_name_[16] = {};
  char graphics_pack_name_[16] = {};
  char save_file_name_[32] = {};
  uint32_t wait_deadline_ = 0;
  uint8_t wait_on_ = 0;
  int pending_frequency_ = -1;
  int auto_save_slot_ = 0;

  SceneFactory scene_factory_ = nullptr;
  GameFrameDrawer game_frame_drawer_ = nullptr;
  std::string sound_pack_path_;
  std::string graphics_pack_path_;
};
