// wave_format.h: the PCM format record of a sound (the fields of WAVEFORMATEX).
#pragma once

#include <cstdint>

struct WaveFormat {
  uint16_t format_tag = 0;  // 1 = PCM, the only one accepted
  uint16_t channels = 0;
  uint32_t samples_per_sec = 0;
  uint32_t avg_bytes_per_sec = 0;
  uint16_t block_align = 0;
  uint16_t bits_per_sample = 0;
  uint16_t extra_size = 0;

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
};
