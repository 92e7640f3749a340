// random.h: the C runtime's 15-bit generator, one for the whole engine, so
// scenario random numbers follow the same sequence as the original for a seed.
#pragma once

#include <cstdint>

namespace platform {

void SeedRandom(uint32_t seed);
// 0..32767: x = x*214013 + 2531011, result (x >> 16) & 0x7FFF.
int Random();

}  // namespace platform
