// text_table_test.cpp: shared texts, kept duplicates and the payload layout.
#include <gtest/gtest.h>

#include <string>

#include "script/text_table.h"

namespace {

TEST(TextTable, SharesEqualTextsAndLaysThemOutAsThePayload) {
  TextTable t;
  EXPECT_EQ(t.Find("a"), -1);
  EXPECT_EQ(t.Intern("a"), 0);
  EXPECT_EQ(t.Intern(""), 1);
  EXPECT_EQ(t.Intern("a"), 0);
  EXPECT_EQ(t.Append("a"), 2);  // a new entry; the first stays the one found
  EXPECT_EQ(t.Find("a"), 0);
  EXPECT_EQ(t.Intern("\x82\xa0\x82\xa2"), 3);
  EXPECT_EQ(t.Count(), 4);
  EXPECT_EQ(std::string(t.Block()), std::string("a\0\0a\0\x82\xa0\x82\xa2\0", 10));
  EXPECT_STREQ(t.Text(3), "\x82\xa0\x82\xa2");
  EXPECT_EQ(t.View(1), "");
  // Texts of every length around the hash's eight-byte steps, past a rehash.
  for (int n = 0; n < 3000; ++n)
    EXPECT_EQ(t.Intern(std::string(n % 40, 'x') + std::to_string(n)), 4 + n);
  for (int n = 0; n < 3000; ++n)
    EXPECT_EQ(t.Find(std::string(n % 40, 'x') + std::to_string(n)), 4 + n);
  t.Clear();
  EXPECT_EQ(t.Count(), 0);
  EXPECT_EQ(t.Find("a"), -1);
  EXPECT_EQ(t.Intern("b"), 0);
}

}  // namespace
