// string_test.cpp: String cuts, searches, growth and self-assignment.
#include <gtest/gtest.h>

#include <string>

#include "base/string.h"

namespace {

// String is tested on byte offsets in text that mixes single-byte and double-byte characters,
// where a trail byte may look like a backslash or like a lead byte. Cuts and searches must
// therefore respect whole characters counted from the start. The remaining tests cover capacity
// growth, arguments that point into the string's own buffer, and strings without a buffer.
TEST(StringSplit, ScansCharactersFromTheStart) {
  // In 8e 9a 8e 9a the pairs are bytes 0-1 and 2-3, so offsets 1 and 3 split a character and 2
  // does not. Looking only at the byte before the offset would misjudge 2.
  struct Case {
    const char* text;
    int at;
    int splits;
  } cases[] = {
      {"abc", 1, 0},
      {"\x83\x5c"
       "abc",
       1, 1},  // katakana with trail byte 0x5C
      {"\x83\x5c"
       "abc",
       2, 0},                      // 0x5C is a trail, not a lead
      {"\x8e\x9a\x8e\x9a", 3, 1},  // trail byte in the lead range
      {"\x8e\x9a\x8e\x9a", 2, 0},
      {"\x8e\x9a\x8e\x9a", 1, 1},
      {"a\x8e\x9a\x8e\x9a", 2, 1},
      {"a\x8e\x9a\x8e\x9a", 3, 0},
      {"ab", 0, 0},
      {"ab", 2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(String(c.text).IsSplitAt(c.at), c.splits) << c.text << " @" << c.at;
}

TEST(StringCut, TruncateKeepRightAndMidKeepCharactersWhole) {
  String s(
      "\x83\x5c"
      "abc");
  // One byte would be half of the first character, so the cut drops it whole and the length
  // becomes 0.
  s.Truncate(1);
  EXPECT_EQ(s.Length(), 0);

  String k("ab\x8e\x9a\x8e\x9a");
  // The last 3 of 6 bytes begin at offset 3, a trail byte; the start moves on to 4 and 2 bytes
  // remain.
  k.KeepRight(3);  // would start inside the first double-byte character
  EXPECT_STREQ(k.CStr(), "\x8e\x9a");

  String m("abcdef");
  // The range -2 to 3 is clipped to 0 to 3: a negative start uses up part of the count.
  m.Mid(-2, 5);
  EXPECT_STREQ(m.CStr(), "abc");
  String m2("abcdef");
  m2.Mid(2, 2);
  EXPECT_STREQ(m2.CStr(), "cd");
  String m3("abcdef");
  m3.Mid(4, 10);
  EXPECT_STREQ(m3.CStr(), "ef");
}

TEST(StringFind, WholeTextAtCharacterStarts) {
  // The result counts from the start of the text, not from the offset where the search begins.
  EXPECT_EQ(String("abcabc").Find("c", 3), 5);
  EXPECT_EQ(String("abcabc").Find("abc", 4), -1);
  EXPECT_EQ(String("").Find("a", 0), -1);
  EXPECT_EQ(String("abc").Find("", 0), -1);
  // The trail byte 0x5C of the first character is no backslash.
  const String path("\x83\x5c\\x\\y");
  EXPECT_EQ(path.FindChar('\\', 0), 2);
  EXPECT_EQ(path.FindChar('\\', 3), 4);
  EXPECT_EQ(path.FindChar('\\', -1), -1);
  EXPECT_EQ(String("\x8e\x9a"
                   "a")
                .Find("\x9a", 0),
            -1);
}

TEST(StringGrowth, ReserveStepsAndAssignGrowth) {
  // Except for 1, each capacity is the next multiple of 16 above n, which leaves room for the
  // terminator: 31 gives 32, but 32 gives 48.
  struct Case {
    int n;
    int capacity;
  } cases[] = {{0, 16}, {1, 32}, {17, 32}, {31, 32}, {32, 48}, {47, 48}, {48, 64}};
  for (const auto& c : cases) {
    String s;
    s.Reserve(c.n);
    EXPECT_EQ(s.Capacity(), c.capacity) << c.n;
  }
  String s;
  EXPECT_EQ(s.Capacity(), 16);
  s.Assign(std::string(40, 'x').c_str());
  EXPECT_EQ(s.Capacity(), 48);
  EXPECT_EQ(s.Length(), 40);
  EXPECT_EQ(String(0).Capacity(), 16);
  // The constructor takes a capacity as given, without rounding to 16.
  EXPECT_EQ(String(100).Capacity(), 100);
  EXPECT_EQ(String("abc", 10).Capacity(), 11);
}

TEST(StringChange, AssignAndAppendOfItselfWork) {
  String s("abcdefghijklmnop");  // 16 bytes: appending itself must grow
  s.AppendString(s);
  EXPECT_STREQ(s.CStr(), "abcdefghijklmnopabcdefghijklmnop");
  s.AssignString(s);
  EXPECT_EQ(s.Length(), 32);
  // The source lies inside the string's own buffer, so its bytes must survive until they are
  // copied: 32 - 30 leaves "op".
  s.Assign(s.CStr() + 30);
  EXPECT_STREQ(s.CStr(), "op");
  s.Append(s.CStr() + 1);
  EXPECT_STREQ(s.CStr(), "opp");
}

TEST(StringChange, FillLeavesLengthAndNullTextsChangeNothing) {
  String s("ab");
  // Fill writes capacity - 1 characters, 32 - 1 = 31, and keeps the old length, so CStr() then
  // reads longer than Length().
  s.Fill('x');
  EXPECT_EQ(std::string(s.CStr()), std::string(31, 'x'));  // capacity 32
  EXPECT_EQ(s.Length(), 2);

  String e;
  e.Fill('x');
  EXPECT_EQ(std::string(e.CStr()), std::string(15, 'x'));

  // A null text creates no buffer, and Assign and Append do not create one later; reads still give
  // an empty text, 0 or -1.
  String none(static_cast<const char*>(nullptr));
  EXPECT_FALSE(none.HasBuffer());
  none.Assign("abc");
  none.Append("abc");
  EXPECT_EQ(none.Length(), 0);
  EXPECT_STREQ(none.CStr(), "");
  EXPECT_EQ(none.At(0), 0);
  EXPECT_EQ(none.FindChar('a', 0), -1);
}

TEST(StringCompare, IgnoresAsciiCaseOnly) {
  EXPECT_EQ(String("Tv2_Save.SAV").CompareNoCase("tv2_save.sav"), 0);
  EXPECT_NE(String("\x82\x60").CompareNoCase("\x82\x81"), 0);  // full-width A vs a
  // c sorts before d once case is ignored; by raw bytes, lower-case a would come after A.
  EXPECT_LT(String("abc").CompareNoCaseString(String("ABD")), 0);
}

TEST(StringQuery, AtIsBoundedAndReallocateNeverDropsText) {
  String s("abc");
  EXPECT_EQ(s.At(2), 'c');
  EXPECT_EQ(s.At(3), 0);
  EXPECT_EQ(s.At(-1), 0);
  s.Reallocate(1);  // below the length: grows to length + 1
  EXPECT_EQ(s.Capacity(), 4);
  EXPECT_STREQ(s.CStr(), "abc");
}

}  // namespace
