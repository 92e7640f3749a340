// blend_tables.h: the six 5-bit blend tables of the 16-bit surfaces, built
// once for the whole process by the first 16-bit drawable surface.
#pragma once

#include <cstdint>

struct BlendTables {
  // Indexed a * 32 + b: a is the destination's channel, b the source's or
  // the colour's.
  uint8_t add[32 * 32];
  uint8_t sub[32 * 32];
  uint8_t mul[32 * 32];
  uint8_t screen[32 * 32];
  // Indexed a * 1024 + b * 32 + l, l a level (alpha or mask) channel.
  uint8_t alpha[32 * 32 * 32];
  uint8_t mix3[32 * 32 * 32];

  // Fills the tables unless they are ready already.
  static void Build();
  static bool Ready();
  static const BlendTables& Get();
};
