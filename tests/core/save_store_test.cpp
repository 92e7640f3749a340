// save_store_test.cpp: slots, the tv2_save.sav file, damaged and forged
// records, and the order of the engine calls when a slot is loaded.
#include "core/save_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/save_store_test_util.h"

namespace {

using save_test::Folder;
using save_test::ReadBytes;
using save_test::ScratchFolder;
using save_test::WriteBytes;

// Size of the record area when it holds 300 slots, used and empty alike, so the length of the file
// doesn't depend on how many slots are in use.
constexpr size_t kSlotsBytes = 300u * sizeof(SaveRecord);
// 20 bytes stand in front of the records. The truncation test relies on the same offset when it
// cuts the file in the middle of a record.
constexpr size_t kFileBytes = kSlotsBytes + 20;

// A fixed stamp makes saved records predictable, and six different values would show two fields
// being swapped.
SaveStamp AprilFools() { return SaveStamp{2003, 4, 1, 9, 5, 7}; }

// Records every call a load makes, in order; Run moves the record's message
// position the way a real run would.
class RecordingHost : public SaveStoreHost {
 public:
  // The store is borrowed, not owned: Run writes through this pointer into the live record, so the
  // store must outlive the host.
  explicit RecordingHost(SaveStore* store) : store_(store) {}
  std::vector<std::string> calls;

  void FreeMessageHistory() override { calls.push_back("FreeLines"); }
  void StopBgm(int force) override { calls.push_back("StopBgm " + std::to_string(force)); }
  void PlayBgm(int n, int loop, int force) override {
    // The arguments are logged in call order, so restarting track 7 with loop and force set reads
    // "PlayBgm 7 1 1".
    calls.push_back("PlayBgm " + std::to_string(n) + " " + std::to_string(loop) + " " +
                    std::to_string(force));
  }
  void RebuildScreen() override { calls.push_back("RebuildScreen"); }
  // Logged under its own name so that a test can tell which of the two rebuilds a load chose.
  void RebuildScreenFromSave() override { calls.push_back("RebuildScreenFromSave"); }
  void RestoreWeather(int32_t weather) override {
    calls.push_back("Weather " + std::to_string(weather));
  }
  void PlayEffectSound(const char* name, int second) override {
    calls.push_back(std::string("PlayEffectSound ") + name + " " + std::to_string(second));
  }
  void StopEffectA() override { calls.push_back("StopEffectA"); }
  void StopEffectB() override { calls.push_back("StopEffectB"); }
  void PlaySe(const char* name, uint32_t handle) override {
    calls.push_back(std::string("PlaySe ") + name + " " + Hex(handle));
  }
  void StopSe(uint32_t handle) override { calls.push_back("StopSe " + Hex(handle)); }
  void HideCursor() override { calls.push_back("HideCursor"); }
  void SetGameMode(int mode) override { calls.push_back("SetMode " + std::to_string(mode)); }
  // The entry "SetToggle 0" doubles as the marker at which Resume cuts the list, so changing this
  // text breaks Resume too.
  void SetGameToggle(int t) override { calls.push_back("SetToggle " + std::to_string(t)); }
  void SetTextOutput(int on) override { calls.push_back("TextOutput " + std::to_string(on)); }
  void CloseChoiceMenu() override { calls.push_back("CloseChoice"); }
  void ClearHover() override { calls.push_back("ClearHover"); }
  void Seek(int32_t position) override { calls.push_back("Seek " + std::to_string(position)); }
  void Run() override {
    calls.push_back("Run");
    // 999999 is a value that no test saves. If it is still there after a load, the store left the
    // position where Run put it; if the saved number is back, the store restored it after Run.
    store_->current().play.message_position = 999999;
  }
  void RefreshFlagWindow() override { calls.push_back("RefreshFlagWindow"); }
  void ReportLoadFailure() override { calls.push_back("LoadFailed"); }

  // The calls from Seek on: where play resumes.
  std::vector<std::string> Resume() const {
    // The cut comes right after the first "SetToggle 0", so the result holds everything later in
    // the load. For a load at a message line it begins with "TextOutput 0", ahead of the Seek.
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == "SetToggle 0")
        return std::vector<std::string>(calls.begin() + static_cast<long>(i) + 1, calls.end());
    // A load that is refused before the toggle is set has no resume part.
    return {};
  }

 private:
  // Upper-case digits without padding, so 0x190000 is logged as "0x190000". The expected strings
  // in the tests must be written the same way.
  static std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
  }
  SaveStore* store_;
};

// Gives each test its own store, set up with a scratch folder and the fixed stamp before the test
// body runs. Tests reach the file behind the store's back through File, or through a second store
// from Reopened.
class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ScratchFolder();
    store_->SetFolder(Folder(dir_));
    store_->SetStampSource(&AprilFools);
  }
  std::filesystem::path File() const { return dir_ / kSaveFileName; }
  // The second store shares only the folder. Its slots stay at their defaults until the caller
  // runs ReadFile, so whatever it then holds came from the disk and not from the first store's
  // memory.
  std::unique_ptr<SaveStore> Reopened() const {
    auto other = std::make_unique<SaveStore>();
    other->SetFolder(Folder(dir_));
    return other;
  }
  // A used slot with a little play state, saved to the file.
  void SaveSample(int slot, int32_t position, int32_t message_position) {
    // Only the fields named here are set. Anything else a test has put into the live record is
    // saved with them, which is how tests add sounds, weather or a resume flag before calling
    // this.
    SaveRecord& c = store_->current();
    c.play.position = position;
    c.play.message_position = message_position;
    c.play.music_number = 7;
    std::strcpy(c.title, "Day 1");
    c.play.local_flags[799] = 1234;
    std::strcpy(c.play.string_flags[120], "last");
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_EQ(store_->SaveSlot(slot), 1);
  }

  std::filesystem::path dir_;
  std::unique_ptr<SaveStore> store_ = std::make_unique<SaveStore>();
};

TEST_F(SaveStoreTest, FreshStoreHasEmptySlotsAndAnimationOn) {
  EXPECT_EQ(store_->current().play.full_face_animation, 1);
  EXPECT_EQ(store_->current().used, 0);
  for (int i = 0; i < kSaveSlotCount; ++i) EXPECT_EQ(store_->slot(i)->used, 0);
  // The first index on either side of the valid range 0 to 299 gives null instead of a pointer
  // next to the array.
  EXPECT_EQ(store_->slot(-1), nullptr);
  EXPECT_EQ(store_->slot(300), nullptr);
}

// Clearing the live record reaches into the slots for one thing only, the reserved table. Slot 4's
// altered entry goes from 77 back to -1 while its used mark and its flag value 1234 stay.
TEST_F(SaveStoreTest, ClearCurrentResetsTheRecordAndOnlyTheSlotsReservedTables) {
  SaveSample(4, 100, 100);
  store_->current().play.local_flags[3] = 5;
  store_->current().play.full_face_animation = 0;
  store_->slot(4)->play.reserved_table[119].first = 77;
  store_->ClearCurrent();
  const SaveRecord& c = store_->current();
  EXPECT_EQ(c.play.local_flags[3], 0);
  EXPECT_EQ(c.used, 0);
  EXPECT_EQ(c.play.full_face_animation, 1);
  // The cleared table isn't plain zeroes: first and second become -1 and the rest becomes 0, so a
  // memset alone wouldn't reproduce it.
  EXPECT_EQ(c.play.reserved_table[0].first, -1);
  EXPECT_EQ(c.play.reserved_table[119].second, -1);
  EXPECT_EQ(c.play.reserved_table[119].rest[0], 0);
  EXPECT_EQ(store_->slot(4)->play.reserved_table[119].first, -1);
  EXPECT_EQ(store_->slot(4)->used, 1);
  EXPECT_EQ(store_->slot(4)->play.local_flags[799], 1234);
}

TEST_F(SaveStoreTest, SlotIndexBounds) {
  for (const int i : {0, 299}) {
    EXPECT_EQ(store_->SaveSlot(i), 1) << i;
    EXPECT_EQ(store_->slot(i)->used, 1) << i;
    EXPECT_EQ(store_->ClearSlot(i), 1) << i;
  }
  // Both neighbours of the range, and an index so large that multiplying it by the record size
  // would overflow a 32-bit int.
  for (const int i : {-1, 300, 1 << 30}) {
    EXPECT_EQ(store_->SaveSlot(i), 0) << i;
    EXPECT_EQ(store_->ClearSlot(i), 0) << i;
    EXPECT_EQ(store_->CopySlotToCurrent(i), 0) << i;
    // LoadSlot refuses with -1 where the other calls use 0, since its successes are told apart as
    // 1 and 2.
    EXPECT_EQ(store_->LoadSlot(i), -1) << i;
  }
}

TEST_F(SaveStoreTest, SaveStampsTheLocalTime) {
  ASSERT_EQ(store_->SaveSlot(12), 1);
  const SaveRecord& r = *store_->slot(12);
  EXPECT_EQ(r.year, 2003);
  EXPECT_EQ(r.month, 4);
  EXPECT_EQ(r.day, 1);
  EXPECT_EQ(r.hour, 9);
  EXPECT_EQ(r.minute, 5);
  EXPECT_EQ(r.second, 7);
  EXPECT_EQ(store_->current().used, 1);
  // The whole records match because SaveSlot puts the stamp and the used mark into the live record
  // as well as into the slot.
  EXPECT_EQ(std::memcmp(&r, &store_->current(), sizeof r), 0);
}

TEST_F(SaveStoreTest, LocalStampIsAPlausibleDate) {
  const SaveStamp s = SaveStore::LocalStamp();
  EXPECT_GE(s.year, 2000);
  EXPECT_GE(s.month, 1);
  EXPECT_LE(s.month, 12);
  // 60 is allowed because the C library's seconds field can count a leap second.
  EXPECT_LE(s.second, 60);
}

TEST_F(SaveStoreTest, RoundTripThroughTheFile) {
  SaveSample(0, 500, 480);
  // The first and the last slot are used, so a wrong record offset or count shows at one end or
  // the other.
  SaveSample(299, 600, 580);
  EXPECT_EQ(std::filesystem::file_size(File()), kFileBytes);
  auto other = Reopened();
  ASSERT_EQ(other->ReadFile(), 1);
  // Whole records are compared, empty slots included, so a stray byte in a slot nobody saved fails
  // the test as well.
  for (int i = 0; i < kSaveSlotCount; ++i)
    ASSERT_EQ(std::memcmp(other->slot(i), store_->slot(i), sizeof(SaveRecord)), 0) << i;
  EXPECT_EQ(std::string(other->slot(299)->play.string_flags[120]), "last");
}

TEST_F(SaveStoreTest, EveryWriteUsesAFreshKey) {
  SaveSample(3, 10, 10);
  const auto first = ReadBytes(File());
  // Nothing changes between the two writes, so a difference in the raw bytes can come only from
  // the way the file is encoded. The decoded contents must still be equal.
  ASSERT_EQ(store_->WriteFile(), 1);
  const auto second = ReadBytes(File());
  ASSERT_EQ(first.size(), kFileBytes);
  EXPECT_NE(first, second);
  const auto a = save_test::Decode(first);
  ASSERT_EQ(a.size(), kSlotsBytes);
  EXPECT_EQ(a, save_test::Decode(second));
  // Decoded data starts directly with the records, without the 20 leading bytes, so slot 3 lies at
  // three record sizes.
  EXPECT_EQ(std::memcmp(a.data() + 3 * sizeof(SaveRecord), store_->slot(3), sizeof(SaveRecord)), 0);
}

TEST_F(SaveStoreTest, UnusableFilesLeaveTheSlotsAsTheyWere) {
  SaveSample(8, 10, 10);
  const auto valid = ReadBytes(File());
  auto bad_magic = valid;
  bad_magic[0] = 0xFF;
  // One store goes through all the cases. A failed read that touched slot 8 would therefore show
  // at once, and no case reloads the good file in between.
  for (const auto& c : save_test::UnusableFiles(valid, bad_magic)) {
    save_test::PlaceFile(File(), c);
    EXPECT_EQ(store_->ReadFile(), 0) << c.name;
    EXPECT_EQ(store_->slot(8)->used, 1) << c.name;
    EXPECT_EQ(store_->slot(8)->play.local_flags[799], 1234) << c.name;
  }
}

TEST_F(SaveStoreTest, TruncatedFileLoadsOnlyWholeRecords) {
  SaveSample(0, 10, 10);
  SaveSample(1, 20, 20);
  auto bytes = ReadBytes(File());
  // Leaves the 20 leading bytes, record 0 in full and half of record 1. The read still counts as a
  // success, but the half record is dropped.
  bytes.resize(20 + sizeof(SaveRecord) + sizeof(SaveRecord) / 2);
  WriteBytes(File(), bytes);

  auto other = Reopened();
  other->slot(1)->play.local_flags[0] = 42;  // what memory held before
  ASSERT_EQ(other->ReadFile(), 1);
  EXPECT_EQ(other->slot(0)->used, 1);
  EXPECT_EQ(other->slot(0)->play.position, 10);
  EXPECT_EQ(other->slot(1)->used, 0);
  // The value 42 survives, so the cut record was not partly copied over the slot: a record is
  // taken whole or its slot is left alone.
  EXPECT_EQ(other->slot(1)->play.local_flags[0], 42);
}

TEST_F(SaveStoreTest, ForgedRecordsAreTreatedAsEmpty) {
  const struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer, so each case is a name and
    // a single change to an otherwise valid record.
    void (*forge)(SaveRecord&);
  } cases[] = {
      {"call depth 11", [](SaveRecord& r) { r.play.call_depth = 11; }},
      {"music 100", [](SaveRecord& r) { r.play.music_number = 100; }},
      {"layer order count 21", [](SaveRecord& r) { r.play.layer_order_count = 21; }},
      {"layer order count -1", [](SaveRecord& r) { r.play.layer_order_count = -1; }},
      {"layer order entry 20", [](SaveRecord& r) { r.play.layer_order[5] = 20; }},
      {"layer order entry -2", [](SaveRecord& r) { r.play.layer_order[0] = -2; }},
      {"layer mark 20", [](SaveRecord& r) { r.play.layer_marks[19] = 20; }},
      {"negative position", [](SaveRecord& r) { r.play.position = -5; }},
      {"negative return",
       [](SaveRecord& r) {
         r.play.call_depth = 2;
         // With a call depth of 2, entries 0 and 1 of the return stack are in use, so this is the
         // last one that counts.
         r.play.return_stack[1] = -1;
       }},
      {"used byte 2", [](SaveRecord& r) { r.used = 2; }},
  };
  for (const auto& c : cases) {
    // A new store for each case keeps one forgery from leaking into the next. WriteFile stores the
    // record as it is; the checks under test happen on reading.
    auto forger = Reopened();
    SaveRecord& r = *forger->slot(5);
    r.Clear();
    r.used = 1;
    r.play.call_depth = 10;  // the limits themselves are fine
    r.play.music_number = 99;
    r.play.layer_order_count = 20;
    // -1 is a valid layer order entry, while -2 and 20 are refused. With 19 in the entry before
    // it, both ends of the accepted range are present before the forgery.
    r.play.layer_order[19] = -1;
    r.play.layer_order[18] = 19;
    c.forge(r);
    *forger->slot(6) = *store_->slot(6);
    forger->slot(6)->used = 1;  // an honest neighbour
    ASSERT_EQ(forger->WriteFile(), 1) << c.name;

    auto loader = Reopened();
    ASSERT_EQ(loader->ReadFile(), 1) << c.name;
    EXPECT_EQ(loader->slot(5)->used, 0) << c.name;
    // The refused slot is really cleared, not just marked unused: its call depth was 10 or another
    // nonzero value in the file and reads as 0 here.
    EXPECT_EQ(loader->slot(5)->play.call_depth, 0) << c.name;
    EXPECT_EQ(loader->slot(6)->used, 1) << c.name;
    EXPECT_EQ(loader->LoadSlot(5), -1) << c.name;
  }
}

// A record the loader refuses would vanish from the file at the next save:
// the file is kept aside first and the player told, as for any damaged file.
TEST_F(SaveStoreTest, AFileWithAForgedRecordIsKeptAsideBeforeASaveDropsIt) {
  SaveSample(6, 10, 10);
  auto forger = Reopened();
  ASSERT_EQ(forger->ReadFile(), 1);
  forger->slot(5)->used = 1;
  forger->slot(5)->play.call_depth = 11;
  ASSERT_EQ(forger->WriteFile(), 1);
  // Taken before the loader opens the file, as the reference the kept copy must match byte for
  // byte.
  const auto forged = ReadBytes(File());

  auto loader = Reopened();
  ASSERT_EQ(loader->ReadFile(), 1);
  EXPECT_EQ(loader->slot(5)->used, 0);
  EXPECT_EQ(loader->slot(6)->used, 1);
  EXPECT_NE(loader->damage().TakeNotice(), "");
  ASSERT_EQ(loader->damage().kept_name(), std::string(kSaveFileName) + ".damaged");
  // This save rewrites the file without the refused record, so from here on only the kept copy
  // still has it.
  ASSERT_EQ(loader->SaveSlot(7), 1);
  EXPECT_EQ(ReadBytes(dir_ / (std::string(kSaveFileName) + ".damaged")), forged);
}

TEST_F(SaveStoreTest, RecordsAtTheirLimitsLoad) {
  SaveRecord& c = store_->current();
  c.play.call_depth = GOSUB_STACK_DEPTH;
  c.play.music_number = 99;
  c.play.layer_order_count = 20;
  for (int i = 0; i < 20; ++i) c.play.layer_order[i] = 19 - i;
  // The loop gives the entries 19 down to 0. Replacing the final 0 with -1 puts the highest and
  // the lowest accepted value into one record.
  c.play.layer_order[19] = -1;
  c.play.colour_mode_count = 37;  // grows past the table in long scenes
  ASSERT_EQ(store_->SaveSlot(9), 1);
  auto other = Reopened();
  ASSERT_EQ(other->ReadFile(), 1);
  EXPECT_EQ(other->slot(9)->used, 1);
  EXPECT_EQ(other->LoadSlot(9), 2);
}

TEST_F(SaveStoreTest, TextFieldsAreTerminatedAfterLoading) {
  SaveRecord& c = store_->current();
  // The fields are filled to the last byte with no terminator. A length of size minus one after
  // reading shows that only the last byte was replaced; strlen on an unterminated field would run
  // into the next one.
  std::memset(c.title, 'T', sizeof c.title);
  std::memset(c.comment, 'C', sizeof c.comment);
  std::memset(c.play.background, 'B', sizeof c.play.background);
  std::memset(c.play.layer_names[19], 'L', sizeof c.play.layer_names[19]);
  std::memset(c.play.sound_names[30], 'S', sizeof c.play.sound_names[30]);
  std::memset(c.play.string_flags[120], 'F', sizeof c.play.string_flags[120]);
  std::memset(c.play.movie_name, 'M', sizeof c.play.movie_name);
  ASSERT_EQ(store_->SaveSlot(2), 1);
  auto other = Reopened();
  ASSERT_EQ(other->ReadFile(), 1);
  const SaveRecord& r = *other->slot(2);
  EXPECT_EQ(r.used, 1);
  EXPECT_EQ(std::strlen(r.title), sizeof r.title - 1);
  EXPECT_EQ(std::strlen(r.comment), sizeof r.comment - 1);
  EXPECT_EQ(std::strlen(r.play.background), sizeof r.play.background - 1);
  EXPECT_EQ(std::strlen(r.play.layer_names[19]), sizeof r.play.layer_names[19] - 1);
  EXPECT_EQ(std::strlen(r.play.sound_names[30]), sizeof r.play.sound_names[30] - 1);
  EXPECT_EQ(std::strlen(r.play.string_flags[120]), sizeof r.play.string_flags[120] - 1);
  EXPECT_EQ(std::strlen(r.play.movie_name), sizeof r.play.movie_name - 1);
}

TEST_F(SaveStoreTest, ColourBackgroundKeepsItsColourBytes) {
  // Red 0x90 looks like a lead byte whose trail is the NUL of green 0.
  const uint8_t colours[][3] = {{0x90, 0, 0}, {0, 0xE0, 0}, {0x81, 0x82, 0x83}};
  for (const auto& rgb : colours) {
    SaveRecord& c = store_->current();
    // With this flag set, the first three bytes of layer name 0 are a raw colour instead of text,
    // so the tidying done on text fields must not alter them.
    c.play.colour_background = 1;
    // The filler leaves no zero at the end of the field, so the terminator checked below must come
    // from the loader.
    std::memset(c.play.layer_names[0], 'x', sizeof c.play.layer_names[0]);
    std::memcpy(c.play.layer_names[0], rgb, 3);
    ASSERT_EQ(store_->SaveSlot(4), 1);
    auto other = Reopened();
    ASSERT_EQ(other->ReadFile(), 1);
    const char* name = other->slot(4)->play.layer_names[0];
    // memcmp is needed because a colour byte may be 0, where a string comparison would stop early.
    EXPECT_EQ(std::memcmp(name, rgb, 3), 0)
        << int{rgb[0]} << " " << int{rgb[1]} << " " << int{rgb[2]};
    // The size is taken from the array member, since name is a pointer and sizeof name would give
    // the pointer's size.
    EXPECT_EQ(name[sizeof other->slot(4)->play.layer_names[0] - 1], '\0');
  }
}

TEST_F(SaveStoreTest, ClearedSlotIsEmptyInTheFile) {
  SaveSample(20, 10, 10);
  ASSERT_EQ(store_->ClearSlot(20), 1);
  // A cleared slot gets the defaults of a fresh record, with animation on and -1 in the reserved
  // pairs, not zero bytes throughout.
  EXPECT_EQ(store_->slot(20)->play.full_face_animation, 1);
  EXPECT_EQ(store_->slot(20)->play.reserved_table[7].second, -1);
  ASSERT_EQ(store_->WriteFile(), 1);
  auto other = Reopened();
  ASSERT_EQ(other->ReadFile(), 1);
  EXPECT_EQ(other->slot(20)->used, 0);
  EXPECT_EQ(other->LoadSlot(20), -1);
}

TEST_F(SaveStoreTest, FailedSaveIsReportedAndChangesNothingStored) {
  SaveSample(1, 10, 10);
  const auto before = ReadBytes(File());
  store_->current().play.position = 777;
  {
    // The limit of 1 MiB is smaller than the full file, so the writes fail on size. The inner
    // block ends the limit before the results are checked.
    save_test::FileSizeLimit limit(1 << 20);
    EXPECT_EQ(store_->SaveSlot(1), 0);
    EXPECT_EQ(store_->SaveSlot(2), 0);
    EXPECT_EQ(store_->WriteFile(), 0);
  }
  EXPECT_EQ(ReadBytes(File()), before);
  // Still 10 and not 777: a failed save must leave the slot in memory agreeing with the file, or
  // the next successful write would store data the player was told was not saved.
  EXPECT_EQ(store_->slot(1)->play.position, 10);
  EXPECT_EQ(store_->slot(2)->used, 0);
  // One directory entry means that the failed writes left no partial file beside the save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SaveStoreTest, ReadOnlyFolderIsReportedAndTheOldFileStays) {
  SaveSample(1, 10, 10);
  const auto before = ReadBytes(File());
  store_->current().play.position = 777;
  EXPECT_EQ(save_test::InReadOnlyFolder(dir_,
                                        [&] {
                                          // The lambda returns 0 only if the save was refused and
                                          // the slot still holds position 10. The check outside
                                          // compares that result.
                                          const int saved = store_->SaveSlot(1);
                                          // The slot keeps what the file holds.
                                          return saved == 0 && store_->slot(1)->play.position == 10
                                                     ? 0
                                                     : 1;
                                        }),
            0);
  EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(SaveStoreTest, CopySlotToCurrentReadsTheFileAgain) {
  SaveSample(30, 10, 10);
  // Three values keep the sources apart: 4444 in the slot, 1 in the live record and 10 in the
  // file. Both end up at 10, so the read refreshes the slot before it is copied.
  store_->slot(30)->play.position = 4444;  // memory only; the file wins
  store_->current().play.position = 1;
  ASSERT_EQ(store_->CopySlotToCurrent(30), 1);
  EXPECT_EQ(store_->current().play.position, 10);
  EXPECT_EQ(store_->slot(30)->play.position, 10);
}

TEST_F(SaveStoreTest, LoadWithoutTheFileKeepsTheLiveRecord) {
  SaveSample(30, 10, 10);
  std::filesystem::remove(File());
  store_->current().play.position = 321;
  // Slot 30 is still filled in memory, but it isn't used as a fallback: without a readable file
  // the copy and the load both fail.
  EXPECT_EQ(store_->CopySlotToCurrent(30), 0);
  EXPECT_EQ(store_->LoadSlot(30), -1);
  EXPECT_EQ(store_->current().play.position, 321);
}

TEST_F(SaveStoreTest, LoadOfASlotEmptiedOnDiskKeepsTheLiveRecord) {
  SaveSample(30, 10, 10);
  auto other = Reopened();
  ASSERT_EQ(other->ReadFile(), 1);
  // The slot is emptied through another store, so this one still believes it is used. LoadSlot
  // must read the file and check the slot before its first call to the engine.
  ASSERT_EQ(other->ClearSlot(30), 1);
  ASSERT_EQ(other->WriteFile(), 1);
  store_->current().play.position = 321;
  RecordingHost host(store_.get());
  store_->SetHost(&host);
  EXPECT_EQ(store_->LoadSlot(30), -1);
  EXPECT_EQ(store_->current().play.position, 321);
  // Nothing of the game changes, not even its choice menu; the player is told.
  EXPECT_EQ(host.calls, std::vector<std::string>{"LoadFailed"});
}

TEST_F(SaveStoreTest, LoadCallsTheEngineInOrder) {
  SaveRecord& c = store_->current();
  std::strcpy(c.play.sound_names[0], "se_rain");
  std::strcpy(c.play.sound_names[1], "se_wind");
  std::strcpy(c.play.sound_names[21], "se_last");
  c.play.weather = 6;
  SaveSample(40, 700, 650);
  // Wipes the live record so that the sounds, weather and flags seen after the load can only come
  // from the saved slot.
  store_->ClearCurrent();

  RecordingHost host(store_.get());
  store_->SetHost(&host);
  // The result is 1 because message position 650 is neither 0 nor equal to position 700, so play
  // resumes at the message line.
  EXPECT_EQ(store_->LoadSlot(40), 1);
  std::vector<std::string> expected = {"CloseChoice",
                                       "FreeLines",
                                       "StopBgm 1",
                                       "PlayBgm 7 1 1",
                                       "RebuildScreen",
                                       "Weather 6",
                                       "PlayEffectSound se_rain 1",
                                       "PlaySe se_wind 0x50000"};
  // Sound entry n from 1 up uses handle (n + 4) * 0x10000. Entry 1 plays on 0x50000 and entry 21
  // on 0x190000; entries 2 to 20 are empty, so k from 1 to 19 expects stops on 0x60000 to
  // 0x180000.
  for (uint32_t k = 1; k < 20; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "StopSe 0x%X", 0x50000u + k * 0x10000u);
    expected.push_back(text);
  }
  for (const char* call : {"PlaySe se_last 0x190000", "HideCursor", "SetMode 1", "SetToggle 0",
                           "TextOutput 0", "Seek 650", "Run", "TextOutput 1", "RefreshFlagWindow"})
    expected.push_back(call);
  EXPECT_EQ(host.calls, expected);
  EXPECT_EQ(store_->current().play.music_number, 0);  // the music restart records it again
  EXPECT_EQ(store_->current().play.local_flags[799], 1234);
}

TEST_F(SaveStoreTest, LoadWithNoSoundsStopsEveryChannel) {
  SaveSample(41, 10, 10);
  RecordingHost host(store_.get());
  store_->SetHost(&host);
  ASSERT_EQ(store_->LoadSlot(41), 2);
  int stopped = 0;
  // rfind with start position 0 is a prefix test, and its true or false adds 1 or 0.
  for (const auto& call : host.calls) stopped += call.rfind("StopSe ", 0) == 0;
  // Entries 1 to 21 each stop their own handle. Entry 0 isn't among them: it belongs to the effect
  // sound, whose silence shows as StopEffectA and StopEffectB.
  EXPECT_EQ(stopped, 21);
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "StopEffectA"), host.calls.end());
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "StopEffectB"), host.calls.end());
}

// The resume flag decides first: with it set, the load seeks the position and doesn't run, even
// though message position 200 would otherwise be usable. Without it, a message position that is
// neither 0 nor the position gives result 1; the other two cases give 2.
TEST_F(SaveStoreTest, WhereALoadResumes) {
  const struct Case {
    const char* name;
    int resume_flag;
    int32_t position, message_position;
    int result;
    std::vector<std::string> resume;
    // Only the message line case keeps Run's 999999. Where the message position is 0 or 300, that
    // number is back after the run, so the load restored it.
    int32_t message_after;
  } cases[] = {
      {"hand-over to a screen", 1, 300, 200, 2, {"Seek 300", "RefreshFlagWindow"}, 200},
      {"at a message line",
       0,
       300,
       200,
       1,
       {"TextOutput 0", "Seek 200", "Run", "TextOutput 1", "RefreshFlagWindow"},
       999999},
      {"message position 0",
       0,
       300,
       0,
       2,
       {"CloseChoice", "ClearHover", "Seek 0", "Run", "RefreshFlagWindow"},
       0},
      {"message position is the position",
       0,
       300,
       300,
       2,
       {"CloseChoice", "ClearHover", "Seek 300", "Run", "RefreshFlagWindow"},
       300},
  };
  for (const auto& c : cases) {
    // Set before SaveSample, which saves the live record. It is set on each pass because the load
    // of the previous case has replaced that record.
    store_->current().play.resume_flag = static_cast<uint8_t>(c.resume_flag);
    SaveSample(50, c.position, c.message_position);
    RecordingHost host(store_.get());
    store_->SetHost(&host);
    EXPECT_EQ(store_->LoadSlot(50), c.result) << c.name;
    EXPECT_EQ(host.Resume(), c.resume) << c.name;
    // The entries are compared as whole strings, so looking for "RebuildScreen" doesn't match the
    // longer "RebuildScreenFromSave".
    EXPECT_EQ(std::find(host.calls.begin(), host.calls.end(),
                        c.resume_flag == 1 ? "RebuildScreenFromSave" : "RebuildScreen") !=
                  host.calls.end(),
              true)
        << c.name;
    EXPECT_EQ(store_->current().play.message_position, c.message_after) << c.name;
    // The host dies at the end of this pass while the store lives on, so the store must let go of
    // the pointer first.
    store_->SetHost(nullptr);
  }
}

TEST_F(SaveStoreTest, LoadWithoutAHostRestoresTheData) {
  SaveSample(60, 10, 10);
  store_->ClearCurrent();
  // Equal positions give 2 here just as they do with a host, so the result doesn't depend on one
  // being attached.
  EXPECT_EQ(store_->LoadSlot(60), 2);
  EXPECT_EQ(store_->current().used, 1);
  EXPECT_EQ(std::string(store_->current().title), "Day 1");
}

}  // namespace
