// random.h: one 15-bit linear congruential generator for the whole engine. The
// constants are the C runtime's, kept so a seed gives scenarios the sequence
// their writers tested against.
#pragma once

#include <cstdint>

namespace platform {

void SeedRandom(uint32_t seed);
// 0..32767: x = x*214013 + 2531011, result (x >> 16) & 0x7FFF.
int Random();

}  // namespace platform
