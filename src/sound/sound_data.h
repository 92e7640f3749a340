// sound_data.h: SoundData, the base of both channel kinds: finds a sound in the
// wave pack or as a file, reads RIFF/WAVE and .eog (Ogg Vorbis, optionally behind
// a PzwHeader) whole or opens them for streaming, and holds format and PCM.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "base/binary_buffer.h"
#include "base/pack_archive.h"
#include "base/string.h"
#include "sound/sound_constants.h"
#include "sound/sound_file_reader.h"
#include "sound/wave_format.h"

class MemoryStream;

class SoundData {
 public:
  SoundData();
  virtual ~SoundData();
  SoundData(const SoundData&) = delete;
  SoundData& operator=(const SoundData&) = delete;

  // 1 when the pack holds the member (its bytes then fill `stream`), else 0.
  virtual int ReadPackEntry(const char* name, MemoryStream* stream);
  // Sees every block read from a .eog file; changes nothing.
  virtual void BlockHook(const uint8_t* bytes, uint32_t count);
  virtual void ResetFields();
  virtual void Release();
  void SetArchive(PackArchive* pack, const String* pack_path);
  virtual uint32_t GetDataBytes() const { return pcm_bytes_; }
  // The 44-byte RIFF/WAVE image of the PCM; null without PCM.
  const uint8_t* WriteWavImage();
  // 1 loaded, 0 not found or not a PCM WAV.
  int LoadWav(const char* name);
  // 1 loaded, 0 not found or not Ogg, -1 damaged headers (also a failure).
  int LoadOgg(const char* name);
  virtual int GetFadeState() const { return FADE_NONE; }
  virtual void QueueNext(const char*, int32_t, int) {}
  virtual void OnTimer() {}

  const WaveFormat& format() const { return format_; }
  int kind() const { return kind_; }
  const uint8_t* pcm() const { return pcm_.empty() ? nullptr : pcm_.data(); }
  int copy_count() const { return copy_count_; }
  int duration_ms() const { return duration_ms_; }

 protected:
  // Stream opening (the music stream reads through the file reader).
  int OpenWavStream(const char* name);
  int OpenOggStream(const char* name);
  int ReadOggHeaders();
  // The three Vorbis header packets from blocks that `feed` hands to the sync
  // state (it returns the bytes fed, 0 at the end): 1, 0 without a first page,
  // -1 for damaged or unplayable headers.
  using FeedFn = uint32_t (*)(void* ctx, ogg_sync_state* oy);
  int ReadHeadersWith(FeedFn feed, void* ctx);
  // Decodes every page that follows into 16-bit PCM, at most `limit` bytes.
  void DecodeAll(FeedFn feed, void* ctx, uint32_t limit, std::vector<uint8_t>* out);
  // Reads from the reader, never past the end of the sound's source (the pack
  // member or the file); the bytes read.
  uint32_t ReadSource(void* buffer, uint32_t n);
  // Positions the reader at an offset counted from the start of the source.
  bool SeekSource(uint32_t offset);
  uint32_t SourceTell() const;
  // Feeds up to 4096 bytes from the reader to the Ogg sync state; bytes fed.
  uint32_t FeedReaderBlock();
  void ClearOggState();
  void ZeroOggState();
  void SetDurationFromBytes();
  // Milliseconds that `bytes` play at `avg` bytes per second, truncated; a
  // header's odd byte rate cannot take it past the int range. 0 for no rate.
  static int BytesToMs(double bytes, uint32_t avg);

  int copy_count_ = -1;
  int16_t copy_index_ = 0;
  int duration_ms_ = 0;
  int position_ms_ = 0;
  int kind_ = SOUND_KIND_NONE;
  WaveFormat format_;
  std::vector<uint8_t> pcm_;
  uint32_t pcm_bytes_ = 0;
  BinaryBuffer byte_buffer_;
  std::unique_ptr<SoundFileReader> reader_;
  uint32_t source_start_ = 0;  // file offset of the source (the member's offset in a pack)
  uint32_t source_end_ = 0;    // file offset just past the source
  uint32_t data_start_ = 0;    // from the source start: first PCM byte or first audio page
  uint32_t ogg_start_ = 0;     // from the source start: the "OggS" that begins the stream
  int stream_flag_ = 0;
  PackArchive* pack_ = nullptr;
  const String* pack_path_ = nullptr;
  PackEntry pack_entry_;

  vorbis_comment vc_;
  vorbis_info vi_;
  ogg_stream_state os_;
  ogg_page og_;
  ogg_sync_state oy_;
  vorbis_dsp_state vd_;
  vorbis_block vb_;
  ogg_packet op_;

 private:
  int LoadWhole(const char* name, MemoryStream* stream);
  int OpenSource(const char* name);
};

// Converts m samples of every channel (float x 32767, truncated, clamped) into
// interleaved 16-bit little-endian; returns the bytes written.
uint32_t ConvertVorbisPcm(float** pcm, int channels, int m, uint8_t* out);
