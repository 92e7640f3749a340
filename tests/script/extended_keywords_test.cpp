// extended_keywords_test.cpp: the keyword set after KorvelScript: its short
// forms and their bytes, the base names it shadows, the compact if and the
// counted Select, and the names it refuses.
#include "define_fixture.h"

namespace {

// In the notation a bare number or c: stands for one byte, w: for two and d: for four, which the
// jump targets in the cases bear out.
struct Case {
  const char* source;    // after "KorvelScript" and "CompileLevel 1"
  const char* expected;  // code bytes, compiler_fixture.h notation
};

}  // namespace

class ExtendedKeywords : public DefineTest {
 protected:
  int CompileExtended(const std::string& body) {
    return Compile("KorvelScript\nCompileLevel 1\n" + body + "\n");
  }
};

TEST_F(ExtendedKeywords, StatementsWriteTheirBytes) {
  // Jump targets count from 12, the offset of the first instruction. if (f1 == 5) writes 1+1+2+4+4
  // = 12 bytes, so its endif lands on 24; a second flag takes 3 bytes where a literal takes 4,
  // which gives 23. The if writes the jump for the opposite condition, so == gives 38, the opcode
  // of JNZ. A bare number as FlagSet's target means the f flag of that number.
  const Case cases[] = {
      {"CMC 1 2", ""},  // CgMidCenter, not the base CgMidClear
      {"FlagSet f1 g2", "54 c:> w:1 c:? w:2"},
      {"FlagSet f1 5", "30 c:> w:1 d:5"},
      {"FlagSet 7 5", "30 c:> w:7 d:5"},
      {"FSet f1 f2", "54 c:> w:1 c:> w:2"},
      {"FAdd f1 g2", "49 c:> w:1 c:? w:2"},
      {"FlagAdd f1 3", "25 c:> w:1 d:3"},
      {"FSub g1 f2", "50 c:? w:1 c:> w:2"},
      {"FlagSub f1 3", "26 c:> w:1 d:3"},
      {"FlagClear f3", "30 c:> w:3 d:0"},
      {"FS f2", "30 c:> w:2 d:1"},
      {"FInc g3", "25 c:? w:3 d:1"},
      {"FDec f4", "26 c:> w:4 d:1"},
      {"Wait 15", "120 c:A d:1500"},
      {"W 0x2", "120 c:A d:200"},
      {"Label L JP f1 3 L", "40 c:> w:1 d:3 d:12"},
      {"Label L JP f1 f2 L", "59 c:> w:1 c:> w:2 d:12"},
      {"Label L JZ f1 0 L JNZ f1 0 L JMI f1 0 L JMZ f1 0 L JPZ f1 0 L",
       "37 c:> w:1 d:0 d:12 38 c:> w:1 d:0 d:12 39 c:> w:1 d:0 d:12 41 c:> w:1 d:0 d:12 42 c:> w:1 "
       "d:0 d:12"},
      {"CMD 1", "76 0"},
      {"CgMidDelete 5", "76 4"},
      {"SS title", "20 d:0 d:1"},
      {"V 19", "77 21"},
      {"EF 19", "77 19"},
      {"V 15", "79 w:32 77 23"},
      {"V 20", "80 w:0 w:30 w:80 w:400"},
      {"V 21", "80 w:30 w:0 w:80 w:400"},
      {"V 275", "77 21"},  // the low 8 bits choose
      {"V 5", "77 5"},
      {"CB bg", "76 0 76 1 76 2 76 3 76 4 70 d:0"},
      {"CMA bg 3", "150 3 d:0"},
      {"CM bg 2 100 200", "151 2 d:100 d:200 d:0"},
      {"CgMid bg 2 -1 7", "151 2 d:-1 d:7 d:0"},
      {"RT", "255 d:1 d:0"},
      {"RecS 4", "2 4"},
      {"RecE 5", "4"},
      {"CFill 1 2 3", "86 1 2 3 w:0 w:0"},
      {"CFDark 4 5 6", "86 4 5 6 w:0 w:0"},
      {"SkSt", "14"},
      {"CMCC 3", ""},
      {"cmc 1 2 cfc", "71"},
      {"if (f1 == 5) endif", "38 c:> w:1 d:5 d:24"},
      {"if (f1 != g2) endif", "56 c:> w:1 c:? w:2 d:23"},
      {"if (3 >= 1) endif", "39 c:> w:3 d:1 d:24"},
  };
  // Each case gets a new compiler, so neither the label L, which several cases declare, nor the
  // text numbers, expected to start at 0, carry over.
  for (const Case& c : cases) {
    ScenarioVM vm;
    vm.SetCompilerHost(&host_);
    vm.SetDefineTable(&table_);
    const std::string source =
        platform::ToCp932(std::string("KorvelScript\nCompileLevel 1\n") + c.source + "\n");
    vm.SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size()));
    EXPECT_EQ(vm.Compile(), 1) << c.source << "\n" << Log();
    EXPECT_EQ(CodeBytes(), Bytes(c.expected)) << c.source;
  }
}

TEST_F(ExtendedKeywords, BaseNamesKeepTheirMeaningBeforeTheHeader) {
  // One source uses both meanings. Before KorvelScript, CMC 1 writes 76 0 and SS takes two texts.
  // After it, CMC 1 2 writes nothing, and SS c takes one text and supplies the other itself, so c
  // is text 2 and the memo text 3.
  ASSERT_EQ(Compile("CompileLevel 1\nCMC 1\nSS a b\nKorvelScript\nCMC 1 2\nSS c\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("76 1 20 d:0 d:1 20 d:2 d:3"));
  const std::string space = platform::ToCp932(Utf8(u8"　"));
  EXPECT_EQ(vm_.Text(3), space) << "the memo is one full-width space";
}

TEST_F(ExtendedKeywords, CgMidCenterWarnsAndWritesNothing) {
  ASSERT_EQ(CompileExtended("CgMidCenter 1 2"), 1);
  EXPECT_TRUE(CodeBytes().empty());
  const std::string warning = Utf8(
      u8"WARNING : "
      u8"「CgMidCenter」命令は実装していません。数値は読み飛ばし、何も出力しません。(Line:3)");
  EXPECT_EQ(LogLines(), std::vector<std::string>{warning});
}

TEST_F(ExtendedKeywords, RefusedNamesEndTheCompileWithTheirLine) {
  // The long and short names share one message, and JSME gets the one for its family. The \r
  // directly after the sentence means that no (Line:n) part follows.
  struct Refusal {
    const char* source;
    const char8_t* line;
  } cases[] = {
      {"FMul f1 2", u8"「FlagMul」「FMul」命令は実装していません。\r"},
      {"FlagMul f1 2", u8"「FlagMul」「FMul」命令は実装していません。\r"},
      {"FDiv f1 2", u8"「FlagDiv」「FDiv」命令は実装していません。\r"},
      {"FlagExc f1 2", u8"「FlagExc」「FExc」命令は実装していません。\r"},
      {"FRnd f1 2", u8"「FlagRnd」「FRnd」命令は実装していません。\r"},
      {"JSME f1 2 L", u8"「JS??」系の命令は実装していません。\r"},
      {"Flag 5", u8"「Flag」命令は実装していません。\r"},
  };
  for (const Refusal& c : cases) {
    ScenarioVM vm;
    vm.SetCompilerHost(&host_);
    const std::string source = std::string("KorvelScript\n") + c.source + "\n";
    vm.SourceTokenizer().LoadFromMemory(source.data(), static_cast<int>(source.size()));
    EXPECT_EQ(vm.Compile(), 0) << c.source;
    const std::string line = Utf8(c.line);
    const std::string quote = Utf8(u8"「");
    EXPECT_EQ(Log().find(line), Log().find(quote)) << c.source << "\n" << Log();
    EXPECT_FALSE(scratch_.Exists("tv2_sce.dat")) << c.source;
  }
}

TEST_F(ExtendedKeywords, CountedSelectWarnsWhenTheCountDiffers) {
  ASSERT_EQ(CompileExtended("Select (3)\ncase A\nbreak\ncase B\nbreak\nendselect"), 1);
  // The count byte is 2, from the cases found, not the 3 in parentheses. The select takes 10
  // bytes, each case 2 and each break 5, so both breaks jump to 12+10+7+7 = 36.
  EXPECT_EQ(CodeBytes(), Bytes("220 2 d:0 d:1 221 1 11 d:36 221 2 11 d:36"));
  const std::string warning = Utf8(
      u8"WARNING : Select文で、指定された選択肢の個数と、実際のcaseの数が一致していません。"
      u8"「Select」を検索して調査してください。「case」の数を基準にしたので、動作には影響有りません"
      u8"。");
  EXPECT_EQ(LogLines(), std::vector<std::string>{warning});
}

TEST_F(ExtendedKeywords, CountedSelectWithTheRightCountSaysNothing) {
  ASSERT_EQ(CompileExtended("Select (1) case A endselect"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("220 1 d:0 221 1"));
  EXPECT_FALSE(LogExists());
}

TEST_F(ExtendedKeywords, CompactIfNeedsItsParentheses) {
  // These have spaces inside the parentheses, a single =, and no parentheses. The base set accepts
  // the last form, so it is the header that makes it an error.
  const char* bad[] = {"if ( f1 == 5 ) endif", "if (f1 = 5) endif", "if f1 == 5 endif"};
  for (const char* source : bad) {
    EXPECT_EQ(CompileExtended(source), 0) << source;
    EXPECT_TRUE(LogExists()) << source;
  }
}

TEST_F(ExtendedKeywords, AFlagJumpLiteralOfSeenFormIsRefused) {
  // This error does not stop the compile at once: the refused literal is written as a four-byte 0
  // and the jump target still follows it.
  EXPECT_EQ(CompileExtended("Label L JP f1 c2 L"), 0);
  EXPECT_EQ(CodeBytes(), Bytes("40 c:> w:1 d:0 d:12")) << "the instruction keeps its length";
}
