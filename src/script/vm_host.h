// vm_host.h: VmHost, the seam through which the interpreter reaches the rest
// of the program, split by role: the play state and system data, the screens
// and input, the sound front-end, the pictures and animations, the message
// window, the debug windows. The entry's host forwards each call to the global
// objects; tests give the interpreter a fake and run it headless.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/surface_rect.h"
#include "script/save_record.h"
#include "script/system_data_layout.h"

class DrawSurface;
class Renderer;
class Surface;
struct EffectParams;

// The state the interpreter works on.
class VmStateHost {
 public:
  virtual ~VmStateHost() = default;
  virtual SaveRecord& CurrentRecord() = 0;
  // Null for an index outside the save slots.
  virtual const SaveRecord* Slot(int index) = 0;
  virtual SystemDataPayload& System() = 0;
  virtual void SaveSystemData() = 0;
  // SaveStore::ClearCurrent: a new play state for a replay.
  virtual void ClearCurrentRecord() = 0;
  // SaveStore::SaveSlot; 1 when saved.
  virtual int SaveToSlot(int index) = 0;
};

// The frame, the scenes, input and the choice menu.
class VmScreenHost {
 public:
  virtual ~VmScreenHost() = default;
  // Takes at most one queued window message, translates and dispatches it.
  virtual void PumpOneMessage() = 0;
  virtual void UpdateInput() = 0;
  virtual int HasKey() = 0;
  virtual int GetKey() = 0;
  virtual void ClearKey() = 0;
  virtual int CurrentScene() = 0;
  // The current scene's mode, 0 when the scene table has no object there.
  virtual int GetSceneMode() = 0;
  // Scene::SetMode on the current scene, when there is one.
  virtual void SetSceneMode(int mode) = 0;
  // Application::SetScene, then Scene::Enter on it when enter is set.
  virtual void SetScene(int index, bool enter) = 0;
  virtual void SetWaitDeadline(uint32_t ms_from_now) = 0;
  virtual void SetScriptWait(int on) = 0;
  virtual void HideCursor() = 0;
  // A modal box; caption null means the title string.
  virtual void ShowMessageBox(const char* text, const char* caption) = 0;
  virtual void DisableHitAreas() = 0;
  virtual void SetHitArea(int index, int x, int y, int width, int height) = 0;
  virtual void OpenChoiceMenu(int count) = 0;
  virtual void SetChoice(int index, const char* text) = 0;
};

// The sound front-end.
class VmSoundHost {
 public:
  virtual ~VmSoundHost() = default;
  virtual void PlayBgm(int number, int loop, int force_record) = 0;
  virtual void StopBgm(int force) = 0;
  virtual void FadeBgm(int seconds) = 0;
  virtual int IsSoundEffectPlaying() = 0;
  virtual void PlayEffectSound(const char* name, int second_channel) = 0;
  virtual void StopEffectB() = 0;
  virtual void PlaySe(const char* name, uint32_t handle) = 0;
  virtual void StopSe(uint32_t handle) = 0;
  virtual void PlayVoice(const char* name, int loop) = 0;
  virtual void StopVoice() = 0;
  // Keeps the music stream fed while a step waits.
  virtual void UpdateBgmStream() = 0;

  // Movies; rect is x, y, width, height.
  virtual void InitMovie() = 0;
  virtual int PlayMovie(const char* name, const int32_t* rect, int slot) = 0;
  virtual int PlayMovieRecorded(const char* name, const int32_t* rect, int slot) = 0;
  // 1 while a movie plays.
  virtual int PollMovie() = 0;
  virtual void SetMovieRate(int slot, int tenths) = 0;
  virtual void ToggleMoviePause() = 0;
  virtual void StopMovies(int n) = 0;
  virtual void CloseMovie() = 0;
};

// The pictures: the surfaces the interpreter composes on, the screen they go
// to, transitions, the game screen's HUD and the animations drawn over them.
class VmPictureHost {
 public:
  virtual ~VmPictureHost() = default;
  virtual void StopMouthAnimations() = 0;
  virtual void StopBlinkAnimations() = 0;
  // One layer's blink slot (the layer number is the slot).
  virtual void StopBlinkAnimation(int layer) = 0;
  virtual void StopFullAnimations() = 0;
  virtual void StartBlinkTimer(int layer, const char* name, Surface* sheet, int32_t layer_x) = 0;
  virtual void SetMepachiTime(int32_t base, int32_t random, int32_t third) = 0;
  // Before destroying a picture face slots may draw from: stops those slots.
  virtual void ReleaseAnimationSheet(const Surface* picture) = 0;
  virtual void StartSpeakerAnimation(const char* face) = 0;

  // The renderer that owns the interpreter's surfaces and the screen surface;
  // both null in a game without graphics.
  virtual Renderer* PictureRenderer() = 0;
  virtual DrawSurface* Screen() = 0;
  // Loads the picture of that name into surface; 1 when it loaded (the loader
  // tells the player of a missing one).
  virtual int LoadPicture(Surface* surface, const char* name) = 0;
  // Shows a rectangle of the screen surface in the window (null: all of it).
  virtual void Present(const SurfaceRect* rect) = 0;
  // A numbered transition from source to the screen; 1 once it is shown.
  virtual int PlayEffect(DrawSurface* source, int effect, const EffectParams* params,
                         const SurfaceRect* source_rect, const SurfaceRect* dest_rect) = 0;
  // The game screen's HUD onto target; nothing when there is no game screen.
  // kind is handed to the game screen as given (0 when composing, 1 after a load).
  virtual void DrawStatusBar(int kind, DrawSurface* target) = 0;
  virtual void DrawBottomPanel(int mode, DrawSurface* target, int background_kind) = 0;
  virtual void DrawMenuButtons(DrawSurface* target, int hovered, uint8_t toggle0_on,
                               uint8_t toggle1_on) = 0;
  // 16 or 24, as the renderer was chosen; the glyph path's full-colour flag.
  virtual int BitsPerPixel() = 0;
  virtual void SetFullColour(int on) = 0;

  // Weather.
  virtual void StartWeather(int type) = 0;
  virtual void StopWeather() = 0;
  virtual void RequestWeatherStop() = 0;
  // 1 when the mask picture loaded.
  virtual int LoadWeatherMask(const char* name) = 0;
  // After the screen shows a new game picture (a transition ended), so that
  // running weather draws over the new picture and not the old one.
  virtual void RefreshWeather() = 0;
};

// The message window and its history.
class VmTextHost {
 public:
  virtual ~VmTextHost() = default;
  // Pushes a history line; face, when given, receives the speaker name under
  // which mouth animations are looked up.
  virtual void PushMessage(const char* voice, const char* speaker, const char* message,
                           std::string* face) = 0;
  // Lays the newest history line out and starts its page.
  virtual void BeginMessagePage() = 0;
  // Draws what is left of the page onto target at once.
  virtual void FinishMessagePage(DrawSurface* target) = 0;
  virtual void FreeMessageHistory() = 0;
  virtual void SetTextWindowMode(int mode) = 0;
  // The message font: its size (the line template follows), its face, and a
  // face added to the message fonts.
  virtual void SetMessageFontSize(int size) = 0;
  virtual void SetMessageFontFace(const char* face) = 0;
  virtual void AddMessageFontFace(const char* face) = 0;
  // The face message lines are drawn in.
  virtual const char* MessageFace() = 0;
};

// The flag and scenario debug windows.
class VmDebugHost {
 public:
  virtual ~VmDebugHost() = default;
  virtual void OnFlagChanged(uint8_t tag, int number) = 0;
  virtual bool SceneWindowOpen() = 0;
  virtual void SetSceneWindowLine(int control_id, const char* text) = 0;
  virtual void SetSoundLabel(int index, const char* text) = 0;
};

// Everything the interpreter calls, in one object it is given.
class VmHost : public VmStateHost,
               public VmScreenHost,
               public VmSoundHost,
               public VmPictureHost,
               public VmTextHost,
               public VmDebugHost {};
