// movie_encoder.cpp: the test clip, encoded frame by frame and interleaved by
// time into a Matroska file.
#include "platform/movie_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

// Builds a clip from a TestClipSpec and keeps all of its libav state in one Encoding.
// EncodeTestClip checks the spec, opens both encoders and sets up one reusable picture, sound
// frame and packet. WriteClip then lets DrawPicture or FillSound refill its frame, and
// Encoding::Encode moves the resulting packets into the muxer. The header has to be written before
// the first packet, and both encoders are drained before the trailer.
constexpr double kToneHz = 440.0;
constexpr int kDefaultAudioFrameSize = 1024;

// Owns the contexts, frames and packet of one encode, so an early return anywhere releases
// whatever exists so far; the free functions accept null. The two streams belong to `out` and go
// with it.
struct Encoding {
  AVFormatContext* out = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* sws = nullptr;

  ~Encoding() {
    sws_freeContext(sws);
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&sound);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (out) {
      // Freeing the format context does not close its file, so that comes first; pb is still null
      // when setup failed before avio_open.
      if (out->pb) avio_closep(&out->pb);
      avformat_free_context(out);
    }
  }

  // Sends a frame (null: the end) and writes every packet that comes out.
  bool Encode(AVCodecContext* ctx, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(ctx, frame) < 0) return false;
    // One frame may yield no packet or several, so the encoder is emptied before the next send.
    // EAGAIN means it wants more input and EOF that a flush is complete; both count as success.
    for (;;) {
      const int r = avcodec_receive_packet(ctx, packet);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      // Writing the header may replace the stream's time base. With Matroska's milliseconds,
      // picture 3 at 25 fps goes from 3 to 120.
      av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and leaves it blank, which lets the same packet
      // serve the whole clip.
      if (av_interleaved_write_frame(out, packet) < 0) return false;
    }
  }
};

AVCodecContext* OpenVideo(Encoding& e, const TestClipSpec& spec) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  c->width = spec.width;
  c->height = spec.height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick is one picture, so a picture's index is its pts.
  c->time_base = AVRational{1, spec.fps};
  c->framerate = AVRational{spec.fps, 1};
  c->gop_size = 12;
  // Without B-frames packets leave in picture order.
  c->max_b_frames = 0;
  c->flags |= AV_CODEC_FLAG_QSCALE;
  c->global_quality = FF_QP2LAMBDA * 3;
  c->thread_count = 1;
  // Such containers keep the codec setup in their own header. The flag only works when set before
  // avcodec_open2, and needs e.out to exist already.
  if (e.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

AVCodecContext* OpenAudio(Encoding& e, const TestClipSpec& spec) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libvorbis");
  if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_VORBIS);
  if (!codec) return nullptr;
  AVCodecContext* c = avcodec_alloc_context3(codec);
  if (!c) return nullptr;
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = spec.audio_rate;
  av_channel_layout_default(&c->ch_layout, spec.audio_channels);
  // One tick is one sample, so the sound's pts is a plain sample count.
  c->time_base = AVRational{1, spec.audio_rate};
  // By quality, which suits every rate and channel count the clip may have.
  c->flags |= AV_CODEC_FLAG_QSCALE;
  c->global_quality = FF_QP2LAMBDA * 3;
  c->strict_std_compliance =
      FF_COMPLIANCE_EXPERIMENTAL;  // the built-in Vorbis encoder, when libvorbis is absent
  if (e.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(c, codec, nullptr) < 0) {
    avcodec_free_context(&c);
    return nullptr;
  }
  return c;
}

bool DrawPicture(Encoding& e, const TestClipSpec& spec, int index, std::vector<uint32_t>* rgb) {
  for (int y = 0; y < spec.height; ++y)
    for (int x = 0; x < spec.width; ++x)
      (*rgb)[static_cast<size_t>(y) * spec.width + x] = TestClipColour(spec, x, y, index);
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // a buffer of its own in that case.
  if (av_frame_make_writable(e.picture) < 0) return false;
  const uint8_t* src[4] = {reinterpret_cast<const uint8_t*>(rgb->data()), nullptr, nullptr,
                           nullptr};
  const int stride[4] = {spec.width * 4, 0, 0, 0};
  sws_scale(e.sws, src, stride, 0, spec.height, e.picture->data, e.picture->linesize);
  e.picture->pts = index;
  return true;
}

bool FillSound(Encoding& e, const TestClipSpec& spec, int64_t first_sample) {
  if (av_frame_make_writable(e.sound) < 0) return false;
  for (int ch = 0; ch < spec.audio_channels; ++ch) {
    float* out = reinterpret_cast<float*>(e.sound->data[ch]);
    for (int i = 0; i < e.sound->nb_samples; ++i) {
      // Time comes from the absolute sample number, so the wave runs on without a jump between
      // frames.
      const double t = static_cast<double>(first_sample + i) / spec.audio_rate;
      // Samples are planar, one array per channel: the first channel sounds 440 Hz and the second
      // 880 Hz, at a quarter of full scale.
      out[i] = static_cast<float>(0.25 * std::sin(2.0 * M_PI * kToneHz * (ch + 1) * t));
    }
  }
  e.sound->pts = first_sample;
  return true;
}

bool WriteClip(Encoding& e, const TestClipSpec& spec) {
  std::vector<uint32_t> rgb(static_cast<size_t>(spec.width) * spec.height);
  // 50 pictures at 25 fps and 48000 Hz give 96000 samples.
  const int64_t total_samples = av_rescale(spec.frames, spec.audio_rate, spec.fps);
  int picture = 0;
  int64_t sample = 0;
  while (picture < spec.frames || sample < total_samples) {
    // Whichever stream is behind in time goes next, so the file interleaves.
    const bool picture_next =
        sample >= total_samples ||
        (picture < spec.frames &&
         av_compare_ts(picture, e.video->time_base, sample, e.audio->time_base) <= 0);
    // A tie goes to the picture, so picture 0 precedes the first sound. With 1024-sample frames at
    // 48000 Hz, sound at 0 and 1024 then comes before picture 1, which is due at sample 1920.
    if (picture_next) {
      if (!DrawPicture(e, spec, picture, &rgb) || !e.Encode(e.video, e.video_stream, e.picture))
        return false;
      ++picture;
    } else {
      if (!FillSound(e, spec, sample) || !e.Encode(e.audio, e.audio_stream, e.sound)) return false;
      // Only whole sound frames are sent, so the sound may outlast the pictures by less than one
      // frame: 96000 samples in frames of 1024 become 94 frames, or 96256 samples.
      sample += e.sound->nb_samples;
    }
  }
  // A null frame flushes what each encoder still holds back.
  return e.Encode(e.video, e.video_stream, nullptr) && e.Encode(e.audio, e.audio_stream, nullptr);
}

}  // namespace

uint32_t TestClipColour(const TestClipSpec& spec, int x, int y, int frame) {
  // At width 1024, x = 300 gives bar 2. The limits keep the index in the table for x past the
  // right edge and avoid dividing by zero.
  if (y < spec.height * 3 / 4) return kTestClipBars[std::min(7, x * 8 / std::max(1, spec.width))];
  const int block = std::max(8, spec.width / 16);
  // At width 1024 the block is 64 wide and moves 32 per frame, returning to the left edge at frame
  // 30 (960 % 960).
  const int left = (frame * block / 2) % std::max(1, spec.width - block);
  const bool in_block =
      x >= left && x < left + block && y >= spec.height * 13 / 16 && y < spec.height * 15 / 16;
  return in_block ? 0xFFFFFFu : 0x303030u;
}

bool EncodeTestClip(const char* path, const TestClipSpec& spec) {
  // Sides must be even because YUV420P stores one chroma sample for each 2 x 2 pixels.
  if (!path || spec.width < 16 || spec.height < 16 || spec.width % 2 || spec.height % 2 ||
      spec.fps < 1 || spec.frames < 1 || spec.audio_rate < 8000 || spec.audio_channels < 1 ||
      spec.audio_channels > 2)
    return false;
  std::string native;
  if (!ResolvePath(path, &native)) return false;
  Encoding e;
  if (avformat_alloc_output_context2(&e.out, nullptr, "matroska", native.c_str()) < 0 || !e.out)
    return false;
  e.video = OpenVideo(e, spec);
  e.audio = OpenAudio(e, spec);
  if (!e.video || !e.audio) return false;
  e.video_stream = avformat_new_stream(e.out, nullptr);
  e.audio_stream = avformat_new_stream(e.out, nullptr);
  if (!e.video_stream || !e.audio_stream) return false;
  // Copied after the encoders are opened, since opening fills in the codec setup data the header
  // needs.
  if (avcodec_parameters_from_context(e.video_stream->codecpar, e.video) < 0 ||
      avcodec_parameters_from_context(e.audio_stream->codecpar, e.audio) < 0)
    return false;
  e.video_stream->time_base = e.video->time_base;
  e.audio_stream->time_base = e.audio->time_base;

  e.picture = av_frame_alloc();
  e.sound = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.picture || !e.sound || !e.packet) return false;
  e.picture->format = AV_PIX_FMT_YUV420P;
  e.picture->width = spec.width;
  e.picture->height = spec.height;
  e.sound->format = AV_SAMPLE_FMT_FLTP;
  e.sound->sample_rate = spec.audio_rate;
  // A frame_size of 0 means the encoder sets no fixed size.
  e.sound->nb_samples = e.audio->frame_size > 0 ? e.audio->frame_size : kDefaultAudioFrameSize;
  if (av_channel_layout_copy(&e.sound->ch_layout, &e.audio->ch_layout) < 0) return false;
  if (av_frame_get_buffer(e.picture, 0) < 0 || av_frame_get_buffer(e.sound, 0) < 0) return false;
  // Source and target sizes match, so this only converts colours; BGR0 is how 0x00RRGGBB lies in
  // little-endian memory.
  e.sws = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGR0, spec.width, spec.height,
                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!e.sws) return false;

  // The file is created or truncated only here, so a failure in the setup above leaves an existing
  // file untouched.
  if (avio_open(&e.out->pb, native.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(e.out, nullptr) < 0) return false;
  if (!WriteClip(e, spec)) return false;
  return av_write_trailer(e.out) == 0;
}

}  // namespace platform
