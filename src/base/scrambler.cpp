// scrambler.cpp: Scrambler. The mixing table below is part of every scrambled
// file the system has written: changing one value makes them all unreadable.
#include "base/scrambler.h"

#include <cstring>

#include "platform/random.h"

namespace {

// key[dst] = key[a] + key[b] + plain byte + add (mod 256), in order, so later
// steps of a variant read bytes written by earlier ones.
struct MixStep {
  uint8_t dst, a, b, add;
};
struct MixVariant {
  int count;
  MixStep steps[6];
};

constexpr MixVariant kMixVariants[8] = {
    {4, {{0, 5, 11, 0x3B}, {7, 0, 13, 0x91}, {12, 7, 2, 0x4E}, {3, 12, 9, 0xC5}}},
    {5,
     {{1, 8, 14, 0x27}, {10, 1, 4, 0xD3}, {15, 10, 6, 0x6A}, {5, 15, 3, 0x1F}, {8, 5, 12, 0xB4}}},
    {4, {{2, 9, 15, 0x58}, {13, 2, 7, 0xE1}, {6, 13, 0, 0x0D}, {11, 6, 4, 0x9C}}},
    {6,
     {{4, 14, 1, 0x73},
      {9, 4, 11, 0x2A},
      {14, 9, 5, 0xF6},
      {0, 14, 8, 0x45},
      {7, 0, 10, 0x8B},
      {12, 7, 3, 0x36}}},
    {4, {{3, 10, 6, 0xA9}, {8, 3, 15, 0x52}, {1, 8, 12, 0xE7}, {14, 1, 5, 0x1C}}},
    {5, {{5, 2, 13, 0x64}, {11, 5, 0, 0xBF}, {2, 11, 9, 0x08}, {15, 2, 7, 0xDA}, {6, 15, 4, 0x71}}},
    {4, {{6, 12, 3, 0x95}, {0, 6, 10, 0x3E}, {9, 0, 14, 0xC2}, {4, 9, 1, 0x5B}}},
    {6,
     {{7, 1, 9, 0x87},
      {13, 7, 4, 0x29},
      {10, 13, 2, 0xF0},
      {3, 10, 15, 0x66},
      {15, 3, 8, 0x1D},
      {9, 15, 11, 0xAC}}},
};

void PutMagic(uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(SCRAMBLE_MAGIC >> (8 * i));
}

bool HasMagic(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v == SCRAMBLE_MAGIC;
}

// The same walk both ways; `decoding` says which side holds the plain bytes
// that drive the key. The key changes only between 16-byte blocks, so a whole
// block is XORed at once; the driving byte is read before the block is
// stored, which keeps an in-place walk right.
void Walk(uint8_t key[kScrambleKeyBytes], const uint8_t* in, uint8_t* out, int n, bool decoding) {
  static_assert(kScrambleKeyBytes == 2 * sizeof(uint64_t));
  constexpr int kDriver = kScrambleKeyBytes - 2;  // the block's 15th byte
  int j = 0;
  for (; j + kScrambleKeyBytes <= n; j += kScrambleKeyBytes) {
    uint64_t k[2], w[2];
    std::memcpy(k, key, sizeof k);
    std::memcpy(w, in + j, sizeof w);
    const uint8_t driver =
        decoding ? static_cast<uint8_t>(in[j + kDriver] ^ key[kDriver]) : in[j + kDriver];
    w[0] ^= k[0];
    w[1] ^= k[1];
    std::memcpy(out + j, w, sizeof w);
    Scrambler::MixKey(key, driver);
  }
  for (; j < n; ++j) out[j] = static_cast<uint8_t>(in[j] ^ key[j % kScrambleKeyBytes]);
}

}  // namespace

void Scrambler::MixKey(uint8_t key[kScrambleKeyBytes], uint8_t b) {
  const MixVariant& v = kMixVariants[b & 7];
  for (int i = 0; i < v.count; ++i) {
    const MixStep& s = v.steps[i];
    key[s.dst] = static_cast<uint8_t>(key[s.a] + key[s.b] + b + s.add);
  }
}

StreamError Scrambler::EncodeWithKey(const uint8_t key[kScrambleKeyBytes], const void* source,
                                     int n, void* destination, int capacity, int* out_size) {
  if (!key || !source || !destination || !out_size) return kStreamNullArgument;
  if (n < 0) return kStreamNullArgument;
  *out_size = EncodedSize(n);
  if (capacity < *out_size) return kStreamOutputTooSmall;
  auto* out = static_cast<uint8_t*>(destination);
  PutMagic(out);
  uint8_t work[kScrambleKeyBytes];
  std::memcpy(work, key, sizeof work);
  std::memcpy(out + 4, work, sizeof work);
  Walk(work, static_cast<const uint8_t*>(source), out + kScrambledHeaderBytes, n, false);
  return kStreamOk;
}

StreamError Scrambler::Encode(const void* source, int n, void* destination, int capacity,
                              int* out_size) {
  uint8_t key[kScrambleKeyBytes];
  for (uint8_t& k : key) k = static_cast<uint8_t>(platform::Random() & 0xFF);
  return EncodeWithKey(key, source, n, destination, capacity, out_size);
}

StreamError Scrambler::Decode(const void* source, int n, void* destination, int capacity,
                              int* out_size) {
  if (!source || !destination || !out_size) return kStreamNullArgument;
  const auto* in = static_cast<const uint8_t*>(source);
  if (n < kScrambledHeaderBytes) {
    *out_size = 0;
    return kStreamBadMagic;  // too short to carry a header
  }
  *out_size = DecodedSize(n);
  if (capacity < *out_size) return kStreamOutputTooSmall;
  if (!HasMagic(in)) return kStreamBadMagic;
  uint8_t key[kScrambleKeyBytes];
  std::memcpy(key, in + 4, sizeof key);
  Walk(key, in + kScrambledHeaderBytes, static_cast<uint8_t*>(destination), *out_size, true);
  return kStreamOk;
}
