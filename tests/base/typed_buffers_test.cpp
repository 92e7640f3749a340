// typed_buffers_test.cpp: BinaryBuffer bounds, TextBuffer pages, TextLogFile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/binary_buffer.h"
#include "base/scratch_folder.h"
#include "base/text_buffer.h"
#include "base/text_log_file.h"

namespace {

// Copies the first n bytes from the start of the data, whatever the current position, and keeps
// NULs. The caller must keep n within the allocated size.
std::string Bytes(const MemoryStream& s, int n) {
  return std::string(reinterpret_cast<const char*>(s.Data()), n);
}

TEST(BinaryBufferPut, LittleEndianValues) {
  BinaryBuffer b;
  b.Alloc(32);
  b.PutInt16(0x1234);
  b.PutInt32(-2);
  b.PutInt8(0x7F);
  b.PutFloat(1.0f);
  b.PutString("ab");
  // The values take 2 + 4 + 1 + 4 + 3 = 14 bytes, the last three being "ab" with its NUL. The
  // literal is split before "ab" because a and b are hex digits and would otherwise be read as
  // part of \x3f. The explicit length is needed for the NULs inside.
  EXPECT_EQ(Bytes(b, 14), std::string("\x34\x12\xfe\xff\xff\xff\x7f\x00\x00\x80\x3f"
                                      "ab\0",
                                      14));
  EXPECT_EQ(b.Tell(), 14);
  // Puts and gets share one position, so it has to go back before the values can be read.
  b.Seek(0);
  EXPECT_EQ(b.GetUInt16(), 0x1234);
  EXPECT_EQ(b.GetInt32(), -2);
  EXPECT_EQ(b.GetInt8(), 0x7F);
  EXPECT_EQ(b.GetFloat(), 1.0f);
  EXPECT_FALSE(b.Failed());
}

TEST(BinaryBufferGet, StringStopsAtMaxAtNulAndAtTheEnd) {
  BinaryBuffer b;
  b.Alloc(6);
  std::memcpy(b.Data(), "abcdef", 6);
  char buf[8];
  b.GetString(buf, 3);
  EXPECT_STREQ(buf, "abc");
  // Three characters were stored, but the position moves by four: the byte where the NUL would
  // stand, here 'd', is consumed too. That is why the next read starts at 'e'.
  EXPECT_EQ(b.Tell(), 4);
  EXPECT_FALSE(b.Failed());
  b.GetString(buf, 7);  // "ef" and then the data ends without a NUL
  EXPECT_STREQ(buf, "ef");
  EXPECT_TRUE(b.Failed());
  EXPECT_EQ(b.Tell(), 6);

  // The failure flag does not go away by itself, so it is cleared before the next part.
  b.ClearError();
  std::memcpy(b.Data(), "ab\0cd\0", 6);
  b.Seek(0);
  b.GetString(buf, 7);
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(b.Tell(), 3);
}

TEST(BinaryBufferBounds, OutOfRangeAccessMovesNothingAndStaysFailed) {
  BinaryBuffer b;
  EXPECT_EQ(b.GetInt32(), 0);  // no data at all
  EXPECT_TRUE(b.Failed());
  b.ClearError();
  b.Alloc(5);
  b.Fill(0x11);
  b.Seek(2);
  // From position 2 of 5 just 3 bytes remain and the value needs 4. The result is 0 and the
  // position stays, so the 0 alone does not prove a good read.
  EXPECT_EQ(b.GetInt32(), 0);
  EXPECT_EQ(b.Tell(), 2);
  EXPECT_TRUE(b.Failed());
  EXPECT_EQ(b.GetInt16(), 0x1111);  // fits, but the flag stays
  EXPECT_TRUE(b.Failed());
  b.ClearError();
  // The read above left the position at 4 with one byte to go, so neither the 8 bytes here nor the
  // 4 of the next call fit. The final comparison shows that not even the part that would fit was
  // written.
  b.PutDouble(1.0);
  b.PutBytes("abcd", 4);
  char out[4];
  b.GetBytes(out, -1);
  EXPECT_TRUE(b.Failed());
  EXPECT_EQ(Bytes(b, 5), std::string(5, '\x11'));
}

TEST(TextBufferWrite, OneByteStaysFree) {
  TextBuffer t;
  t.Create(3);
  // One of the 3 bytes stays free, which leaves 2. The text takes one and the two-byte line end no
  // longer fits. The "x" is kept all the same, so a failed WriteLine can leave its text without a
  // line end.
  EXPECT_EQ(t.WriteLine("x"), kStreamPastEnd);
  EXPECT_EQ(t.Tell(), 1);
  EXPECT_EQ(t.Data()[0], 'x');

  TextBuffer none;
  EXPECT_EQ(none.WriteString("x"), kStreamNoData);
  EXPECT_EQ(none.LineCount(), kStreamNoData);
  EXPECT_EQ(none.ReadLine(nullptr, 4), nullptr);
}

TEST(TextBufferWrite, LineCountAndColumnFollowTheWrites) {
  TextBuffer t;
  t.Create(64);
  EXPECT_EQ(t.LineCount(), 0);
  for (const char* line : {"one", "two", "three"}) EXPECT_EQ(t.WriteLine(line), kStreamOk);
  EXPECT_EQ(t.LineCount(), 3);
  EXPECT_EQ(t.Column(), 0);
  t.WriteString("abcd");
  EXPECT_EQ(t.Column(), 4);
  EXPECT_EQ(t.PadToColumn(8), kStreamOk);
  EXPECT_EQ(t.Column(), 8);
  // Going to a smaller column shortens the current line and does not start a new one: the two line
  // ends that follow raise the count from 3 to 5, not 6.
  EXPECT_EQ(t.PadToColumn(2), kStreamOk);
  EXPECT_EQ(t.Column(), 2);
  EXPECT_EQ(t.WriteNewlines(2), kStreamOk);
  EXPECT_EQ(t.LineCount(), 5);
  EXPECT_EQ(t.WriteNewlines(100), kStreamPastEnd);
  // "one" and its line end take 5 bytes, and lines are counted only up to the position, so 1
  // remains.
  t.Seek(5);
  EXPECT_EQ(t.LineCount(), 1);
}

TEST(TextBufferRead, LinesWithoutTheirEnds) {
  TextBuffer t;
  // The text has no line end after "y" and no NUL. The last line must still be returned, and
  // reading beyond it gives an empty string, not a null pointer.
  t.Alloc(4);
  std::memcpy(t.Data(), "x\r\ny", 4);
  char buf[8];
  EXPECT_STREQ(t.ReadLine(buf, 7), "x");
  EXPECT_STREQ(t.ReadLine(buf, 7), "y");
  EXPECT_STREQ(t.ReadLine(buf, 7), "");
}

TEST(TextBufferFiles, SaveStoresWhatWasWritten) {
  ScratchFolder dir;
  TextBuffer t;
  t.Create(100);
  t.WriteLine("800");
  t.WriteLine("10");
  EXPECT_EQ(t.Save(dir.Path("pos.ini").c_str()), kStreamOk);
  // Just the 9 bytes up to the write position are stored, not the 100 that were created.
  EXPECT_EQ(dir.Read("pos.ini"), "800\r\n10\r\n");
  TextBuffer back;
  EXPECT_EQ(back.Load(dir.Path("pos.ini").c_str()), kStreamOk);
  char buf[8];
  EXPECT_STREQ(back.ReadLine(buf, 7), "800");
}

TEST(TextLogFileAppend, CreatesThenAppends) {
  ScratchFolder dir;
  TextLogFile log;
  EXPECT_EQ(log.AppendLine("x"), kStreamOpenFailed);  // no path yet
  log.SetPath(dir.Path("compile.log").c_str());
  EXPECT_EQ(log.AppendLine("first"), kStreamOk);
  EXPECT_EQ(log.AppendLine("second", 2), kStreamOk);
  EXPECT_EQ(log.AppendNewlines(0), kStreamOk);
  EXPECT_EQ(log.AppendLine(""), kStreamZeroLength);
  EXPECT_EQ(dir.Read("compile.log"), "first\r\nsecond\r\n\r\n\r\n");
  // The file is not held open between appends, which is also why the folder can read it back while
  // the log object still exists.
  EXPECT_FALSE(log.IsOpen());
}

}  // namespace
