// text_system_history_test.cpp: the 51-line history, the save comment, the
// expansion of variable references and a history entry laid out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sj_literal.h"
#include "text_system_support.h"

namespace {

// Follows a message from PushMessage, which expands its references, stores it as entry 0 and gives
// the host a save comment, to RenderHistoryLine, which lays an entry out as runs and glyphs. Every
// test gets its own started rig, so the history begins empty. The rig's host supplies flags and
// aliases and records message boxes, comments and voice calls, which the tests read back. Tests
// with several cases clear the recorded boxes before each one so that the counts stay separate.
struct HistoryTest : ::testing::Test {
  FixedGlyphs glyphs;
  TextRig rig;
  void SetUp() override { rig.Start(); }
  std::string Expand(const std::string& text) {
    String out;
    rig.text.ExpandVariables(text.c_str(), &out);
    return out.CStr();
  }
};

TEST_F(HistoryTest, FiftyOneEntriesNewestFirst) {
  // One push more than the 51 entries hold: t0 drops out, entry 50 is number 1, and index 51 gives
  // null.
  for (int i = 0; i < 52; ++i) {
    const std::string n = std::to_string(i);
    rig.text.PushMessage(("v" + n).c_str(), ("s" + n).c_str(), ("t" + n).c_str(), nullptr);
  }
  EXPECT_STREQ(rig.text.HistoryText(0), "t51");
  EXPECT_STREQ(rig.text.HistoryVoice(50), "v1");
  EXPECT_STREQ(rig.text.HistorySpeaker(50), "s1");
  EXPECT_EQ(rig.text.HistoryText(51), nullptr);
  // A null voice or speaker is stored as null, not as an empty string, and the push moves t51 to
  // entry 1.
  rig.text.PushMessage(nullptr, nullptr, "x", nullptr);
  EXPECT_EQ(rig.text.HistoryVoice(0), nullptr);
  EXPECT_EQ(rig.text.HistorySpeaker(0), nullptr);
  EXPECT_STREQ(rig.text.HistoryText(1), "t51");
  rig.text.FreeLines();
  for (int i = 0; i < HISTORY_SIZE; ++i) ASSERT_EQ(rig.text.HistoryText(i), nullptr);
}

TEST_F(HistoryTest, NameOutIsTheSpeakerUnlessTheTextIsAThought) {
  const std::string speaker = Sj(u8"ミカ"), thought = Sj(u8"（ふう……）");
  // The old value shows that a thought clears the name instead of leaving it untouched. The stored
  // entry keeps its speaker either way.
  std::string name = "stale";
  rig.text.PushMessage(nullptr, speaker.c_str(), "Hi", &name);
  EXPECT_EQ(name, speaker);
  rig.text.PushMessage(nullptr, speaker.c_str(), thought.c_str(), &name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(rig.text.HistorySpeaker(0), speaker);
}

TEST_F(HistoryTest, SaveCommentKeepsTextsBelowFourHundredBytes) {
  const std::string caption = Sj(u8"ヴェスカロン");
  // A text of 400 bytes or more is left out of the comment whole, not cut, and raises one box. The
  // speaker alone remains.
  struct Case {
    const char* speaker;
    size_t text_bytes;
    std::string comment;
    bool box;
  } cases[] = {
      {"Mika", 399, "Mika" + std::string(399, 'a'), false},
      {"Mika", 400, "Mika", true},
      {nullptr, 399, std::string(399, 'a'), false},
      {nullptr, 400, "", true},
      {"", 0, "", false},
  };
  for (const auto& c : cases) {
    rig.host.boxes.clear();
    const std::string text(c.text_bytes, 'a');
    rig.text.PushMessage(nullptr, c.speaker, text.c_str(), nullptr);
    EXPECT_EQ(rig.host.comment, c.comment) << c.text_bytes;
    ASSERT_EQ(rig.host.boxes.size(), c.box ? 1u : 0u) << c.text_bytes;
    if (c.box) {
      EXPECT_EQ(rig.host.boxes[0].rfind(caption + ": ", 0), 0u);
    }
    EXPECT_EQ(std::string(rig.text.HistoryText(0)), text);  // the history keeps it all
  }
}

TEST_F(HistoryTest, SaveCommentFitsItsFieldOnACharacterBoundary) {
  const std::string kana = Sj(u8"あ");
  std::string speaker;
  while (speaker.size() < 300) speaker += kana;
  // The odd "b" puts the limit inside a character. The speaker takes 300 bytes and the text 399,
  // so it passes the 400-byte check. Then 300 + 1 + 151 * 2 is 603, and the next two-byte kana
  // would pass 604.
  std::string text = "b";
  while (text.size() < 398) text += kana;
  rig.text.PushMessage(nullptr, speaker.c_str(), text.c_str(), nullptr);
  ASSERT_LE(rig.host.comment.size(), 604u);
  EXPECT_GE(rig.host.comment.size(), 603u);
  EXPECT_EQ(rig.host.comment.substr(rig.host.comment.size() - 2), kana);
  EXPECT_EQ(rig.host.comment.compare(0, speaker.size(), speaker), 0);
}

TEST_F(HistoryTest, ExpansionOfReferences) {
  rig.host.local[10] = -5;
  rig.host.global[5] = 1234;
  rig.host.string_flags[3] = "Mika";
  // An alias maps to a letter and a number that are then looked up like a direct reference: S003
  // is string flag 3, G005 is global 5. The value x12 names no such flag, so it fails like a
  // missing alias.
  rig.host.aliases["hero"] = "S003";
  rig.host.aliases["gold"] = "G005";
  rig.host.aliases["label"] = "x12";
  struct Case {
    std::string text, expanded;
    size_t boxes;
  } cases[] = {
      {"HP@f010 left", "HP-5 left", 0},
      {"@s007", "", 0},
      {"@x", "@x", 0},
      {"@{gold} g", "1234 g", 0},
      {"Hi @{hero}!", "Hi Mika!", 0},
      {"@{nobody}.", ".", 1},
      {"@{label}.", ".", 1},
      {"@{flag}.", ".", 1},              // a missing alias never names flag 0
      {"@f900 @g-01 @s200", "0 0 ", 0},  // out of range
      {"@s3", "Mika", 0},                // digits cut by the end of the text
      {"@{open", "@{open", 0},
      {Sj(u8"ァs001"), Sj(u8"ァs001"), 0},  // the trail byte 0x40 is no "@"
      {"@mab@kw", "@mab@kw", 0},            // layout codes pass through
  };
  for (const auto& c : cases) {
    rig.host.boxes.clear();
    EXPECT_EQ(Expand(c.text), c.expanded) << c.text;
    EXPECT_EQ(rig.host.boxes.size(), c.boxes) << c.text;
  }
  // One log entry for each failed alias: nobody, label and flag.
  EXPECT_EQ(rig.host.alias_logs, 3);
}

TEST_F(HistoryTest, MissingAliasBoxNamesItUnderTheTitle) {
  Expand("@{nobody}");
  ASSERT_EQ(rig.host.boxes.size(), 1u);
  // The box is compared whole, line breaks included, and shows the alias name without its "@{" and
  // "}".
  const std::string expected = "(title): " + Sj(u8"「nobody」を検索してください。") + "\r\n" +
                               Sj(u8"Alias変換エラーが発生しています。") + "\r\n\r\n" +
                               Sj(u8"スクリプタ、プログラマへの連絡が必要です。");
  EXPECT_EQ(rig.host.boxes[0], expected);
}

TEST_F(HistoryTest, ExpansionIsBoundedWithoutSplittingACharacter) {
  EXPECT_EQ(Expand(std::string(2000, 'a')).size(), 999u);
  const std::string one = Sj(u8"あ");
  std::string kana;
  // One byte plus 499 two-byte characters makes 999, so the last whole character starts at byte
  // 997.
  for (int i = 0; i < 600; ++i) kana += one;
  const std::string out = Expand("a" + kana);
  EXPECT_EQ(out.size(), 999u);
  EXPECT_EQ(out.substr(997), one);
  rig.host.string_flags[1] = std::string(100, 'x');
  std::string many;
  // The limit applies to the output: these 100 bytes of input would expand to 2000.
  for (int i = 0; i < 20; ++i) many += "@s001";
  EXPECT_EQ(Expand(many).size(), 999u);
}

TEST_F(HistoryTest, RenderHistoryLineRefusesEmptyAndOutOfRangeEntries) {
  EXPECT_EQ(rig.text.RenderHistoryLine(51), -1);
  EXPECT_EQ(rig.text.RenderHistoryLine(-1), -1);
  EXPECT_EQ(rig.text.RenderHistoryLine(0), -1);    // nothing pushed
  rig.text.PushMessage(nullptr, "", "", nullptr);  // what a choice pushes
  EXPECT_EQ(rig.text.RenderHistoryLine(0), -1);
  // The indices 51 and -1 refused earlier have not stayed behind as the last index.
  EXPECT_EQ(rig.text.last_index(), 0);
}

TEST_F(HistoryTest, AChosenChoiceIsTheSystemMessageAndTheText) {
  rig.text.PushMessage(nullptr, "", "", nullptr);
  const std::string choice = Sj(u8"選択");
  // This overwrites the empty entry just pushed and adds no new one. The speaker marks the entry
  // as a choice and is not drawn: the system message, set only afterwards and so read at layout,
  // takes its place.
  rig.text.ReplaceNewestEntry(nullptr, choice.c_str(), "go");
  EXPECT_EQ(rig.text.HistoryVoice(0), nullptr);
  rig.host.system_message_7 = "> ";
  ASSERT_EQ(rig.text.RenderHistoryLine(0), 1);
  std::string drawn;
  // The list can end at a run that is not valid as well as at null, so both are checked.
  for (const TextRun* r = rig.text.run_list(); r && r->valid; r = r->next) drawn += r->text;
  EXPECT_EQ(drawn, "> go");
  EXPECT_EQ(rig.Glyphs()[0].instant, 0);
}

TEST_F(HistoryTest, ASpeakerAloneIsLaidOutAloneAndTheInstantFlagIsPerLine) {
  rig.text.SetMode(4);
  rig.Layout("abcdef", "Mika");
  // A null text is accepted when there is a speaker. Three glyphs for "Rei" show that the ten of
  // the line before are gone.
  rig.text.PushMessage(nullptr, "Rei", nullptr, nullptr);
  ASSERT_EQ(rig.text.RenderHistoryLine(0), 1);
  EXPECT_EQ(rig.Glyphs().size(), 3u);  // no glyphs left over from the longer line
  rig.text.SetMode(0);
  const auto g = rig.Layout("xy");
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].instant, 0);  // typed, though the line before was all instant
}

TEST_F(HistoryTest, VoicesOfTheHistory) {
  rig.text.PushMessage("v_a", "A", "x", nullptr);
  rig.text.PushMessage("", "B", "y", nullptr);
  rig.text.PushMessage(nullptr, "C", "z", nullptr);
  // Newest first, entry 0 has a null voice, 1 an empty one and 2 has v_a. Entry 3 was never
  // filled, and -1 and 51 are out of range, so one call is recorded.
  for (int i : {-1, 0, 1, 2, 3, 51}) rig.text.PlayLineVoice(i);
  EXPECT_EQ(rig.host.Calls("voice"), (std::vector<std::string>{"voice v_a"}));
}

}  // namespace
