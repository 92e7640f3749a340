// compiler_message_test.cpp: message lines: voice, speaker, text and serial.
#include <filesystem>
#include <memory>

#include "compiler_fixture.h"

namespace {

// Loads the compiled payload into a second ScenarioVM, so expected texts can be compared by
// content instead of by table index.
class CompilerMessage : public CompilerTest {
 protected:
  // Compiles and reads the tables back, so texts can be named by index.
  void CompileAndLoad(const std::string& source) {
    // The added first line means that line numbers in messages are one higher than in the source
    // passed in.
    ASSERT_EQ(Compile("CompileLevel 1\n" + source), 1) << source;
    loaded_ = std::make_unique<ScenarioVM>();
    const std::vector<uint8_t> p = Payload();
    // LoadTables() works on the whole payload, header included, so the copy has to be in place
    // before the call.
    loaded_->Code().Alloc(static_cast<int>(p.size()));
    std::memcpy(loaded_->Code().Data(), p.data(), p.size());
    ASSERT_EQ(loaded_->LoadTables(), 1);
    code_ = CodeBytes();
  }
  // The text whose index stands at code offset `at` (from the first instruction).
  std::string TextAt(size_t at) const {
    // The marker matches no expected text, so code that is too short fails the comparison instead
    // of being read past its end.
    if (at + 4 > code_.size()) return "<past the code>";
    const int32_t index =
        code_[at] | code_[at + 1] << 8 | code_[at + 2] << 16 | code_[at + 3] << 24;
    return platform::ToUtf8(loaded_->Text(index));
  }

  std::unique_ptr<ScenarioVM> loaded_;
  std::vector<uint8_t> code_;
};

// The opcode tells which parts follow: 250 voice and speaker, 251 speaker, 252 voice, 253 neither.
// A null field means the part is not in the code at all, while an empty speaker, as in a line that
// opens with a bracket, is still written. The mark @! is dropped and keeps the bracketed text from
// getting a speaker.
TEST_F(CompilerMessage, VoiceSpeakerAndTextAreSplitAsWritten) {
  struct Case {
    const char8_t* token;
    int opcode;
    const char8_t* voice;    // null: none
    const char8_t* speaker;  // null: none
    const char8_t* text;
  } cases[] = {
      {u8"w1234567テスト", 252, u8"w1234567", nullptr, u8"テスト"},
      {u8"@!「あ」", 253, nullptr, nullptr, u8"「あ」"},
      {u8"太郎「やあ」", 251, nullptr, u8"太郎", u8"「やあ」"},
      {u8"W7654321花子（小声）ね", 250, u8"W7654321", u8"花子", u8"（小声）ね"},
      {u8"w1234567@!「あ」", 252, u8"w1234567", nullptr, u8"「あ」"},
      {u8"こんにちは。", 253, nullptr, nullptr, u8"こんにちは。"},
      {u8"「はい」", 251, nullptr, u8"", u8"「はい」"},
      // Shorter than 8 bytes, or the 8th byte starting a character: no voice.
      {u8"w12", 253, nullptr, nullptr, u8"w12"},
      {u8"w123456あい", 253, nullptr, nullptr, u8"w123456あい"},
      {u8"w1234567", 252, u8"w1234567", nullptr, u8""},
      // 0x81 0x75 across the character ＝ (81 81) and 'u' is no bracket.
      {u8"＝u「x」", 251, nullptr, u8"＝u", u8"「x」"},
      {u8"＝i（x）", 251, nullptr, u8"＝i", u8"（x）"},
      {u8"\"quoted, with blanks\"", 253, nullptr, nullptr, u8"quoted, with blanks"},
  };
  for (const auto& c : cases) {
    const std::string token = Utf8(c.token);
    CompileAndLoad(token);
    ASSERT_FALSE(code_.empty()) << token;
    EXPECT_EQ(code_[0], c.opcode) << token;
    // Starts past the opcode and moves four bytes for each part present. With a voice but no
    // speaker, the voice is at 1, the text at 5 and the serial at 9.
    size_t at = 1;
    if (c.voice) {
      EXPECT_EQ(TextAt(at), Utf8(c.voice)) << token;
      at += 4;
    }
    if (c.speaker) {
      EXPECT_EQ(TextAt(at), Utf8(c.speaker)) << token;
      at += 4;
    }
    EXPECT_EQ(TextAt(at), Utf8(c.text)) << token;
    at += 4;
    // Comparing everything that remains also proves that nothing follows the serial, which is 0
    // for the first message of a run.
    EXPECT_EQ(std::vector<uint8_t>(code_.begin() + at, code_.end()), Bytes("d:0"))
        << token << ": serial";
  }
}

// The serial rises with message lines only: CgFullClear between the second and third leaves it
// alone, so the last line gets 2.
TEST_F(CompilerMessage, SerialCountsTheMessageLinesOfTheRun) {
  CompileAndLoad(Utf8(u8"一\n太郎「二」\nCgFullClear\nw0000001三\n"));
  EXPECT_EQ(code_, Bytes("253 d:0 d:0  251 d:1 d:2 d:1  71  252 d:3 d:4 d:2"));
}

// The message forms must not swallow the one-letter alias; the jump goes back to the label at the
// code start, 12.
TEST_F(CompilerMessage, ALoneGIsTheGotoKeyword) {
  CompileAndLoad("Label here\ng here\n");
  EXPECT_EQ(code_, Bytes("11 d:12"));
}

TEST_F(CompilerMessage, SpeakerOf199BytesIsKeptAndALongerOneIsAnError) {
  const std::string fits(199, 'a');
  CompileAndLoad(fits + Utf8(u8"「x」"));
  EXPECT_EQ(TextAt(1), fits);

  // Removing the first output makes the check below prove that the failing compile wrote its own
  // file.
  std::filesystem::remove(scratch_.Path("tv2_sce.dat"));
  std::string speaker;
  // 100 two-byte characters make 200 bytes, one over the limit.
  for (int i = 0; i < 100; ++i) speaker += Utf8(u8"あ");
  const std::string source = platform::ToCp932("CompileLevel 1\n" + speaker + Utf8(u8"「x」"));
  EXPECT_EQ(CompileFresh(source), 0);
  EXPECT_TRUE(scratch_.Exists("tv2_sce.dat")) << "the code stays whole; only the result fails";
  std::string quoted;
  // The message quotes the first 30 bytes of the token, which is 15 whole characters here.
  for (int i = 0; i < 15; ++i) quoted += Utf8(u8"あ");
  const std::string expected = Utf8(u8"「") + quoted +
                               Utf8(
                                   u8"」を検索してください。　--- "
                                   u8"話者名が長すぎます。話者名は199バイトまでです。 ---(Line:2)");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], expected);
}

}  // namespace
