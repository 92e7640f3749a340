// scrambler.h: Scrambler, the XOR scrambling of every file the engine writes for
// itself, behind a 20-byte header with a fresh random key per encoding. It hides
// content from casual viewing; it is not integrity protection.
#pragma once

#include <cstdint>

#include "base/scrambled_header.h"
#include "base/stream_error.h"

class Scrambler {
 public:
  virtual ~Scrambler() = default;

  // 3 for a null pointer; *out_size = n + 20; 11 when capacity is smaller.
  StreamError Encode(const void* source, int n, void* destination, int capacity, int* out_size);
  // 3 for a null pointer; 10 when the block is shorter than the header or lacks
  // the magic; *out_size = n - 20; 11 when capacity is smaller.
  StreamError Decode(const void* source, int n, void* destination, int capacity, int* out_size);
  static int EncodedSize(int n) { return n + kScrambledHeaderBytes; }
  static int DecodedSize(int n) { return n - kScrambledHeaderBytes; }

  // The key update after each 16-byte block, driven by the block's 15th plain byte.
  static void MixKey(uint8_t key[kScrambleKeyBytes], uint8_t b);
  // Encoding with a given key instead of a random one (tests, golden vectors).
  StreamError EncodeWithKey(const uint8_t key[kScrambleKeyBytes], const void* source, int n,
                            void* destination, int capacity, int* out_size);
};
