// audio.h: the software mixer that stands in for DirectSound, and the output
// device that drives it (SDL's audio callback, or a device pulled by hand).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

struct AudioFormat {
  int channels = 2;  // 1 or 2
  int rate = 44100;  // 100..100000
  int bits = 16;     // 8 (unsigned) or 16 (signed little-endian)
  int BlockAlign() const { return channels * bits / 8; }
  int BytesPerSecond() const { return BlockAlign() * rate; }
  bool IsValid() const;
};

// Status bits, with the values the sound code has always tested.
constexpr uint32_t kAudioStatusPlaying = 0x1;
constexpr uint32_t kAudioStatusLooping = 0x4;

constexpr int32_t kAudioVolumeMin = -10000;  // silent
constexpr int32_t kAudioVolumeMax = 0;
constexpr int32_t kAudioPanLeft = -10000;
constexpr int32_t kAudioPanRight = 10000;
constexpr int kAudioFrequencyMin = 100;
constexpr int kAudioFrequencyMax = 100000;

constexpr int kAudioOutputRate = 44100;  // the mix is always 44.1 kHz stereo 16-bit
constexpr uint32_t kAudioMaxBufferBytes = 256u << 20;

// Buffers are named by an id (> 0); 0 is never a buffer. Every operation returns
// 0 on success and -1 for an unknown id or a bad argument. All of them lock: the
// device's callback mixes on its own thread.
class AudioMixer {
 public:
  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // A zeroed buffer of `bytes` (rounded down to whole frames); 0 on failure.
  int CreateBuffer(const AudioFormat& format, uint32_t bytes);
  void ReleaseBuffer(int id);
  int BufferCount() const;

  // Lock hands out a private copy of bytes [offset, offset + n) (n cut at the
  // buffer's end; `locked` gets the bytes granted); Unlock commits it. Writing
  // and decoding between the two never holds up the mixing thread.
  uint8_t* Lock(int id, uint32_t offset, uint32_t bytes, uint32_t* locked);
  int Unlock(int id);

  int Play(int id, bool loop);  // from the current position
  int Stop(int id);             // keeps the position
  int SetCurrentPosition(int id, uint32_t byte_pos);
  int GetCurrentPosition(int id, uint32_t* byte_pos) const;
  int GetStatus(int id, uint32_t* status) const;
  int GetFormat(int id, AudioFormat* format, uint32_t* bytes) const;

  int SetVolume(int id, int32_t volume);  // hundredths of a dB, clamped
  int GetVolume(int id, int32_t* volume) const;
  int SetPan(int id, int32_t pan);
  int GetPan(int id, int32_t* pan) const;
  int SetFrequency(int id, int hz);
  int GetFrequency(int id, int* hz) const;

  // Mixes `frames` stereo frames into `out` (interleaved L R), advancing every
  // playing buffer. Saturates instead of wrapping.
  void Mix(int16_t* out, int frames);

  // Gain for a volume in hundredths of a decibel: 10^(v/2000), 0 at -10000.
  static float VolumeToGain(int32_t volume);

  // Headless play: before every buffer operation the mixer silently mixes the
  // output time that has passed on the engine's clock (the fake clock in
  // tests), so sounds end and cursors move without an output device.
  void DriveByClock();

  // Realtime output: a buffer that starts playing is first mixed one Mix call
  // later, so that the settings its owner makes right after Play (a volume, a
  // pan) are in place before its first sample, whenever the callback runs.
  void DeferStarts(bool on);

  // Keeps a copy of everything mixed from now on, to check a real output path.
  void StartCapture();
  std::vector<int16_t> TakeCapture();

 private:
  struct Buffer;
  Buffer* Find(int id) const;
  std::unique_lock<std::mutex> Locked() const;
  void CatchUp() const;
  void MixLocked(int16_t* out, int frames) const;
  static void MixBuffer(Buffer& b, float* acc, int frames);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Buffer>> buffers_;  // index = id - 1
  mutable std::vector<float> acc_;
  bool clock_driven_ = false;
  bool defer_starts_ = false;
  mutable uint32_t last_ms_ = 0;
  mutable uint64_t carry_ = 0;
  bool capturing_ = false;
  mutable std::vector<int16_t> capture_;
};

// An output for one mixer. Realtime devices pull on their own thread; a manual
// device is pulled by whoever owns it (tests, headless runs).
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  AudioMixer& Mixer() { return mixer_; }
  virtual bool IsRealtime() const = 0;
  // Manual devices: mix `frames` frames into out (nullptr discards them).
  virtual void Pull(int16_t* out, int frames);
  // Callbacks served so far, and the frames they asked for.
  virtual uint64_t FramesServed() const { return 0; }

 private:
  AudioMixer mixer_;
};

// A device that only mixes when pulled.
std::unique_ptr<AudioDevice> OpenManualAudioDevice();
// A device whose mixer keeps up with the engine's clock (see DriveByClock).
std::unique_ptr<AudioDevice> OpenClockAudioDevice();
// SDL's default output at 44.1 kHz stereo 16-bit; nullptr when none opens.
std::unique_ptr<AudioDevice> OpenSystemAudioDevice();
// What the engine opens: the system device, or a clock-driven one when
// QUILVE_HEADLESS is set; nullptr when the system device fails (the game then
// runs silently).
std::unique_ptr<AudioDevice> OpenAudioDevice();

}  // namespace platform
