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
  void UpdateBgmStream() override {}
  void InitMovie() override {}
  int PlayMovie(const char* /*name*/, const int32_t* /*rect*/, int /*slot*/) override { return 1; }
  int PlayMovieRecorded(const char* /*name*/, const int32_t* /*rect*/, int /*slot*/) override {
    return 1;
  }
  int PollMovie() override { return 0; }
  void SetMovieRate(int /*slot*/, int /*tenths*/) override {}
  void ToggleMoviePause() override {}
  void StopMovies(int /*n*/) override {}
  void CloseMovie() override {}

  void StopMouthAnimations() override {}
  void StopBlinkAnimations() override {}
  void StopBlinkAnimation(int /*layer*/) override {}
  void StopFullAnimations() override {}
  void StartBlinkTimer(int /*layer*/, const char* /*name*/, Surface* /*sheet*/,
                       int32_t /*layer_x*/) override {}
  void SetMepachiTime(int32_t /*base*/, int32_t /*random*/, int32_t /*third*/) override {}
  void ReleaseAnimationSheet(const Surface* /*picture*/) override {}
  void StartSpeakerAnimation(const char* /*face*/) override {}
  Renderer* PictureRenderer() override { return nullptr; }
  DrawSurface* Screen() override { return nullptr; }
  int LoadPicture(Surface* /*surface*/, const char* /*name*/) override { return 0; }
  void Present(const SurfaceRect* /*rect*/) override {}
  int PlayEffect(DrawSurface* /*source*/, int /*effect*/, const EffectParams* /*params*/,
                 const SurfaceRect* /*source_rect*/, const SurfaceRect* /*dest_rect*/) override {
    return 0;
  }
  void DrawStatusBar(int /*kind*/, DrawSurface* /*target*/) override {}
  void DrawBottomPanel(int /*mode*/, DrawSurface* /*target*/, int /*background_kind*/) override {}
  void DrawMenuButtons(DrawSurface* /*target*/, int /*hovered*/, uint8_t /*toggle0_on*/,
                       uint8_t /*toggle1_on*/) override {}
  int BitsPerPixel() override { return 24; }
  void SetFullColour(int /*on*/) override {}
  void StartWeather(int /*type*/) override {}
  void StopWeather() override {}
  void RequestWeatherStop() override {}
  int LoadWeatherMask(const char* /*name*/) override { return 0; }
  void RefreshWeather() override {}

  void PushMessage(const char* /*voice*/, const char* /*speaker*/, const char* /*message*/,
                   std::string* /*face*/) override {}
  void BeginMessagePage() override {}
  void FinishMessagePage(DrawSurface* /*target*/) override {}
  void FreeMessageHistory() override {}
  void SetTextWindowMode(int /*mode*/) override {}
  void SetMessageFontSize(int /*size*/) override {}
  void SetMessageFontFace(const char* /*face*/) override {}
  void AddMessageFontFace(const char* /*face*/) override {}
  const char* MessageFace() override { return ""; }

  void OnFlagChanged(uint8_t /*tag*/, int /*number*/) override {}
  bool SceneWindowOpen() override { return false; }
  void SetSceneWindowLine(int /*control_id*/, const char* /*text*/) override {}
  void SetSoundLabel(int /*index*/, const char* /*text*/) override {}
};
