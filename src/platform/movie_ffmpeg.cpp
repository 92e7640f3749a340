// movie_ffmpeg.cpp: the movie on MovieDecoder. Its sound plays from a looping
// mixer buffer that is written by media time, half a second ahead of the
// clock and followed by a second of silence: the mixer's cursor and the clock
// then stay together without reading the cursor, a stalled window thread
// plays silence instead of old sound, and late sound is dropped.
#include <algorithm>
#include <vector>

#include "platform/audio.h"
#include "platform/movie_base.h"

namespace platform {

namespace {

constexpr int kRingFrames = kMovieAudioRate * 2;
constexpr int kAheadFrames = kMovieAudioRate / 2;
constexpr int kSilenceFrames = kMovieAudioRate;
constexpr int kChunkFrames = 4096;
constexpr int kFrameBytes = 4;  // stereo 16-bit

class FfmpegMovie final : public MovieBase {
 public:
  explicit FfmpegMovie(AudioMixer* mixer)
      : mixer_(mixer), chunk_(static_cast<size_t>(kChunkFrames) * 2) {}
  ~FfmpegMovie() override { Close(); }

  int32_t Open(const char* path) override {
    Close();
    const int32_t r = decoder_.OpenFile(path, mixer_ != nullptr);
    if (r != kMovieOk) return r;
    if (decoder_.HasAudio()) {
      audio_id_ =
          mixer_->CreateBuffer(AudioFormat{2, kMovieAudioRate, 16}, kRingFrames * kFrameBytes);
    }
    ResetPlayback();
    return kMovieOk;
  }

  void Close() override {
    Detach();
    if (audio_id_ != 0) mixer_->ReleaseBuffer(audio_id_);
    audio_id_ = 0;
    written_ = zeroed_ = 0;
    decoder_.Close();
  }

  bool IsOpen() const override { return decoder_.IsOpen(); }

 protected:
  bool HasMedia() const override { return decoder_.IsOpen(); }

  bool MediaAdvance(int64_t ms, uint32_t* frame, int width, int height) override {
    return decoder_.AdvanceVideo(ms, frame, width, height, width) && frame != nullptr;
  }

  bool MediaRedraw(uint32_t* frame, int width, int height) override {
    return decoder_.DrawCurrent(frame, width, height, width);
  }

  bool MediaEnded(int64_t ms) override {
    return decoder_.VideoEnded() && decoder_.AudioEnded() && ms >= decoder_.EndMs();
  }

  int64_t MediaNextMs() override { return decoder_.NextVideoMs(); }

  int32_t MediaRewind() override {
    const int32_t r = decoder_.Rewind();
    written_ = zeroed_ = 0;
    if (audio_id_ != 0) {
      mixer_->Stop(audio_id_);
      mixer_->SetCurrentPosition(audio_id_, 0);
      WriteSilence(0, kRingFrames);
    }
    return r;
  }

  void MediaFeed(int64_t ms) override {
    if (!decoder_.HasAudio()) return;
    const int64_t now = ms * kMovieAudioRate / 1000;
    if (written_ < now) {
      // Late: what should have sounded already is dropped.
      while (written_ < now) {
        const int n =
            decoder_.SkipAudio(static_cast<int>(std::min<int64_t>(now - written_, kChunkFrames)));
        if (n <= 0) break;
        written_ += n;
      }
      written_ = now;
    }
    if (audio_id_ == 0) return;
    const int64_t target = now + kAheadFrames;
    while (written_ < target) {
      const int n = SpanAt(written_, target);
      const int got = decoder_.ReadAudio(chunk_.data(), n);
      std::fill(chunk_.begin() + static_cast<std::ptrdiff_t>(std::max(got, 0)) * 2,
                chunk_.begin() + static_cast<std::ptrdiff_t>(n) * 2, int16_t{0});
      Write(written_, chunk_.data(), n);
      written_ += n;
    }
    zeroed_ = std::max(zeroed_, written_);
    WriteSilence(zeroed_, written_ + kSilenceFrames - zeroed_);
    zeroed_ = written_ + kSilenceFrames;
  }

  void MediaRunning(bool running) override {
    if (audio_id_ == 0) return;
    if (running)
      mixer_->Play(audio_id_, true);
    else
      mixer_->Stop(audio_id_);
  }

  void MediaRate(double) override { ApplySound(); }
  void MediaVolume(int32_t) override { ApplySound(); }

 private:
  // Frames from `at` towards `end` that stay inside the ring and one chunk.
  static int SpanAt(int64_t at, int64_t end) {
    const int64_t to_ring_end = kRingFrames - at % kRingFrames;
    return static_cast<int>(std::min<int64_t>({end - at, to_ring_end, kChunkFrames}));
  }

  void Write(int64_t at, const int16_t* samples, int frames) {
    uint32_t locked = 0;
    const uint32_t offset = static_cast<uint32_t>(at % kRingFrames) * kFrameBytes;
    uint8_t* p =
        mixer_->Lock(audio_id_, offset, static_cast<uint32_t>(frames) * kFrameBytes, &locked);
    if (!p) return;
    std::copy_n(reinterpret_cast<const uint8_t*>(samples), locked, p);
    mixer_->Unlock(audio_id_);
  }

  void WriteSilence(int64_t at, int64_t frames) {
    std::fill(chunk_.begin(), chunk_.end(), int16_t{0});
    const int64_t end = at + frames;
    while (at < end) {
      const int n = SpanAt(at, end);
      Write(at, chunk_.data(), n);
      at += n;
    }
  }

  // The mixer plays the ring faster or slower with the rate; past what it can
  // resample the sound is silenced rather than falling out of step.
  void ApplySound() {
    if (audio_id_ == 0) return;
    const double hz = kMovieAudioRate * rate();
    const bool playable = hz >= kAudioFrequencyMin && hz <= kAudioFrequencyMax;
    if (playable) mixer_->SetFrequency(audio_id_, static_cast<int>(hz));
    mixer_->SetVolume(audio_id_, playable ? volume() : kAudioVolumeMin);
  }

  AudioMixer* mixer_;
  MovieDecoder decoder_;
  int audio_id_ = 0;
  int64_t written_ = 0;  // frames of media time written into the ring
  int64_t zeroed_ = 0;   // frames up to which the ring ahead is silence
  std::vector<int16_t> chunk_;
};

}  // namespace

std::unique_ptr<Movie> CreateMovie(AudioMixer* mixer) {
  return std::make_unique<FfmpegMovie>(mixer);
}

}  // namespace platform
