// movie_decoder.cpp: demuxing, decoding, scaling and resampling with ffmpeg.
// Packets of the stream not being decoded wait in a bounded queue; every loop
// that reads from the file has a bound per call, so a damaged file costs a
// few calls and then ends.
#include "platform/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
// Bounds the memory held for the stream that is not being read; TakePacket drops the oldest packet
// when a queue is full.
constexpr size_t kMaxQueuedPackets = 256;
constexpr int kMaxReadsPerCall = 4096;
// Bounds the packets DecodeFrame tries for one frame, and also the rounds TakeSound makes in one
// call.
constexpr int kMaxPacketsPerFrame = 1024;
// At 40 ms a picture this is 10 s of media in one call; a longer jump is caught up over several
// calls.
constexpr int kMaxFramesPerAdvance = 250;
constexpr int64_t kMaxMediaMs = 24LL * 3600 * 1000;
// Used when the container gives no average frame rate; 40 ms is 25 pictures a second.
constexpr int64_t kDefaultFrameMs = 40;
constexpr int kMaxAudioChannels = 16;
constexpr int kMaxSamplesPerFrame = 1 << 20;

// Where the bytes come from: a file of the files piece, or memory.
struct Source {
  // A non-null file selects file reading; otherwise data, size and pos describe a memory block
  // that is borrowed, not owned. file_pos mirrors the file's position so that relative seeks can
  // be worked out.
  FileHandle* file = nullptr;
  int64_t file_pos = 0;
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;

  int Read(uint8_t* buf, int n) {
    if (n <= 0) return 0;
    if (file) {
      uint32_t moved = 0;
      // A read of zero bytes must be reported as end of file, because ffmpeg does not accept 0
      // from a read callback as an end.
      if (!ReadFile(file, buf, static_cast<uint32_t>(n), &moved) || moved == 0) return AVERROR_EOF;
      file_pos += moved;
      return static_cast<int>(moved);
    }
    if (pos >= size) return AVERROR_EOF;
    const size_t take = std::min(size - pos, static_cast<size_t>(n));
    std::memcpy(buf, data + pos, take);
    pos += take;
    return static_cast<int>(take);
  }

  int64_t Size() const { return file ? FileSize(file) : static_cast<int64_t>(size); }

  int64_t Seek(int64_t offset, int whence) {
    // ffmpeg asks for the total size through the seek callback; this answers without moving the
    // position.
    if (whence & AVSEEK_SIZE) return Size();
    whence &= ~AVSEEK_FORCE;
    const int64_t here = file ? file_pos : static_cast<int64_t>(pos);
    int64_t target = offset;
    if (whence == SEEK_CUR)
      target = here + offset;
    else if (whence == SEEK_END)
      target = Size() + offset;
    else if (whence != SEEK_SET)
      return -1;
    if (target < 0) return -1;
    if (file) {
      if (!SeekFile(file, static_cast<uint64_t>(target))) return -1;
      file_pos = target;
    } else {
      // A target equal to size is allowed, and the next Read then reports the end. Anything beyond
      // is refused, so size - pos in Read cannot underflow.
      if (static_cast<uint64_t>(target) > size) return -1;
      pos = static_cast<size_t>(target);
    }
    return target;
  }
};

int ReadPacketData(void* opaque, uint8_t* buf, int n) {
  return static_cast<Source*>(opaque)->Read(buf, n);
}
int64_t SeekData(void* opaque, int64_t offset, int whence) {
  return static_cast<Source*>(opaque)->Seek(offset, whence);
}

// One stream's decoder with the packets read for it while the other stream was wanted. The queue
// owns its packets. flushed means the decoder was told that no more input comes, while ended means
// it has no more frames to give; frames may still come out between the two.
struct StreamDecoder {
  int index = -1;
  AVCodecContext* ctx = nullptr;
  AVRational time_base{1, 1000};
  std::deque<AVPacket*> queue;
  bool flushed = false;
  bool ended = false;

  void ClearQueue() {
    for (AVPacket* p : queue) av_packet_free(&p);
    queue.clear();
  }
  void Free() {
    ClearQueue();
    avcodec_free_context(&ctx);
    index = -1;
    flushed = ended = false;
  }
};

void QuietLibraries() {
  static const bool quiet = [] {
    av_log_set_level(AV_LOG_FATAL);
    return true;
  }();
  (void)quiet;
}

}  // namespace

// All the ffmpeg state behind MovieDecoder. The I/O context keeps the address of src, so a State
// must stay in place while streams are open; MovieDecoder holds it on the heap.
struct MovieDecoder::State {
  Source src;
  bool want_audio = true;
  AVFormatContext* fmt = nullptr;
  AVIOContext* io = nullptr;
  StreamDecoder video;
  StreamDecoder audio;
  bool demux_ended = false;
  int64_t start_ms = 0;
  int64_t frame_ms = kDefaultFrameMs;

  // next is the decoded picture still waiting for its time, cur the one on show. Keeping cur lets
  // DrawCurrent scale it again for a new size without decoding.
  AVFrame* next = nullptr;
  AVFrame* cur = nullptr;
  AVFrame* sound = nullptr;
  bool have_next = false;
  bool have_cur = false;
  int64_t next_ms = -1;
  int64_t last_pts_ms = -1;
  int64_t video_end_ms = 0;
  SwsContext* sws = nullptr;

  SwrContext* swr = nullptr;
  int swr_format = -1;
  int swr_rate = 0;
  AVChannelLayout swr_layout{};
  bool swr_drained = false;
  std::vector<int16_t> pcm;  // interleaved stereo
  size_t pcm_read = 0;       // samples, not frames
  int64_t audio_frames_out = 0;

  ~State() { CloseAll(); }

  void CloseAll() {
    // The streams go first because their I/O context still points at src; the file is closed and
    // src reset after that.
    CloseStreams();
    if (src.file) CloseFile(src.file);
    src = Source{};
  }

  // Frees the ffmpeg objects but leaves src open, so that Rewind can seek to the first byte and
  // call OpenStreams again. It also copes with a half-finished OpenStreams, since each pointer may
  // still be null.
  void CloseStreams() {
    video.Free();
    audio.Free();
    if (fmt) avformat_close_input(&fmt);
    if (io) {
      // The buffer is freed through io because ffmpeg may have replaced the one allocated in
      // OpenStreams. With custom I/O, avformat_close_input leaves both for us to free.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    av_frame_free(&next);
    av_frame_free(&cur);
    av_frame_free(&sound);
    sws_freeContext(sws);
    sws = nullptr;
    FreeResampler();
    ResetPlayback();
  }

  void FreeResampler() {
    swr_free(&swr);
    av_channel_layout_uninit(&swr_layout);
    swr_format = -1;
    swr_rate = 0;
  }

  void ResetPlayback() {
    demux_ended = false;
    have_next = have_cur = false;
    next_ms = last_pts_ms = -1;
    video_end_ms = 0;
    swr_drained = false;
    pcm.clear();
    pcm_read = 0;
    audio_frames_out = 0;
  }

  // Builds demuxer, decoders and frames over src. A failure returns with whatever was made so far
  // still in place; the callers clean up with Close or CloseAll. One usable stream is enough, so a
  // movie may open without picture or without sound.
  int32_t OpenStreams() {
    QuietLibraries();
    uint8_t* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer) return kMovieFailed;
    io = avio_alloc_context(buffer, kIoBufferBytes, 0, &src, ReadPacketData, nullptr, SeekData);
    if (!io) {
      // Until the context exists nothing else owns the buffer, so it is freed here; afterwards
      // CloseStreams does it.
      av_free(buffer);
      return kMovieFailed;
    }
    fmt = avformat_alloc_context();
    if (!fmt) return kMovieFailed;
    fmt->pb = io;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (avformat_open_input(&fmt, nullptr, nullptr, nullptr) < 0)
      return kMovieUnknownType;  // fmt freed
    if (avformat_find_stream_info(fmt, nullptr) < 0) return kMovieUnknownType;
    const int v = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v >= 0 && !OpenDecoder(video, v)) video.Free();
    if (want_audio) {
      const int a = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
      if (a >= 0 && !OpenDecoder(audio, a)) audio.Free();
    }
    if (!video.ctx && !audio.ctx) return kMovieUnknownType;
    next = av_frame_alloc();
    cur = av_frame_alloc();
    sound = av_frame_alloc();
    if (!next || !cur || !sound) return kMovieFailed;
    // start_time is in microseconds, hence the division: 1400000 becomes 1400 ms. PictureMs
    // subtracts it so that media time begins near 0.
    start_ms = fmt->start_time != AV_NOPTS_VALUE
                   ? std::clamp<int64_t>(fmt->start_time / 1000, 0, kMaxMediaMs)
                   : 0;
    if (video.ctx) {
      const AVRational rate = fmt->streams[video.index]->avg_frame_rate;
      if (rate.num > 0 && rate.den > 0)
        frame_ms = std::clamp<int64_t>(av_rescale(1000, rate.den, rate.num), 1, 1000);
    }
    return kMovieOk;
  }

  // Leaves sd.ctx set on some failures, so a caller that gets false must call Free. index is set
  // last, once the decoder is open.
  bool OpenDecoder(StreamDecoder& sd, int index) {
    const AVCodecParameters* par = fmt->streams[index]->codecpar;
    if (par->codec_type == AVMEDIA_TYPE_VIDEO &&
        (par->width < 1 || par->height < 1 || par->width > kMaxMovieSide ||
         par->height > kMaxMovieSide))
      return false;
    if (par->codec_type == AVMEDIA_TYPE_AUDIO &&
        (par->ch_layout.nb_channels < 1 || par->ch_layout.nb_channels > kMaxAudioChannels ||
         par->sample_rate < 1))
      return false;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return false;
    sd.ctx = avcodec_alloc_context3(codec);
    if (!sd.ctx || avcodec_parameters_to_context(sd.ctx, par) < 0) return false;
    sd.ctx->thread_count = 1;
    // The size can change inside a stream after the check above, so the decoder gets a pixel limit
    // as well, and Scale checks the sides of the frame it is given.
    sd.ctx->max_pixels = static_cast<int64_t>(kMaxMovieSide) * kMaxMovieSide;
    if (avcodec_open2(sd.ctx, codec, nullptr) < 0) return false;
    sd.index = index;
    sd.time_base = fmt->streams[index]->time_base;
    if (sd.time_base.num <= 0 || sd.time_base.den <= 0) sd.time_base = AVRational{1, 1000};
    return true;
  }

  // The next packet of the stream, reading on and queueing the other stream's;
  // null at the end of the file or when this call's reading bound is spent.
  AVPacket* TakePacket(StreamDecoder& want) {
    if (!want.queue.empty()) {
      AVPacket* p = want.queue.front();
      want.queue.pop_front();
      return p;
    }
    for (int reads = 0; reads < kMaxReadsPerCall && !demux_ended; ++reads) {
      AVPacket* p = av_packet_alloc();
      if (!p) return nullptr;
      if (av_read_frame(fmt, p) < 0) {
        av_packet_free(&p);
        demux_ended = true;
        return nullptr;
      }
      if (p->stream_index == want.index) return p;
      StreamDecoder* other = p->stream_index == video.index   ? &video
                             : p->stream_index == audio.index ? &audio
                                                              : nullptr;
      if (!other || !other->ctx) {
        av_packet_free(&p);
        continue;
      }
      if (other->queue.size() >= kMaxQueuedPackets) {
        // The oldest packet gives way to the newest, so a stream nobody reads costs a bounded
        // amount of memory while the wanted one goes on.
        av_packet_free(&other->queue.front());
        other->queue.pop_front();
      }
      other->queue.push_back(p);
    }
    return nullptr;
  }

  // One decoded frame into f; false at the end or when no frame came this call.
  bool DecodeFrame(StreamDecoder& sd, AVFrame* f) {
    if (!sd.ctx || sd.ended) return false;
    for (int guard = 0; guard < kMaxPacketsPerFrame; ++guard) {
      const int r = avcodec_receive_frame(sd.ctx, f);
      if (r == 0) return true;
      // EAGAIN asks for more input. Any other code, or EAGAIN after the flush, means that no more
      // frames will come.
      if (r != AVERROR(EAGAIN) || sd.flushed) {
        sd.ended = true;
        return false;
      }
      AVPacket* p = TakePacket(sd);
      if (!p) {
        // Null before the end of the file means this call's bound was spent or an allocation
        // failed. ended stays false, so a later call can go on.
        if (!demux_ended) return false;
        // The null packet starts draining: the decoder then hands out the frames it still holds
        // back.
        avcodec_send_packet(sd.ctx, nullptr);
        sd.flushed = true;
        continue;
      }
      avcodec_send_packet(sd.ctx, p);  // a packet the decoder refuses is passed over
      av_packet_free(&p);
    }
    return false;
  }

  // Uses the frame's timestamp, rescaled and counted from start_ms: 189000 in 1/90000 units is
  // 2100 ms, less a start of 1400 gives 700. Without a timestamp the picture follows the last one
  // by frame_ms, so 80 becomes 120, and the first one gets 0.
  int64_t PictureMs(const AVFrame* f) const {
    const int64_t ts = f->best_effort_timestamp;
    int64_t ms = last_pts_ms < 0 ? 0 : last_pts_ms + frame_ms;
    if (ts != AV_NOPTS_VALUE)
      ms = av_rescale_q(ts, video.time_base, AVRational{1, 1000}) - start_ms;
    return std::clamp<int64_t>(ms, 0, kMaxMediaMs);
  }

  // pitch counts pixels, not bytes, and must be at least width. The scaler is cached and rebuilt
  // when the source size, source format or target size changes.
  bool Scale(const AVFrame* f, uint32_t* out, int width, int height, int pitch) {
    if (!out || width < 1 || height < 1 || pitch < width || width > kMaxMovieSide ||
        height > kMaxMovieSide)
      return false;
    if (f->width < 1 || f->height < 1 || f->width > kMaxMovieSide || f->height > kMaxMovieSide ||
        f->format < 0)
      return false;
    sws =
        sws_getCachedContext(sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width,
                             height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return false;
    uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(out), nullptr, nullptr, nullptr};
    const int dst_stride[4] = {pitch * static_cast<int>(sizeof(uint32_t)), 0, 0, 0};
    if (sws_scale(sws, f->data, f->linesize, 0, f->height, dst, dst_stride) <= 0) return false;
    // The padding byte comes out set; the presented format keeps it clear.
    for (int y = 0; y < height; ++y) {
      uint32_t* row = out + static_cast<size_t>(y) * pitch;
      for (int x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
    }
    return true;
  }

  bool ConfigureResampler(const AVFrame* f) {
    // swr_layout holds the layout as the frame gave it, not the default put in its place below, so
    // further frames with an unspecified layout match and do not rebuild the resampler.
    if (swr && swr_format == f->format && swr_rate == f->sample_rate &&
        av_channel_layout_compare(&swr_layout, &f->ch_layout) == 0)
      return true;
    FreeResampler();
    AVChannelLayout in{};
    if (f->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC ||
        av_channel_layout_check(&f->ch_layout) == 0)
      av_channel_layout_default(&in, f->ch_layout.nb_channels);
    else if (av_channel_layout_copy(&in, &f->ch_layout) < 0)
      return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const bool ok = swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, kMovieAudioRate, &in,
                                        static_cast<AVSampleFormat>(f->format), f->sample_rate, 0,
                                        nullptr) == 0 &&
                    swr_init(swr) == 0;
    av_channel_layout_uninit(&in);
    if (!ok) {
      FreeResampler();
      return false;
    }
    swr_format = f->format;
    swr_rate = f->sample_rate;
    av_channel_layout_copy(&swr_layout, &f->ch_layout);
    return true;
  }

  // Converts `in` samples (null: what the resampler still holds) onto pcm.
  void Resample(const uint8_t** in, int samples) {
    // This is an upper bound that includes samples still held inside, so pcm is grown by it and
    // then cut back to what was really converted. Room for 1100 with 1024 converted leaves 2048
    // new values, two per frame.
    const int room = swr_get_out_samples(swr, samples);
    if (room <= 0) return;
    const size_t old = pcm.size();
    pcm.resize(old + static_cast<size_t>(room) * 2);
    uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data() + old);
    const int got = swr_convert(swr, &out, room, in, samples);
    pcm.resize(old + static_cast<size_t>(std::max(got, 0)) * 2);
    if (got > 0) audio_frames_out += got;
  }

  // More sound onto pcm; false when none came.
  bool DecodeSound() {
    if (!audio.ctx) return false;
    if (!DecodeFrame(audio, sound)) {
      // At the end of the stream the resampler's remainder is taken once. When DecodeFrame merely
      // ran out of its bound, ended is false and nothing is drained yet.
      if (audio.ended && !swr_drained) {
        swr_drained = true;
        const size_t before = pcm.size();
        if (swr) Resample(nullptr, 0);
        return pcm.size() > before;
      }
      return false;
    }
    const AVFrame* f = sound;
    const bool usable = f->nb_samples > 0 && f->nb_samples <= kMaxSamplesPerFrame &&
                        f->sample_rate > 0 && f->ch_layout.nb_channels >= 1 &&
                        f->ch_layout.nb_channels <= kMaxAudioChannels && f->format >= 0;
    if (usable && ConfigureResampler(f))
      Resample(const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
    av_frame_unref(sound);
    // True even for a frame that was passed over, so one unusable frame does not stop the loop in
    // TakeSound.
    return true;
  }

  size_t PcmFrames() const { return (pcm.size() - pcm_read) / 2; }

  // Takes up to frames stereo frames, fewer when decoding yields no more for now. A null out
  // discards them, which is how SkipAudio works.
  int TakeSound(int16_t* out, int frames) {
    if (frames <= 0) return 0;
    for (int guard = 0; PcmFrames() < static_cast<size_t>(frames) && guard < kMaxPacketsPerFrame;
         ++guard)
      if (!DecodeSound()) break;
    const size_t n = std::min(PcmFrames(), static_cast<size_t>(frames));
    if (out && n > 0) std::memcpy(out, pcm.data() + pcm_read, n * 2 * sizeof(int16_t));
    pcm_read += n * 2;
    if (pcm_read == pcm.size()) {
      pcm.clear();
      pcm_read = 0;
    } else if (pcm_read > pcm.size() / 2) {
      pcm.erase(pcm.begin(), pcm.begin() + static_cast<std::ptrdiff_t>(pcm_read));
      pcm_read = 0;
    }
    return static_cast<int>(n);
  }

  bool SeekToStart() {
    const int64_t start = fmt->start_time != AV_NOPTS_VALUE ? fmt->start_time : 0;
    // Stream -1 makes ffmpeg take the target in the same microsecond units as start_time. The
    // older call is tried when the first one fails.
    if (avformat_seek_file(fmt, -1, INT64_MIN, start, start, 0) < 0 &&
        av_seek_frame(fmt, -1, start, AVSEEK_FLAG_BACKWARD) < 0)
      return false;
    for (StreamDecoder* sd : {&video, &audio}) {
      if (!sd->ctx) continue;
      sd->ClearQueue();
      // Packets and decoder state from before the seek must go, or old frames would come out
      // first. Flushing also lets a drained decoder accept packets again.
      avcodec_flush_buffers(sd->ctx);
      sd->flushed = sd->ended = false;
    }
    av_frame_unref(next);
    av_frame_unref(cur);
    FreeResampler();
    ResetPlayback();
    return true;
  }
};

MovieDecoder::MovieDecoder() : s_(std::make_unique<State>()) {}
MovieDecoder::~MovieDecoder() = default;

int32_t MovieDecoder::OpenFile(const char* path, bool want_audio) {
  Close();
  if (!path || !*path) return kMovieNotFound;
  s_->src.file = platform::OpenFile(path, OpenMode::kReadExisting);
  if (!s_->src.file) return kMovieNotFound;
  s_->want_audio = want_audio;
  const int32_t r = s_->OpenStreams();
  if (r != kMovieOk) Close();
  return r;
}

int32_t MovieDecoder::OpenMemory(const uint8_t* data, size_t size, bool want_audio) {
  Close();
  if (!data || size == 0) return kMovieUnknownType;
  // The bytes are not copied, so the caller keeps them alive and unchanged until Close; a Rewind
  // may read them again from the start.
  s_->src.data = data;
  s_->src.size = size;
  s_->want_audio = want_audio;
  const int32_t r = s_->OpenStreams();
  if (r != kMovieOk) Close();
  return r;
}

void MovieDecoder::Close() { s_->CloseAll(); }
bool MovieDecoder::IsOpen() const { return s_->fmt != nullptr && (s_->video.ctx || s_->audio.ctx); }
bool MovieDecoder::HasVideo() const { return s_->video.ctx != nullptr; }
bool MovieDecoder::HasAudio() const { return s_->audio.ctx != nullptr; }
int MovieDecoder::VideoWidth() const { return s_->video.ctx ? s_->video.ctx->width : 0; }
int MovieDecoder::VideoHeight() const { return s_->video.ctx ? s_->video.ctx->height : 0; }

// Moves through the pictures up to ms and draws just the last one. With pictures at 0, 40, 80 and
// 120, a first call at 100 passes 0 and 40, shows 80 and keeps 120 in next. With a null out it
// still advances, and true then tells that the current picture changed.
bool MovieDecoder::AdvanceVideo(int64_t ms, uint32_t* out, int width, int height, int pitch) {
  State& s = *s_;
  if (!s.video.ctx) return false;
  bool fresh = false;
  for (int n = 0; n < kMaxFramesPerAdvance; ++n) {
    if (!s.have_next) {
      if (!s.DecodeFrame(s.video, s.next)) break;
      s.have_next = true;
      s.next_ms = s.PictureMs(s.next);
      s.last_pts_ms = s.next_ms;
    }
    // The first picture shows at once, wherever the container put it.
    if (s.next_ms > ms && s.have_cur) break;
    av_frame_unref(s.cur);
    av_frame_move_ref(s.cur, s.next);
    s.have_next = false;
    s.have_cur = true;
    // The end is one picture length after the latest picture taken: the one at 960 with 40 ms ends
    // at 1000.
    s.video_end_ms = std::max(s.video_end_ms, s.next_ms + s.frame_ms);
    fresh = true;
  }
  if (fresh && out) s.Scale(s.cur, out, width, height, pitch);
  return fresh;
}

bool MovieDecoder::DrawCurrent(uint32_t* out, int width, int height, int pitch) {
  return s_->have_cur && s_->Scale(s_->cur, out, width, height, pitch);
}

int64_t MovieDecoder::NextVideoMs() const { return s_->have_next ? s_->next_ms : -1; }
// A movie without video counts as ended here. Otherwise the last decoded picture must also have
// left next.
bool MovieDecoder::VideoEnded() const {
  return !s_->video.ctx || (s_->video.ended && !s_->have_next);
}

int MovieDecoder::ReadAudio(int16_t* out, int frames) {
  return out ? s_->TakeSound(out, frames) : 0;
}
int MovieDecoder::SkipAudio(int frames) { return s_->TakeSound(nullptr, frames); }

bool MovieDecoder::AudioEnded() const {
  const State& s = *s_;
  // The decoder's end is not enough: the resampler must be drained and the converted frames handed
  // out as well.
  return !s.audio.ctx || (s.audio.ended && s.swr_drained && s.PcmFrames() == 0);
}

// The later end of what has been decoded so far, so the value grows during play. Sound counts when
// it is converted, whether it is then read, skipped or still waiting.
int64_t MovieDecoder::EndMs() const {
  return std::max(s_->video_end_ms, s_->audio_frames_out * 1000 / kMovieAudioRate);
}

int32_t MovieDecoder::Rewind() {
  State& s = *s_;
  if (!s.fmt) return kMovieFailed;
  if (s.SeekToStart()) return kMovieOk;
  // A container that cannot seek is opened again from its first byte.
  s.CloseStreams();
  const int32_t r = s.src.Seek(0, SEEK_SET) == 0 ? s.OpenStreams() : kMovieFailed;
  // When reopening fails the source is closed too, so the decoder is left closed and a later
  // Rewind returns kMovieFailed.
  if (r != kMovieOk) s.CloseAll();
  return r;
}

}  // namespace platform
