// sound_stream.h: SoundStream, music played from a WAV or Ogg file through a
// four-second ring refilled a chunk at a time, with cosine fades, loops and a
// queued next track. Serviced by OnTimer on the window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "base/string.h"
#include "sound/mm_timer.h"
#include "sound/sound_buffer.h"

class SoundStream : public SoundBuffer, public MmTimer {
 public:
  SoundStream();
  ~SoundStream() override;

  void Release() override;
  int GetFadeState() const override { return fade_state_; }
  void QueueNext(const char* name, int32_t volume, int loop) override;
  void OnTimer() override;  // FadeStep, then Refill
  void UpdatePosition(int copy) override;
  void Open(const char* name) override;
  int CreateDsBuffer(platform::AudioMixer* device) override { return CreateRing(device); }
  int CreateRing(platform::AudioMixer* device);

  void Play(int copy) override { PlayOnce(copy); }
  void PlayLooping(int copy, int loop_start) override { PlayLoop(copy, loop_start); }
  void PlayLoopFrom(int copy, int ms) override { PlayLoopFromMs(copy, ms); }
  void FadeOut(int copy, int seconds) override;
  void FadeCut(int copy, int seconds) override;
  void Stop(int copy) override { StopOrNext(copy); }
  void SeekMs(int ms) override;
  void Pause() override;
  void Resume(int value) override;

  void PlayOnce(int copy);
  void PlayLoop(int copy, int loop_start);
  void PlayLoopFromMs(int copy, int ms);
  void StopOrNext(int copy);
  void FadeStep();
  int RestoreIfLost();
  int FillAll();
  int FillChunk(uint8_t* target, uint32_t bytes);
  int ChunkDue();
  void Refill();
  int LoopStartBytes(int ms) const;
  int LoopStartBytesClamped(int ms) const { return LoopStartBytes(ms < 0 ? 0 : ms); }
  void Rewind();
  void VorbisDecode(uint32_t wanted);
  int PageIn();
  int FeedSync();
  void ResetDecoder();

  // Read-outs for the sound system and tests.
  int play_mode() const { return play_mode_; }
  int ring_size() const { return ring_; }
  int chunk_size() const { return chunk_; }
  int loop_start() const { return loop_start_; }
  uint32_t data_start() const { return data_start_; }

 private:
  void ResetStreamState();
  void ClearFade();
  void EndCounterRule();
  // The source is used up in once mode (or cannot go on): silence from here.
  void EndOfSource();
  void RestartDecoder();
  // Carried samples into the decode buffer; true when that filled it.
  bool TakeCarry(uint32_t wanted);
  // The file has no more data: end (once) or start over (loop).
  void SourceExhausted();
  // Appends decoded bytes (less any still to skip), carrying what is beyond
  // `wanted`; true when the decode buffer is full.
  bool StoreDecoded(const uint8_t* src, uint32_t len, uint32_t wanted);
  // Fills target[got..n) with the WAV loop of loop_bytes repeated from memory
  // (read once); false when it cannot be held, the caller then reads the file.
  bool LoopFromMemory(uint8_t* target, uint32_t got, uint32_t n, uint32_t loop_bytes);

  int write_pos_ = 0;
  int chunk_ = 0;
  int ring_ = 0;
  int loop_start_ = 0;
  int play_mark_ = 0;
  int play_mode_ = 0;
  int fade_state_ = FADE_NONE;
  int fade_volume_ = 0;
  uint8_t carry_[STREAM_CARRY_BYTES];
  uint32_t carry_bytes_ = 0;
  std::vector<uint8_t> decode_;
  uint32_t decode_fill_ = 0;
  int decode_full_ = 0;
  int end_flag_ = 0;
  int end_counter_ = 0;
  int chunk_counter_ = 0;
  int play_base_ = 0;
  uint32_t decoded_pos_ = 0;
  int fade_seconds_ = 0;
  uint32_t fade_clock_ = 0;
  uint32_t fade_elapsed_ = 0;
  int ms_per_degree_ = 0;
  int fade_start_volume_ = 0;
  String next_name_;
  int32_t next_volume_ = 0;
  int next_loop_ = 0;
  platform::AudioMixer* device_ = nullptr;
  uint32_t skip_bytes_ = 0;  // decoded bytes still to drop to reach the loop start
  uint64_t decoded_since_restart_ = 0;
  int empty_restarts_ = 0;          // restarts in a row that decoded nothing
  std::vector<uint8_t> loop_data_;  // a WAV loop shorter than a chunk, once read
  int loop_data_start_ = -1;        // the loop start it was read from
};
