// sound_stream_decode.cpp: filling the ring: step-wise Vorbis decoding into the
// decode buffer, WAV reads, loops back to the start and the end of a track.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/sj_literal.h"
#include "sound/sound_message.h"
#include "sound/sound_stream.h"

namespace {
constexpr int kMaxEmptyRestarts = 2;
}  // namespace

void SoundStream::EndOfSource() {
  end_flag_ = 1;
  decode_full_ = 1;
  if (decode_fill_ < decode_.size()) std::fill(decode_.begin() + decode_fill_, decode_.end(), 0);
  decode_fill_ = 0;
}

void SoundStream::RestartDecoder() {
  SeekSource(ogg_start_);
  ResetDecoder();
  SeekSource(data_start_);
  decoded_pos_ = 0;
  skip_bytes_ = static_cast<uint32_t>(loop_start_);
  decoded_since_restart_ = 0;
}

int SoundStream::PageIn() {
  if (kind_ != SOUND_KIND_OGG) return -1;
  const int r = ogg_sync_pageout(&oy_, &og_);
  if (r > 0) ogg_stream_pagein(&os_, &og_);
  return r;
}

int SoundStream::FeedSync() { return FeedReaderBlock() > 0 ? 1 : 0; }

void SoundStream::ResetDecoder() {
  if (kind_ != SOUND_KIND_OGG) return;
  ClearOggState();
  if (ReadOggHeaders() != 1 || vorbis_synthesis_init(&vd_, &vi_) != 0 ||
      vorbis_block_init(&vd_, &vb_) != 0) {
    // The file no longer decodes: nothing more comes from it.
    ClearOggState();
  }
}

bool SoundStream::TakeCarry(uint32_t wanted) {
  if (carry_bytes_ > static_cast<uint32_t>(ring_))
    SoundDebugText(u8"D-MUSIC(VorbisDecode) : 領域の限界を超えている可能性\n"_sj);
  // A carry can exceed what is wanted (low-rate streams): take only that much.
  const uint32_t n = std::min(carry_bytes_, wanted);
  std::memcpy(decode_.data(), carry_, n);
  std::memmove(carry_, carry_ + n, carry_bytes_ - n);
  carry_bytes_ -= n;
  decode_fill_ = n;
  if (decode_fill_ < wanted) return false;
  decode_full_ = 1;
  decode_fill_ = 0;
  return true;
}

void SoundStream::SourceExhausted() {
  if (play_mode_ != STREAM_MODE_LOOP) {
    EndOfSource();
    return;
  }
  // A file without audio would restart forever: after restarts that decoded
  // nothing it counts as ended.
  if (decoded_since_restart_ == 0 && ++empty_restarts_ >= kMaxEmptyRestarts) {
    EndOfSource();
    return;
  }
  RestartDecoder();
}

bool SoundStream::StoreDecoded(const uint8_t* src, uint32_t len, uint32_t wanted) {
  if (skip_bytes_ > 0) {  // dropping up to the loop start after a restart
    const uint32_t d = std::min(skip_bytes_, len);
    src += d;
    len -= d;
    skip_bytes_ -= d;
  }
  if (len > 0) {
    decoded_since_restart_ += len;
    empty_restarts_ = 0;
  }
  if (decode_fill_ + len < wanted) {
    std::memcpy(decode_.data() + decode_fill_, src, len);
    decode_fill_ += len;
    decoded_pos_ += len;
    return false;
  }
  const uint32_t take = wanted - decode_fill_;
  std::memcpy(decode_.data() + decode_fill_, src, take);
  carry_bytes_ = len - take;
  std::memcpy(carry_, src + take, carry_bytes_);
  decode_full_ = 1;
  decode_fill_ = 0;
  decoded_pos_ += take;
  return true;
}

void SoundStream::VorbisDecode(uint32_t wanted) {
  if (kind_ != SOUND_KIND_OGG || decode_.empty()) return;
  const int channels = vi_.channels;
  if (channels <= 0) {
    EndOfSource();
    return;
  }
  wanted = std::min<uint32_t>(wanted, static_cast<uint32_t>(decode_.size()));
  if (carry_bytes_ > 0 && TakeCarry(wanted)) return;
  const int r = ogg_stream_packetout(&os_, &op_);
  if (r < 0) return;
  if (r == 0) {
    if (PageIn() == 0 && !FeedSync()) SourceExhausted();
    return;
  }
  if (vorbis_synthesis(&vb_, &op_) == 0) vorbis_synthesis_blockin(&vd_, &vb_);
  const int per_step = VORBIS_STAGE_SAMPLES / channels;
  uint8_t stage[VORBIS_STAGE_SAMPLES * 2];
  float** pcm = nullptr;
  int n;
  while ((n = vorbis_synthesis_pcmout(&vd_, &pcm)) > 0) {
    const int m = std::min(n, per_step);
    const uint32_t bytes = ConvertVorbisPcm(pcm, channels, m, stage);
    vorbis_synthesis_read(&vd_, m);
    if (StoreDecoded(stage, bytes, wanted)) return;
  }
}

int SoundStream::FillChunk(uint8_t* target, uint32_t n) {
  std::memset(target, 0, n);
  if (kind_ == SOUND_KIND_OGG) {
    std::memcpy(target, decode_.data(), std::min<size_t>(n, decode_.size()));
    decode_full_ = 0;
    // Only once mode ends normally; a looping stream ends when its file fails.
    if (end_flag_) {
      decode_full_ = 1;
      // What follows the end is silence, not the decode buffer's stale start.
      std::fill(decode_.begin(), decode_.end(), 0);
      EndCounterRule();
    }
    return 1;
  }
  if (kind_ != SOUND_KIND_WAV) return 1;
  const uint32_t data_end = data_start_ + pcm_bytes_;
  uint32_t got = 0;
  if (!end_flag_) {
    const uint32_t pos = SourceTell();
    const uint32_t left = pos < data_end ? data_end - pos : 0;
    got = ReadSource(target, std::min(n, left));
  }
  const bool exhausted = end_flag_ || SourceTell() >= data_end || got < n;
  if (!exhausted) return 1;
  end_flag_ = 1;
  if (play_mode_ == STREAM_MODE_LOOP) {
    const uint32_t loop_bytes =
        pcm_bytes_ > static_cast<uint32_t>(loop_start_) ? pcm_bytes_ - loop_start_ : 0;
    // Tracks shorter than a chunk wrap as often as the chunk needs: from
    // memory, since a read and a seek per pass would stall a large ring.
    if (loop_bytes > 0 && loop_bytes < n - got && LoopFromMemory(target, got, n, loop_bytes))
      got = n;
    while (got < n && loop_bytes > 0) {
      SeekSource(data_start_ + static_cast<uint32_t>(loop_start_));
      const uint32_t r = ReadSource(target + got, std::min(n - got, loop_bytes));
      if (r == 0) break;
      got += r;
    }
    end_flag_ = 0;
  } else {
    EndCounterRule();
  }
  return 1;
}

bool SoundStream::LoopFromMemory(uint8_t* target, uint32_t got, uint32_t n, uint32_t loop_bytes) {
  if (loop_data_start_ != loop_start_ || loop_data_.size() != loop_bytes) {
    loop_data_start_ = -1;
    try {
      loop_data_.assign(loop_bytes, 0);
    } catch (const std::bad_alloc&) {
      loop_data_.clear();
      return false;
    }
    SeekSource(data_start_ + static_cast<uint32_t>(loop_start_));
    if (ReadSource(loop_data_.data(), loop_bytes) != loop_bytes) {
      loop_data_.clear();
      return false;
    }
    loop_data_start_ = loop_start_;
  }
  uint32_t last = 0;
  while (got < n) {
    last = std::min(n - got, loop_bytes);
    std::memcpy(target + got, loop_data_.data(), last);
    got += last;
  }
  // The next fill goes on in the file where the last pass stopped.
  SeekSource(data_start_ + static_cast<uint32_t>(loop_start_) + last);
  return true;
}
