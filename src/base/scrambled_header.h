// scrambled_header.h: ScrambledHeader, the 20 bytes in front of every scrambled
// block: the magic 00 00 00 01 and the block's initial key.
#pragma once

#include <cstdint>

constexpr uint32_t SCRAMBLE_MAGIC = 0x01000000u;  // little-endian: 00 00 00 01
constexpr int kScrambleKeyBytes = 16;
constexpr int kScrambledHeaderBytes = 20;

struct ScrambledHeader {
  uint32_t magic;
  uint8_t key[kScrambleKeyBytes];
};
static_assert(sizeof(ScrambledHeader) == kScrambledHeaderBytes);
