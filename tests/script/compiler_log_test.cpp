// compiler_log_test.cpp: compile.log byte for byte, the progress text and
// message pump, the folder listings and the fatal token and table limits.
#include <filesystem>

#include "base/pack_archive.h"
#include "compiler_fixture.h"

namespace {

using CompilerLog = CompilerTest;

// The two mistakes weigh differently: a bad number is only logged, while the unknown label is what
// turns the result to 0. The label's message carries no line number.
TEST_F(CompilerLog, WholeLogWithBannersMessagesAndClosingLine) {
  ASSERT_EQ(Compile("CompileLevel 1\nMusicPlay x\nGoto nowhere\n"), 0);
  const std::string expected = Utf8(
      u8"\r\n*** スクリプトコンパイル　エラー記録 開始 ***\r\n\r\n\r\n"
      u8"「x」を検索してください。　--- "
      u8"数値を指定する所に、それ以外の文字が使用されている可能性があります。 ---(Line:2)\r\n"
      u8"飛び先ラベル「nowhere」が発見できませんでした。\r\n"
      u8"\r\n\r\n*** スクリプトコンパイル　エラー記録 終了 ***\r\n");
  EXPECT_EQ(Log(), expected);
}

// A log left by an earlier run must not survive a compile without messages, or it would look like
// a current one.
TEST_F(CompilerLog, NoLogWhenThereIsNothingToSay) {
  platform::WriteFileAtomic("compile.log", "old", 3);
  ASSERT_EQ(Compile("CompileLevel 1\nCgFullClear\n"), 1);
  EXPECT_FALSE(LogExists()) << "the old log is deleted and no line creates a new one";
}

// The line written before Compile() opens the log and replaces the stale content. Compile() then
// has to append to that log instead of deleting it, so one opening banner covers both lines.
TEST_F(CompilerLog, LinesWrittenEarlierInTheRunStayUnderOneBanner) {
  platform::WriteFileAtomic("compile.log", "stale\r\n", 7);
  vm_.WriteCompileLog("define warning");  // as the define compile's alias warnings do
  ASSERT_EQ(Compile("CompileLevel 1\nMusicPlay x\n"), 1);
  const std::string expected = Utf8(
      u8"\r\n*** スクリプトコンパイル　エラー記録 開始 ***\r\n\r\n\r\n"
      u8"define warning\r\n"
      u8"「x」を検索してください。　--- "
      u8"数値を指定する所に、それ以外の文字が使用されている可能性があります。 ---(Line:2)\r\n"
      u8"\r\n\r\n*** スクリプトコンパイル　エラー記録 終了 ***\r\n");
  EXPECT_EQ(Log(), expected);
}

// Level 1 checks neither kind, level 2 checks pictures and level 4 checks sounds as well. A
// missing file is reported but the compile still returns 1. In the fourth case `a` is first named
// under level 1 and is not reported when named again under level 2. A case that expects no lines
// also needs the log of the case before it to be gone.
TEST_F(CompilerLog, PicturesAndSoundsAreCheckedByCompileLevel) {
  struct Case {
    const char* source;
    std::vector<std::string> lines;
  } cases[] = {
      {"CompileLevel 1\nCgFull nope\nSEP se01\n", {}},
      {"CompileLevel 2\nCgFull nope\nSEP se01\n",
       {Utf8(u8"画像ファイル「nope」は存在しません。(Line:2)")}},
      {"CompileLevel 2\nCgFull yes\n", {}},
      {"CompileLevel 1\nCgFull a\nCompileLevel 2\nCgFull b\nCgFull a\n",
       {Utf8(u8"画像ファイル「b」は存在しません。(Line:4)")}},
      {"CompileLevel 4\nCgFull nope\nSEP se01\nSEP se02\n",
       {Utf8(u8"画像ファイル「nope」は存在しません。(Line:2)"),
        Utf8(u8"音ファイル「se01」は存在しません。(Line:3)")}},
  };
  // These are the names the fake host answers yes to; anything else counts as missing.
  host_.images = {"yes"};
  host_.sounds = {"se02"};
  for (const auto& c : cases) {
    const std::string source = c.source;
    EXPECT_EQ(CompileFresh(source), 1) << c.source;
    EXPECT_EQ(LogLines(), c.lines) << c.source;
  }
}

TEST_F(CompilerLog, ProgressTextAndMessagePumpBeforeEveryStatement) {
  ASSERT_EQ(Compile("CompileLevel 1\n\nCgFullClear CgFullClear\n"), 1);
  const std::vector<std::string> expected = {Utf8(u8"処理済みの行：1"), Utf8(u8"処理済みの行：3"),
                                             Utf8(u8"処理済みの行：3")};
  EXPECT_EQ(host_.progress, expected);
  EXPECT_EQ(host_.pumps, 3);
}

TEST_F(CompilerLog, ClosingTheWindowEndsTheCompileWithNothingWritten) {
  host_.close_after_pumps = 3;
  EXPECT_EQ(Compile("CompileLevel 1\nMusicPlay x\nCgFullClear\nCgFullClear\n"), 0);
  EXPECT_FALSE(scratch_.Exists("tv2_sce.dat"));
  EXPECT_FALSE(scratch_.Exists("modebug.bin"));
  // LogLines() drops the banners, so this counts the message alone; the missing closing banner has
  // to be looked up in the raw log below.
  EXPECT_EQ(LogLines().size(), 1u);
  const std::string closing = Utf8(u8"終了");
  EXPECT_EQ(Log().find(closing), std::string::npos) << "no closing line";
}

// The only code byte comes from CgFullClear, opcode 71.
TEST_F(CompilerLog, TheHeaderKeywordSwitchesTheExtendedSetOnAndWritesNothing) {
  ASSERT_EQ(Compile("CompileLevel 1\nkorvelscript\nCgFullClear\n"), 1);
  EXPECT_EQ(vm_.extended_mode(), 1);
  EXPECT_EQ(CodeBytes(), Bytes("71"));
}

class CompilerListing : public CompilerTest {
 protected:
  // The content is a placeholder; the listings tested here go by file name.
  void Touch(const std::string& name) { scratch_.Write(name, "x"); }
};

// Names are matched without regard to case, so BG01 covers bg01.vxp. bg02 is still listed because
// FontChange takes it as plain text, not as a picture. The subfolder and the system part are left
// out. The expected order also ignores case: byte order would put BG03 first.
TEST_F(CompilerListing, PicturesOfTheCgFolderThatTheScriptNeverNames) {
  std::filesystem::create_directories(scratch_.Path("cg/sub"));
  for (const char* f : {"cg/bg01.vxp", "cg/bg02.bmp", "cg/BG03.vxp", "cg/sys_btn.bmp", "cg/ab"})
    Touch(f);
  host_.images = {"BG01"};
  host_.system_parts = {"sys_btn"};
  ASSERT_EQ(Compile("CgFull BG01\nFontChange bg02\n"), 1);
  const std::vector<std::string> expected = {
      Utf8(u8"画像ファイル「ab」は、スクリプト内で使用されていません。"),
      Utf8(u8"画像ファイル「bg02」は、スクリプト内で使用されていません。"),
      Utf8(u8"画像ファイル「BG03」は、スクリプト内で使用されていません。"),
  };
  EXPECT_EQ(LogLines(), expected);
  EXPECT_TRUE(host_.boxes.empty());
}

// A missing folder is shown in a box but is not an error, so the result stays 1.
TEST_F(CompilerListing, MissingFoldersShowTheirBoxesAndTheCompileGoesOn) {
  ASSERT_EQ(Compile("CompileLevel 4\n"), 1);
  const std::vector<std::string> expected = {
      Utf8(u8"ＱＵＩＬＶＥ　Ver 1.00|CGフォルダが存在しない"),
      Utf8(u8"ＱＵＩＬＶＥ　Ver 1.00|voiceフォルダが存在しない"),
  };
  EXPECT_EQ(host_.boxes, expected);
}

// The cg folder is created only to keep its missing-folder box away. Unlike pictures, unused
// voices are listed with their extension.
TEST_F(CompilerListing, VoicesOfTheFolderThatTheScriptNeverNames) {
  std::filesystem::create_directories(scratch_.Path("cg"));
  std::filesystem::create_directories(scratch_.Path("voice"));
  for (const char* f : {"voice/v001.eog", "voice/v002.wav", "voice/w0000001.eog"}) Touch(f);
  host_.sounds = {"V001"};
  // A voice named only by a message line still counts as never named.
  const std::string source = Utf8(u8"CompileLevel 4\nSEP V001\nw0000001「x」\n");
  ASSERT_EQ(Compile(source), 1);
  const std::vector<std::string> expected = {
      Utf8(u8"音ファイル「v002.wav」は、スクリプト内で使用されていません。"),
      Utf8(u8"音ファイル「w0000001.eog」は、スクリプト内で使用されていません。"),
  };
  EXPECT_EQ(LogLines(), expected);
}

// With the pack reported by the host, the names come from its members, so loose.wav in the same
// folder must not appear. `a` matches a.eog without its extension.
TEST_F(CompilerListing, VoicesOfTheSoundPackWhenItWasFound) {
  std::filesystem::create_directories(scratch_.Path("cg"));
  std::filesystem::create_directories(scratch_.Path("voice"));
  MemoryStream member;
  member.Alloc(1);
  PackArchive pack;
  ASSERT_EQ(pack.Create(2), kStreamOk);
  ASSERT_EQ(pack.AddStreamNoKey("a.eog", &member), kStreamOk);
  ASSERT_EQ(pack.AddStreamNoKey("b.eog", &member), kStreamOk);
  ASSERT_EQ(pack.WriteAll(scratch_.Path("voice/tv2_wave.pck").c_str()), kStreamOk);
  Touch("voice/loose.wav");
  host_.sound_pack = true;
  host_.sounds = {"a"};
  ASSERT_EQ(Compile("CompileLevel 4\nSEPL a\n"), 1);
  const std::vector<std::string> expected = {
      Utf8(u8"音ファイル「b.eog」は、スクリプト内で使用されていません。")};
  EXPECT_EQ(LogLines(), expected);
}

using CompilerLimits = CompilerTest;

TEST_F(CompilerLimits, A999ByteTokenIsAcceptedAsAMessage) {
  ASSERT_EQ(Compile("CompileLevel 1\n" + std::string(999, 'a') + "\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("253 d:0 d:0"));
}

// The token is 1 + 600 * 2 = 1201 bytes in CP932. EXPECT_EXIT runs the compile in a child process,
// so the test itself survives the exit and can read the log the child left in the shared scratch
// folder.
TEST_F(CompilerLimits, A1000ByteTokenEndsTheProcessWithTheOverflowLine) {
  std::string token = "a";
  for (int i = 0; i < 600; ++i) token += Utf8(u8"あ");
  EXPECT_EXIT(Compile("CompileLevel 1\n\"" + token), ::testing::ExitedWithCode(1), "");
  // The quoted part stops at 29 bytes, 1 + 14 * 2, because a cut at 30 would split the next
  // two-byte character.
  std::string first30 = "a";
  for (int i = 0; i < 14; ++i) first30 += Utf8(u8"あ");
  const std::vector<std::string> expected = {Utf8(u8"「 ") + first30 +
                                             Utf8(u8" 」を検索してください。　--- "
                                                  u8"\"を囲み忘れている可能性があります。バッファオ"
                                                  u8"ーバーフローのため強制終了します。 ---")};
  EXPECT_EQ(LogLines(), expected);
  EXPECT_FALSE(scratch_.Exists("tv2_sce.dat"));

  // Exactly 1000 bytes, unquoted and in operand position, reaches the same limit.
  EXPECT_EXIT(Compile("CompileLevel 1\nCgFull " + std::string(1000, 'b')),
              ::testing::ExitedWithCode(1), "");
}

// The number in each line keeps the texts distinct; equal texts would share one entry and the
// table would never fill.
TEST_F(CompilerLimits, The50000thTextEndsTheProcessWithItsBox) {
  std::string source = "CompileLevel 1\n";
  for (int i = 0; i < 49999; ++i) {
    source += 't';
    source += std::to_string(i);
    source += '\n';
  }
  EXPECT_EQ(Compile(source), 1) << "49,999 texts fit";
  source += "last\n";
  EXPECT_EXIT(Compile(source), ::testing::ExitedWithCode(1), "");
}

}  // namespace

namespace {

// Each text is a distinct 999-byte token, so neither the token limit nor the text count is
// reached. The instructions need just 3100 * 9 = 27,900 bytes; it is the roughly 3.1 million bytes
// of text that overflow. This limit returns 0 with a log line instead of ending the process.
TEST_F(CompilerLimits, CodeBeyondItsBufferFailsTheCompileCleanly) {
  std::string source = "CompileLevel 1\n";
  for (int i = 0; i < 3100; ++i) {
    std::string text = std::to_string(i);
    text.resize(999, 'x');
    source += text;
    source += '\n';
  }
  EXPECT_EQ(Compile(source), 0);
  EXPECT_FALSE(scratch_.Exists("tv2_sce.dat"));
  const std::vector<std::string> expected = {
      Utf8(u8"コンパイル結果が大きすぎるため、コンパイルを中止しました。")};
  EXPECT_EQ(LogLines(), expected);
}

// Each CMCA writes ten opcodes, so there are 376,000 candidate entries of 8 bytes but only 752,000
// bytes of code. The map therefore fills first, and the code has to come out complete regardless.
TEST_F(CompilerLimits, AFullLineMapStopsRecordingAndTheCompileGoesOn) {
  std::string source = "CompileLevel 1\n";
  for (int i = 0; i < 37600; ++i) source += "CMCA\n";
  EXPECT_EQ(Compile(source), 1);
  // Far past the buffers' first size: what was written before each growth stays.
  std::vector<uint8_t> expected_code;
  for (int i = 0; i < 37600; ++i)
    for (uint8_t layer = 0; layer < 10; ++layer)
      expected_code.insert(expected_code.end(), {76, layer});
  // EXPECT_TRUE keeps a mismatch from printing both large vectors.
  EXPECT_TRUE(CodeBytes() == expected_code);
  const std::vector<DebugLineMapEntry> map = LineMap();
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(map[0].offset, 13);
  // Entries are two bytes apart starting at 13, so the nth holds 12 + 2n - 1. That the last one
  // fits this shows recording stopped without a gap or a closing entry.
  EXPECT_EQ(map.back().offset, 12 + 2 * static_cast<int32_t>(map.size()) - 1);
  EXPECT_EQ(map.size(), static_cast<size_t>(COMPILE_BUFFER_SIZE / 8));
  const std::vector<std::string> expected = {
      Utf8(u8"WARNING : デバッグ用の行情報が多すぎるため、これ以降の行情報は記録されません。")};
  EXPECT_EQ(LogLines(), expected);
}

}  // namespace
