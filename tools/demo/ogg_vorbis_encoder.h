// ogg_vorbis_encoder.h: 16-bit PCM to an Ogg Vorbis stream through
// libvorbisenc, and the .eog form with its PzwHeader, for the demo's sounds.
#pragma once

#include <cstdint>
#include <vector>

// An Ogg Vorbis stream of the interleaved samples at the given quality
// (-0.1 .. 1.0); empty when the encoder refuses the format.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& samples, int channels, int rate,
                                     float quality);

// "PZW", a byte that is not read, the decoded PCM size, then the stream.
std::vector<uint8_t> WithPzwHeader(const std::vector<uint8_t>& ogg, uint32_t pcm_bytes);
