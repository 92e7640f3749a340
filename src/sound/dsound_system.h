// dsound_system.h: DSoundSystem, the sound system on the platform mixer: the
// output device, the channel table (buffers and streams), the wave pack, and
// every channel operation behind a SoundHandle.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "sound/sound_buffer.h"
#include "sound/sound_system.h"

// The listener record of 3D sound (kept for its operations; 3D is never on).
struct SoundListener {
  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};
  float front[3] = {0, 0, 1};
  float top[3] = {0, 1, 0};
  float distance_factor = 1.0f;
  float rolloff_factor = 1.0f;
  float doppler_factor = 1.0f;
};

// Callers name a sound by SoundHandle, and each operation has to find the channel and copy behind
// it before the mixer is touched. LoadSoundAt and ChannelAt take a plain table index instead, so
// passing them a handle would address the wrong slot. UseDevice comes before Init, and Init before
// the sound operations, because Refused holds until initialised_ is set.
class DSoundSystem : public SoundSystem {
 public:
  DSoundSystem() = default;
  ~DSoundSystem() override;

  // The output to use instead of the default one; before Init.
  void UseDevice(std::unique_ptr<platform::AudioDevice> device);
  // The pointer is borrowed: device_ keeps ownership, so it must not be deleted or kept past this
  // object.
  platform::AudioDevice* device() { return device_.get(); }

  void Shutdown() override;
  SoundHandle PrepareBuffer(int index) override;
  int CreateSound(const char* name, int copies) override;
  int CreateStream(const char* name) override;
  void Play(SoundHandle handle) override;
  void PlayLoop(SoundHandle handle, int loop_start) override;
  void Stop(SoundHandle handle) override;
  int LoadSound(SoundHandle handle, const char* name) override;
  int IsPlaying(SoundHandle handle) override;
  int GetDurationMs(SoundHandle handle) override;
  void SetDisabled(int flag) override;
  void ReleaseSound(SoundHandle handle) override;
  void ReleaseAll() override;
  // The Change and Set names share one implementation, so a rule added to SetFrequency covers both
  // entry points.
  void ChangeFrequency(SoundHandle handle, int hz) override { SetFrequency(handle, hz); }
  void SetFrequency(SoundHandle handle, int hz) override;
  void AddFrequency(SoundHandle handle, int delta) override;
  void ChangePan(SoundHandle handle, int pan) override { SetPan(handle, pan); }
  void SetPan(SoundHandle handle, int pan) override;
  void AddPan(SoundHandle handle, int delta) override;
  // Hard left is pan -10000 and hard right is 10000, the two ends of the range that
  // SoundBuffer::SetPan clamps to.
  void PanLeft(SoundHandle handle) override { SetPan(handle, DSBPAN_LEFT); }
  void PanRight(SoundHandle handle) override { SetPan(handle, DSBPAN_RIGHT); }
  void ChangeVolume(SoundHandle handle, int volume) override { SetVolume(handle, volume); }
  void SetVolume(SoundHandle handle, int volume) override;
  void AddVolume(SoundHandle handle, int delta) override;
  void PlayLoopFrom(SoundHandle handle, int ms) override;
  void FadeOut(SoundHandle handle, int seconds) override;
  void FadeCut(SoundHandle handle, int seconds) override;
  void StopAllPlaying() override;
  // The 3 is a table index, not a handle; handles for this channel start at 0x30000, which is
  // CHANNEL_EFFECT_A.
  int LoadSoundChannel3(const char* name) override { return LoadSoundAt(3, name); }
  void FadeCutDefault(SoundHandle handle, int ignored) override;
  void FadeOutChecked(SoundHandle handle, int seconds) override;
  void ClearFx(SoundHandle handle) override;
  void SetEchoFx(SoundHandle handle, const void* params) override;
  void SetChorusFx(SoundHandle handle, const void* params) override;
  void SetCompressorFx(SoundHandle handle, const void* params) override;
  void SetDistortionFx(SoundHandle handle, const void* params) override;
  void SetFlangerFx(SoundHandle handle, const void* params) override;
  void SetGargleFx(SoundHandle handle, const void* params) override;
  void SetParamEqFx(SoundHandle handle, const void* params) override;
  void SetReverbFx(SoundHandle handle, const void* params, int preset) override;
  uint32_t GetDataBytes(SoundHandle handle) override;
  int GetPositionMs(SoundHandle handle) override;

  int Create3DListener();
  int FindFreeChannel() const;
  // A handle carries the channel index above bit 16 and the copy index below it: 0x50002 is
  // channel 5, copy 2, and CHANNEL_VOICE (0x10000) is channel 1, copy 0.
  static void SplitHandle(SoundHandle handle, int* index, int* copy);
  int LoadSoundAt(int index, const char* name);
  // An HRESULT: 0 on success (and when already initialised).
  int32_t Init(platform::WindowHandle window, const char* pack_path, int use_3d, int channel_count,
               int cooperative_level, int channels, int rate, int bits);
  int IsInitialised() const { return initialised_; }
  int CreateBlankSound(int channels, int rate, int bits);
  void QueueNext(SoundHandle handle, const char* name, int32_t volume, int loop) override;
  int GetVolume(SoundHandle handle);
  void SeekMs(SoundHandle handle, int ms);
  void Update(SoundHandle handle) override;
  void Pause(SoundHandle handle);
  void Resume(SoundHandle handle, int value);
  void Set3DPosition(SoundHandle handle, const float* position, const float* velocity);
  int GetFadeState(SoundHandle handle) override;
  double GetSampleLevel(SoundHandle handle, uint32_t byte_offset);
  void CommitListener();
  void GetListener(SoundListener* parameters) const;
  void SetListener(const SoundListener& parameters);
  void SetListenerPosition(float x, float y, float z);
  void SetListenerOrientation(float x, float y, float z);

  // The channel at an index (null when empty or outside the table).
  SoundBuffer* ChannelAt(int index) const;
  int channel_count() const { return channel_count_; }

 private:
  int32_t CreatePrimaryBuffer(int channels, int rate, int bits);
  // True while sound is switched off or Init has not succeeded; the two causes are not told apart.
  bool Refused() const { return disabled_ != 0 || initialised_ == 0; }
  SoundBuffer* Channel(SoundHandle handle, int* copy) const;
  // Runs fn (channel, copy) when the handle names a channel.
  template <class Fn>
  void WithChannel(SoundHandle handle, Fn fn) const;
  // The channel is passed by value, so ownership moves in with the call; a channel that is not
  // moved on into the table is destroyed with the argument.
  template <class T>
  int PutNewChannel(std::unique_ptr<T> channel);
  // Null until there is a device. SoundBuffer::CreateDsBuffer answers a null mixer with -1, so the
  // result can be handed to it unchecked.
  platform::AudioMixer* Mixer() const { return device_ ? &device_->Mixer() : nullptr; }

  // Must stay declared before channels_: members are destroyed in reverse order, and a dying
  // SoundBuffer still calls its mixer to stop and release its buffers.
  std::unique_ptr<platform::AudioDevice> device_;
  bool listener_ = false;
  SoundListener listener_parameters_;
  // Owns the channels through the base type. Play, loop, fade, seek and stop are virtual and so
  // reach a stream's own version, while volume, pan and frequency run the same SoundBuffer code
  // for both kinds.
  std::vector<std::unique_ptr<SoundBuffer>> channels_;
  bool table_ = false;
  int channel_count_ = 0;
  int initialised_ = 0;
  int use_3d_ = 0;
};
