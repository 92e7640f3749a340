// sound_buffer.h: SoundBuffer, an in-memory sound channel: the sound decoded
// whole and copied into 1..MAX_SOUND_COPIES mixer buffers, so that it can sound
// several times at once. Music derives SoundStream from it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/window.h"
#include "sound/sound_data.h"

class SoundBuffer : public SoundData {
 public:
  SoundBuffer() = default;
  ~SoundBuffer() override;

  void Release() override;

  // Effects exist only on buffers made for them, which nothing here makes:
  // CreateFx reports failure and the setters do nothing.
  virtual void* CreateFx(int copy, const void* effect_class, const void* iid);
  virtual void UpdatePosition(int copy);
  void Attach(PackArchive* pack, const String* pack_path, int use_3d,
              platform::WindowHandle window);
  void Load(const char* name, int copies);
  virtual void Open(const char* name);
  void MakeBlank(int channels, int rate, int bits);
  // Fills the next copy; the copy filled, or -1.
  virtual int CreateDsBuffer(platform::AudioMixer* device);

  void ChangeFrequency(int copy, int hz) { SetFrequency(copy, hz); }
  void SetFrequency(int copy, int hz);
  void AddFrequency(int copy, int delta);
  void ChangePan(int copy, int pan) { SetPan(copy, pan); }
  void SetPan(int copy, int pan);
  void AddPan(int copy, int delta);
  void PanLeft(int copy) { SetPan(copy, DSBPAN_LEFT); }
  void PanRight(int copy) { SetPan(copy, DSBPAN_RIGHT); }
  void ChangeVolume(int copy, int volume) { SetVolume(copy, volume); }
  void SetVolume(int copy, int volume);
  void AddVolume(int copy, int delta);
  int GetVolume(int copy) const;  // -10000 without the copy

  virtual void Play(int copy);
  virtual void PlayLooping(int copy, int loop_start);
  virtual void PlayLoopFrom(int copy, int ms);
  virtual void FadeOut(int copy, int seconds);
  virtual void FadeCut(int copy, int seconds);
  virtual void Stop(int copy);
  virtual void SeekMs(int ms);
  void ClearFx(int copy);
  void SetEchoFx(int copy, const void* params);
  void SetChorusFx(int copy, const void* params);
  void SetCompressorFx(int copy, const void* params);
  void SetDistortionFx(int copy, const void* params);
  void SetFlangerFx(int copy, const void* params);
  void SetGargleFx(int copy, const void* params);
  void SetParamEqFx(int copy, const void* params);
  void SetReverbFx(int copy, const void* params, int preset);
  void Set3DPosition(int copy, const float* position, const float* velocity);

  int IsPlaying(int copy) const;
  int GetDurationMs() const { return duration_ms_; }
  int GetPositionMs() const { return position_ms_; }
  int GetCopyCount() const { return copy_count_; }
  // The 16-bit sample at a byte offset of the PCM x -1/32768; 0.0 outside it.
  double GetSampleLevel(uint32_t byte_offset) const;
  virtual void Pause() {}
  virtual void Resume(int) {}

  // The mixer buffer of a copy, 0 when it has none.
  int CopyId(int copy) const;

 protected:
  bool HasCopies() const { return has_copies_; }
  void ResetCopies();  // the copy array: copy-count entries, all without a buffer
  void ReleaseCopies();
  void SetEffect(int copy, const void* params);

  std::vector<int> copies_;  // mixer buffer ids, 0 = not made
  bool has_copies_ = false;
  platform::AudioMixer* mixer_ = nullptr;
  float position3d_[3] = {0, 0, 0};
  float velocity3d_[3] = {0, 0, 0};
  int use_3d_ = 0;
  platform::WindowHandle window_ = 0;
};
