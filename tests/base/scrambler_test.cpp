// scrambler_test.cpp: round trips, the frozen mixing (golden vector), refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/stream_scrambler.h"
#include "platform/random.h"

namespace {

// Scrambled output is checked for round trips, exact bytes, how input bytes influence later ones,
// and refusals. The output is 20 bytes longer than the input: a 4-byte mark 00 00 00 01, the
// 16-byte key, then the data. Plain supplies repeatable input, EncodeWith encodes it under a
// chosen key, and Load and Contents move bytes into and out of a MemoryStream for the tests that
// let the scrambler pick the key.
std::vector<uint8_t> Plain(int n) {
  std::vector<uint8_t> p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) p[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 37 + 11);
  return p;
}

std::vector<uint8_t> EncodeWith(const uint8_t* key, const std::vector<uint8_t>& plain) {
  Scrambler s;
  std::vector<uint8_t> out(plain.size() + 20);
  int size = 0;
  // data() of an empty vector may be null, so an empty input is passed as a real address with size
  // 0.
  static const uint8_t kNone = 0;
  EXPECT_EQ(
      s.EncodeWithKey(key, plain.empty() ? &kNone : plain.data(), static_cast<int>(plain.size()),
                      out.data(), static_cast<int>(out.size()), &size),
      kStreamOk);
  EXPECT_EQ(size, static_cast<int>(out.size()));
  return out;
}

void Load(MemoryStream* s, const std::vector<uint8_t>& bytes) {
  s->Alloc(static_cast<int>(bytes.size()));
  // Alloc(0) leaves the stream without a buffer, so there is nothing to copy into.
  if (!bytes.empty()) std::memcpy(s->Data(), bytes.data(), bytes.size());
}

std::vector<uint8_t> Contents(const MemoryStream& s) {
  return s.Data() ? std::vector<uint8_t>(s.Data(), s.Data() + s.Length()) : std::vector<uint8_t>();
}

TEST(ScramblerRoundTrip, EverySizeDecodesAndTwoEncodingsDiffer) {
  // A fixed seed makes the run repeatable.
  platform::SeedRandom(12345);
  StreamScrambler sc;
  // The sizes sit around the 16-byte block: none, one byte, just under, exact, just over, and
  // several blocks.
  for (int n : {0, 1, 15, 16, 17, 33, 1000}) {
    MemoryStream plain, first, second, back;
    Load(&plain, Plain(n));
    ASSERT_EQ(sc.EncodeStream(&plain, &first), kStreamOk) << n;
    ASSERT_EQ(sc.EncodeStream(&plain, &second), kStreamOk) << n;
    EXPECT_EQ(first.Length(), n + 20) << n;
    EXPECT_EQ(first.Tell(), n + 20) << n;  // positioned for SaveToFile (path, 0)
    // The same input encodes differently each time. For size 0 only the 16 key bytes can differ,
    // since the mark is fixed.
    EXPECT_NE(Contents(first), Contents(second)) << n;
    const std::vector<uint8_t> head = {0, 0, 0, 1};
    EXPECT_EQ(std::vector<uint8_t>(first.Data(), first.Data() + 4), head);
    ASSERT_EQ(sc.DecodeStream(&first, &back), kStreamOk) << n;
    EXPECT_EQ(Contents(back), Plain(n)) << n;
    ASSERT_EQ(sc.DecodeStream(&second, &back), kStreamOk) << n;
    EXPECT_EQ(Contents(back), Plain(n)) << n;
  }
}

// Every scrambled file the system ever wrote depends on these bytes.
TEST(ScramblerGolden, FixedKeyAndInputGiveTheseBytes) {
  uint8_t key[16];
  for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(0xA0 + i);
  const std::vector<uint8_t> out = EncodeWith(key, Plain(40));
  std::string hex;
  char b[3];
  // Starts behind the mark and the key. The first byte can be checked by hand: plain 0x0b ^ key
  // 0xa0 = 0xab.
  for (size_t i = 20; i < out.size(); ++i) {
    std::snprintf(b, sizeof b, "%02x", out[i]);
    hex += b;
  }
  EXPECT_EQ(hex,
            "ab91f7d93b614fa99bf1d7096b41bf99fb0e07694b1e9ff9f801db59bb91cfb10b6157b99b792f09");
}

TEST(ScramblerKey, UntilTheFirstMixEachByteIsXorWithTheStoredKey) {
  uint8_t key[16];
  for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(i * 17 + 3);
  // Exactly one block, so no mixing has happened yet and each output byte depends on one input
  // byte and one key byte. At j=1, 48 ^ 20 gives 36.
  const std::vector<uint8_t> plain = Plain(16);
  const std::vector<uint8_t> out = EncodeWith(key, plain);
  EXPECT_EQ(std::memcmp(out.data() + 4, key, 16), 0);
  for (int j = 0; j < 16; ++j) EXPECT_EQ(out[20 + j], plain[j] ^ key[j]) << j;
}

TEST(ScramblerKey, The15thByteDrivesTheFollowingBlocksAndThe16thNothing) {
  uint8_t key[16] = {};
  const std::vector<uint8_t> base = Plain(48);
  const std::vector<uint8_t> ref = EncodeWith(key, base);
  // 14 and 30 are the 15th bytes of the first and second block, 15 is the 16th of the first. Three
  // blocks of input leave at least one full block after each change.
  for (int changed : {14, 15, 30}) {
    std::vector<uint8_t> p = base;
    p[static_cast<size_t>(changed)] ^= 0x01;
    const std::vector<uint8_t> out = EncodeWith(key, p);
    // The last index of the block holding the change: 30 / 16 * 16 + 15 = 31.
    const int block_end = (changed / 16) * 16 + 15;
    int later = 0;
    for (int j = 0; j < 48; ++j) {
      const bool differs = out[static_cast<size_t>(20 + j)] != ref[static_cast<size_t>(20 + j)];
      // Inside the block, and before it, only the changed byte itself may differ; differences
      // after it are counted in later.
      if (j <= block_end)
        EXPECT_EQ(differs, j == changed) << "changed " << changed << " byte " << j;
      else
        later += differs;
    }
    if (changed % 16 == 14)
      EXPECT_GT(later, 0) << changed;
    else
      EXPECT_EQ(later, 0) << changed;
  }
}

TEST(ScramblerRefusals, MagicCapacityAndShortBlocks) {
  Scrambler s;
  uint8_t in[40] = {};
  uint8_t out[40];
  int size = 0;
  EXPECT_EQ(s.Decode(in, 40, out, 40, &size), kStreamBadMagic);
  in[3] = 1;
  // 40 bytes less the 20 of overhead need 20 of room, and 19 is refused. size still reports the
  // need, so a caller can allocate and try again.
  EXPECT_EQ(s.Decode(in, 40, out, 19, &size), kStreamOutputTooSmall);
  EXPECT_EQ(size, 20);
  EXPECT_EQ(s.Decode(in, 40, out, 20, &size), kStreamOk);
  // Input shorter than the 20 leading bytes is reported as a bad mark, not as a separate error.
  EXPECT_EQ(s.Decode(in, 19, out, 40, &size), kStreamBadMagic);
  EXPECT_EQ(s.Decode(nullptr, 40, out, 40, &size), kStreamNullArgument);
  EXPECT_EQ(s.Encode(in, 20, out, 39, &size), kStreamOutputTooSmall);
  EXPECT_EQ(size, 40);
  EXPECT_EQ(s.Encode(in, 20, out, 40, nullptr), kStreamNullArgument);

  StreamScrambler ss;
  MemoryStream bad, dest;
  Load(&bad, std::vector<uint8_t>(30, 0));
  // Filled beforehand so that the check below shows a failed decode empties the destination
  // instead of leaving old bytes.
  Load(&dest, std::vector<uint8_t>(5, 9));
  EXPECT_EQ(ss.DecodeStream(&bad, &dest), kStreamBadMagic);
  EXPECT_EQ(dest.Data(), nullptr);
  Load(&bad, std::vector<uint8_t>(10, 0));
  EXPECT_EQ(ss.DecodeStream(&bad, &dest), kStreamBadMagic);
  EXPECT_EQ(dest.Length(), 0);
  MemoryStream empty;
  EXPECT_EQ(ss.DecodeStream(&empty, &dest), kStreamBadMagic);
  EXPECT_EQ(ss.EncodeStream(nullptr, &dest), kStreamNullArgument);
}

}  // namespace
