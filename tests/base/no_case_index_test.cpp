// no_case_index_test.cpp: lookups agree with the DBCS-aware compare.
#include <gtest/gtest.h>

#include <string>

#include "base/no_case_index.h"
#include "platform/encoding.h"

namespace {

TEST(NoCaseIndex, FindsWhatTheCompareCallsEqual) {
  NoCaseIndex index;
  const char* const names[] = {"CgFull",
                               "cgfull",
                               "SP",
                               "\x83\x41"
                               "b",
                               "\x83\x61",
                               "Label"};
  for (int i = 0; i < 6; ++i) index.Add(names[i], i);
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"CGFULL", 0},  // the first of equal names keeps its value
      {"sp", 2},
      {"\x83\x41"
       "B",
       3},               // a letter after a double-byte character folds
      {"\x83\x61", 4},   // trail byte 0x61 is not the letter a ...
      {"\x83\x41", -1},  // ... nor 0x41 an A: no fold inside a character
      {"Labe", -1},
      {"Labels", -1},
      {"", -1},
      {"a very long token that is longer than every name", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(index.Find(c.text), c.value) << c.text;
    bool equal_to_some = false;
    for (const char* n : names)
      equal_to_some = equal_to_some || platform::CompareNoCase(n, c.text) == 0;
    EXPECT_EQ(equal_to_some, c.value >= 0) << c.text;
  }
  // Many names: the table grows and still finds each.
  for (int i = 0; i < 500; ++i) index.Add("name" + std::to_string(i), 100 + i);
  for (int i = 0; i < 500; ++i) EXPECT_EQ(index.Find("NAME" + std::to_string(i)), 100 + i);
}

}  // namespace
