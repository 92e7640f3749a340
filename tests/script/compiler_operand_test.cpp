// compiler_operand_test.cpp: operand encodings, flag checks, the text and label
// tables, and the statement errors that fail a compile.
#include <filesystem>

#include "compiler_fixture.h"

namespace {

// The closing line of a compile log. LogLines leaves it out, so the tests search Log for it to
// tell a compile that ran to its end from one that stopped at an error.
const std::string kClosing = Utf8(u8"終了 ***");

using CompilerOperand = CompilerTest;

// A tag character goes before an operand that can be of several kinds: '>' for an f flag, '?' for
// g, 'D' for a string flag, 'A' for a literal. Where the kind is fixed, as in S2SSet, the number
// stands alone. The rows also pin how numbers are read: f012 is 12, g7x stops at 7, 99999999999 is
// held at 2147483647, and 12a comes out as 120 for MusicPlay.
TEST_F(CompilerOperand, ValuesFlagsAndLiterals) {
  struct Case {
    const char* source;
    const char* bytes;
  } cases[] = {
      {"F2FSet g5 G5", "54 c:? w:5 c:? w:5"},
      {"F2FSet f5 F5", "54 c:> w:5 c:> w:5"},
      {"F2FSet f012 g7x", "54 c:> w:12 c:? w:7"},
      {"F2FSet 7 -3", "54 c:A d:7 c:A d:-3"},
      {"FlagSet f799 0x10", "30 c:> w:799 d:16"},
      {"FlagAdd G0 -1", "25 c:? w:0 d:-1"},
      {"Sleep 99999999999", "120 c:A d:2147483647"},
      {"MusicPlay 12a", "90 120"},
      {"SaveGetDate s120 3", "187 w:120 d:3"},
      {"S2SSet S1 s2", "32 w:1 w:2"},
      {"TextOut 0 0 0 0 s7", "172 d:0 d:0 d:0 d:0 c:D w:7"},
  };
  for (const auto& c : cases) {
    const std::string source = std::string("CompileLevel 1\n") + c.source;
    EXPECT_EQ(CompileFresh(source), 1) << c.source;
    EXPECT_EQ(CodeBytes(), Bytes(c.bytes)) << c.source;
  }
}

// Both entries have the same name and the first one wins, so HERO compiles to f10, not f11.
TEST_F(CompilerOperand, AliasesStandForTheirValuesIgnoringCase) {
  vm_.AddAlias("hero", "f10");
  vm_.AddAlias("hero", "f11");
  ASSERT_EQ(Compile("CompileLevel 1\nFlagSet HERO 1\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("30 c:> w:10 d:1"));
}

// The flag operand of the extended set and the conditionals, written directly.
class FlagOperand : public CompilerTest {
 protected:
  // Runs EmitFlagOperand alone on a zeroed 32-byte buffer, with no source text or command code
  // around it. The buffer is set up again on each call because rows may share one VM.
  static std::vector<uint8_t> Emit(ScenarioVM* vm, const char* token, int is_destination) {
    vm->Code().Alloc(32);
    vm->Code().Fill(0);
    vm->Code().Seek(0);
    vm->EmitFlagOperand(token, is_destination);
    // Tell is where the emitter stopped, so an operand that is too short or too long changes the
    // result's size.
    return std::vector<uint8_t>(vm->Code().Data(), vm->Code().Data() + vm->Code().Tell());
  }
};

// The destination flag matters for a bare number: 5 is flag f5 as a destination, but the untagged
// literal 5 as a source.
TEST_F(FlagOperand, TagsBracketsLongFormsAndPlainNumbers) {
  struct Case {
    const char* token;
    int is_destination;
    const char* bytes;
  } cases[] = {
      {"flag[12]", 0, "c:> w:12"},
      {"g[7]", 0, "c:? w:7"},
      {"global[12]", 1, "c:? w:12"},
      {"f3", 0, "c:> w:3"},
      {"c1399", 0, "c:B w:1399"},
      {"v99", 1, "c:C w:99"},
      {"5", 1, "c:> w:5"},
      {"5", 0, "d:5"},
      {"-2", 0, "d:-2"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Emit(&vm_, c.token, c.is_destination), Bytes(c.bytes)) << c.token;
  EXPECT_FALSE(LogExists()) << Log();
}

// A refused operand keeps its tag and gets the number 0, so its length does not change. The bytes
// cannot show why: 65536 cut to 16 bits would also be 0. The log tells the cases apart, since a
// number out of range adds a line of its own before the general flag line.
TEST_F(FlagOperand, RejectedNumbersAndUnreadableBracketsWriteAPlaceholder) {
  struct Case {
    const char* token;
    const char* bytes;
    const char8_t* first_line;  // null: only the flag-operand line
  } cases[] = {
      {"f800", "c:> w:0",
       u8"フラグ番号「800」が指定されています。 --- フラグ番号は「0-799」が有効です。 ---(Line:1)"},
      {"g65536", "c:? w:0",
       u8"フラグ番号「65536」が指定されています。 --- フラグ番号は「0-799」が有効です。 "
       u8"---(Line:1)"},
      {"c1400", "c:B w:0",
       u8"フラグ番号「1400」が指定されています。 --- フラグ番号は「0-1399」が有効です。 "
       u8"---(Line:1)"},
      {"v100", "c:C w:0",
       u8"フラグ番号「100」が指定されています。 --- フラグ番号は「0-99」が有効です。 ---(Line:1)"},
      {"f-1", "c:> w:0",
       u8"フラグ番号「-1」が指定されています。 --- フラグ番号は「0-799」が有効です。 ---(Line:1)"},
      {"g[12", "c:? w:0", nullptr},
      {"g[12345678901234567890]", "c:? w:0", nullptr},
      {"gl5", "c:? w:0", nullptr},
  };
  for (const auto& c : cases) {
    // Without this the lines of earlier rows would be counted with this row's.
    std::filesystem::remove(scratch_.Path("compile.log"));
    ScenarioVM vm;
    vm.SetCompilerHost(&host_);
    EXPECT_EQ(Emit(&vm, c.token, 0), Bytes(c.bytes)) << c.token;
    std::vector<std::string> expected;
    if (c.first_line) expected.push_back(Utf8(c.first_line));
    expected.push_back(
        Utf8(u8"「") + c.token +
        Utf8(u8"」を検索してください。　--- フラグの指定に誤りがあります。 ---(Line:1)"));
    EXPECT_EQ(LogLines(), expected) << c.token;
  }
}

// The failed operand still takes its full size, so the value after it stays in place: FlagSet f800
// 1 ends in d:1 as a good statement would. The compile goes on to its end and closes the log, but
// returns 0.
TEST_F(CompilerOperand, OperandErrorsKeepTheCodeInStepAndFailTheResult) {
  struct Case {
    const char* source;
    const char* bytes;
    // Two for a number out of range, the range line and the operand line; one when the token is
    // not a flag of the right kind.
    size_t log_lines;
  } cases[] = {
      {"FlagSet f800 1", "30 c:> w:0 d:1", 2},
      {"FlagSet f65536 1", "30 c:> w:0 d:1", 2},
      {"FlagAdd 5 1", "25 c:> w:0 d:1", 1},  // a literal where a flag is read
      {"FlagCg abc", "36 c:> w:0", 1},
      {"TextOut 0 0 0 0 s121", "172 d:0 d:0 d:0 d:0 c:D w:0", 2},
  };
  for (const auto& c : cases) {
    const std::string source = std::string("CompileLevel 1\n") + c.source;
    EXPECT_EQ(CompileFresh(source), 0) << c.source;
    EXPECT_EQ(CodeBytes(), Bytes(c.bytes)) << c.source;
    EXPECT_EQ(LogLines().size(), c.log_lines) << c.source;
    EXPECT_NE(Log().find(kClosing), std::string::npos) << c.source << ": the log is closed";
  }
}

// Unlike the operand errors above, these stop the compile at once: one log line, no closing line
// and no compiled file.
TEST_F(CompilerOperand, StatementErrorsEndTheCompileWithoutWritingFiles) {
  struct Case {
    const char* source;
    const char8_t* line;
  } cases[] = {
      {"FlagCheck f800 = 1 L",
       u8"フラグ番号「800」が指定されています。 --- フラグ番号は「0-799」が有効です。 ---(Line:2)"},
      {"FlagCheck v100 = 1 L",
       u8"フラグ番号「100」が指定されています。 --- フラグ番号は「0-99」が有効です。 ---(Line:2)"},
      {"FlagCheckGosub c1400 = 1 L",
       u8"フラグ番号「1400」が指定されています。 --- フラグ番号は「0-1399」が有効です。 "
       u8"---(Line:2)"},
      {"F2FCheck f1 = g800 L",
       u8"フラグ番号「800」が指定されています。 --- フラグ番号は「0-799」が有効です。 ---(Line:2)"},
      {"FlagCheck f1 =< 1 L",
       u8"「=<」を検索してください。　--- 比較の指定に誤りがあります。 ---(Line:2)"},
      {"F2FCheck f1 eq f2 L",
       u8"「eq」を検索してください。　--- 比較の指定に誤りがあります。 ---(Line:2)"},
      {"StringSet s121 x",
       u8"フラグ番号「121」が指定されています。 --- フラグ番号は「0-120」が有効です。 ---(Line:2)"},
      {"StringSet f1 x",
       u8"「f1」を検索してください。　--- 文字列フラグ以外が使用されている可能性があります。 "
       u8"---(Line:2)"},
      {"S2SConnect s1 text",
       u8"「text」を検索してください。　--- 文字列フラグ以外が使用されている可能性があります。 "
       u8"---(Line:2)"},
      {"SaveGetMemo 3 1",
       u8"「3」を検索してください。　--- 文字列フラグ以外が使用されている可能性があります。 "
       u8"---(Line:2)"},
  };
  for (const auto& c : cases) {
    // A file left by an earlier compile would make the Exists check below fail.
    std::filesystem::remove(scratch_.Path("tv2_sce.dat"));
    // The label gives the conditional jumps a target, so a missing label cannot be the cause of
    // the failure.
    const std::string source = std::string("CompileLevel 1\n") + c.source + "\nLabel L\n";
    EXPECT_EQ(CompileFresh(source), 0) << c.source;
    EXPECT_FALSE(scratch_.Exists("tv2_sce.dat")) << c.source;
    EXPECT_EQ(LogLines(), std::vector<std::string>{Utf8(c.line)}) << c.source;
    EXPECT_EQ(Log().find(kClosing), std::string::npos) << c.source << ": no closing line";
  }
}

// Hex digits are accepted as 16 but logged, and the compile still returns 1. A lone minus and an
// empty string become 0 without a log line.
TEST_F(CompilerOperand, NumericTokensWithOtherCharactersAreLoggedAndStand) {
  ASSERT_EQ(Compile("CompileLevel 1\nMusicPlay 0x10\nMusicPlay -\nMusicPlay \"\"\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("90 16 90 0 90 0"));
  const std::vector<std::string> expected = {
      Utf8(u8"「0x10」を検索してください。　--- "
           u8"数値を指定する所に、それ以外の文字が使用されている可能性があります。 ---(Line:2)")};
  EXPECT_EQ(LogLines(), expected);
}

// Pictures and plain texts share one table of strings. Here a gets index 0 and b gets 1 from
// FontChange, so CgFull b reuses index 1 and b is neither checked with the host nor listed as a
// picture.
TEST_F(CompilerOperand, ARepeatedPictureIsStoredCheckedAndListedOnce) {
  host_.images = {"a"};
  ASSERT_EQ(Compile("CgFull a\nCgFull a\nEFP a\nFontChange b\nCgFull b\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("70 d:0 70 d:0 81 d:0 128 d:1 70 d:1"));
  EXPECT_EQ(host_.image_checks, std::vector<std::string>{"a"});
  EXPECT_EQ(vm_.PictureList(), std::vector<int>{0}) << "b entered as a plain text first";
}

TEST_F(CompilerOperand, JumpsGoToTheFirstLabelOfTheirNameMatchedWithCase) {
  // The first L comes before any code, and the jump holds 12; the second L, one command later,
  // would give a larger number.
  ASSERT_EQ(Compile("CompileLevel 1\nLabel L\nCgFullClear\nLabel L\nGoto L\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("71 11 d:12"));

  const std::string source = "CompileLevel 1\nGoto Start\nLabel start\n";
  EXPECT_EQ(CompileFresh(source), 0);
  EXPECT_EQ(CodeBytes(), Bytes("11 d:0")) << "files written, the hole left 0";
  const std::vector<std::string> missing = {
      Utf8(u8"飛び先ラベル「Start」が発見できませんでした。")};
  EXPECT_EQ(LogLines(), missing);
  EXPECT_NE(Log().find(kClosing), std::string::npos);
}

// The last count that fits is 2999 labels or 4999 jumps; one more ends the compile with a box and
// no file.
TEST_F(CompilerOperand, The3000thLabelAndThe5000thJumpEndTheCompileWithABox) {
  struct Case {
    const char* statement;
    int count;
    const char8_t* box;
  } cases[] = {
      {"Label L", 3000, u8"登録できるラベル数に限界がきてしまいました。"},
      {"Goto L", 5000, u8"登録できるジャンプラベル数に限界がきてしまいました。"},
  };
  for (const auto& c : cases) {
    for (const int count : {c.count - 1, c.count}) {
      std::filesystem::remove(scratch_.Path("tv2_sce.dat"));
      host_.boxes.clear();
      std::string source = "CompileLevel 1\nLabel L\n";
      // The loop starts at 1 because the source already holds one label. Jumps have no such first
      // statement, so the line after the loop adds the missing one.
      for (int i = 1; i < count; ++i) source += std::string(c.statement) + "\n";
      if (std::string(c.statement) == "Goto L") source += "Goto L\n";
      const int result = CompileFresh(source);
      const bool full = count == c.count;
      EXPECT_EQ(result, full ? 0 : 1) << c.statement << " x" << count;
      EXPECT_EQ(scratch_.Exists("tv2_sce.dat"), !full) << c.statement << " x" << count;
      // An ASSERT, because boxes[0] is read below.
      ASSERT_EQ(host_.boxes.size(), full ? 1u : 0u) << c.statement << " x" << count;
      const std::string box = Utf8(u8"スクリプトメッセージ|") + Utf8(c.box);
      if (full) {
        // Matching at position 0 compares the title and the start of the text, and leaves whatever
        // follows open.
        EXPECT_EQ(host_.boxes[0].rfind(box, 0), 0u) << host_.boxes[0];
      }
    }
  }
}

}  // namespace
