// sound_fixtures.h: sound files made in the test: tones, WAV images, Ogg Vorbis
// streams from libvorbisenc, .eog files behind a PzwHeader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sound_test {

// Interleaved 16-bit frames of a sine that changes pitch, so that any shift or
// repeat shows.
std::vector<int16_t> Tone(int frames, int channels, int rate);
std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples);

struct Chunk {
  std::string id;
  std::vector<uint8_t> body;
  int32_t size = -1;  // the size field; -1 = the body's size
};
std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks);
std::vector<uint8_t> FmtBody(int tag, int channels, int rate, int avg, int align, int bits);
std::vector<uint8_t> Wav(int channels, int rate, int bits, const std::vector<uint8_t>& pcm);

// Ogg Vorbis of the samples; with headers_only, the three header packets alone.
std::vector<uint8_t> EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate,
                               bool headers_only = false);
// "PZW", a byte, the declared PCM size, then the Ogg stream.
std::vector<uint8_t> Pzw(const std::vector<uint8_t>& ogg, uint32_t declared);

// A fresh folder under the build directory for one test's files.
std::string TempDir(const std::string& name);
std::string WriteFile(const std::string& dir, const std::string& name,
                      const std::vector<uint8_t>& bytes);

}  // namespace sound_test
