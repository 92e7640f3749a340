// movie_decoder.h: MovieDecoder, one movie file demuxed and decoded with
// ffmpeg: its pictures scaled into XRGB rows (0x00RRGGBB, the presented
// format) and its sound resampled to the mixer's 44.1 kHz stereo 16-bit.
// The container and codecs are probed from the data; the name's extension is
// never looked at. Everything read is bounded, so a damaged file ends early or
// fails to open, and never crashes. The movie pieces and tools use it; no
// libav type appears here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// Results of opening, with the HRESULT values the movie code returns.
constexpr int32_t kMovieOk = 0;
constexpr int32_t kMovieFailed = static_cast<int32_t>(0x80004005u);
constexpr int32_t kMovieInvalidArgument = static_cast<int32_t>(0x80070057u);
constexpr int32_t kMovieNotFound = static_cast<int32_t>(0x80040216u);
constexpr int32_t kMovieUnknownType = static_cast<int32_t>(0x80040240u);

// Pictures wider or taller than this (in the file or on the screen) are refused.
constexpr int kMaxMovieSide = 4096;
constexpr int kMovieAudioRate = 44100;  // the mixer's rate; two channels

class MovieDecoder {
 public:
  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // A CP932 path. Without want_audio the sound is never decoded.
  int32_t OpenFile(const char* path, bool want_audio = true);
  // Bytes the caller keeps alive until Close (fuzzing, tests).
  int32_t OpenMemory(const uint8_t* data, size_t size, bool want_audio = true);
  void Close();
  bool IsOpen() const;

  bool HasVideo() const;
  bool HasAudio() const;
  int VideoWidth() const;
  int VideoHeight() const;

  // Decodes the pictures due by media time `ms` and, when one became current
  // and `out` is given, scales it into width x height XRGB rows `pitch` pixels
  // apart. True when a new picture became current.
  bool AdvanceVideo(int64_t ms, uint32_t* out, int width, int height, int pitch);
  // Scales the current picture again (a new rectangle); false when there is none.
  bool DrawCurrent(uint32_t* out, int width, int height, int pitch);
  // Media time of the next picture, -1 when none is decoded yet or left.
  int64_t NextVideoMs() const;
  bool VideoEnded() const;

  // Up to `frames` stereo frames into out; the count given (0 once it ended).
  int ReadAudio(int16_t* out, int frames);
  // Discards decoded sound up to `frames` frames.
  int SkipAudio(int frames);
  bool AudioEnded() const;

  // Media time at which the last picture and the last sound end, in ms; valid
  // once both ended.
  int64_t EndMs() const;

  // Back to the first picture and sample.
  int32_t Rewind();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace platform
