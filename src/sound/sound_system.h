// sound_system.h: SoundSystem, the interface through which the program makes
// sound; DSoundSystem (dsound_system.h) is its one implementation. Channels are
// named by SoundHandle values (index << 16 | copy).
#pragma once

#include <cstdint>

#include "base/pack_archive.h"
#include "base/string.h"
#include "platform/window.h"
#include "sound/sound_constants.h"

// Gives callers one set of operations on sounds and streams, addressed by handle. Creating,
// loading, starting, stopping and asking about a sound are pure virtual, so a derived class has to
// supply them. The other operations have bodies here that do nothing or return a constant, so a
// derived class overrides what it supports and a call to the rest has no effect. The disabled flag
// is only stored and returned here: no body in the class consults it, so acting on it is left to
// the derived class.
class SoundSystem {
 public:
  SoundSystem() = default;
  virtual ~SoundSystem() = default;
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  virtual int Reserved(int, int, int, int) { return 0; }
  virtual void Shutdown() {}
  // The default 0 is also the handle of index 0, copy 0, so it does not by itself signal a
  // failure.
  virtual SoundHandle PrepareBuffer(int) { return 0; }
  virtual int CreateSound(const char* name, int copies) = 0;
  virtual int CreateStream(const char* name) = 0;
  virtual void Play(SoundHandle handle) = 0;
  virtual void PlayLoop(SoundHandle handle, int loop_start) = 0;
  virtual void Stop(SoundHandle handle) = 0;
  virtual int LoadSound(SoundHandle handle, const char* name) = 0;
  virtual int IsPlaying(SoundHandle handle) = 0;
  virtual int GetDurationMs(SoundHandle handle) = 0;
  // The value is kept as given. An override that does not call this body must set disabled_
  // itself, or disabled() returns a stale answer.
  virtual void SetDisabled(int flag) { disabled_ = flag; }
  virtual void ReleaseSound(SoundHandle) {}
  virtual void ReleaseAll() {}
  virtual void ChangeFrequency(SoundHandle, int) {}
  virtual void SetFrequency(SoundHandle, int) {}
  virtual void AddFrequency(SoundHandle, int) {}
  virtual void ChangePan(SoundHandle, int) {}
  virtual void SetPan(SoundHandle, int) {}
  virtual void AddPan(SoundHandle, int) {}
  virtual void PanLeft(SoundHandle) {}
  virtual void PanRight(SoundHandle) {}
  virtual void ChangeVolume(SoundHandle, int) {}
  virtual void SetVolume(SoundHandle, int) {}
  virtual void AddVolume(SoundHandle, int) {}
  virtual void PlayLoopFrom(SoundHandle, int) {}
  virtual void FadeOut(SoundHandle, int) {}
  virtual void FadeCut(SoundHandle, int) {}
  virtual void StopAllPlaying() {}
  // The default answers 1, where the other defaults that return a value answer 0.
  virtual int LoadSoundChannel3(const char*) { return 1; }
  virtual void FadeCutDefault(SoundHandle, int) {}
  virtual void FadeOutChecked(SoundHandle, int) {}
  virtual void ClearFx(SoundHandle) {}
  virtual void SetEchoFx(SoundHandle, const void*) {}
  virtual void SetChorusFx(SoundHandle, const void*) {}
  virtual void SetCompressorFx(SoundHandle, const void*) {}
  virtual void SetDistortionFx(SoundHandle, const void*) {}
  virtual void SetFlangerFx(SoundHandle, const void*) {}
  virtual void SetGargleFx(SoundHandle, const void*) {}
  virtual void SetParamEqFx(SoundHandle, const void*) {}
  virtual void SetReverbFx(SoundHandle, const void*, int) {}
  virtual uint32_t GetDataBytes(SoundHandle) { return 0; }
  virtual int GetPositionMs(SoundHandle) { return 0; }
  // The stream operations the sound front-end also calls.
  virtual void QueueNext(SoundHandle, const char*, int32_t, int) {}
  virtual void Update(SoundHandle) {}
  virtual int GetFadeState(SoundHandle) { return 0; }

  int disabled() const { return disabled_; }

 protected:
  PackArchive wave_pack_;
  platform::WindowHandle window_ = 0;
  int disabled_ = 0;
  String pack_path_;
};
