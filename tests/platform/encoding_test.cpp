// encoding_test.cpp: the _sj literals, CP932 <-> UTF-8 and the compare.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

#include "platform/encoding.h"
#include "platform/random.h"
#include "platform/sj_literal.h"

namespace {

std::string IconvCp932(const char8_t* text) {
  const std::string utf8(reinterpret_cast<const char*>(text));
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2 + 4, '\0');
  char* ip = const_cast<char*>(utf8.data());
  size_t il = utf8.size();
  char* op = out.data();
  size_t ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  out.resize(out.size() - ol);
  return out;
}

// Constant tables can hold _sj texts.
constexpr const char* kTableText[] = {u8"選択"_sj, "plain"};

// gtest macros stringize their arguments into plain literals, so Japanese
// literals are bound to names before they reach a macro.
TEST(SjLiteral, MatchesIconvBytes) {
  const std::string hyo = u8"表"_sj;
  const std::string title = u8"ＱＵＩＬＶＥ　Ver 1.00"_sj;
  const std::string kana = u8"ｱｲｳ〜ソ"_sj;
  EXPECT_EQ(hyo, "\x95\x5c");
  const std::string title_iconv = IconvCp932(u8"ＱＵＩＬＶＥ　Ver 1.00");
  const std::string kana_iconv = IconvCp932(u8"ｱｲｳ〜ソ");
  const std::string choice_iconv = IconvCp932(u8"選択");
  EXPECT_EQ(title, title_iconv);
  EXPECT_EQ(kana, kana_iconv);
  EXPECT_EQ(std::string(kTableText[0]), choice_iconv);
  constexpr const char* a = u8"A"_sj;
  static_assert(a[0] == 'A' && a[1] == 0);
}

TEST(Encoding, RoundTrips) {
  struct Case {
    const char* name;
    std::string cp932;
  } cases[] = {
      {"trail 5C", "\x95\x5c\x83\x5c"},  // 表ソ
      {"half-width katakana", "\xb1\xb2\xb3"},
      {"wave dash", "\x81\x60"},
      {"ascii", "abc\\def"},
  };
  for (const auto& c : cases) {
    std::string utf8, back;
    ASSERT_TRUE(platform::Cp932ToUtf8(c.cp932, &utf8)) << c.name;
    ASSERT_TRUE(platform::Utf8ToCp932(utf8, &back)) << c.name;
    EXPECT_EQ(back, c.cp932) << c.name;
  }
  std::string out;
  EXPECT_TRUE(platform::Utf8ToCp932("\xe3\x80\x9c", &out));  // U+301C also reaches 0x8160
  EXPECT_EQ(out, "\x81\x60");
}

TEST(Encoding, BadInputIsReportedNotFatal) {
  std::string out;
  EXPECT_FALSE(platform::Cp932ToUtf8(std::string("ab\x82", 3), &out));  // truncated lead byte
  EXPECT_EQ(out, "ab?");
  EXPECT_FALSE(platform::Cp932ToUtf8(std::string("\x85\x40x", 3), &out));  // unassigned
  EXPECT_EQ(out.back(), 'x');
  EXPECT_FALSE(platform::Utf8ToCp932("\xf0\x9f\x98\x80!", &out));  // emoji has no CP932 form
  EXPECT_EQ(out, "?!");
}

TEST(Encoding, CompareFoldsAsciiOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"CgFull", "cgfull", true},
      {"\x82\x82", "\x82\x61", false},  // full-width b vs B stay distinct
      {"\x83\x41", "\x83\x61", false},  // trail bytes 'A' and 'a'
      {"\x83\x41x", "\x83\x41X", true},
      {"abc", "abcd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::CompareNoCase(c.a, c.b) == 0, c.equal) << c.a << " vs " << c.b;
  EXPECT_LT(platform::CompareNoCase("abc", "abd"), 0);
  EXPECT_EQ(platform::CompareNoCaseN("abcX", "ABCy", 3), 0);
}

TEST(Random, SeedOneSequence) {
  platform::SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500};
  for (int e : expected) EXPECT_EQ(platform::Random(), e);
}

}  // namespace
