// tokenizer_test.cpp: plain and script tokens, comments, quotes, line counts,
// bounded copies and the number readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/script_tokenizer.h"
#include "base/tokenizer.h"

namespace {

// Result of draining one tokenizer: the tokens in reading order and the line counter once no more
// come. The table tests compare both, so a case can fail on a miscounted line feed even when its
// tokens are right.
struct Read {
  std::vector<std::string> tokens;
  int line;
};

// Loads the text and reads until NextToken returns something other than kStreamOk, so an error
// ends the list just as the end of the text does. The length is passed separately, which lets a
// text with a NUL inside reach the tokenizer whole. An expected token must fit in 64 bytes with
// its NUL.
Read AllTokens(Tokenizer* t, const std::string& text) {
  t->LoadFromMemory(text.data(), static_cast<int>(text.size()));
  Read r;
  char buf[64];
  while (t->NextToken(buf) == kStreamOk) r.tokens.push_back(buf);
  r.line = t->GetLine();
  return r;
}

using Tokens = std::vector<std::string>;

TEST(TokenizerPlain, DelimitersAndLines) {
  Tokenizer t;
  const Read r = AllTokens(&t, "a, b\nc");
  EXPECT_EQ(r.tokens, (Tokens{"a", "b", "c"}));
  // The counter starts at 0 and goes up by one for each line feed passed, so the single one in the
  // text gives 1.
  EXPECT_EQ(r.line, 1);
  // A NUL ends the text; comments mean nothing here.
  EXPECT_EQ(AllTokens(&t, std::string("x//y\0z", 6)).tokens, (Tokens{"x//y"}));
  // The new set replaces the old one instead of adding to it: the space is now an ordinary
  // character and "a b" stays whole. The set also survives the load that AllTokens does next.
  t.SetDelimiters(";");
  EXPECT_EQ(AllTokens(&t, "a b;c").tokens, (Tokens{"a b", "c"}));
}

// Tokens are copied a run of characters at a time: the runs must stop
// where a character would have, and count the line feeds they hold.
TEST(TokenizerPlain, OtherSetsLeadBytesAndLineFeedsInTokens) {
  // A lead byte takes a following trail byte with it even when that byte is in the set: with "@"
  // (0x40) as delimiter, 82 40 78 40 79 splits at the second 0x40 only. A space cannot be a trail
  // byte, so in "\x82 x" it still delimits. Line feeds count inside tokens too, hence 2 for
  // "a\nb;c\n".
  struct Case {
    const char* name;
    const char* set;
    std::string text;
    Tokens tokens;
    int line;
  } cases[] = {
      {"line feeds outside the set", "; ", "a\nb;c\n", {"a\nb", "c\n"}, 2},
      {"a trail byte in the set stays with its lead", "@", "\x82\x40x@y", {"\x82\x40x", "y"}, 0},
      {"a lead byte before a delimiter is a character", "\r\n\t ,", "\x82 x", {"\x82", "x"}, 0},
      {"a lead byte at the end", "\r\n\t ,", "ab\x82", {"ab\x82"}, 0},
      // Runs longer than a machine word, with the stop at every kind of place.
      {"a long run ends at its delimiter",
       "\r\n\t ,",
       "0123456789abcdefghij,k",
       {"0123456789abcdefghij", "k"},
       0},
      {"low bytes outside the set go on",
       "\r\n\t ,",
       "12.34-56!78?90#1 z",
       {"12.34-56!78?90#1", "z"},
       0},
      {"low trail bytes in a long run",
       "\r\n\t ,",
       "\x83\x41\x83\x5c\x82\xa0\x83\x40\x83\x5cx\ny",
       {"\x83\x41\x83\x5c\x82\xa0\x83\x40\x83\x5cx", "y"},
       1},
      {"a delimiter above the low bytes", "\x7f", "abcdefghijklm\x7fn", {"abcdefghijklm", "n"}, 0},
  };
  for (const auto& c : cases) {
    // A new tokenizer for each case keeps the delimiter set of one row from reaching the next.
    Tokenizer t;
    t.SetDelimiters(c.set);
    const Read r = AllTokens(&t, c.text);
    EXPECT_EQ(r.tokens, c.tokens) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
  }
}

TEST(TokenizerScript, CommentsQuotesAndLines) {
  // A comment leaves no gap in a token: "abc// note\ndef" loses everything from the slashes
  // through the line feed and reads as "abcdef". A quote does break a token, so ab"cd" gives two.
  // Line feeds count wherever they stand: the first case has one in its block comment and one
  // closing its line comment, which makes 2.
  struct Case {
    const char* name;
    std::string text;
    Tokens tokens;
    int line;
  } cases[] = {
      {"block comment over a line feed", "x /* a\nb */ y // note\nz", {"x", "y", "z"}, 2},
      {"quoted words", "\"two words\" next", {"two words", "next"}, 0},
      {"empty quotes", "\"\" a", {"", "a"}, 0},
      {"comment inside a token", "abc// note\ndef", {"abcdef"}, 1},
      {"block comment inside a token", "ab/*x*/cd", {"abcd"}, 0},
      {"quote across lines", "\"a\nb\" c", {"a\nb", "c"}, 1},
      {"quote ends a token", "ab\"cd\"", {"ab", "cd"}, 0},
      {"unterminated quote", "\"abc", {"abc"}, 0},
      {"unterminated block comment", "a /* b\nc", {"a"}, 1},
      {"unterminated line comment", "a // b", {"a"}, 0},
      {"lone slash", "a/b /", {"a/b", "/"}, 0},
      {"trail byte looking like a quote is not",
       "\x83\x22"
       "x",
       {"\x83", "x"},
       0},
      {"double-byte letters stay whole",
       "\x82\xa0\x82\xa2 \x95\x5c",
       {"\x82\xa0\x82\xa2", "\x95\x5c"},
       0},
      {"a slash after a lead byte starts no comment", "\x82/x /", {"\x82/x", "/"}, 0},
      {"quoted lines and double-byte letters",
       "\"\x82\xa0\n\x82\xa0\n\" z",
       {"\x82\xa0\n\x82\xa0\n", "z"},
       2},
  };
  for (const auto& c : cases) {
    ScriptTokenizer t;
    // AllTokens knows just the base class, so this also checks that the script rules apply when
    // reading through a Tokenizer pointer.
    const Read r = AllTokens(&t, c.text);
    EXPECT_EQ(r.tokens, c.tokens) << c.name;
    EXPECT_EQ(r.line, c.line) << c.name;
  }
}

TEST(TokenizerScript, EndLeavesTheBufferAlone) {
  ScriptTokenizer t;
  char buf[8] = "keep";
  EXPECT_EQ(t.NextToken(buf), kStreamEmpty);  // no text
  t.LoadFromMemory("a  // c", 7);
  EXPECT_EQ(t.NextToken(buf), kStreamOk);
  // After "a" the text holds just spaces and a comment. Skipping them reaches the end, and the
  // buffer must still hold the previous token.
  EXPECT_EQ(t.NextToken(buf), kStreamPastEnd);
  EXPECT_STREQ(buf, "a");
  // The text is already used up here, yet the null buffer is what gets reported: the argument
  // check comes before the end check.
  EXPECT_EQ(t.NextTokenN(nullptr, 4), kStreamNullArgument);
}

TEST(TokenizerScript, OverlongTokensAreCutAtACharacterAndReported) {
  ScriptTokenizer t;
  const std::string text = "abcdefgh \"quoted text\" a\x82\xa0\x82\xa0 ok";
  t.LoadFromMemory(text.data(), static_cast<int>(text.size()));
  char buf[5];  // 4 bytes and the NUL
  // Fills the place of the terminator, so the comparison below holds only if the tokenizer writes
  // the NUL itself.
  buf[4] = 'X';
  ASSERT_EQ(t.NextToken(buf), kStreamOk);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_TRUE(t.TokenTruncated());
  // The unread rest of a cut token is dropped: the next read gives "quot" and not "efgh".
  ASSERT_EQ(t.NextToken(buf), kStreamOk);
  EXPECT_STREQ(buf, "quot");
  EXPECT_TRUE(t.TokenTruncated());
  ASSERT_EQ(t.NextToken(buf), kStreamOk);
  // One byte plus one double-byte letter make 3 bytes. The next letter would need bytes 4 and 5
  // and only 4 are available, so the cut falls back to 3.
  const std::string cut = "a\x82\xa0";  // the second character does not fit whole
  EXPECT_EQ(std::string(buf), cut);
  ASSERT_EQ(t.NextToken(buf), kStreamOk);
  EXPECT_STREQ(buf, "ok");
  // The flag describes the latest token only, so a token that fits clears it.
  EXPECT_FALSE(t.TokenTruncated());
}

TEST(NumberReaders, NotationsOfTheReaders) {
  // Besides decimal and hex there is a binary notation in which O, o, * and 1 are one bits and -,
  // X and 0 are zero bits: "0bO-O" is 101, or 5, and "X*X" is 010, or 2. In decimal a stray letter
  // counts as a digit of value 0, so "12a" is 12 * 10 + 0 = 120. Overflow wraps at 32 bits:
  // 4294967297 is 2^32 + 1 and gives 1.
  struct Case {
    const char* token;
    int value;
  } ints[] = {{"-42", -42}, {"0x1F", 31}, {"0X1f", 31}, {"0bO-O", 5},
              {"0B101", 5}, {"X*X", 2},   {"o-o", 5},   {"12a", 120},
              {"0", 0},     {"", 0},      {"-", 0},     {"4294967297", 1}};
  for (const auto& c : ints) EXPECT_EQ(ScriptTokenizer::ParseInt(c.token), c.value) << c.token;

  // A leading minus is a zero bit here when marks follow: "-*" is 01, or 1. Values above the
  // signed range come through unchanged.
  struct UCase {
    const char* token;
    unsigned value;
  } uints[] = {{"*-*", 5u}, {"-*", 1u}, {"", 0u}, {"4000000000", 4000000000u}, {"0x10", 16u}};
  for (const auto& c : uints) EXPECT_EQ(ScriptTokenizer::ParseUInt(c.token), c.value) << c.token;

  EXPECT_EQ(ScriptTokenizer::ParseHex("0xff"), 255u);
  EXPECT_EQ(ScriptTokenizer::ParseHex("FF"), 255u);
  // Reading stops after eight digits, so the 9 is ignored.
  EXPECT_EQ(ScriptTokenizer::ParseHex8("123456789"), 0x12345678u);
  EXPECT_EQ(ScriptTokenizer::ParseHex8("12"), 0x12u);
  // A character that is no hex digit still shifts the value and adds 0: 0x12 becomes 0x120.
  EXPECT_EQ(ScriptTokenizer::ParseHex8("12g"), 0x120u);
  EXPECT_DOUBLE_EQ(ScriptTokenizer::ParseFloat("2.25"), 2.25);
  EXPECT_DOUBLE_EQ(ScriptTokenizer::ParseFloat("-0.5"), -0.5);
  EXPECT_DOUBLE_EQ(ScriptTokenizer::ParseFloat("3"), 3.0);
}

TEST(NumberReaders, ReadKeepsTheTokenAndReportsTheEnd) {
  ScriptTokenizer t;
  t.LoadFromMemory("0x10 -7", 7);
  char buf[16];
  EXPECT_EQ(t.ReadInt(buf), 16);
  EXPECT_STREQ(buf, "0x10");
  EXPECT_EQ(t.ReadInt(buf), -7);
  EXPECT_EQ(t.LastError(), kStreamOk);
  // The 0 at the end looks the same as a token "0"; LastError is what tells them apart.
  EXPECT_EQ(t.ReadInt(buf), 0);
  EXPECT_EQ(t.LastError(), kStreamPastEnd);
}

}  // namespace
