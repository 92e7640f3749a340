// sound_data_test.cpp: finding and loading sounds whole: the RIFF walk, .eog
// files with and without a PzwHeader, pack members before files.
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "base/memory_stream.h"
#include "base/pack_archive.h"
#include "sound/sound_buffer.h"
#include "sound/sound_data.h"
#include "sound/sound_file_reader.h"
#include "sound/sound_fixtures.h"
#include "sound/sound_stream.h"

namespace {

using namespace sound_test;

// Loads sound files that the fixtures assemble in memory and checks the return code, byte count,
// format and samples that SoundData reports. The WAV table also goes through SoundStream, so the
// whole-file and streaming readers are held to the same byte counts. The Ogg tests share a fixture
// that encodes one tone and then wraps, damages or cuts it. The remaining tests cover the lookup
// in a pack before the disk, the duration limit and files that do not exist.
std::vector<uint8_t> Pcm(size_t n) {
  std::vector<uint8_t> v(n);
  // Gives 1, 8, 15 and so on, repeating after 256 bytes, so a copy shifted by a few bytes fails
  // the comparison.
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 1);
  return v;
}

TEST(SoundDataWav, RiffWalkCases) {
  // PCM, stereo, 44100 Hz, 4 bytes per frame and 16 bits; the byte rate 176400 is 44100 * 4.
  const auto fmt = FmtBody(1, 2, 44100, 176400, 4, 16);
  const auto pcm = Pcm(400);
  // The result and the byte count are checked apart because a file can load and still be empty, as
  // with no data chunk. In the odd chunk case the size field says 3 while 4 bytes are stored, so
  // the walk has to round up to an even offset to find the data.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int result;
    uint32_t pcm_bytes;
  } cases[] = {
      {"plain", Riff({{"fmt ", fmt}, {"data", pcm}}), 1, 400},
      {"fact chunk between", Riff({{"fmt ", fmt}, {"fact", {4, 0, 0, 0}}, {"data", pcm}}), 1, 400},
      {"odd chunk with pad byte", Riff({{"fmt ", fmt}, {"LIST", {1, 2, 3, 0}, 3}, {"data", pcm}}),
       1, 400},
      {"JUNK holding 'dat' then data",
       Riff({{"fmt ", fmt}, {"JUNK", {'d', 'a', 't', 'd'}}, {"data", pcm}}), 1, 400},
      {"longer fmt body",
       Riff({{"fmt ",
              [&] {
                // Two more bytes make an 18-byte body. The reader takes the first 16 and uses the
                // chunk size to find what follows.
                auto f = fmt;
                f.push_back(0);
                f.push_back(0);
                return f;
              }()},
             {"data", pcm}}),
       1, 400},
      {"data size beyond the file is cut", Riff({{"fmt ", fmt}, {"data", pcm, 100000}}), 1, 400},
      {"no data chunk loads empty", Riff({{"fmt ", fmt}}), 1, 0},
      {"fmt under 16 bytes",
       Riff({{"fmt ", std::vector<uint8_t>(fmt.begin(), fmt.begin() + 14)}, {"data", pcm}}), 0, 0},
      {"not PCM", Riff({{"fmt ", FmtBody(3, 2, 44100, 176400, 4, 16)}, {"data", pcm}}), 0, 0},
      {"zero bytes per second", Riff({{"fmt ", FmtBody(1, 2, 44100, 0, 4, 16)}, {"data", pcm}}), 0,
       0},
      {"zero channels", Riff({{"fmt ", FmtBody(1, 0, 44100, 176400, 4, 16)}, {"data", pcm}}), 0, 0},
      {"data before fmt", Riff({{"data", pcm}, {"fmt ", fmt}}), 0, 0},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, 0},
      {"truncated header", {'R', 'I', 'F', 'F'}, 0, 0},
      {"chunk size wraps", Riff({{"fmt ", fmt}, {"LIST", {1}, -1 - 2}, {"data", pcm}}), 1, 0},
  };
  const std::string dir = TempDir("riff");
  for (const auto& c : cases) {
    // The cases share one file name, so each overwrites the file of the one before.
    const std::string path = WriteFile(dir, "a.wav", c.file);
    SoundData d;
    EXPECT_EQ(d.LoadWav(path.c_str()), c.result) << c.what;
    // Checked for refused files too: a failed load must report 0 bytes, not a size read on the
    // way.
    EXPECT_EQ(d.GetDataBytes(), c.pcm_bytes) << c.what;
    // Refused and empty files have no samples or format worth comparing.
    if (c.result == 1 && c.pcm_bytes > 0) {
      EXPECT_EQ(std::memcmp(d.pcm(), pcm.data(), c.pcm_bytes), 0) << c.what;
      EXPECT_EQ(d.format().channels, 2) << c.what;
      EXPECT_EQ(d.kind(), SOUND_KIND_WAV) << c.what;
    }
    // The streaming reader walks the same way and keeps the same bytes.
    SoundStream stream;
    // The result of Open is not compared here; the byte count below is the common ground between
    // the two readers.
    stream.Open(path.c_str());
    EXPECT_EQ(stream.GetDataBytes(), c.pcm_bytes) << "stream: " << c.what;
  }
}

TEST(SoundDataWav, AnOddByteRateKeepsTheDurationInRange) {
  // 2.2 MB at one byte per second would be 2.2e9 ms, past the int range.
  const auto file =
      Riff({{"fmt ", FmtBody(1, 1, 8000, 1, 1, 8)}, {"data", std::vector<uint8_t>(2200000, 0x80)}});
  const std::string path = WriteFile(TempDir("rate"), "slow.wav", file);
  SoundBuffer whole;
  whole.Load(path.c_str(), 1);
  // 2200000 * 1000 is 2200000000, above the int limit of 2147483647. The duration stays at that
  // limit instead of turning negative.
  EXPECT_EQ(whole.GetDurationMs(), INT32_MAX);
  SoundStream stream;
  stream.Open(path.c_str());
  EXPECT_EQ(stream.GetDurationMs(), INT32_MAX);
}

TEST(SoundDataWav, MissingFileIsNotFound) {
  SoundData d;
  EXPECT_EQ(d.LoadWav((TempDir("missing") + "/none.wav").c_str()), 0);
  EXPECT_EQ(d.LoadOgg((TempDir("missing") + "/none.eog").c_str()), 0);
}

TEST(SoundDataWav, WavImageHasTheFortyFourByteHeader) {
  const std::string dir = TempDir("image");
  const auto pcm = Pcm(100);
  // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data chunk's
  // id and size.
  const auto file = Wav(1, 22050, 16, pcm);
  SoundData d;
  ASSERT_EQ(d.LoadWav(WriteFile(dir, "a.wav", file).c_str()), 1);
  const uint8_t* image = d.WriteWavImage();
  ASSERT_NE(image, nullptr);
  // Wav writes the same minimal layout, so the two headers have to agree in each byte, sizes
  // included.
  EXPECT_EQ(std::memcmp(image, file.data(), 44), 0);
  EXPECT_EQ(std::memcmp(image + 44, pcm.data(), pcm.size()), 0);
}

class SoundDataOgg : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir("ogg");
    // 30000 stereo frames of 16 bits make 120000 bytes, the figure the tests below use for the
    // full decoded length.
    tone_ = Tone(30000, 2, 44100);
    ogg_ = EncodeOgg(tone_, 2, 44100);
    // EncodeOgg returns nothing when the encoder cannot start. A fatal failure in SetUp keeps the
    // test body from running on an empty stream.
    ASSERT_FALSE(ogg_.empty());
  }
  std::string dir_;
  std::vector<int16_t> tone_;
  std::vector<uint8_t> ogg_;
};

TEST_F(SoundDataOgg, PzwHeaderSizesThePcmBlock) {
  // The tone decodes to 120000 bytes, so the three sizes are longer than the sound, shorter than
  // it and exact.
  for (uint32_t declared : {1000000u, 4000u, 120000u}) {
    SoundData d;
    ASSERT_EQ(d.LoadOgg(WriteFile(dir_, "a.eog", Pzw(ogg_, declared)).c_str()), 1);
    // The size follows the header, not the decoded length: 1000000 is kept although the tone is
    // far shorter, and 4000 although it is longer.
    EXPECT_EQ(d.GetDataBytes(), declared);
    EXPECT_EQ(d.format().channels, 2);
    EXPECT_EQ(d.format().samples_per_sec, 44100u);
    EXPECT_EQ(d.format().block_align, 4);
    EXPECT_EQ(d.kind(), SOUND_KIND_OGG);
  }
}

TEST_F(SoundDataOgg, BareOggKeepsItsSamples) {
  SoundData bare, framed;
  ASSERT_EQ(bare.LoadOgg(WriteFile(dir_, "bare.eog", ogg_).c_str()), 1);
  // Declares exactly the decoded length, so both loads should hold the same 120000 bytes.
  ASSERT_EQ(framed.LoadOgg(WriteFile(dir_, "framed.eog", Pzw(ogg_, 120000)).c_str()), 1);
  EXPECT_EQ(bare.GetDataBytes(), 120000u);  // every decoded sample
  ASSERT_NE(bare.pcm(), nullptr);
  EXPECT_EQ(std::memcmp(bare.pcm(), framed.pcm(), 120000), 0);
  // The decode is close to what was encoded (lossy, so only roughly).
  double err = 0;
  const auto* s = reinterpret_cast<const int16_t*>(bare.pcm());
  // Adds up the error over 40000 of the 60000 interleaved samples, leaving out the start and the
  // end.
  for (size_t i = 10000; i < 50000; ++i) err += std::abs(s[i] - tone_[i]);
  // An average error below 400 is about 3 percent of the tone's peak of 12000; a shift or a swap
  // of channels would go well past it.
  EXPECT_LT(err / 40000, 400);
}

TEST_F(SoundDataOgg, RefusesWhatIsNotAnEogFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    // -1 is not an expected return code here. It marks cases where any result but 1 will do,
    // because the refusal comes from the Ogg data rather than from the file's own check.
    int result;
  } cases[] = {
      {"no magic", {'X', 'Y', 'Z', 'W', 1, 2, 3, 4}, 0},
      {"PZW without OggS", Pzw(std::vector<uint8_t>(64, 7), 100), 0},
      {"PZW size beyond the bound", Pzw(ogg_, 0xFFFFFFF0u), 0},
      {"damaged identification header",
       [&] {
         auto o = ogg_;
         // The first Ogg page header takes 28 bytes, 27 fixed and one segment length. Seven bytes
         // further, past the packet type and the word "vorbis", begins the version field, so this
         // flips its first byte.
         o[28 + 7] ^= 0xFF;  // inside the first packet
         return o;
       }(),
       -1},
      {"cut after the first page", std::vector<uint8_t>(ogg_.begin(), ogg_.begin() + 60), -1},
  };
  for (const auto& c : cases) {
    SoundData d;
    const int r = d.LoadOgg(WriteFile(dir_, "bad.eog", c.file).c_str());
    if (c.result == -1)
      EXPECT_NE(r, 1) << c.what;
    else
      EXPECT_EQ(r, c.result) << c.what;
    // A failure part of the way through must leave no size behind that a caller could take for
    // usable samples.
    EXPECT_EQ(d.GetDataBytes(), 0u) << c.what;
  }
}

TEST_F(SoundDataOgg, PackMemberComesBeforeTheFile) {
  // The packed sound is 50 bytes of mono at 11025 Hz and the file on disk 800 bytes of stereo at
  // 44100, so the size alone tells which was loaded.
  const std::string wav_in_pack = WriteFile(dir_, "src.wav", Wav(1, 11025, 8, Pcm(50)));
  PackArchive builder;
  // The pack calls return 0 for success, while the load calls of SoundData return 1.
  ASSERT_EQ(builder.Create(4), 0);
  MemoryStream member;
  member.LoadFromFile(wav_in_pack.c_str(), 0);
  ASSERT_EQ(builder.AddStream("voice.wav", &member, 0), 0);
  const std::string pack_path = dir_ + "/tv2_wave.pck";
  ASSERT_EQ(builder.WriteAll(pack_path.c_str()), 0);
  // A different file of the same name beside the program.
  const std::string file = WriteFile(dir_, "voice.wav", Wav(2, 44100, 16, Pcm(800)));

  PackArchive pack;
  ASSERT_EQ(pack.Open(pack_path.c_str()), 0);
  const String path(pack_path.c_str());
  SoundData d;
  d.SetArchive(&pack, &path);
  // The member was added as "voice.wav", so finding it by this name shows that the lookup ignores
  // case.
  ASSERT_EQ(d.LoadWav("VOICE.WAV"), 1);
  EXPECT_EQ(d.GetDataBytes(), 50u);
  EXPECT_EQ(d.format().samples_per_sec, 11025u);
  SoundData from_file;
  from_file.SetArchive(&pack, &path);
  // The same archive is set, but the full path names no member in it, so the load falls through to
  // the file on disk.
  ASSERT_EQ(from_file.LoadWav(file.c_str()), 1);
  EXPECT_EQ(from_file.GetDataBytes(), 800u);
}

TEST(SoundFileReader, MissingFileFailsWithThirteenAndCreatesNothing) {
  const std::string path = TempDir("reader") + "/absent.wav";
  SoundFileReader r;
  // A failed open is reported as 13 rather than as 0 or -1.
  EXPECT_EQ(r.OpenRead(path.c_str()), 13);
  EXPECT_FALSE(r.IsOpen());
  // Opening for reading must not create the file as a side effect.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
