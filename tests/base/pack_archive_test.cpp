// pack_archive_test.cpp: pack building byte for byte, reading, and hostile
// directories refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/pack_archive.h"
#include "base/scratch_folder.h"

namespace {

// Packs are built, read and refused here against bytes assembled by hand. A pack is a
// little-endian count, then key, offset and size for each member, then the NUL-terminated names,
// then the data. U32 makes the numbers and TwoMemberPack the reference file, which the writing
// tests must reproduce and the reading tests open. The refusal test changes single fields of that
// same reference.
std::string U32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}

// The two-member pack: a.wav (10 bytes, key 7) and bb.eog (3 bytes).
std::string TwoMemberPack() {
  // The directory takes 4 + 2 * 12 = 28 bytes and the names 13, so a.wav starts at 41 and bb.eog
  // at 41 + 10 = 51. The names need an explicit length, or the string would end at the first NUL.
  return U32(2) + U32(7) + U32(41) + U32(10) + U32(0) + U32(51) + U32(3) +
         std::string("a.wav\0bb.eog\0", 13) + "0123456789" + "xyz";
}

// Gives every test a fresh folder holding the two source files. Their sizes, 10 and 3, fix the
// offsets in TwoMemberPack, so both must change together.
class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("a.wav", "0123456789");
    dir_.Write("bb.eog", "xyz");
  }
  std::string P(const std::string& name) const { return dir_.Path(name); }
  ScratchFolder dir_;
};

TEST_F(PackTest, BuildsTheTwoMemberPackByteForByte) {
  PackArchive pack;
  ASSERT_EQ(pack.Create(1), kStreamOk);  // grows past its first capacity
  ASSERT_EQ(pack.AddFile(P("a.wav").c_str(), 7), kStreamOk);
  // A member added without a key is stored with key 0.
  ASSERT_EQ(pack.AddFileNoKey(P("bb.eog").c_str()), kStreamOk);
  ASSERT_EQ(pack.BeginWrite(P("t.pck").c_str()), kStreamOk);
  int number = 0, percent = 0;
  // Progress counts members, not bytes: one of two gives 50, although 10 of the 13 data bytes
  // belong to the first.
  EXPECT_EQ(pack.WriteNext(&number, &percent), kStreamOk);
  EXPECT_EQ(percent, 50);
  EXPECT_EQ(pack.WriteNext(&number, &percent), kStreamOk);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(percent, 100);
  // The end is reported by one extra call, after the last member has already returned kStreamOk.
  EXPECT_EQ(pack.WriteNext(&number, &percent), kStreamFinished);
  EXPECT_EQ(dir_.Read("t.pck"), TwoMemberPack());
}

TEST_F(PackTest, StreamsAndFilesMixAndStatesAreEnforced) {
  PackArchive pack;
  MemoryStream s;
  EXPECT_EQ(pack.AddStream("x", &s, 0), kStreamWrongState);
  EXPECT_EQ(pack.BeginWrite(P("t.pck").c_str()), kStreamWrongState);
  EXPECT_EQ(pack.Create(0), kStreamZeroLength);
  ASSERT_EQ(pack.Create(4), kStreamOk);
  EXPECT_EQ(pack.BeginWrite(P("t.pck").c_str()), kStreamEmpty);
  // The three refused adds leave no trace: the finished pack still equals the two-member
  // reference.
  EXPECT_EQ(pack.AddFile(P("none").c_str(), 1), kStreamOpenFailed);
  EXPECT_EQ(pack.Add(nullptr, 0, 0), kStreamNullArgument);
  // 260 characters is one more than the longest name a pack accepts.
  EXPECT_EQ(pack.Add(std::string(260, 'n').c_str(), 0, 0), kStreamPastEnd);
  s.Alloc(10);
  std::memcpy(s.Data(), "0123456789", 10);
  ASSERT_EQ(pack.AddStream("a.wav", &s, 7), kStreamOk);
  s.Free();  // the pack keeps its own copy
  ASSERT_EQ(pack.AddFile(P("bb.eog").c_str(), 0), kStreamOk);
  EXPECT_EQ(pack.WriteAll(P("t.pck").c_str()), kStreamOk);
  EXPECT_EQ(dir_.Read("t.pck"), TwoMemberPack());
}

TEST_F(PackTest, ReadsMembersByNameAndKey) {
  dir_.Write("t.pck", TwoMemberPack());
  PackNameList pack;
  PackEntry e;
  // Before Open the two calls report different codes: EntryInfo gives kStreamNoDirectory and
  // ReadByName gives kStreamEmpty.
  EXPECT_EQ(pack.EntryInfo("a.wav", &e), kStreamNoDirectory);
  char buf[16] = {};
  EXPECT_EQ(pack.ReadByName("a.wav", buf, 16), kStreamEmpty);
  ASSERT_EQ(pack.Open(P("T.PCK").c_str()), kStreamOk);
  EXPECT_EQ(pack.FindName("A.WAV"), 0);
  EXPECT_EQ(pack.FindName("c.wav"), -1);
  // Key 0 is searched like any other and finds bb.eog, the second member.
  EXPECT_EQ(pack.FindKey(0), 1);
  EXPECT_EQ(pack.FindKey(9), -1);
  ASSERT_EQ(pack.EntryInfo("BB.EOG", &e), kStreamOk);
  EXPECT_EQ(e.offset, 51u);
  EXPECT_EQ(e.size, 3u);
  EXPECT_EQ(pack.EntryInfo("bb.eog", nullptr), kStreamNullArgument);
  EXPECT_EQ(pack.GetEntryByKey(8, &e), kStreamOpenFailed);

  // The member needs 10 bytes and the buffer has 9. Lookup by name and lookup by key report this
  // with different codes.
  EXPECT_EQ(pack.ReadByName("a.wav", buf, 9), kStreamSeekFailed);
  EXPECT_EQ(pack.ReadByKey(7, buf, 9), kStreamKeyBufferSmall);
  EXPECT_EQ(pack.ReadByName("zz", buf, 16), kStreamOpenFailed);
  EXPECT_EQ(pack.ReadByName("a.wav", nullptr, 16), kStreamNullArgument);
  ASSERT_EQ(pack.ReadByKey(7, buf, 10), kStreamOk);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  MemoryStream s;
  ASSERT_EQ(pack.ReadByNameToStream("bb.eog", &s), kStreamOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Data()), static_cast<size_t>(s.Length())), "xyz");

  // NextName hands out the names in directory order, one per call, then null.
  EXPECT_STREQ(pack.NextName(), "a.wav");
  EXPECT_STREQ(pack.NextName(), "bb.eog");
  EXPECT_EQ(pack.NextName(), nullptr);
  pack.Close();
  EXPECT_EQ(pack.FindName("a.wav"), -1);
}

TEST_F(PackTest, HostileDirectoriesAreRefused) {
  const std::string good = TwoMemberPack();
  // Most cases alter one field of the 54-byte reference. Count 5 needs 4 + 5 * 12 = 64 bytes, more
  // than the file has. Size 4 for bb.eog ends at 51 + 4 = 55, one byte too far.
  struct Case {
    const char* name;
    std::string bytes;
    StreamError result;
  } cases[] = {
      {"empty file", "", kStreamIoFailed},
      {"short count", "\x02\x00", kStreamIoFailed},
      {"no members", U32(0), kStreamZeroLength},
      {"count past the file", U32(0x10000000) + good.substr(4), kStreamPastEnd},
      {"count just past the file", U32(5) + good.substr(4), kStreamPastEnd},
      {"member past the file", good.substr(0, 24) + U32(4) + good.substr(28), kStreamPastEnd},
      {"offset wraps", good.substr(0, 8) + U32(0xFFFFFFF0) + good.substr(12), kStreamPastEnd},
      {"names without NUL", good.substr(0, 28) + std::string(300, 'n'), kStreamPastEnd},
      {"name past 259 bytes",
       U32(1) + U32(0) + U32(277) + U32(0) + std::string(260, 'n') + '\0' + std::string(4, 'z'),
       kStreamPastEnd},
  };
  for (const auto& c : cases) {
    dir_.Write("bad.pck", c.bytes);
    PackArchive pack;
    EXPECT_EQ(pack.Open(P("bad.pck").c_str()), c.result) << c.name;
    // A refused Open leaves the archive empty, so later reads report kStreamEmpty instead of using
    // half a directory.
    EXPECT_EQ(pack.Count(), 0u) << c.name;
    char buf[4];
    EXPECT_EQ(pack.ReadByName("a.wav", buf, 4), kStreamEmpty) << c.name;
  }
  // The longest legal name, with an empty member right at the end of the file.
  dir_.Write("ok.pck", U32(1) + U32(0) + U32(276) + U32(0) + std::string(259, 'n') + '\0');
  // 16 directory bytes plus 259 characters and a NUL make 276, which is both the member's offset
  // and the file size; a member of size 0 may start there.
  PackArchive pack;
  ASSERT_EQ(pack.Open(P("ok.pck").c_str()), kStreamOk);
  EXPECT_EQ(std::strlen(pack.NameAt(0)), 259u);
}

TEST_F(PackTest, FileThatChangedSinceAddingIsRefused) {
  PackArchive pack;
  pack.Create(2);
  pack.AddFile(P("a.wav").c_str(), 0);
  // The file had 10 bytes when it was added and has 5 when it is written, so WriteAll fails.
  dir_.Write("a.wav", "short");
  EXPECT_EQ(pack.WriteAll(P("t.pck").c_str()), kStreamIoFailed);
}

}  // namespace
