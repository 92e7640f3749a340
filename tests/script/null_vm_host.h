// null_vm_host.h: a VmHost that answers as an empty program would, for tests,
// benchmarks and fuzz targets that override only what they watch. The state
// accessors stay abstract: each fake owns the records it hands out.
#pragma once

#include "script/vm_host.h"

class NullVmHost : public VmHost {
 public:
  void SaveSystemData() override {}
  void ClearCurrentRecord() override {}
  int SaveToSlot(int /*index*/) override { return 0; }

  void PumpOneMessage() override {}
  void UpdateInput() override {}
  int HasKey() override { return 0; }
  int GetKey() override { return 0; }
  void ClearKey() override {}
  int CurrentScene() override { return 7; }
  int GetSceneMode() override { return 0; }
  void SetSceneMode(int /*mode*/) override {}
  void SetScene(int /*index*/, bool /*enter*/) override {}
  void SetWaitDeadline(uint32_t /*ms_from_now*/) override {}
  void SetScriptWait(int /*on*/) override {}
  void HideCursor() override {}
  void ShowMessageBox(const char* /*text*/, const char* /*caption*/) override {}
  void DisableHitAreas() override {}
  void SetHitArea(int /*index*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) override {}
  void OpenChoiceMenu(int /*count*/) override {}
  void SetChoice(int /*index*/, const char* /*text*/) override {}

  void PlayBgm(int /*number*/, int /*loop*/, int /*force_record*/) override {}
  void StopBgm(int /*force*/) override {}
  void FadeBgm(int /*seconds*/) override {}
  int IsSoundEffectPlaying() override { return 0; }
  void PlayEffectSound(const char* /*name*/, int /*second_channel*/) override {}
  void StopEffectB() override {}
  void PlaySe(const char* /*name*/, uint32_t /*handle*/) override {}
  void StopSe(uint32_t /*handle*/) override {}
  void PlayVoice(const char* /*name*/, int /*loop*/) override {}
  void StopVoice() override {}

  void StopMouthAnimations() override {}
  void StopBlinkAnimations() override {}
  void StopBlinkAnimation(int /*layer*/) override {}
  void StopFullAnimations() override {}
  void StartBlinkTimer(int /*layer*/, const char* /*name*/, Surface* /*sheet*/, int32_t /*layer_x*/) override {}
  void SetMepachiTime(int32_t /*base*/, int32_t /*random*/, int32_t /*third*/) override {}
  void ReleaseAnimationSheet(const Surface* /*picture*/) override {}
  void StartSpeakerAnimation(const char* /*face*/) override {}
  void DestroyLayerPictures() override {}
  int LoadBackground(const char* /*name*/) override { return 1; }
  void FillBackground(uint8_t /*red*/, uint8_t /*green*/, uint8_t /*blue*/) override {}
  void DrawBackground() override {}
  void ApplyBlendMode(int /*mode*/, uint8_t /*red*/, uint8_t /*green*/, uint8_t /*blue*/) override {
  }
  void PlaceLayer(int /*layer*/, int /*x*/, int /*y*/, const char* /*name*/) override {}
  void DrawGameHud() override {}
  void PlayRebuildTransition() override {}
  void StartWeather(int /*type*/) override {}
  void StopWeather() override {}
  void RequestWeatherStop() override {}
  int LoadWeatherMask(const char* /*name*/) override { return 0; }
  void RefreshWeather() override {}

  void PushMessage(const char* /*voice*/, const char* /*speaker*/, const char* /*message*/,
                   std::string* /*face*/) override {}
  void BeginMessagePage() override {}
  void FreeMessageHistory() override {}
  void SetTextWindowMode(int /*mode*/) override {}

  void OnFlagChanged(uint8_t /*tag*/, int /*number*/) override {}
  bool SceneWindowOpen() override { return false; }
  void SetSceneWindowLine(int /*control_id*/, const char* /*text*/) override {}
  void SetSoundLabel(int /*index*/, const char* /*text*/) override {}
};
