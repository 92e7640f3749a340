// sound_data.cpp: finding sounds and loading them whole: RIFF/WAVE and .eog.
#include "sound/sound_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "base/memory_stream.h"

namespace {

// Finds a sound by name, in the pack first and then as a loose file, and turns it into PCM in
// memory. LoadWav walks the RIFF chunks and copies the data; LoadOgg runs the image through libogg
// and libvorbis, with ReadHeadersWith preparing the decoder state that DecodeAll then drains. Both
// loaders leave their result in format_, pcm_, pcm_bytes_ and kind_, from which the duration and a
// WAV image can be made. The decoder structs are shared members, so each load clears them before
// and after use.
bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// Feeds a whole-file image to the Ogg sync state a block at a time.
struct MemoryFeed {
  const uint8_t* data;
  uint32_t length;
  uint32_t pos;
  // Returns the bytes handed over; 0 means the end of the image or no buffer from libogg, and the
  // readers treat both as end of input.
  uint32_t operator()(ogg_sync_state* oy) {
    const uint32_t n = std::min(kOggFeedBytes, length - pos);
    if (n == 0) return 0;
    char* area = ogg_sync_buffer(oy, n);
    if (!area) return 0;
    std::memcpy(area, data + pos, n);
    ogg_sync_wrote(oy, static_cast<long>(n));
    pos += n;
    return n;
  }
};

// Where "OggS" begins behind a PzwHeader: the 4-byte groups from offset 8.
int64_t FindOggBehindHeader(const uint8_t* d, uint32_t len) {
  // Only offsets that are multiples of 4 are tried, so a page starting at 12 is found and one at
  // 13 is not.
  for (uint32_t at = 8; at + 4 <= len; at += 4)
    if (IdIs(d + at, "OggS")) return at;
  return -1;
}

}  // namespace

// Interleaves the per-channel floats into 16-bit little-endian samples; out needs room for m *
// channels * 2 bytes. A value of 0.5 becomes 16383, stored as FF 3F, and 1.2 becomes 39320, which
// the clamp brings to 32767 instead of letting it wrap negative.
uint32_t ConvertVorbisPcm(float** pcm, int channels, int m, uint8_t* out) {
  uint8_t* p = out;
  for (int i = 0; i < m; ++i) {
    for (int c = 0; c < channels; ++c) {
      int v = static_cast<int>(pcm[c][i] * 32767.0f);
      v = std::clamp(v, -32768, 32767);
      *p++ = static_cast<uint8_t>(v & 0xFF);
      *p++ = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
  }
  return static_cast<uint32_t>(p - out);
}

SoundData::SoundData() { ResetFields(); }

SoundData::~SoundData() { SoundData::Release(); }

void SoundData::BlockHook(const uint8_t*, uint32_t) {}

void SoundData::ResetFields() {
  // -1 marks that no copy count was set; SoundBuffer::ResetCopies treats it as an empty array.
  copy_count_ = -1;
  copy_index_ = 0;
  duration_ms_ = 0;
  position_ms_ = 0;
  kind_ = SOUND_KIND_NONE;
  format_ = WaveFormat{};
  pcm_.clear();
  pcm_bytes_ = 0;
  reader_.reset();
  source_start_ = source_end_ = data_start_ = ogg_start_ = 0;
  stream_flag_ = 0;
  pack_ = nullptr;
  pack_path_ = nullptr;
  pack_entry_ = PackEntry{};
  ZeroOggState();
}

// Overwrites the structs without freeing what they point to, so live decoder state must go through
// ClearOggState.
void SoundData::ZeroOggState() {
  std::memset(&vc_, 0, sizeof vc_);
  std::memset(&vi_, 0, sizeof vi_);
  std::memset(&os_, 0, sizeof os_);
  std::memset(&og_, 0, sizeof og_);
  std::memset(&oy_, 0, sizeof oy_);
  std::memset(&vd_, 0, sizeof vd_);
  std::memset(&vb_, 0, sizeof vb_);
  std::memset(&op_, 0, sizeof op_);
}

void SoundData::ClearOggState() {
  // Each clear is safe on a zeroed state, so a half-finished open clears fully.
  ogg_stream_clear(&os_);
  ogg_sync_clear(&oy_);
  // The block and the DSP state refer to vorbis_info, so vi_ has to be cleared last.
  vorbis_block_clear(&vb_);
  vorbis_dsp_clear(&vd_);
  vorbis_comment_clear(&vc_);
  vorbis_info_clear(&vi_);
  ZeroOggState();
}

void SoundData::Release() {
  ClearOggState();
  pcm_.clear();
  // clear alone would keep the capacity, and a decoded sound can take many megabytes.
  pcm_.shrink_to_fit();
  pcm_bytes_ = 0;
  reader_.reset();
  byte_buffer_.Free();
}

void SoundData::SetArchive(PackArchive* pack, const String* pack_path) {
  pack_ = pack;
  pack_path_ = pack_path;
}

void SoundData::SetDurationFromBytes() {
  duration_ms_ = BytesToMs(pcm_bytes_, format_.avg_bytes_per_sec);
}

int SoundData::BytesToMs(double bytes, uint32_t avg) {
  if (avg == 0) return 0;
  // The minimum is taken as a double because converting an out-of-range value to int is undefined.
  // 88200 bytes at 176400 per second give 500; 256 MiB at 100 per second would exceed INT32_MAX
  // and is capped.
  return static_cast<int>(std::min(bytes / avg * 1000.0, static_cast<double>(INT32_MAX)));
}

int SoundData::ReadPackEntry(const char* name, MemoryStream* stream) {
  if (!pack_ || !name || !stream) return 0;
  PackEntry entry;
  if (pack_->EntryInfo(name, &entry) != kStreamOk || entry.size == 0) return 0;
  // A non-empty path given to SetArchive wins over the archive's own.
  const char* path = pack_path_ && pack_path_->Length() > 0 ? pack_path_->CStr() : pack_->Path();
  if (!path || entry.size > static_cast<uint32_t>(INT32_MAX)) return 0;
  SoundFileReader reader;
  if (reader.OpenRead(path) != kStreamOk) return 0;
  if (reader.Seek(entry.offset) != kStreamOk) return 0;
  stream->Alloc(static_cast<int>(entry.size));
  // A failed allocation shows only in the length.
  if (stream->Length() != static_cast<int>(entry.size)) return 0;
  uint32_t moved = 0;
  if (reader.Read(stream->Data(), entry.size, &moved) != kStreamOk || moved != entry.size) {
    // A short read must leave the stream empty, or LoadWhole could take the partial bytes for a
    // sound.
    stream->Free();
    return 0;
  }
  return 1;
}

int SoundData::LoadWhole(const char* name, MemoryStream* stream) {
  if (!name) return 0;
  // The pack wins over a loose file of the same name, and the file is tried after any failure to
  // read the pack.
  if (ReadPackEntry(name, stream) == 0) stream->LoadFromFile(name, 0);
  return stream->Length() > 0 ? 1 : 0;
}

int SoundData::LoadWav(const char* name) {
  MemoryStream stream;
  if (!LoadWhole(name, &stream)) return 0;
  const uint8_t* d = stream.Data();
  const uint32_t len = static_cast<uint32_t>(stream.Length());
  if (len < 12 || !IdIs(d, "RIFF") || !IdIs(d + 8, "WAVE")) return 0;
  WaveFormat fmt;
  bool have_format = false;
  uint32_t pos = 12;
  // Chunks are stepped over by their size and pad byte; a chunk that claims more
  // than the file holds ends the walk (a "data" chunk keeps what is there).
  while (len - pos >= 8) {
    const uint8_t* id = d + pos;
    const uint32_t size = LoadU32Le(d + pos + 4);
    const uint32_t body = pos + 8;
    const uint32_t present = len - body;
    if (IdIs(id, "fmt ")) {
      if (size > present || !WaveFormat::Parse(d + body, size, &fmt)) return 0;
      have_format = true;
    } else if (IdIs(id, "data")) {
      // The format has to come before the samples; a file in the other order is refused.
      if (!have_format) return 0;
      const uint32_t n = std::min(size, present);
      try {
        pcm_.assign(d + body, d + body + n);
      } catch (const std::bad_alloc&) {
        return 0;
      }
      pcm_bytes_ = n;
      break;
    }
    // Keeps pos from passing len, on which the unsigned loop test depends. A 5-byte chunk needs a
    // sixth, pad byte: with exactly 5 left the walk ends here, otherwise pos moves on by 6.
    if (size > present || present - size < (size & 1)) break;
    pos = body + size + (size & 1);
  }
  if (!have_format) return 0;
  // Set only after the walk, so a refused file leaves the previous format and kind in place.
  format_ = fmt;
  kind_ = SOUND_KIND_WAV;
  return 1;
}

int SoundData::LoadOgg(const char* name) {
  MemoryStream stream;
  if (!LoadWhole(name, &stream)) return 0;
  const uint8_t* d = stream.Data();
  const uint32_t len = static_cast<uint32_t>(stream.Length());
  if (len < 4) return 0;
  uint32_t start = 0;
  bool header = false;
  uint32_t declared = 0;
  if (IdIs(d, "OggS")) {
    start = 0;
  } else if (d[0] == 'P' && d[1] == 'Z' && d[2] == 'W') {
    if (len < 8) return 0;
    // Bytes 4..7 give the size of the decoded PCM, not of the compressed data; it is bounded
    // before being used to reserve memory.
    declared = LoadU32Le(d + 4);
    if (declared > kMaxSoundBytes) return 0;
    const int64_t at = FindOggBehindHeader(d, len);
    if (at < 0) return 0;
    // The range includes the group at which "OggS" was found.
    for (uint32_t g = 8; g <= static_cast<uint32_t>(at); g += 4) BlockHook(d + g, 4);
    start = static_cast<uint32_t>(at);
    header = true;
  } else {
    return 0;
  }

  ClearOggState();
  MemoryFeed feed{d, len, start};
  const int headers = ReadHeadersWith(
      [](void* ctx, ogg_sync_state* oy) { return (*static_cast<MemoryFeed*>(ctx))(oy); }, &feed);
  // 0 (no first page) and -1 (bad or unplayable headers) are passed on as they are; Load accepts
  // only 1.
  if (headers != 1) {
    ClearOggState();
    return headers;
  }
  if (header) BlockHook(d + start, std::min(kOggFeedBytes, len - start));
  if (vorbis_synthesis_init(&vd_, &vi_) != 0 || vorbis_block_init(&vd_, &vb_) != 0) {
    ClearOggState();
    return -1;
  }

  const int channels = vi_.channels;
  std::vector<uint8_t> out;
  try {
    // Reserving up front makes a shortage of memory show before any decoding is done.
    if (header) out.reserve(declared);
    DecodeAll([](void* ctx, ogg_sync_state* oy) { return (*static_cast<MemoryFeed*>(ctx))(oy); },
              &feed, header ? declared : kMaxSoundBytes, &out);
  } catch (const std::bad_alloc&) {
    ClearOggState();
    return 0;
  }
  // A declared size longer than the audio keeps its silent tail.
  if (header) out.resize(declared, 0);
  // vi_ must be read before ClearOggState wipes it.
  format_ = WaveFormat::Pcm(channels, static_cast<int>(vi_.rate), 16);
  ClearOggState();
  pcm_ = std::move(out);
  pcm_bytes_ = static_cast<uint32_t>(pcm_.size());
  kind_ = SOUND_KIND_OGG;
  return 1;
}

void SoundData::DecodeAll(FeedFn feed, void* ctx, uint32_t limit, std::vector<uint8_t>* out) {
  const int channels = vi_.channels;
  uint8_t stage[VORBIS_STAGE_SAMPLES * 2];
  // ReadHeadersWith has limited channels to 1 or 2, so this never divides by zero. In stereo a
  // step is 2048 frames, 4 bytes each, which fills the 8192-byte stage exactly.
  const int per_step = VORBIS_STAGE_SAMPLES / channels;
  for (;;) {
    const int r = ogg_sync_pageout(&oy_, &og_);
    if (r == 0) {
      // Input that ends without an end-of-stream page is not an error; what was decoded so far is
      // kept.
      if (feed(ctx, &oy_) == 0) return;
      continue;
    }
    if (r < 0) continue;  // a hole: go on with the next page
    if (ogg_stream_pagein(&os_, &og_) == 0) {
      int p;
      while ((p = ogg_stream_packetout(&os_, &op_)) != 0) {
        if (p < 0) continue;
        if (vorbis_synthesis(&vb_, &op_) == 0) vorbis_synthesis_blockin(&vd_, &vb_);
        float** pcm = nullptr;
        int n;
        while ((n = vorbis_synthesis_pcmout(&vd_, &pcm)) > 0) {
          const int m = std::min(n, per_step);
          const uint32_t bytes = ConvertVorbisPcm(pcm, channels, m, stage);
          // out never grows past limit, so the subtraction cannot wrap. At the limit keep is 0 and
          // the remaining audio is decoded but dropped.
          const uint32_t keep =
              std::min<uint32_t>(bytes, limit - static_cast<uint32_t>(out->size()));
          out->insert(out->end(), stage, stage + keep);
          // Tells libvorbis how many frames were taken; without it pcmout would offer the same
          // ones again and the loop would not end.
          vorbis_synthesis_read(&vd_, m);
        }
      }
    }
    if (ogg_page_eos(&og_)) return;
  }
}

int SoundData::ReadHeadersWith(FeedFn feed, void* ctx) {
  ogg_sync_init(&oy_);
  // The first page must lie complete within the first block fed, at most 4096 bytes.
  if (feed(ctx, &oy_) == 0 || ogg_sync_pageout(&oy_, &og_) != 1) return 0;
  ogg_stream_init(&os_, ogg_page_serialno(&og_));
  vorbis_info_init(&vi_);
  vorbis_comment_init(&vc_);
  if (ogg_stream_pagein(&os_, &og_) < 0 || ogg_stream_packetout(&os_, &op_) != 1 ||
      vorbis_synthesis_headerin(&vi_, &vc_, &op_) < 0)
    return -1;
  int got = 0;
  // The comment and setup headers are still to come and may share a page or span several, so
  // packets are counted rather than pages. Here a gap is fatal, unlike in DecodeAll, as decoding
  // needs both.
  while (got < 2) {
    const int r = ogg_sync_pageout(&oy_, &og_);
    if (r == 0) {
      if (feed(ctx, &oy_) == 0) return -1;
      continue;
    }
    if (r < 0) continue;
    if (ogg_stream_pagein(&os_, &og_) < 0) continue;
    while (got < 2) {
      const int p = ogg_stream_packetout(&os_, &op_);
      if (p == 0) break;
      if (p < 0 || vorbis_synthesis_headerin(&vi_, &vc_, &op_) < 0) return -1;
      ++got;
    }
  }
  // Only what the mixer can play is accepted.
  if (vi_.channels < 1 || vi_.channels > 2 || vi_.rate < DSBFREQUENCY_MIN ||
      vi_.rate > DSBFREQUENCY_MAX)
    return -1;
  return 1;
}

const uint8_t* SoundData::WriteWavImage() {
  if (pcm_.empty()) return nullptr;
  byte_buffer_.Free();
  byte_buffer_.Alloc(static_cast<int>(pcm_bytes_ + 46));
  if (byte_buffer_.Length() == 0) return nullptr;
  byte_buffer_.Seek(0);
  byte_buffer_.PutBytes("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 36 is 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's header, so 88200 bytes of PCM give 88236.
  byte_buffer_.PutUInt32(pcm_bytes_ + 36);
  byte_buffer_.PutBytes("WAVE", 4);
  byte_buffer_.PutBytes("fmt ", 4);
  byte_buffer_.PutUInt32(16);
  byte_buffer_.PutUInt16(format_.format_tag);
  byte_buffer_.PutUInt16(format_.channels);
  byte_buffer_.PutUInt32(format_.samples_per_sec);
  byte_buffer_.PutUInt32(format_.avg_bytes_per_sec);
  byte_buffer_.PutUInt16(format_.block_align);
  byte_buffer_.PutUInt16(format_.bits_per_sample);
  byte_buffer_.PutBytes("data", 4);
  byte_buffer_.PutUInt32(pcm_bytes_);
  byte_buffer_.PutBytes(pcm_.data(), static_cast<int>(pcm_bytes_));
  // The image belongs to byte_buffer_ and is valid only until the next WriteWavImage or Release.
  return byte_buffer_.Data();
}
