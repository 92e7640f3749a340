// save_store_host.h: SaveStoreHost, the one place where loading a slot reaches
// the rest of the engine (text history, music, picture, sounds, cursor, game
// screen, interpreter, flag window). Every call does nothing by default, so the
// save store works alone; the engine installs a host that forwards each call.
#pragma once

#include <cstdint>

class SaveStoreHost {
 public:
  virtual ~SaveStoreHost() = default;

  virtual void FreeMessageHistory() {}    // TextSystem::FreeLines
  virtual void StopBgm(int /*force*/) {}  // Application::StopBgm
  virtual void PlayBgm(int /*number*/, int /*loop*/, int /*force_record*/) {
  }                                                    // Application::PlayBgm
  virtual void RebuildScreen() {}                      // ScenarioVM::RebuildScreen
  virtual void RebuildScreenFromSave() {}              // ScenarioVM::RebuildScreenFromSave
  virtual void RestoreWeather(int32_t /*weather*/) {}  // ParticleEffect: the record's, 0 stops it
  virtual void PlayEffectSound(const char* /*name*/, int /*second_channel*/) {}
  virtual void StopEffectA() {}
  virtual void StopEffectB() {}
  virtual void PlaySe(const char* /*name*/, uint32_t /*handle*/) {}
  virtual void StopSe(uint32_t /*handle*/) {}
  virtual void HideCursor() {}                   // AnimeSystem::HideCursor
  virtual void SetGameMode(int /*mode*/) {}      // Scene::SetMode on the game screen
  virtual void SetGameToggle(int /*toggle*/) {}  // Scene::SetToggle on the game screen
  virtual void SetTextOutput(int /*on*/) {}      // the text system's output switch
  virtual void CloseChoiceMenu() {}              // ChoiceMenu::Close
  virtual void ClearHover() {}                   // Scene::ClearHover on the current scene
  virtual void Seek(int32_t /*position*/) {}     // ScenarioVM::Seek
  virtual void Run() {}                          // ScenarioVM::Run(0)
  virtual void RefreshFlagWindow() {}            // ScenarioVM::RefreshFlagWindow
  // A slot that was in use could not be read back: the player is told.
  virtual void ReportLoadFailure() {}
};
