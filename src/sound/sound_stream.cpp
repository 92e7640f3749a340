// sound_stream.cpp: the music ring: opening, playing, refilling, fading,
// stopping and handing over to the queued track.
#include "sound/sound_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/clock.h"

namespace {

// Loop points are given in milliseconds and turned into bytes at these rates.
struct LoopRate {
  uint32_t rate;
  int divisor;
};
// 441 / divisor is the number of frames per millisecond: 441 / 10 = 44.1 at 44100 Hz.
constexpr LoopRate kLoopRates[] = {{11025, 40}, {22050, 20}, {44100, 10}};

// Slightly less than pi / 180, so the cosine at 90 degrees is about 0.0003 instead of 0.
constexpr float kRadiansPerDegree = 0.01745f;
constexpr int kDecodeAllocTries = 10;

}  // namespace

SoundStream::SoundStream() { std::memset(carry_, 0, sizeof carry_); }

SoundStream::~SoundStream() { SoundStream::Release(); }

void SoundStream::Release() {
  MmTimer::Stop();
  if (const int id = CopyId(0)) mixer_->Stop(id);
  decode_.clear();
  decode_.shrink_to_fit();
  loop_data_.clear();
  loop_data_.shrink_to_fit();
  // Matches no loop start, since PlayLoop keeps loop_start_ at 0 or above.
  loop_data_start_ = -1;
  SoundBuffer::Release();
}

// Nothing is opened until StopOrNext takes the name; a null or empty name means that no track is
// queued. The volume also affects the current track, because Rewind applies next_volume_.
void SoundStream::QueueNext(const char* name, int32_t volume, int loop) {
  next_name_ = String(name ? name : "");
  next_volume_ = volume;
  next_loop_ = loop;
}

// The fade goes first so that Refill tests the volume this tick has just set.
void SoundStream::OnTimer() {
  FadeStep();
  Refill();
}

void SoundStream::Open(const char* name) {
  copy_count_ = 1;
  stream_flag_ = 1;
  reader_.reset();
  // OpenSource makes a new reader for each attempt, so the Ogg attempt does not depend on where
  // the WAV parser stopped.
  if (OpenWavStream(name) != 1 && OpenOggStream(name) != 1) {
    reader_.reset();
    kind_ = SOUND_KIND_NONE;
    pcm_bytes_ = 0;
    return;
  }
  // One slot with id 0, which stands for no buffer until CreateRing fills it.
  copies_.assign(1, 0);
  has_copies_ = true;
  SetDurationFromBytes();
}

// Needs Open first, since the ring is sized from format_. The result is 0 on every path; a ring
// exists when CopyId(0) is not 0.
int SoundStream::CreateRing(platform::AudioMixer* device) {
  device_ = device;
  if (!has_copies_ || !device) return 0;
  ReleaseCopies();
  mixer_ = device;
  const platform::AudioFormat f{format_.channels, static_cast<int>(format_.samples_per_sec),
                                format_.bits_per_sample};
  if (!f.IsValid()) return 0;
  // Whole frames per chunk and exactly sixteen chunks to the ring, so the write
  // position and the play mark wrap together. A file's bytes per second need
  // not match its format: the ring never holds more than four seconds as the
  // mixer plays them, whatever the header claims. A ring larger than any mixer
  // buffer is refused.
  const uint64_t align = static_cast<uint64_t>(f.BlockAlign());
  const uint64_t per_second =
      std::min<uint64_t>(format_.avg_bytes_per_sec, static_cast<uint64_t>(f.BytesPerSecond()));
  // For 16-bit mono at 22050 Hz, 4 * 44100 / 16 gives 11025, rounded down to 11024 for two-byte
  // frames, and the ring becomes 176384 bytes.
  const uint64_t chunk =
      uint64_t{STREAM_RING_SECONDS} * per_second / STREAM_CHUNK_COUNT / align * align;
  if (chunk == 0 || chunk * STREAM_CHUNK_COUNT > platform::kAudioMaxBufferBytes) return 0;
  chunk_ = static_cast<int>(chunk);
  ring_ = chunk_ * STREAM_CHUNK_COUNT;
  copies_[0] = device->CreateBuffer(f, static_cast<uint32_t>(ring_));
  if (copies_[0] != 0) device->SetCurrentPosition(copies_[0], 0);
  return 0;
}

void SoundStream::PlayOnce(int) {
  if (!has_copies_ || CopyId(0) == 0) return;
  // The mode is known before the first fill: a track shorter than the ring ends
  // (or loops) inside that fill.
  play_mode_ = STREAM_MODE_ONCE;
  RestoreIfLost();
  FillAll();
  // The ring goes round even in once mode; the end of the track is handled by the refill side, not
  // by the mixer reaching the end of the buffer.
  mixer_->Play(CopyId(0), true);
  MmTimer::Start(STREAM_TIMER_MS, window_);
}

void SoundStream::PlayLoop(int, int loop_start) {
  if (!has_copies_ || CopyId(0) == 0) return;
  const int align = std::max<int>(format_.block_align, 1);
  // Rounds down to a whole frame, since starting inside one would mix up the channels: 44102
  // becomes 44100 with four-byte frames.
  loop_start_ = std::max(loop_start, 0) / align * align;
  // Without a known data size (a bare Ogg stream) there is no loop point.
  if (static_cast<uint32_t>(loop_start_) >= pcm_bytes_) loop_start_ = 0;
  fade_start_volume_ = 0;
  play_mode_ = STREAM_MODE_LOOP;
  RestoreIfLost();
  FillAll();
  mixer_->Play(CopyId(0), true);
  MmTimer::Start(STREAM_TIMER_MS, window_);
}

void SoundStream::PlayLoopFromMs(int copy, int ms) {
  PlayLoop(copy, kind_ == SOUND_KIND_OGG ? LoopStartBytesClamped(ms) : LoopStartBytes(ms));
}

int SoundStream::RestoreIfLost() {
  // Mixer buffers are never lost.
  return CopyId(0) != 0 ? 1 : 0;
}

// Writes the entire ring from offset 0, whatever the cursor is. A return of 0 can mean no ring, a
// failed lock or no memory for decode_.
int SoundStream::FillAll() {
  const int id = CopyId(0);
  if (ring_ == 0 || id == 0) return 0;
  uint32_t n = 0;
  uint8_t* p = mixer_->Lock(id, 0, static_cast<uint32_t>(ring_), &n);
  if (!p) return 0;
  if (kind_ == SOUND_KIND_OGG) {
    // decode_ is as large as the ring, enough for this largest fill, and is kept for later ones.
    // After a failed allocation it sleeps 2 ms and tries again, ten attempts in all.
    for (int tries = 0; decode_.empty(); ++tries) {
      try {
        decode_.assign(static_cast<size_t>(ring_), 0);
      } catch (const std::bad_alloc&) {
        if (tries + 1 >= kDecodeAllocTries) {
          mixer_->Unlock(id);
          return 0;
        }
        platform::Sleep(2);
      }
    }
    while (!decode_full_) VorbisDecode(n);
  }
  const int r = FillChunk(p, n);
  mixer_->Unlock(id);
  // A full ring has been written, so the next write wraps round to its start.
  write_pos_ = 0;
  return r;
}

// Measures how far the cursor is past play_mark_, going round the ring. With a ring of 1600, a
// chunk of 100, the mark at 1500 and the cursor at 20, -1480 + 1600 = 120, so a chunk is due and
// the mark moves to 0. One call releases at most one chunk, and a late timer catches up over the
// following ticks.
int SoundStream::ChunkDue() {
  uint32_t cursor = 0;
  if (CopyId(0) == 0 || mixer_->GetCurrentPosition(CopyId(0), &cursor) != 0) return -1;
  int distance = static_cast<int>(cursor) - play_mark_;
  if (distance < 0) distance += ring_;
  if (distance < chunk_) return 0;
  play_mark_ = (play_mark_ + chunk_) % ring_;
  ++chunk_counter_;
  return 1;
}

void SoundStream::Refill() {
  if (!has_copies_) return;
  const int id = CopyId(0);
  // Minimum volume counts as the end of playback, with or without a fade. A looping track with
  // nothing queued is rewound and left stopped; otherwise StopOrNext decides.
  if (id != 0 && GetVolume(0) <= DSBVOLUME_MIN) {
    MmTimer::Stop();
    mixer_->Stop(id);
    if (next_name_.Length() > 0 || play_mode_ == STREAM_MODE_ONCE)
      StopOrNext(0);
    else
      Rewind();
    ClearFade();
    return;
  }
  UpdatePosition(0);
  if (ChunkDue() != 1) return;
  uint32_t n = 0;
  uint8_t* p =
      mixer_->Lock(id, static_cast<uint32_t>(write_pos_), static_cast<uint32_t>(chunk_), &n);
  if (!p) return;
  // end_flag_ must also end this loop, as decode_full_ alone might not be set once the source has
  // run out.
  if (kind_ == SOUND_KIND_OGG && !decode_.empty())
    while (!decode_full_ && !end_flag_) VorbisDecode(n);
  FillChunk(p, n);
  mixer_->Unlock(id);
  write_pos_ =
      static_cast<int>((static_cast<uint32_t>(write_pos_) + n) % static_cast<uint32_t>(ring_));
}

// The first 17 calls only count, and the 18th stops and rewinds. This gives the sixteen chunks
// already in the ring time to be heard.
void SoundStream::EndCounterRule() {
  if (end_counter_ > STREAM_CHUNK_COUNT) {
    MmTimer::Stop();
    if (const int id = CopyId(0)) mixer_->Stop(id);
    Rewind();
    end_counter_ = 0;  // a replay from the rewound start counts afresh
    return;
  }
  ++end_counter_;
}

void SoundStream::UpdatePosition(int) {
  uint32_t cursor = 0;
  if (CopyId(0) == 0 || ring_ == 0 || format_.avg_bytes_per_sec == 0) return;
  if (mixer_->GetCurrentPosition(CopyId(0), &cursor) != 0) return;
  const int x = (ring_ + static_cast<int>(cursor) - play_base_) % ring_;
  // Full laps plus the distance into the current one: 35 chunks, a ring of 1600 and x = 300 give 2
  // * 1600 + 300 = 3500 bytes.
  const double bytes = static_cast<double>(chunk_counter_ / STREAM_CHUNK_COUNT) * ring_ + x;
  position_ms_ = BytesToMs(bytes, format_.avg_bytes_per_sec);
  // An unknown duration is 0 and never limits the position. In loop mode the count starts again,
  // normally with play_base_ moved to the present cursor so that the next x is measured from here.
  if (duration_ms_ > 0 && position_ms_ > duration_ms_) {
    if (play_mode_ == STREAM_MODE_ONCE) {
      position_ms_ = duration_ms_;
    } else if (play_mode_ == STREAM_MODE_LOOP) {
      chunk_counter_ = 0;
      play_base_ = static_cast<uint32_t>(x) == pcm_bytes_ ? 0 : (play_base_ + x) % ring_;
    }
  }
}

// Gives 0, the start of the data, for a negative time, a rate not in kLoopRates or a point at or
// past pcm_bytes_. The result may fall inside a frame; PlayLoop rounds it.
int SoundStream::LoopStartBytes(int ms) const {
  if (ms < 0) return 0;
  int divisor = 0;
  for (const auto& r : kLoopRates)
    if (r.rate == format_.samples_per_sec) divisor = r.divisor;
  if (divisor == 0) return 0;
  // Multiplying before dividing keeps the tenths: 500 ms of 16-bit stereo at 44100 Hz is 4 * 500 *
  // 441 / 10 = 88200. In 32 bits the product would overflow after about 20 minutes.
  const int64_t bytes =
      static_cast<int64_t>(format_.bits_per_sample / 8) * format_.channels * ms * 441 / divisor;
  return bytes >= static_cast<int64_t>(pcm_bytes_) ? 0 : static_cast<int>(bytes);
}

void SoundStream::ClearFade() {
  fade_seconds_ = 0;
  fade_clock_ = 0;
  fade_elapsed_ = 0;
  ms_per_degree_ = 0;
  fade_state_ = FADE_NONE;
}

void SoundStream::FadeOut(int, int seconds) {
  // A second call during a fade-out is ignored, so it cannot start the curve again.
  if (!IsPlaying(0) || fade_state_ == FADE_OUT) return;
  fade_state_ = FADE_OUT;
  fade_seconds_ = seconds;
  // Whole milliseconds: 3 seconds give 33 per degree, so 90 degrees take 2970 ms. Zero seconds
  // give 0, which FadeStep treats as already at 90 degrees.
  ms_per_degree_ = seconds * 1000 / 90;
  fade_clock_ = platform::TimeGetTime();
  fade_elapsed_ = 0;
  fade_start_volume_ = GetVolume(0);
}

void SoundStream::FadeCut(int, int seconds) {
  fade_state_ = FADE_CUT;
  fade_seconds_ = seconds;
  ms_per_degree_ = seconds * 1000 / 90;
  fade_clock_ = platform::TimeGetTime();
  fade_elapsed_ = 0;
  // Makes the span in FadeStep 0 for this state, so each step computes -10000 whatever the angle.
  fade_start_volume_ = 0;
  SetVolume(0, -9999);
}

void SoundStream::FadeStep() {
  // The state, not the clock, says whether a fade runs: the clock may read 0.
  if (fade_state_ == FADE_NONE) return;
  const uint32_t now = platform::TimeGetTime();
  // The unsigned difference stays right when the millisecond clock wraps.
  fade_elapsed_ += now - fade_clock_;
  fade_clock_ = now;
  const uint32_t degrees =
      ms_per_degree_ <= 0 ? 90 : fade_elapsed_ / static_cast<uint32_t>(ms_per_degree_);
  const double span = fade_state_ == FADE_OUT ? fade_start_volume_ + 10000.0 : fade_start_volume_;
  // Past 90 degrees the clamp below holds the volume at -10000; the cap at 180 keeps a very late
  // tick from reaching the part where the cosine rises again.
  const float angle = static_cast<float>(std::min<uint32_t>(degrees, 180)) * kRadiansPerDegree;
  // Starting from -1000 the span is 9000, so 60 degrees give about 4500 - 10000 = -5500 and 90
  // degrees about -9997.
  const double volume = std::cos(static_cast<double>(angle)) * span - 10000.0;
  fade_volume_ = static_cast<int>(std::clamp(volume, -10000.0, 0.0));
  SetVolume(0, fade_volume_);
  if (GetVolume(0) <= FADE_END_VOLUME && fade_state_ != FADE_NONE) {
    ClearFade();
    StopOrNext(0);
  }
}

// Leaves next_volume_, next_loop_ and device_ alone, because StopOrNext still needs them
// afterwards.
void SoundStream::ResetStreamState() {
  write_pos_ = chunk_ = ring_ = loop_start_ = play_mark_ = play_mode_ = 0;
  fade_state_ = FADE_NONE;
  fade_volume_ = 0;
  carry_bytes_ = 0;
  std::memset(carry_, 0, sizeof carry_);
  decode_.clear();
  decode_full_ = end_flag_ = end_counter_ = chunk_counter_ = play_base_ = 0;
  decode_fill_ = 0;
  decoded_pos_ = 0;
  skip_bytes_ = 0;
  decoded_since_restart_ = 0;
  empty_restarts_ = 0;
  loop_data_.clear();
  loop_data_start_ = -1;
}

void SoundStream::StopOrNext(int) {
  if (!has_copies_) return;
  MmTimer::Stop();
  if (const int id = CopyId(0)) mixer_->Stop(id);
  if (next_name_.Length() == 0) return;
  const String name = next_name_;
  // Emptied before the new track opens, so its own end does not start it again. The copy in name
  // keeps the text for Open.
  next_name_ = String("");
  ResetStreamState();
  Release();
  Open(name.CStr());
  CreateRing(device_);
  // The queued volume is on the ring before its first sample is mixed.
  SetVolume(0, next_volume_);
  if (next_loop_ == 1)
    PlayLoop(0, 0);
  else
    PlayOnce(0);
}

// Cursor, write_pos_, play_mark_ and play_base_ return to 0 together, since ChunkDue and
// UpdatePosition measure one against another. The ring keeps its old audio until PlayOnce or
// PlayLoop refills it.
void SoundStream::Rewind() {
  const int id = CopyId(0);
  if (id) mixer_->Stop(id);
  chunk_counter_ = 0;
  decode_fill_ = 0;
  if (id) mixer_->SetCurrentPosition(id, 0);
  end_flag_ = 0;
  write_pos_ = 0;
  play_base_ = 0;
  play_mark_ = 0;
  carry_bytes_ = 0;
  SetVolume(0, next_volume_);
  if (kind_ == SOUND_KIND_OGG) {
    RestartDecoder();
    decode_full_ = 0;
  } else if (kind_ == SOUND_KIND_WAV) {
    // Goes to the loop start, not the start of the data; the two are the same while loop_start_ is
    // 0.
    SeekSource(data_start_ + static_cast<uint32_t>(loop_start_));
  }
}

void SoundStream::SeekMs(int ms) {
  if (ms < 0 || format_.avg_bytes_per_sec == 0) return;
  // Only whole seconds count, so 5400 ms seeks to 5 s; the target is limited to the data size.
  const auto target = static_cast<uint32_t>(
      std::min<uint64_t>(static_cast<uint64_t>(ms / 1000) * format_.avg_bytes_per_sec, pcm_bytes_));
  if (kind_ == SOUND_KIND_WAV) {
    if (chunk_ <= 0 || CopyId(0) == 0) return;
    chunk_counter_ = static_cast<int>(target / static_cast<uint32_t>(chunk_));
    // Start of the ring lap that holds the target. At 176400 bytes per second with chunks of
    // 44100, 5 s is byte 882000, chunk 20, lap 1: block is 705600 and the cursor goes to 176400.
    const uint32_t block =
        static_cast<uint32_t>(chunk_counter_ / STREAM_CHUNK_COUNT) * static_cast<uint32_t>(ring_);
    const uint32_t align = std::max<uint32_t>(format_.block_align, 1);
    const uint32_t at = (target - block) / align * align;
    mixer_->SetCurrentPosition(CopyId(0), at);
    play_mark_ = static_cast<int>(at);
    end_flag_ = 0;
    end_counter_ = 0;
    // Reads from the start of the lap, not from the target, so that after FillAll the target byte
    // lies under the cursor.
    SeekSource(data_start_ + block);
    FillAll();
  } else if (kind_ == SOUND_KIND_OGG) {
    RestartDecoder();
    skip_bytes_ = 0;
  }
}

// Stops only the mixer. The timer, ring and file position stay as they are, so Resume needs no
// refill, but a running fade goes on by the clock.
void SoundStream::Pause() {
  if (const int id = CopyId(0)) mixer_->Stop(id);
}

void SoundStream::Resume(int) {
  if (const int id = CopyId(0)) mixer_->Play(id, true);
}
