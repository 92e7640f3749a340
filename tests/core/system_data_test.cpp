// system_data_test.cpp: defaults, sound presets, play time and the
// tv2_system.dat file, including damaged files and failed writes.
#include "core/system_data.h"

#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/save_store_test_util.h"
#include "platform/clock.h"
#include "platform/sj_literal.h"

namespace {

using save_test::Folder;
using save_test::ReadBytes;
using save_test::ScratchFolder;
using save_test::WriteBytes;

constexpr size_t kPayloadBytes = sizeof(SystemDataPayload);
// A saved file is 20 bytes longer than the payload. TruncatedFileFillsFromTheStart relies on those
// bytes standing in front of it.
constexpr size_t kFileBytes = kPayloadBytes + 20;

bool SamePayload(const SystemData& a, const SystemData& b) {
  return std::memcmp(&a.payload(), &b.payload(), kPayloadBytes) == 0;
}

class SystemDataFile : public ::testing::Test {
 protected:
  // Both objects use one folder, so fresh_ can load what data_ saves. Until a test loads into it,
  // fresh_ also stands for the untouched defaults.
  void SetUp() override {
    dir_ = ScratchFolder();
    data_->SetFolder(Folder(dir_));
    fresh_->SetFolder(Folder(dir_));
  }
  std::filesystem::path File() const { return dir_ / kSystemDataFileName; }

  std::filesystem::path dir_;
  std::unique_ptr<SystemData> data_ = std::make_unique<SystemData>();
  std::unique_ptr<SystemData> fresh_ = std::make_unique<SystemData>();
};

TEST(SystemDataDefaults, FreshInstallation) {
  const auto data = std::make_unique<SystemData>();
  const SystemDataPayload& p = data->payload();
  EXPECT_EQ(p.full_screen, 0);
  EXPECT_EQ(p.effect_mode, 0);
  EXPECT_EQ(p.confirmations, 1);
  EXPECT_EQ(p.h_key_toggle, 1);
  EXPECT_EQ(p.text_speed, 100u);
  EXPECT_EQ(p.auto_speed, 30u);
  EXPECT_EQ(p.window_colour[0], 64);
  EXPECT_EQ(p.colour_settings[7], 128);
  EXPECT_EQ(p.reserved3, -1);
  EXPECT_EQ(p.full_face_animation_on, 1u);
  EXPECT_EQ(p.mouth_animation_on, 1u);
  const std::string face = u8"ＭＳ ゴシック"_sj;
  EXPECT_EQ(std::string(p.font_face), face);
  EXPECT_EQ(p.play_seconds, 0u);

  // The sum and the list work together: the ten listed flags already make 10, so one more flag at
  // 1 elsewhere would raise the sum to 11.
  int set_flags = 0;
  for (int f = 0; f < FLAG_COUNT; ++f) set_flags += p.global_flags[f];
  EXPECT_EQ(set_flags, 10);
  for (const int f : {12, 13, 14, 15, 16, 121, 140, 173, 216, 217})
    EXPECT_EQ(p.global_flags[f], 1) << f;

  // Current block is preset 0; user and factory blocks are preset 1.
  EXPECT_EQ(p.sound_current.effect_volume, 80);
  EXPECT_EQ(p.sound_current.category_volume[0], 90);
  EXPECT_EQ(p.sound_user.effect_volume, 60);
  EXPECT_EQ(p.sound_user.category_volume[1], 40);
  EXPECT_EQ(std::memcmp(&p.sound_user, &p.sound_default, sizeof(SoundSettings)), 0);
  // Presets 0 to 4 leave volumes 20 to 29 as they are (see TableOfPresets), so this 80 has to come
  // from the defaults and not from preset 0.
  EXPECT_EQ(p.sound_current.category_volume[25], 80);
}

// SetDefaults resets settings and play time but keeps progress. Flag 12, one of the ten set at the
// start, returns to 1, while flag 500 stays 9.
TEST(SystemDataDefaults, SetDefaultsLeavesUnlocksAlone) {
  const auto data = std::make_unique<SystemData>();
  SystemDataPayload& p = data->payload();
  p.text_speed = 7;
  p.global_flags[12] = 0;
  p.global_flags[500] = 9;
  p.cg_seen[3] = 1;
  p.read_marks[10] = 1;
  p.play_seconds = 99;
  data->SetDefaults();
  EXPECT_EQ(p.text_speed, 100u);
  EXPECT_EQ(p.global_flags[12], 1);
  EXPECT_EQ(p.global_flags[500], 9);
  EXPECT_EQ(p.cg_seen[3], 1);
  EXPECT_EQ(p.read_marks[10], 1);
  EXPECT_EQ(p.play_seconds, 0u);
}

TEST(SystemDataPresets, TableOfPresets) {
  struct Case {
    int preset;
    uint8_t master, music, voice, effect;
    uint8_t low[8];
    uint8_t mid;
  } cases[] = {
      {0, 100, 70, 100, 80, {90, 80, 80, 80, 80, 80, 80, 80}, 100},
      {1, 100, 70, 100, 60, {60, 40, 60, 60, 40, 60, 60, 80}, 100},
      {2, 100, 70, 100, 0, {90, 80, 0, 0, 80, 0, 0, 86}, 100},
      {3, 100, 70, 100, 60, {90, 70, 60, 60, 70, 60, 60, 85}, 100},
      {4, 100, 70, 80, 80, {80, 80, 80, 80, 80, 80, 80, 80}, 80},
  };
  for (const auto& c : cases) {
    const auto data = std::make_unique<SystemData>();
    SoundSettings& s = data->payload().sound_current;
    std::memset(&s, 1, sizeof s);  // every mute on, every volume 1
    std::memset(data->payload().voice_off, 1, kSpeakerCount);
    data->ApplySoundPreset(c.preset);
    EXPECT_EQ(s.master_volume, c.master) << c.preset;
    EXPECT_EQ(s.music_volume, c.music) << c.preset;
    EXPECT_EQ(s.voice_volume, c.voice) << c.preset;
    EXPECT_EQ(s.effect_volume, c.effect) << c.preset;
    EXPECT_EQ(s.master_mute + s.music_mute + s.voice_mute + s.effect_mute, 0) << c.preset;
    // Volumes are written up to index 19 but mutes cleared only up to 17, so 18 and 19 get a new
    // volume and stay muted. For preset 2, volume 7 is 86, volume 8 is 100 and volume 20 keeps the
    // 1 filled in above.
    for (int k = 0; k < 30; ++k) {
      const int volume = k < 8 ? c.low[k] : (k < 20 ? c.mid : 1);
      EXPECT_EQ(s.category_volume[k], volume) << c.preset << " volume " << k;
      EXPECT_EQ(s.category_mute[k], k < 18 ? 0 : 1) << c.preset << " mute " << k;
    }
    for (int v = 0; v < kSpeakerCount; ++v) EXPECT_EQ(data->payload().voice_off[v], 0) << c.preset;
  }
}

// Preset 5 copies the whole user block, so its voice mute and volume 29 carry over, which presets
// 0 to 4 would clear or not reach. voice_off lies outside the block and is cleared all the same.
TEST(SystemDataPresets, UserPresetCopiesTheUserBlock) {
  const auto data = std::make_unique<SystemData>();
  SystemDataPayload& p = data->payload();
  p.sound_user.master_volume = 33;
  p.sound_user.voice_mute = 1;
  p.sound_user.category_volume[29] = 5;
  std::memset(p.voice_off, 1, kSpeakerCount);
  data->ApplySoundPreset(5);
  EXPECT_EQ(std::memcmp(&p.sound_current, &p.sound_user, sizeof(SoundSettings)), 0);
  for (int v = 0; v < kSpeakerCount; ++v) EXPECT_EQ(p.voice_off[v], 0);
}

// -1 and 6 lie just outside the valid 0 to 5. voice_off[3] is set in both objects because a valid
// preset clears it, so a number wrongly accepted would show there.
TEST(SystemDataPresets, UnknownNumbersDoNothing) {
  const auto data = std::make_unique<SystemData>();
  const auto before = std::make_unique<SystemData>();
  data->payload().voice_off[3] = 1;
  before->payload().voice_off[3] = 1;
  for (const int n : {-1, 6, 255}) {
    data->ApplySoundPreset(n);
    EXPECT_TRUE(SamePayload(*data, *before)) << n;
  }
}

// At 6500, 1500 ms have passed and one second is counted; at 7700, 2700 ms make two. Counting both
// calls from 5000 would give 1 + 2 = 3.
TEST(SystemDataPlayTime, EachSaveCountsFromThePrevious) {
  platform::ScopedFakeClock clock(5000);
  uint32_t start = 5000;
  const auto data = std::make_unique<SystemData>();
  data->SetPlayClock(&start);
  clock->Set(6500);
  data->AddPlayTime(platform::TimeGetTime());
  EXPECT_EQ(data->payload().play_seconds, 1u);
  clock->Set(7700);
  data->AddPlayTime(platform::TimeGetTime());
  EXPECT_EQ(data->payload().play_seconds, 2u);
}

TEST(SystemDataPlayTime, FrequentSavesLoseNoTime) {
  // Flag changes save every few hundred milliseconds; the rest of a second
  // carries over instead of being dropped at every save.
  platform::ScopedFakeClock clock(0xFFFFF000u);  // the clock wraps during the run
  // The start is 4096 ms before the 32-bit wrap, which the 14th step of 300 ms passes (4200 ms).
  // Elapsed time therefore has to be an unsigned 32-bit difference.
  uint32_t start = clock->Now();
  const auto data = std::make_unique<SystemData>();
  data->SetPlayClock(&start);
  // No step reaches a second by itself. The fourth call sees 1200 ms, counts one second and leaves
  // 200 ms for later calls.
  for (int i = 0; i < 100; ++i) {
    clock->Advance(300);
    data->AddPlayTime(platform::TimeGetTime());
  }
  EXPECT_EQ(data->payload().play_seconds, 30u);
  // AddPlayTime moves start through the pointer by the whole seconds counted, not to the time of
  // the call. 100 * 300 = 30000 ms leaves no remainder, so start has caught up with the clock
  // exactly.
  EXPECT_EQ(clock->Now() - start, 0u);
}

// Without SetPlayClock there is no start time to subtract; taking it as 0 would count 123 seconds
// here.
TEST(SystemDataPlayTime, WithoutAClockNothingIsCounted) {
  const auto data = std::make_unique<SystemData>();
  data->AddPlayTime(123456);
  EXPECT_EQ(data->payload().play_seconds, 0u);
}

TEST_F(SystemDataFile, RoundTrip) {
  SystemDataPayload& p = data_->payload();
  p.full_screen = 1;
  p.text_speed = 200;
  p.global_flags[799] = -42;
  p.cg_seen[1399] = 1;
  p.read_marks[49999] = 1;
  p.replay_positions[99] = 123456;
  std::strcpy(p.replay_backgrounds[99], "bg_last");
  p.play_count = 17;
  ASSERT_EQ(data_->Save(), 1);
  EXPECT_EQ(std::filesystem::file_size(File()), kFileBytes);

  ASSERT_EQ(fresh_->Load(), 1) << fresh_->path();
  EXPECT_TRUE(SamePayload(*data_, *fresh_));
}

// The same data is saved twice: the two files must differ, yet both must decode to the same
// payload.
TEST_F(SystemDataFile, EverySaveUsesAFreshKey) {
  ASSERT_EQ(data_->Save(), 1);
  const auto first = ReadBytes(File());
  ASSERT_EQ(data_->Save(), 1);
  const auto second = ReadBytes(File());
  ASSERT_EQ(first.size(), kFileBytes);
  ASSERT_EQ(second.size(), kFileBytes);
  EXPECT_NE(first, second);
  const auto a = save_test::Decode(first);
  const auto b = save_test::Decode(second);
  ASSERT_EQ(a.size(), kPayloadBytes);
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::memcmp(a.data(), &data_->payload(), kPayloadBytes), 0);
}

TEST_F(SystemDataFile, UnusableFilesKeepTheDefaults) {
  const auto valid = save_test::Encode(&fresh_->payload(), kPayloadBytes);
  std::vector<uint8_t> bad_magic = valid;
  bad_magic[3] = 0x02;
  for (const auto& c : save_test::UnusableFiles(valid, bad_magic)) {
    save_test::PlaceFile(File(), c);
    const auto data = std::make_unique<SystemData>();
    data->SetFolder(Folder(dir_));
    EXPECT_EQ(data->Load(), 0) << c.name;
    EXPECT_TRUE(SamePayload(*data, *fresh_)) << c.name;
  }
}

// A short file is still accepted. After the 20 leading bytes, 0x100 = 256 payload bytes remain,
// and what lies past them keeps its default: flag 700 reads 0, not the encoded 5.
TEST_F(SystemDataFile, TruncatedFileFillsFromTheStart) {
  SystemDataPayload& p = data_->payload();
  p.full_screen = 1;
  p.text_speed = 150;
  p.global_flags[700] = 5;  // beyond the cut
  auto bytes = save_test::Encode(&p, kPayloadBytes);
  bytes.resize(20 + 0x100);
  WriteBytes(File(), bytes);

  ASSERT_EQ(fresh_->Load(), 1);
  EXPECT_EQ(fresh_->payload().full_screen, 1);
  EXPECT_EQ(fresh_->payload().text_speed, 150u);
  EXPECT_EQ(fresh_->payload().global_flags[700], 0);
  EXPECT_EQ(fresh_->payload().global_flags[12], 1);
}

// Load replaces bad values one by one and still returns 1, so one damaged field does not cost the
// player the rest. For replay_music the limit is exact: 99 stays and 100 becomes 0.
TEST_F(SystemDataFile, OutOfRangeValuesFallBackToDefaults) {
  SystemDataPayload p = data_->payload();
  p.effect_mode = 3;
  p.text_speed = 0;
  p.auto_speed = 51;
  p.text_mode = 0xFFFFFFFFu;
  p.full_screen = 2;
  p.replay_music[40] = 100;
  p.replay_music[41] = 99;  // in range, kept
  p.sound_current.master_volume = 101;
  p.sound_user.voice_mute = 2;
  p.sound_default.category_volume[29] = 255;
  p.voice_off[20] = 7;
  p.mouth_animation_on = 3;
  // Neither this text nor the one below has a terminating zero. Load cuts such text instead of
  // replacing it, so size - 1 characters remain.
  std::memset(p.font_face, 'A', sizeof p.font_face);
  std::memset(p.replay_backgrounds[5], 'b', kReplayBackgroundSize);
  WriteBytes(File(), save_test::Encode(&p, kPayloadBytes));

  ASSERT_EQ(data_->Load(), 1);
  const SystemDataPayload& q = data_->payload();
  const SystemDataPayload& d = fresh_->payload();
  EXPECT_EQ(q.effect_mode, d.effect_mode);
  EXPECT_EQ(q.text_speed, d.text_speed);
  EXPECT_EQ(q.auto_speed, d.auto_speed);
  EXPECT_EQ(q.text_mode, d.text_mode);
  EXPECT_EQ(q.full_screen, d.full_screen);
  EXPECT_EQ(q.replay_music[40], 0);
  EXPECT_EQ(q.replay_music[41], 99);
  EXPECT_EQ(q.sound_current.master_volume, d.sound_current.master_volume);
  EXPECT_EQ(q.sound_user.voice_mute, 0);
  EXPECT_EQ(q.sound_default.category_volume[29], d.sound_default.category_volume[29]);
  EXPECT_EQ(q.voice_off[20], 0);
  EXPECT_EQ(q.mouth_animation_on, 1u);
  EXPECT_EQ(std::strlen(q.font_face), sizeof q.font_face - 1);
  EXPECT_EQ(std::strlen(q.replay_backgrounds[5]), static_cast<size_t>(kReplayBackgroundSize - 1));
}

TEST_F(SystemDataFile, TextCutNeverLeavesALoneLeadByte) {
  SystemDataPayload p = data_->payload();
  // 253 double-byte characters and a lead byte in the field's last place:
  // the field ends before that lead byte, not between a lead and its trail.
  for (size_t i = 0; i + 1 < sizeof p.font_face; i += 2) {
    // 0x83 0x5C is one Shift-JIS character whose trail byte equals an ASCII backslash, so a byte's
    // role is known only by walking from the start of the text.
    p.font_face[i] = static_cast<char>(0x83);
    p.font_face[i + 1] = static_cast<char>(0x5C);
  }
  // This overwrites the trail byte of the last pair, so the final two bytes are both 0x83. A
  // terminator in the last place alone would leave the lead before it without a trail, so the text
  // ends one byte earlier, at size - 2.
  p.font_face[sizeof p.font_face - 1] = static_cast<char>(0x83);
  WriteBytes(File(), save_test::Encode(&p, kPayloadBytes));
  ASSERT_EQ(data_->Load(), 1);
  EXPECT_EQ(std::strlen(data_->payload().font_face), sizeof p.font_face - 2);
}

TEST_F(SystemDataFile, FailedWriteIsReportedAndTheOldFileStays) {
  data_->payload().text_speed = 55;
  ASSERT_EQ(data_->Save(), 1);
  const auto before = ReadBytes(File());
  data_->payload().text_speed = 66;
  {
    // The read marks alone reach index 49999, so 4096 bytes cannot hold the file and the write has
    // to fail. The block confines the limit to this one Save.
    save_test::FileSizeLimit limit(4096);
    EXPECT_EQ(data_->Save(), 0);
  }
  // Since a save uses a fresh key, equal bytes mean that the old file was not even rewritten with
  // the same contents.
  EXPECT_EQ(ReadBytes(File()), before);
  ASSERT_EQ(fresh_->Load(), 1);
  EXPECT_EQ(fresh_->payload().text_speed, 55u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SystemDataFile, ReadOnlyFolderIsReportedAndTheOldFileStays) {
  ASSERT_EQ(data_->Save(), 1);
  const auto before = ReadBytes(File());
  data_->payload().text_speed = 66;
  EXPECT_EQ(save_test::InReadOnlyFolder(dir_, [&] { return data_->Save(); }), 0);
  EXPECT_EQ(ReadBytes(File()), before);
}

// Save must not create the folder it was given: a wrong path ends in 0.
TEST_F(SystemDataFile, MissingFolderIsReported) {
  data_->SetFolder(Folder(dir_ / "no_such_folder"));
  EXPECT_EQ(data_->Save(), 0);
}

}  // namespace
