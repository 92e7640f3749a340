// wave_format.h: the PCM format record of a sound (the fields of WAVEFORMATEX)
// and the "fmt " body parser that the whole-file and the streaming WAV readers
// share.
#pragma once

#include <cstdint>

#include "base/little_endian.h"

struct WaveFormat {
  uint16_t format_tag = 0;  // 1 = PCM, the only one accepted
  uint16_t channels = 0;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint16_t extra_size = 0;

  static constexpr uint32_t kFmtBodyBytes = 16;

  static WaveFormat Pcm(int channels, int rate, int bits) {
    WaveFormat f;
    f.format_tag = 1;
    f.channels = static_cast<uint16_t>(channels);
    f.samples_per_sec = static_cast<uint32_t>(rate);
    f.block_align = static_cast<uint16_t>(channels * bits / 8);
    f.avg_bytes_per_sec = f.block_align * f.samples_per_sec;
    f.bits_per_sample = static_cast<uint16_t>(bits);
    return f;
  }

  // The first 16 bytes of a "fmt " body of `size` bytes; false (and *out kept)
  // for a short body or a format that cannot play: not PCM, no channels, no
  // bytes per second or no block size (each would divide by zero later).
  static bool Parse(const uint8_t* body, uint32_t size, WaveFormat* out) {
    if (size < kFmtBodyBytes) return false;
    WaveFormat w;
    w.format_tag = LoadU16Le(body);
    w.channels = LoadU16Le(body + 2);
    w.samples_per_sec = LoadU32Le(body + 4);
    w.avg_bytes_per_sec = LoadU32Le(body + 8);
    w.block_align = LoadU16Le(body + 12);
    w.bits_per_sample = LoadU16Le(body + 14);
    if (w.format_tag != 1 || w.channels == 0 || w.avg_bytes_per_sec == 0 || w.block_align == 0)
      return false;
    *out = w;
    return true;
  }
};
