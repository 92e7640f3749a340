// ogg_vorbis_encoder.cpp: the encoder's states live for one call; pages are
// appended as libogg completes them.
#include "ogg_vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

namespace {

// Turns PCM into a complete Ogg Vorbis stream in memory. EncodeOggVorbis drives one Encoder: Start
// writes the header pages, Feed takes the samples in chunks of this many frames, and Finish ends
// the stream and hands over the bytes. In between, Drain moves finished packets into pages, and
// AppendPage collects those in out_. WithPzwHeader is a separate step for callers that need the
// prefix.
constexpr int kChunkFrames = 1024;

// Feed and Finish may be called only after Start has returned true, and Finish once, as the last
// call.
class Encoder {
 public:
  Encoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  ~Encoder() {
    // The stream, block and dsp states exist only after a successful Start, while info_ and
    // comment_ are set up in the constructor and always need clearing. The order is the reverse of
    // the set-up.
    if (started_) {
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // The library structs own memory through raw pointers, so a copy would free it twice.
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  bool Start(int channels, int rate, float quality) {
    if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0) return false;
    vorbis_comment_add_tag(&comment_, "ENCODER", "quilve-demo");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, 0x51554C56);
    started_ = true;
    ogg_packet id, comments, books;
    // Vorbis requires these three header packets first and in this order.
    vorbis_analysis_headerout(&dsp_, &comment_, &id, &comments, &books);
    ogg_stream_packetin(&stream_, &id);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &books);
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&stream_, &page_)) AppendPage();
    channels_ = channels;
    return true;
  }

  // count must be above 0, because a count of 0 tells the library that the input has ended.
  void Feed(const int16_t* frames, int count) {
    // The library wants one float array per channel, so interleaved samples are split up and
    // scaled: 16384 becomes 0.5.
    float** buffer = vorbis_analysis_buffer(&dsp_, count);
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < channels_; ++c) buffer[c][i] = frames[i * channels_ + c] / 32768.0f;
    vorbis_analysis_wrote(&dsp_, count);
    Drain();
  }

  std::vector<uint8_t> Finish() {
    // Marks the end of input, which releases the blocks still held back for the last Drain.
    vorbis_analysis_wrote(&dsp_, 0);
    Drain();
    while (ogg_stream_flush(&stream_, &page_)) AppendPage();
    return std::move(out_);
  }

 private:
  void Drain() {
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      // No packet is taken here; the bitrate manager receives the block and gives the packets out
      // below.
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page_)) AppendPage();
      }
    }
  }
  void AppendPage() {
    // The page only points into the stream's own buffers, so it is copied before the next libogg
    // call.
    out_.insert(out_.end(), page_.header, page_.header + page_.header_len);
    out_.insert(out_.end(), page_.body, page_.body + page_.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_{};
  vorbis_block block_{};
  ogg_stream_state stream_{};
  ogg_page page_{};
  bool started_ = false;
  int channels_ = 1;
  std::vector<uint8_t> out_;
};

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate,
                                     float quality) {
  Encoder encoder;
  if (channels < 1 || !encoder.Start(channels, rate, quality)) return {};
  // Samples that do not fill a whole frame are dropped: 5 samples in 2 channels make 2 frames.
  const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
  for (int at = 0; at < frames; at += kChunkFrames) {
    // The last chunk is shorter but never empty: 36162 frames make 35 full chunks and one of 322.
    const int n = frames - at < kChunkFrames ? frames - at : kChunkFrames;
    encoder.Feed(samples.data() + static_cast<size_t>(at) * channels, n);
  }
  return encoder.Finish();
}

std::vector<uint8_t> WithPzwHeader(const std::vector<uint8_t>& ogg, uint32_t pcm_bytes) {
  std::vector<uint8_t> out = {'P', 'Z', 'W', 0};
  // Low byte first: 72324 is stored as 84 1A 01 00 in hex, and the stream begins at byte 8.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(pcm_bytes >> (8 * i)));
  out.insert(out.end(), ogg.begin(), ogg.end());
  return out;
}
