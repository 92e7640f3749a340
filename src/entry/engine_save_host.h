// engine_save_host.h: EngineSaveHost, the save store's calls into the running
// engine when a slot is loaded.
#pragma once

#include "core/save_store_host.h"

// Lets the save store act on the running engine through an interface, with no state of its own.
// Most overrides pass straight to one global object; those that need a scene do nothing when it is
// missing. SystemShellSteps connects its instance to the store in InitApplication.
class EngineSaveHost : public SaveStoreHost {
 public:
  void FreeMessageHistory() override;
  void StopBgm(int force) override;
  void PlayBgm(int number, int loop, int force_record) override;
  void RebuildScreen() override;
  void RebuildScreenFromSave() override;
  // Numbers 1 to 255 start that weather; 0 or 256 ends with it stopped.
  void RestoreWeather(int32_t weather) override;
  void PlayEffectSound(const char* name, int second_channel) override;
  void StopEffectA() override;
  void StopEffectB() override;
  void PlaySe(const char* name, uint32_t handle) override;
  void StopSe(uint32_t handle) override;
  void HideCursor() override;
  void SetGameMode(int mode) override;
  void SetGameToggle(int toggle) override;
  void SetTextOutput(int on) override;
  void CloseChoiceMenu() override;
  void ClearHover() override;
  void Seek(int32_t position) override;
  void Run() override;
  void RefreshFlagWindow() override;
  void ReportLoadFailure() override;
};
