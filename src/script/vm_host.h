// vm_host.h: VmHost, the one seam through which the interpreter reaches the
// rest of the program: the play state and system data, the application's
// scenes and sound front-end, input, the text system, the animations and the
// debug windows. The engine's host forwards to the global objects; tests give
// the interpreter a fake and run it headless.
#pragma once

#include <cstdint>
#include <string>

#include "core/save_record.h"
#include "core/system_data_layout.h"

class Surface;

class VmHost {
 public:
  virtual ~VmHost() = default;

  // ---- State the interpreter works on.
  virtual SaveRecord& CurrentRecord() = 0;
  // Null for an index outside the save slots.
  virtual const SaveRecord* Slot(int index) = 0;
  virtual SystemDataPayload& System() = 0;
  virtual void SaveSystemData() {}
  // SaveStore::ClearCurrent: a new play state for a replay.
  virtual void ClearCurrentRecord() {}
  // SaveStore::SaveSlot; 1 when saved.
  virtual int SaveToSlot(int /*index*/) { return 0; }

  // ---- Frame and screens.
  // Takes at most one queued window message, translates and dispatches it.
  virtual void PumpOneMessage() {}
  virtual void UpdateInput() {}
  virtual int HasKey() { return 0; }
  virtual int GetKey() { return 0; }
  virtual void ClearKey() {}
  virtual int CurrentScene() { return 7; }
  // The current scene's mode, 0 when the scene table has no object there.
  virtual int GetSceneMode() { return 0; }
  // Scene::SetMode on the current scene, when there is one.
  virtual void SetSceneMode(int /*mode*/) {}
  // Application::SetScene, then Scene::Enter on it when enter is set.
  virtual void SetScene(int /*index*/, bool /*enter*/) {}
  virtual void SetWaitDeadline(uint32_t /*ms_from_now*/) {}
  virtual void SetScriptWait(int /*on*/) {}
  virtual void HideCursor() {}
  // A modal box; caption null means the title string.
  virtual void ShowMessageBox(const char* /*text*/, const char* /*caption*/) {}
  virtual void DisableHitAreas() {}
  virtual void SetHitArea(int /*index*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {}

  // ---- Sound front-end.
  virtual void PlayBgm(int /*number*/, int /*loop*/, int /*force_record*/) {}
  virtual void StopBgm(int /*force*/) {}
  virtual void FadeBgm(int /*seconds*/) {}
  virtual int IsSoundEffectPlaying() { return 0; }
  virtual void PlayEffectSound(const char* /*name*/, int /*second_channel*/) {}
  virtual void StopEffectB() {}
  virtual void PlaySe(const char* /*name*/, uint32_t /*handle*/) {}
  virtual void StopSe(uint32_t /*handle*/) {}
  virtual void PlayVoice(const char* /*name*/, int /*loop*/) {}
  virtual void StopVoice() {}

  // ---- Message window and choices.
  // Pushes a history line; face, when given, receives the speaker name under
  // which mouth animations are looked up.
  virtual void PushMessage(const char* /*voice*/, const char* /*speaker*/, const char* /*message*/,
                           std::string* /*face*/) {}
  virtual void BeginMessagePage() {}
  virtual void FreeMessageHistory() {}
  virtual void OpenChoiceMenu(int /*count*/) {}
  virtual void SetChoice(int /*index*/, const char* /*text*/) {}

  // ---- Animations.
  virtual void StopMouthAnimations() {}
  virtual void StopBlinkAnimations() {}
  // One layer's blink slot (the layer number is the slot).
  virtual void StopBlinkAnimation(int /*layer*/) {}
  virtual void StopFullAnimations() {}
  virtual void StartBlinkTimer(int /*layer*/, const char* /*name*/, Surface* /*sheet*/, int32_t /*layer_x*/) {}
  virtual void SetMepachiTime(int32_t /*base*/, int32_t /*random*/, int32_t /*third*/) {}
  // Before destroying a picture face slots may draw from: stops those slots.
  virtual void ReleaseAnimationSheet(const Surface* /*picture*/) {}
  virtual void StartSpeakerAnimation(const char* /*face*/) {}
  virtual void DestroyLayerPictures() {}

  // ---- Weather.
  virtual void StartWeather(int /*type*/) {}
  virtual void StopWeather() {}
  virtual void RequestWeatherStop() {}
  // 1 when the mask picture loaded.
  virtual int LoadWeatherMask(const char* /*name*/) { return 0; }
  // After the screen shows a new game picture (a transition ended), so that
  // running weather draws over the new picture and not the old one.
  virtual void RefreshWeather() {}

  // ---- The rebuilt picture after a load.
  // 1 when the background picture loaded.
  virtual int LoadBackground(const char* /*name*/) { return 1; }
  virtual void FillBackground(uint8_t /*red*/, uint8_t /*green*/, uint8_t /*blue*/) {}
  virtual void DrawBackground() {}
  virtual void ApplyBlendMode(int /*mode*/, uint8_t /*red*/, uint8_t /*green*/, uint8_t /*blue*/) {}
  virtual void PlaceLayer(int /*layer*/, int /*x*/, int /*y*/, const char* /*name*/) {}
  virtual void SetTextWindowMode(int /*mode*/) {}
  virtual void DrawGameHud() {}
  virtual void PlayRebuildTransition() {}

  // ---- Debug windows.
  virtual void OnFlagChanged(uint8_t /*tag*/, int /*number*/) {}
  virtual bool SceneWindowOpen() { return false; }
  virtual void SetSceneWindowLine(int /*control_id*/, const char* /*text*/) {}
  virtual void SetSoundLabel(int /*index*/, const char* /*text*/) {}
};

// The host that forwards to the engine's global objects.
VmHost& EngineVmHost();
