// audio_mixer.cpp: software mixing of the sound buffers into 44.1 kHz stereo.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless.h"

namespace platform {

namespace {

// Sound buffers live in numbered slots, and the operations on them work under one mutex. Mixing
// adds each playing buffer, resampled from its own rate and scaled by its left and right gains,
// into a float accumulator, and the sum is then clamped to 16 bits. Time moves forward either when
// a device asks for frames through Mix or, once DriveByClock is on, when an operation takes the
// mutex through Locked and first mixes the elapsed time with no output. Both routes meet in
// MixLocked, which needs the mutex already held.
constexpr uint64_t kOne = uint64_t{1} << 32;  // 32.32 fixed-point frame positions
constexpr uint32_t kMaxCatchUpMs = 60000;
constexpr float kFracScale = 1.0f / 65536.0f;  // of the fraction's top 16 bits

inline float Fraction(uint64_t pos) {
  // The lower 16 bits of the fraction are dropped, so the result stays in [0, 1). A position of
  // 1.5 frames has 0x8000 in these bits, and 0x8000 / 65536 gives 0.5.
  return static_cast<float>(static_cast<int32_t>((pos >> 16) & 0xFFFF)) * kFracScale;
}

template <int kBits>
inline float SampleAt(const uint8_t* p) {
  if constexpr (kBits == 8) {
    // Unsigned 8-bit samples are recentred and scaled to the 16-bit range: 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512.
    return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
  } else {
    int16_t v;
    std::memcpy(&v, p, 2);  // little-endian hosts only, like the data
    return static_cast<float>(v);
  }
}

}  // namespace

bool AudioFormat::IsValid() const {
  return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
         rate >= kAudioFrequencyMin && rate <= kAudioFrequencyMax;
}

// CreateBuffer makes data a whole number of frames, at least one, so frames - 1 is a valid index
// wherever it is used.
struct AudioMixer::Buffer {
  AudioFormat format;
  std::vector<uint8_t> data;
  uint32_t frames = 0;
  // The copy Lock hands out; its size is the number of bytes Unlock writes back.
  std::vector<uint8_t> staging;
  uint32_t lock_offset = 0;
  bool locked = false;
  bool playing = false;
  bool looping = false;
  bool starting = false;  // playing, but not mixed before the next Mix call
  uint64_t pos = 0;       // frames, 32.32
  int frequency = 0;
  int32_t volume = 0;
  int32_t pan = 0;
  float gain_l = 1.0f;
  float gain_r = 1.0f;

  // Has to run after each change to volume or pan, because mixing reads only the two gains. Pan
  // only weakens the opposite side: with volume 0 and pan 2000 the left gain is
  // VolumeToGain(-2000) = 0.1 and the right stays 1.
  void UpdateGains() {
    const float g = VolumeToGain(volume);
    gain_l = g;
    gain_r = g;
    if (pan > 0) gain_l = g * VolumeToGain(-pan);
    if (pan < 0) gain_r = g * VolumeToGain(pan);
  }
};

AudioMixer::AudioMixer() = default;
// Defined here, where Buffer is complete, because destroying the unique_ptrs needs the full type.
AudioMixer::~AudioMixer() = default;

float AudioMixer::VolumeToGain(int32_t volume) {
  if (volume <= kAudioVolumeMin) return 0.0f;
  if (volume >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

// The caller must hold the mutex and use the pointer only while holding it, since ReleaseBuffer
// can destroy the buffer afterwards. A released slot gives null, just like an id out of range.
AudioMixer::Buffer* AudioMixer::Find(int id) const {
  if (id <= 0 || static_cast<size_t>(id) > buffers_.size()) return nullptr;
  return buffers_[id - 1].get();
}

int AudioMixer::CreateBuffer(const AudioFormat& format, uint32_t bytes) {
  if (!format.IsValid()) return 0;
  const uint32_t align = static_cast<uint32_t>(format.BlockAlign());
  // With 4-byte frames, 1003 bytes become 1000; a request smaller than one frame becomes 0 and is
  // refused below.
  bytes -= bytes % align;
  if (bytes == 0 || bytes > kAudioMaxBufferBytes) return 0;
  auto b = std::unique_ptr<Buffer>(new (std::nothrow) Buffer);
  if (!b) return 0;
  b->format = format;
  try {
    // Silence is the midpoint 0x80 for unsigned 8-bit samples and 0 for signed 16-bit ones.
    b->data.assign(bytes, format.bits == 8 ? 0x80 : 0x00);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  b->frames = bytes / align;
  b->frequency = format.rate;
  std::lock_guard<std::mutex> lock(mutex_);
  // The first free slot is reused, so the id of a released buffer can later name a new one. Slots
  // are never erased, which keeps the other ids valid.
  for (size_t i = 0; i < buffers_.size(); ++i) {
    if (!buffers_[i]) {
      buffers_[i] = std::move(b);
      return static_cast<int>(i + 1);
    }
  }
  buffers_.push_back(std::move(b));
  return static_cast<int>(buffers_.size());
}

void AudioMixer::ReleaseBuffer(int id) {
  // Declared before the lock so that it is destroyed after it: the sample memory is freed once the
  // mutex is released and does not hold up mixing.
  std::unique_ptr<Buffer> doomed;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!Find(id)) return;
  doomed = std::move(buffers_[id - 1]);
}

int AudioMixer::BufferCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(
      std::count_if(buffers_.begin(), buffers_.end(), [](const auto& b) { return b != nullptr; }));
}

uint8_t* AudioMixer::Lock(int id, uint32_t offset, uint32_t bytes, uint32_t* locked) {
  if (locked) *locked = 0;
  const auto lock = Locked();
  Buffer* b = Find(id);
  // Only one lock per buffer at a time. The offset test also keeps the subtraction below from
  // wrapping.
  if (!b || b->locked || bytes == 0 || offset >= b->data.size()) return nullptr;
  // For a buffer of 1000 bytes, offset 900 and a request of 200 grant 100.
  const uint32_t n = std::min<uint32_t>(bytes, static_cast<uint32_t>(b->data.size()) - offset);
  try {
    b->staging.assign(b->data.begin() + offset, b->data.begin() + offset + n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  b->lock_offset = offset;
  b->locked = true;
  if (locked) *locked = n;
  return b->staging.data();
}

int AudioMixer::Unlock(int id) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b || !b->locked) return -1;
  // Runs under the mutex, so a mix sees either all of the old bytes or all of the new ones.
  std::memcpy(b->data.data() + b->lock_offset, b->staging.data(), b->staging.size());
  b->locked = false;
  return 0;
}

int AudioMixer::Play(int id, bool loop) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b) return -1;
  // Playing a buffer that already plays changes only its looping and does not delay it again.
  if (!b->playing) b->starting = defer_starts_;
  b->playing = true;
  b->looping = loop;
  return 0;
}

int AudioMixer::Stop(int id) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b) return -1;
  b->playing = false;
  b->looping = false;
  b->starting = false;
  return 0;
}

int AudioMixer::SetCurrentPosition(int id, uint32_t byte_pos) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b) return -1;
  const uint32_t frame = byte_pos / static_cast<uint32_t>(b->format.BlockAlign());
  // Byte positions round down to a frame and stop at the last one: with 4-byte frames, byte 10
  // selects frame 2. The fraction is cleared, so playback resumes exactly on a frame.
  b->pos = static_cast<uint64_t>(std::min(frame, b->frames - 1)) << 32;
  return 0;
}

int AudioMixer::GetCurrentPosition(int id, uint32_t* byte_pos) const {
  const auto lock = Locked();
  const Buffer* b = Find(id);
  if (!b || !byte_pos) return -1;
  *byte_pos = static_cast<uint32_t>(b->pos >> 32) * static_cast<uint32_t>(b->format.BlockAlign());
  return 0;
}

int AudioMixer::GetStatus(int id, uint32_t* status) const {
  const auto lock = Locked();
  const Buffer* b = Find(id);
  if (!b || !status) return -1;
  *status =
      (b->playing ? kAudioStatusPlaying : 0) | (b->playing && b->looping ? kAudioStatusLooping : 0);
  return 0;
}

int AudioMixer::GetFormat(int id, AudioFormat* format, uint32_t* bytes) const {
  const auto lock = Locked();
  const Buffer* b = Find(id);
  if (!b) return -1;
  if (format) *format = b->format;
  if (bytes) *bytes = static_cast<uint32_t>(b->data.size());
  return 0;
}

int AudioMixer::SetVolume(int id, int32_t volume) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b) return -1;
  b->volume = std::clamp(volume, kAudioVolumeMin, kAudioVolumeMax);
  b->UpdateGains();
  return 0;
}

int AudioMixer::GetVolume(int id, int32_t* volume) const {
  const auto lock = Locked();
  const Buffer* b = Find(id);
  if (!b || !volume) return -1;
  *volume = b->volume;
  return 0;
}

int AudioMixer::SetPan(int id, int32_t pan) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b) return -1;
  b->pan = std::clamp(pan, kAudioPanLeft, kAudioPanRight);
  b->UpdateGains();
  return 0;
}

int AudioMixer::GetPan(int id, int32_t* pan) const {
  const auto lock = Locked();
  const Buffer* b = Find(id);
  if (!b || !pan) return -1;
  *pan = b->pan;
  return 0;
}

int AudioMixer::SetFrequency(int id, int hz) {
  const auto lock = Locked();
  Buffer* b = Find(id);
  if (!b) return -1;
  b->frequency = std::clamp(hz, kAudioFrequencyMin, kAudioFrequencyMax);
  return 0;
}

int AudioMixer::GetFrequency(int id, int* hz) const {
  const auto lock = Locked();
  const Buffer* b = Find(id);
  if (!b || !hz) return -1;
  *hz = b->frequency;
  return 0;
}

namespace {

// Linear interpolation between a frame and the next; `next` is the frame that
// follows at the buffer's end (the first one when looping, the same otherwise).
template <int kBits, int kChannels>
struct Reader {
  static constexpr int kAlign = kBits / 8 * kChannels;
  const uint8_t* data;
  inline void Frame(uint32_t idx, float* l, float* r) const {
    const uint8_t* p = data + static_cast<size_t>(idx) * kAlign;
    *l = SampleAt<kBits>(p);
    *r = kChannels == 2 ? SampleAt<kBits>(p + kBits / 8) : *l;
  }
};

template <int kBits, int kChannels>
void MixRun(const uint8_t* data, uint32_t frames, bool looping, uint64_t* pos_io, uint64_t step,
            float gl, float gr, float* acc, int n, bool* ended) {
  const Reader<kBits, kChannels> rd{data};
  uint64_t pos = *pos_io;
  const uint64_t end = static_cast<uint64_t>(frames) << 32;
  // Start of the last frame. Positions before it can read the following frame directly.
  const uint64_t last = static_cast<uint64_t>(frames - 1) << 32;
  int i = 0;
  while (i < n) {
    if (pos >= end) {
      if (!looping) {
        *ended = true;
        break;
      }
      pos %= end;
    }
    // Frames whose neighbour lies inside the buffer need no wrap checks.
    int run = 0;
    if (pos < last) {
      // Rounded-up count of steps that still start before the last frame. With 10 frames,
      // half-frame steps and a position of 8.25, the distance 0.75 gives 2 steps, at 8.25 and
      // 8.75; the next, 9.25, goes to the last-frame case.
      const uint64_t fit = (last - pos + step - 1) / step;
      run = static_cast<int>(std::min<uint64_t>(fit, static_cast<uint64_t>(n - i)));
    }
    // A buffer at the output rate can still sit between frames after a frequency change, so the
    // fraction must be zero too.
    if (step == kOne && static_cast<uint32_t>(pos) == 0) {
      // Same rate and on a frame: no interpolation, a straight add.
      const uint32_t base = static_cast<uint32_t>(pos >> 32);
      for (int k = 0; k < run; ++k) {
        float l, r;
        rd.Frame(base + static_cast<uint32_t>(k), &l, &r);
        acc[2 * (i + k)] += l * gl;
        acc[2 * (i + k) + 1] += r * gr;
      }
      i += run;
      pos += step * static_cast<uint64_t>(run);
      // Makes the interpolating loop below do nothing for samples already added.
      run = 0;
    }
    // Positions from the run's start, so no step depends on the one before.
    const uint64_t p0 = pos;
    float* a = acc + 2 * i;
    for (int k = 0; k < run; ++k) {
      const uint64_t p = p0 + step * static_cast<uint64_t>(k);
      const uint32_t idx = static_cast<uint32_t>(p >> 32);
      const float f = Fraction(p);
      if constexpr (kChannels == 1) {
        const float s0 = SampleAt<kBits>(data + static_cast<size_t>(idx) * (kBits / 8));
        const float s1 = SampleAt<kBits>(data + static_cast<size_t>(idx + 1) * (kBits / 8));
        const float v = s0 + (s1 - s0) * f;
        a[2 * k] += v * gl;
        a[2 * k + 1] += v * gr;
      } else {
        float l0, r0, l1, r1;
        rd.Frame(idx, &l0, &r0);
        rd.Frame(idx + 1, &l1, &r1);
        a[2 * k] += (l0 + (l1 - l0) * f) * gl;
        a[2 * k + 1] += (r0 + (r1 - r0) * f) * gr;
      }
    }
    i += run;
    pos = p0 + step * static_cast<uint64_t>(run);
    // Interpolates towards frame 0 when looping, so the seam is smooth, and towards itself
    // otherwise. A one-frame buffer gets all its output here, because its last frame is also its
    // first.
    if (i < n && pos < end) {  // the last frame of the buffer
      const uint32_t idx = static_cast<uint32_t>(pos >> 32);
      const float f = Fraction(pos);
      float l0, r0, l1, r1;
      rd.Frame(idx, &l0, &r0);
      rd.Frame(looping ? 0 : idx, &l1, &r1);
      acc[2 * i] += (l0 + (l1 - l0) * f) * gl;
      acc[2 * i + 1] += (r0 + (r1 - r0) * f) * gr;
      pos += step;
      ++i;
    }
  }
  *pos_io = pos;
}

using MixFn = void (*)(const uint8_t*, uint32_t, bool, uint64_t*, uint64_t, float, float, float*,
                       int, bool*);

// Chosen once per buffer and mix, which keeps format tests out of the sample loops.
MixFn PickMix(int bits, int channels) {
  if (bits == 8) return channels == 1 ? MixRun<8, 1> : MixRun<8, 2>;
  return channels == 1 ? MixRun<16, 1> : MixRun<16, 2>;
}

}  // namespace

// The returned lock keeps the mutex held for the caller. Catching up first means that a change
// applies only from now on and that a query sees the current position.
std::unique_lock<std::mutex> AudioMixer::Locked() const {
  std::unique_lock<std::mutex> lock(mutex_);
  if (clock_driven_) CatchUp();
  return lock;
}

void AudioMixer::DriveByClock() {
  std::lock_guard<std::mutex> lock(mutex_);
  clock_driven_ = true;
  last_ms_ = TimeGetTime();
}

void AudioMixer::CatchUp() const {
  const uint32_t now = TimeGetTime();
  // A long jump of the clock only has to end what is playing.
  const uint64_t ms = std::min<uint32_t>(now - last_ms_, kMaxCatchUpMs);
  uint64_t frames = (ms * kAudioOutputRate + carry_) / 1000;
  // Keeps the remainder in thousandths of a frame, so frequent short calls lose no time: 1 ms is
  // 44.1 frames, giving 44 now and carrying 100, which adds up to an extra frame after ten such
  // calls.
  carry_ = (ms * kAudioOutputRate + carry_) % 1000;
  last_ms_ = now;
  while (frames > 0) {
    // Mixing in pieces bounds the size of the accumulator. MixLocked is called because Mix would
    // lock the mutex a second time.
    const int n = static_cast<int>(std::min<uint64_t>(frames, 4096));
    MixLocked(nullptr, n);
    frames -= static_cast<uint64_t>(n);
  }
}

void AudioMixer::MixBuffer(Buffer& b, float* acc, int frames) {
  if (b.starting) {
    b.starting = false;
    return;
  }
  // Source frames per output frame in 32.32: a 22050 Hz buffer moves half a frame each time.
  const uint64_t step = (static_cast<uint64_t>(b.frequency) << 32) / kAudioOutputRate;
  bool ended = false;
  if (b.gain_l == 0.0f && b.gain_r == 0.0f) {
    // Silent buffers still move on, so their cursors and endings stay right.
    const uint64_t end = static_cast<uint64_t>(b.frames) << 32;
    b.pos += step * static_cast<uint64_t>(frames);
    if (b.pos >= end) {
      if (b.looping)
        b.pos %= end;
      else
        ended = true;
    }
  } else {
    PickMix(b.format.bits, b.format.channels)(b.data.data(), b.frames, b.looping, &b.pos, step,
                                              b.gain_l, b.gain_r, acc, frames, &ended);
  }
  if (ended) {
    b.playing = false;
    b.looping = false;
    // A sound that ran out starts from the beginning on the next Play, whereas Stop leaves the
    // position where it was.
    b.pos = 0;
  }
}

void AudioMixer::Mix(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  MixLocked(out, frames);
}

void AudioMixer::MixLocked(int16_t* out, int frames) const {
  // Cleared on each call, since the buffers add to it.
  acc_.assign(static_cast<size_t>(frames) * 2, 0.0f);
  for (auto& b : buffers_)
    if (b && b->playing) MixBuffer(*b, acc_.data(), frames);
  // With no output the buffers have still advanced and ended as usual, but nothing is captured.
  if (!out) return;
  for (int i = 0; i < frames * 2; ++i) {
    // Clamped only after all buffers are summed, so loud buffers of opposite sign can cancel
    // before the limit applies.
    const float v = std::clamp(acc_[i], -32768.0f, 32767.0f);
    out[i] = static_cast<int16_t>(v);
  }
  if (capturing_) capture_.insert(capture_.end(), out, out + frames * 2);
}

void AudioMixer::DeferStarts(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  defer_starts_ = on;
}

void AudioMixer::StartCapture() {
  std::lock_guard<std::mutex> lock(mutex_);
  capture_.clear();
  capturing_ = true;
}

std::vector<int16_t> AudioMixer::TakeCapture() {
  std::lock_guard<std::mutex> lock(mutex_);
  capturing_ = false;
  return std::move(capture_);
}

void AudioDevice::Pull(int16_t* out, int frames) { mixer_.Mix(out, frames); }

namespace {

class ManualAudioDevice : public AudioDevice {
 public:
  bool IsRealtime() const override { return false; }
};

}  // namespace

std::unique_ptr<AudioDevice> OpenManualAudioDevice() {
  return std::make_unique<ManualAudioDevice>();
}

std::unique_ptr<AudioDevice> OpenClockAudioDevice() {
  auto device = std::make_unique<ManualAudioDevice>();
  // The clock starts counting here, so time before the device was opened is not mixed.
  device->Mixer().DriveByClock();
  return device;
}

std::unique_ptr<AudioDevice> OpenAudioDevice() {
  if (headless::Requested()) return OpenClockAudioDevice();
  return OpenSystemAudioDevice();
}

}  // namespace platform
