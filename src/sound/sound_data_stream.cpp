// sound_data_stream.cpp: opening WAV and .eog files for streaming through the
// file reader. A source that is a pack member is read from the pack file with
// every offset taken from the member's start and no read passing its end.
#include <algorithm>
#include <cstring>

#include "sound/sound_data.h"

// Opens a WAV or Ogg sound for streaming and leaves the reader ready for audio to be read in
// blocks. OpenWavStream and OpenOggStream both start in OpenSource, which fixes source_start_ and
// source_end_ around a pack member or a whole file. SeekSource, SourceTell and ReadSource then
// work relative to those bounds, so the parsers use the same offsets in either case. Ogg data goes
// from ReadSource through FeedReaderBlock into oy_, from which the Vorbis headers are taken.
// Format, sizes and kind_ are set only once the headers have been accepted.
int SoundData::OpenSource(const char* name) {
  if (!name) return 0;
  reader_ = std::make_unique<SoundFileReader>();
  PackEntry entry;
  if (pack_ && pack_->EntryInfo(name, &entry) == kStreamOk && entry.size > 0) {
    const char* path = pack_path_ && pack_path_->Length() > 0 ? pack_path_->CStr() : pack_->Path();
    if (!path || reader_->OpenRead(path) != kStreamOk) return 0;
    const uint32_t file_size = reader_->Size();
    // Without this test the unsigned file_size - entry.offset below would wrap and put the end far
    // past the file.
    if (entry.offset > file_size) return 0;
    pack_entry_ = entry;
    source_start_ = entry.offset;
    source_end_ = entry.offset + std::min(entry.size, file_size - entry.offset);
  } else {
    if (reader_->OpenRead(name) != kStreamOk) return 0;
    source_start_ = 0;
    source_end_ = reader_->Size();
  }
  return SeekSource(0) ? 1 : 0;
}

bool SoundData::SeekSource(uint32_t offset) {
  if (!reader_ || !reader_->IsOpen()) return false;
  // An offset past the end lands on source_end_, where ReadSource returns 0.
  const uint32_t at = source_start_ + std::min(offset, source_end_ - source_start_);
  return reader_->Seek(at) == kStreamOk;
}

uint32_t SoundData::SourceTell() const { return reader_ ? reader_->Tell() - source_start_ : 0; }

uint32_t SoundData::ReadSource(void* buffer, uint32_t n) {
  if (!reader_ || !reader_->IsOpen()) return 0;
  const uint32_t pos = reader_->Tell();
  if (pos >= source_end_) return 0;
  n = std::min(n, source_end_ - pos);
  if (n == 0) return 0;
  uint32_t moved = 0;
  if (reader_->Read(buffer, n, &moved) != kStreamOk) return 0;
  return moved;
}

uint32_t SoundData::FeedReaderBlock() {
  char* area = ogg_sync_buffer(&oy_, kOggFeedBytes);
  if (!area) return 0;
  const uint32_t n = ReadSource(area, kOggFeedBytes);
  if (n > 0) BlockHook(reinterpret_cast<const uint8_t*>(area), n);
  // ogg_sync_buffer only lends the space; the bytes count for page search once they are reported
  // here.
  ogg_sync_wrote(&oy_, static_cast<long>(n));
  return n;
}

int SoundData::OpenWavStream(const char* name) {
  if (!OpenSource(name)) return 0;
  uint8_t head[12];
  if (ReadSource(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return 0;
  const uint32_t length = source_end_ - source_start_;
  uint32_t pos = 12;
  bool have_format = false;
  // pos never exceeds length, because the test at the bottom of the loop stops first, so this
  // unsigned difference cannot wrap.
  while (length - pos >= 8) {
    uint8_t chunk[8];
    if (!SeekSource(pos) || ReadSource(chunk, 8) != 8) return 0;
    const uint32_t size = LoadU32Le(chunk + 4);
    const uint32_t body = pos + 8;
    const uint32_t present = length - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t f[WaveFormat::kFmtBodyBytes];
      if (size > present || ReadSource(f, sizeof f) != sizeof f ||
          !WaveFormat::Parse(f, size, &format_))
        return 0;
      have_format = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!have_format) return 0;
      // A size larger than what is present is cut to it, then to whole frames: 1003 bytes with a
      // block_align of 4 become 1000.
      pcm_bytes_ = std::min(size, present);
      pcm_bytes_ -= pcm_bytes_ % format_.block_align;
      data_start_ = body;
      kind_ = SOUND_KIND_WAV;
      return SeekSource(data_start_) ? 1 : 0;
    }
    // Chunks are padded to an even length, so a body of 5 bytes moves pos on by 6. A chunk that
    // does not fit together with its pad byte ends the search.
    if (size > present || present - size < (size & 1)) break;
    pos = body + size + (size & 1);
  }
  return 0;
}

int SoundData::OpenOggStream(const char* name) {
  ClearOggState();
  if (!OpenSource(name)) return 0;
  uint8_t magic[4];
  if (ReadSource(magic, 4) != 4) return 0;
  uint32_t declared = 0;
  if (std::memcmp(magic, "OggS", 4) == 0) {
    ogg_start_ = 0;
  } else if (magic[0] == 'P' && magic[1] == 'Z' && magic[2] == 'W') {
    uint8_t size[4];
    if (ReadSource(size, 4) != 4) return 0;
    declared = LoadU32Le(size);
    if (declared > kMaxSoundBytes) return 0;
    for (;;) {
      uint8_t group[4];
      // Taken before the read, so it is the offset of the group itself. The scan moves in steps of
      // four bytes from offset 8 and finds "OggS" only on such a step.
      const uint32_t at = SourceTell();
      if (ReadSource(group, 4) != 4) return 0;
      BlockHook(group, 4);
      if (std::memcmp(group, "OggS", 4) == 0) {
        ogg_start_ = at;
        break;
      }
    }
  } else {
    return 0;
  }
  if (!SeekSource(ogg_start_)) return 0;
  if (ReadOggHeaders() != 1) {
    ClearOggState();
    return 0;
  }
  format_ = WaveFormat::Pcm(vi_.channels, static_cast<int>(vi_.rate), 16);
  data_start_ = SourceTell();
  if (vorbis_synthesis_init(&vd_, &vi_) != 0 || vorbis_block_init(&vd_, &vb_) != 0) {
    ClearOggState();
    return 0;
  }
  // Stays 0 for a file that starts directly with "OggS", which leaves SoundStream without a data
  // size to limit loop points.
  pcm_bytes_ = declared;
  kind_ = SOUND_KIND_OGG;
  return 1;
}

int SoundData::ReadOggHeaders() {
  // A lambda without captures converts to the plain FeedFn pointer, so the object travels as ctx.
  const int r = ReadHeadersWith(
      [](void* ctx, ogg_sync_state*) { return static_cast<SoundData*>(ctx)->FeedReaderBlock(); },
      this);
  if (r != 1) return r;
  // One block beyond the headers; a file that ended with them is still whole.
  FeedReaderBlock();
  return 1;
}
