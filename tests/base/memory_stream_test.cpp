// memory_stream_test.cpp: File, NamedFile and MemoryStream results and edges.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/file.h"
#include "base/memory_stream.h"
#include "base/named_file.h"
#include "base/scratch_folder.h"

namespace {

// Edge results of MemoryStream, File and NamedFile are pinned down here, together with the
// position each call leaves behind. The steps inside a test build on each other, so a moved or
// removed call changes what the later expectations see. Tests that touch the disk work in their
// own ScratchFolder, and Put loads a stream with known bytes.
void Put(MemoryStream* s, const std::string& bytes) {
  s->Alloc(static_cast<int>(bytes.size()));
  std::memcpy(s->Data(), bytes.data(), bytes.size());
}

TEST(MemoryStreamSeek, LastByteIsReachableAndLengthIsPastTheEnd) {
  MemoryStream s;
  EXPECT_EQ(s.Seek(0), kStreamNoData);
  EXPECT_EQ(s.SeekEnd(), kStreamNoData);
  EXPECT_EQ(s.Skip(1), kStreamNoData);
  s.Alloc(10);
  EXPECT_EQ(s.Seek(9), kStreamOk);
  EXPECT_EQ(s.Tell(), 9);
  // A refused Seek still moves: the position is clamped to the length, 10, one past the last byte.
  EXPECT_EQ(s.Seek(10), kStreamPastEnd);
  EXPECT_EQ(s.Tell(), 10);
  // SeekEnd stops on the last byte, 9 of 10, unlike File::SeekEnd, which goes to the size itself.
  EXPECT_EQ(s.SeekEnd(), kStreamOk);
  EXPECT_EQ(s.Tell(), 9);

  // Skip clamps at both ends: 5 - 6 lands on 0 and 5 + 5 on 10, both reported as past the end. The
  // 0x7FFFFFFF case would overflow a plain int addition to 5.
  struct Case {
    int from, delta, result, to;
  } cases[] = {{5, 0, kStreamOk, 5},       {5, 4, kStreamOk, 9},
               {5, 5, kStreamPastEnd, 10}, {5, -5, kStreamOk, 0},
               {5, -6, kStreamPastEnd, 0}, {5, 0x7FFFFFFF, kStreamPastEnd, 10}};
  for (const auto& c : cases) {
    s.Seek(static_cast<uint32_t>(c.from));
    EXPECT_EQ(s.Skip(c.delta), c.result) << c.delta;
    EXPECT_EQ(s.Tell(), c.to) << c.delta;
  }
}

TEST(MemoryStreamCopy, ReadsAndWritesAreClippedToTheBuffer) {
  MemoryStream s;
  s.Alloc(10);
  s.Fill('.');
  s.Seek(6);
  // Starts at -1, so the check below proves that Write stored a count.
  int count = -1;
  // Only 4 of the 10 bytes fit between position 6 and the end; a clipped write is still kStreamOk,
  // and count is the only sign of it.
  EXPECT_EQ(s.Write("0123456789", 10, &count), kStreamOk);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(s.Tell(), 10);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Data()), 10), "......0123");

  // Zeroed so that the 2 bytes read are followed by a terminator for EXPECT_STREQ.
  char out[16] = {};
  s.Seek(8);
  EXPECT_EQ(s.Read(out, 16, &count), kStreamOk);
  EXPECT_EQ(count, 2);
  EXPECT_STREQ(out, "23");
  EXPECT_EQ(s.Read(out, 0, &count), kStreamZeroLength);
  EXPECT_EQ(s.Read(nullptr, 1, &count), kStreamNullArgument);
  EXPECT_EQ(s.Write(out, -3, &count), kStreamZeroLength);
}

TEST(MemoryStreamAlloc, SameLengthKeepsAndZeroFrees) {
  MemoryStream s;
  Put(&s, "abcd");
  s.Seek(2);
  // Asking for the current length again changes neither the bytes nor the position.
  s.Alloc(4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(s.Data()), 4), "abcd");
  EXPECT_EQ(s.Tell(), 2);
  s.Alloc(0);
  EXPECT_EQ(s.Data(), nullptr);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(s.Fill(0), kStreamNoData);
}

TEST(MemoryStreamFiles, SaveWritesTheBytesBeforeThePositionAndLoadReadsThemBack) {
  ScratchFolder dir;
  MemoryStream s;
  s.Alloc(100);
  // The two writes leave the position at 11 of 100. Length 0 in SaveToFile means everything before
  // the position, so 11 bytes reach the file, not 100.
  s.Write("hello ", 6);
  s.Write("world", 5);
  EXPECT_EQ(s.SaveToFile(dir.Path("out.bin").c_str(), 0), kStreamOk);
  EXPECT_EQ(dir.Read("out.bin"), "hello world");

  MemoryStream in;
  EXPECT_EQ(in.LoadFromFile(dir.Path("OUT.BIN").c_str(), 0), kStreamOk);  // any case
  // An ASSERT, because memcmp below reads 11 bytes and must not run on a shorter buffer.
  ASSERT_EQ(in.Length(), 11);
  EXPECT_EQ(std::memcmp(in.Data(), "hello world", 11), 0);
  EXPECT_EQ(in.LoadFromFile(dir.Path("missing").c_str(), 0), kStreamOpenFailed);

  // Asking for more than the file holds is a failed load, not a partial success.
  EXPECT_EQ(in.LoadFromFile(dir.Path("out.bin").c_str(), 20), kStreamIoFailed);

  // An empty file is reported as kStreamNullArgument, not as a successful load of nothing, and the
  // stream ends up without a buffer.
  dir.Write("empty", "");
  EXPECT_EQ(in.LoadFromFile(dir.Path("empty").c_str(), 0), kStreamNullArgument);
  EXPECT_EQ(in.Data(), nullptr);
}

TEST(MemoryStreamFiles, FailedSaveLeavesTheOldFile) {
  ScratchFolder dir;
  dir.Write("keep.dat", "old");
  MemoryStream s;
  EXPECT_EQ(s.SaveToFile(dir.Path("keep.dat").c_str(), 0), kStreamNoData);
  s.Alloc(4);
  // Length 0 falls back to the position, which is still 0 after Alloc, so there is nothing to save
  // and keep.dat stays as it was.
  EXPECT_EQ(s.SaveToFile(dir.Path("keep.dat").c_str(), 0),
            kStreamZeroLength);  // nothing written yet
  EXPECT_EQ(s.SaveToFile(dir.Path("no/such/folder/x.dat").c_str(), 4), kStreamOpenFailed);
  EXPECT_EQ(dir.Read("keep.dat"), "old");
}

TEST(FileOps, ResultsOfClosedOpenAndEnd) {
  ScratchFolder dir;
  File f;
  char buf[8];
  EXPECT_EQ(f.Read(buf, 1), kStreamNotOpen);
  EXPECT_EQ(f.Write(buf, 1), kStreamNotOpen);
  EXPECT_EQ(f.Seek(0), kStreamNotOpen);
  EXPECT_EQ(f.SeekEnd(), kStreamNotOpen);
  // Size returns an unsigned value, so the error code arrives converted to uint32_t.
  EXPECT_EQ(f.Size(), static_cast<uint32_t>(kStreamNotOpen));
  EXPECT_EQ(f.OpenRead(dir.Path("none").c_str()), kStreamOpenFailed);
  EXPECT_EQ(f.OpenRead(dir.Path().c_str()), kStreamOpenFailed);  // a folder is no file

  ASSERT_EQ(f.OpenCreate(dir.Path("f.bin").c_str()), kStreamOk);
  EXPECT_EQ(f.Write("abcdef", 6), kStreamOk);
  EXPECT_EQ(f.Write(nullptr, 1), kStreamNullArgument);
  EXPECT_EQ(f.Write("x", 0), kStreamZeroLength);
  EXPECT_EQ(f.Tell(), 6u);
  EXPECT_EQ(f.Size(), 6u);
  EXPECT_EQ(f.Seek(2), kStreamOk);
  EXPECT_EQ(f.Read(buf, 3), kStreamOk);
  EXPECT_EQ(std::string(buf, 3), "cde");
  // Without a count argument a partial read is an error, yet it consumes the last byte: the next
  // read already starts at the end.
  EXPECT_EQ(f.Read(buf, 3), kStreamIoFailed);  // one byte left: short
  EXPECT_EQ(f.Read(buf, 3), kStreamOk);        // at the end: nothing moved
  EXPECT_EQ(f.IsEof(), 1u);
  // 9 is more than the buffer of 8 could yield, so the 2 below must come from Read: offset 4 of 6
  // leaves two bytes.
  uint32_t moved = 9;
  f.Seek(4);
  EXPECT_EQ(f.IsEof(), 0u);
  EXPECT_EQ(f.Read(buf, 8, &moved), kStreamOk);  // with a count, short is fine
  EXPECT_EQ(moved, 2u);
  EXPECT_EQ(f.SeekEnd(), kStreamOk);
  EXPECT_EQ(f.Tell(), 6u);
  EXPECT_EQ(f.Close(), kStreamOk);
  EXPECT_EQ(f.Tell(), 0u);

  ASSERT_EQ(f.OpenAlways(dir.Path("f.bin").c_str()), kStreamOk);
  EXPECT_EQ(f.Size(), 6u);  // not truncated
  // Opened while the handle from OpenAlways is still in use; the open call itself replaces it.
  ASSERT_EQ(f.OpenWrite(dir.Path("f.bin").c_str()), kStreamOk);
  EXPECT_EQ(f.Size(), 0u);  // truncated
}

TEST(NamedFileOps, WriteAtRecreatesAndReadAtNeedsTheWholeBlock) {
  ScratchFolder dir;
  NamedFile f;
  char buf[8] = {};
  // No path has been set yet, which shows up as a failed open for both directions.
  EXPECT_EQ(f.WriteAt("x", 0, 1), kStreamOpenFailed);
  EXPECT_EQ(f.ReadAt(buf, 0, 1), kStreamOpenFailed);
  ASSERT_EQ(f.SetPath(dir.Path("n.bin").c_str()), kStreamOk);
  EXPECT_EQ(f.WriteAt(nullptr, 0, 1), kStreamNullArgument);
  EXPECT_EQ(f.WriteAt("abcdef", 0, 6), kStreamOk);
  // Offset 2 in a recreated file leaves a gap that reads back as two zero bytes; abcdef is gone.
  EXPECT_EQ(f.WriteAt("XY", 2, 2), kStreamOk);
  EXPECT_EQ(dir.Read("n.bin"), std::string("\0\0XY", 4));  // recreated, not updated
  EXPECT_EQ(f.ReadAt(buf, 2, 2), kStreamOk);
  EXPECT_EQ(std::string(buf, 2), "XY");
  // Only 2 bytes remain from offset 2, so a request for 5 fails as a whole, and the file is closed
  // afterwards all the same.
  EXPECT_EQ(f.ReadAt(buf, 2, 5), kStreamIoFailed);
  EXPECT_FALSE(f.IsOpen());
}

}  // namespace
