// sound_buffer.cpp: whole sounds in mixer buffers, one per copy.
#include "sound/sound_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/sj_literal.h"
#include "sound/sound_message.h"

// Plays sounds held whole in memory, with one mixer buffer id for each copy. Load or MakeBlank
// fills the PCM and sets up an array of zero ids; CreateDsBuffer then makes and fills the next
// copy and returns its index, which the play, stop, volume, pan and frequency calls take. Those
// calls go through CopyId, which turns a missing copy into 0 so that they do nothing. Destruction
// releases the buffers through the mixer, so the mixer must outlive this object.
SoundBuffer::~SoundBuffer() { SoundBuffer::Release(); }

// One answer, 0, covers no array, an index out of range and a buffer not yet made. CreateDsBuffer
// stores mixer_ before any id, so a nonzero result also means that mixer_ may be used.
int SoundBuffer::CopyId(int copy) const {
  if (!has_copies_ || copy < 0 || static_cast<size_t>(copy) >= copies_.size()) return 0;
  return copies_[copy];
}

void SoundBuffer::ResetCopies() {
  // The old ids must go back to the mixer before assign overwrites them, or their buffers could no
  // longer be released.
  ReleaseCopies();
  copies_.assign(static_cast<size_t>(std::max(copy_count_, 0)), 0);
  has_copies_ = true;
}

void SoundBuffer::ReleaseCopies() {
  for (int& id : copies_) {
    if (id != 0 && mixer_) {
      mixer_->Stop(id);
      mixer_->ReleaseBuffer(id);
    }
    // Zeroing the id makes a repeated release harmless and lets CreateDsBuffer make the buffer
    // anew, as the array keeps its size.
    id = 0;
  }
}

void SoundBuffer::Release() {
  ReleaseCopies();
  copies_.clear();
  has_copies_ = false;
  SoundData::Release();
}

void* SoundBuffer::CreateFx(int, const void*, const void*) { return nullptr; }

void SoundBuffer::UpdatePosition(int copy) {
  const int id = CopyId(copy);
  if (id == 0 || format_.avg_bytes_per_sec == 0) return;
  uint32_t cursor = 0;
  if (mixer_->GetCurrentPosition(id, &cursor) != 0) return;
  // The product needs 64 bits: in 32 it would wrap after about 4.29 million bytes, some 24 seconds
  // at 176400 bytes per second. A cursor of 88200 at that rate gives 500 ms.
  const uint64_t ms = static_cast<uint64_t>(cursor) * 1000 / format_.avg_bytes_per_sec;
  position_ms_ = static_cast<int>(std::min<uint64_t>(ms, INT32_MAX));
}

void SoundBuffer::Attach(PackArchive* pack, const String* pack_path, int use_3d,
                         platform::WindowHandle window) {
  // Both pointers are stored, not copied, so the archive and the path must outlive every later
  // load. Without an archive, Load looks only for a loose file.
  SetArchive(pack, pack_path);
  use_3d_ = use_3d;
  window_ = window;
}

void SoundBuffer::Load(const char* name, int copies) {
  // A count outside 1..10 returns before anything is changed.
  if (copies < 1 || copies > MAX_SOUND_COPIES) return;
  copy_count_ = copies;
  // Only a full success counts: -1 (damaged Vorbis headers) is a failed load.
  if (LoadWav(name) != 1 && LoadOgg(name) != 1) return;
  ResetCopies();
  SetDurationFromBytes();
}

void SoundBuffer::Open(const char*) {}

// The size is fixed, so the length depends on the format: 88200 bytes last 500 ms as 16-bit stereo
// at 44100 Hz, but 2000 ms as 16-bit mono at 22050 Hz.
void SoundBuffer::MakeBlank(int channels, int rate, int bits) {
  format_ = WaveFormat::Pcm(channels, rate, bits);
  kind_ = SOUND_KIND_WAV;
  try {
    pcm_.assign(BLANK_SOUND_BYTES, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  pcm_bytes_ = BLANK_SOUND_BYTES;
  WriteWavImage();
  copy_count_ = 1;
  ResetCopies();
  SetDurationFromBytes();
}

int SoundBuffer::CreateDsBuffer(platform::AudioMixer* device) {
  if (!has_copies_ || copies_.empty() || !device) return -1;
  // Ids mean something only to the mixer that made them, so they are released through the old one
  // before the pointer changes.
  if (mixer_ && mixer_ != device) ReleaseCopies();
  mixer_ = device;
  const int c = copy_index_;
  if (c < 0 || static_cast<size_t>(c) >= copies_.size()) return -1;
  // A buffer is made the first time its copy comes up; later rounds refill the same one.
  if (copies_[c] == 0) {
    const platform::AudioFormat f{format_.channels, static_cast<int>(format_.samples_per_sec),
                                  format_.bits_per_sample};
    copies_[c] = device->CreateBuffer(f, pcm_bytes_);
    if (copies_[c] == 0) return -1;
  }
  const int id = copies_[c];
  // A reused copy may be part way through or turned down, so it is rewound and set to full volume
  // (0 is the maximum). Its pan and frequency stay as last set.
  device->SetCurrentPosition(id, 0);
  device->SetVolume(id, 0);
  uint32_t locked = 0;
  uint8_t* p = device->Lock(id, 0, pcm_bytes_, &locked);
  if (!p) {
    ShowSoundMessage(u8"サウンドバッファのロックに失敗"_sj, "");
    return -1;
  }
  if (!pcm_.empty()) {
    std::memcpy(p, pcm_.data(), std::min<size_t>(locked, pcm_.size()));
    device->Unlock(id);
    // Copies are used in rotation: with three, successive calls fill 0, 1, 2 and then 0 again,
    // overwriting that copy even if it still sounds.
    copy_index_ = static_cast<int16_t>(c + 1 >= copy_count_ ? 0 : c + 1);
  } else {
    device->Unlock(id);
  }
  return c;
}

void SoundBuffer::SetFrequency(int copy, int hz) {
  if (const int id = CopyId(copy))
    mixer_->SetFrequency(id, std::clamp(hz, DSBFREQUENCY_MIN, DSBFREQUENCY_MAX));
}

// Going through SetFrequency keeps the sum in range: 99000 plus 5000 is clamped to 100000. If the
// current value can't be read, nothing changes.
void SoundBuffer::AddFrequency(int copy, int delta) {
  const int id = CopyId(copy);
  int hz = 0;
  if (id && mixer_->GetFrequency(id, &hz) == 0) SetFrequency(copy, hz + delta);
}

void SoundBuffer::SetPan(int copy, int pan) {
  if (const int id = CopyId(copy)) mixer_->SetPan(id, std::clamp(pan, DSBPAN_LEFT, DSBPAN_RIGHT));
}

void SoundBuffer::AddPan(int copy, int delta) {
  const int id = CopyId(copy);
  int32_t pan = 0;
  if (id && mixer_->GetPan(id, &pan) == 0) SetPan(copy, pan + delta);
}

void SoundBuffer::SetVolume(int copy, int volume) {
  if (const int id = CopyId(copy))
    mixer_->SetVolume(id, std::clamp(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
}

void SoundBuffer::AddVolume(int copy, int delta) {
  const int id = CopyId(copy);
  int32_t v = 0;
  if (id && mixer_->GetVolume(id, &v) == 0) SetVolume(copy, v + delta);
}

int SoundBuffer::GetVolume(int copy) const {
  const int id = CopyId(copy);
  // Starting from the minimum makes a missing copy read as silent.
  int32_t v = DSBVOLUME_MIN;
  if (id) mixer_->GetVolume(id, &v);
  return v;
}

void SoundBuffer::Play(int copy) {
  if (!has_copies_) return;
  // Records where the cursor stands before playback starts; position_ms_ is not refreshed by the
  // mixer on its own.
  UpdatePosition(copy);
  if (const int id = CopyId(copy)) mixer_->Play(id, false);
}

// The loop start is ignored: a whole sound repeats from end to beginning.
void SoundBuffer::PlayLooping(int copy, int) {
  if (const int id = CopyId(copy)) mixer_->Play(id, true);
}

void SoundBuffer::PlayLoopFrom(int copy, int) { PlayLooping(copy, 0); }

// There is no gradual fade for whole sounds: this stops at once, while FadeCut leaves the sound
// playing.
void SoundBuffer::FadeOut(int copy, int) { Stop(copy); }

void SoundBuffer::FadeCut(int, int) {}

void SoundBuffer::Stop(int copy) {
  if (const int id = CopyId(copy)) {
    // Rewinding here is what makes the next Play start from the beginning, as Play itself does not
    // seek.
    mixer_->SetCurrentPosition(id, 0);
    mixer_->Stop(id);
  }
}

void SoundBuffer::SeekMs(int) {}

void SoundBuffer::ClearFx(int copy) { Stop(copy); }

void SoundBuffer::SetEffect(int copy, const void*) {
  // No buffer is ever made with effects, so there is never an interface to set.
  CreateFx(copy, nullptr, nullptr);
}

void SoundBuffer::SetEchoFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetChorusFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetCompressorFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetDistortionFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetFlangerFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetGargleFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetParamEqFx(int copy, const void* params) { SetEffect(copy, params); }
void SoundBuffer::SetReverbFx(int copy, const void* params, int) { SetEffect(copy, params); }

// The vectors are only recorded, and only when Attach was given use_3d 1; a null pointer keeps the
// earlier one.
void SoundBuffer::Set3DPosition(int, const float* position, const float* velocity) {
  if (use_3d_ != 1) return;
  if (position) std::copy(position, position + 3, position3d_);
  if (velocity) std::copy(velocity, velocity + 3, velocity3d_);
}

int SoundBuffer::IsPlaying(int copy) const {
  const int id = CopyId(copy);
  uint32_t status = 0;
  if (!id || mixer_->GetStatus(id, &status) != 0) return 0;
  return (status & platform::kAudioStatusPlaying) ? 1 : 0;
}

double SoundBuffer::GetSampleLevel(uint32_t byte_offset) const {
  // The offset is compared with the size first, so the unsigned subtraction cannot wrap; the last
  // test makes sure that both bytes of the sample exist.
  if (pcm_.empty() || byte_offset >= pcm_.size() || pcm_.size() - byte_offset < 2) return 0.0;
  const auto v =
      static_cast<int16_t>(static_cast<uint16_t>(pcm_[byte_offset] | pcm_[byte_offset + 1] << 8));
  // The sign is inverted: bytes 00 40 form 16384 and give -0.5, while -32768 gives 1.0.
  return v * (-1.0 / 32768.0);
}
