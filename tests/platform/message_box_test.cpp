// message_box_test.cpp: without a display the box goes to stderr, in UTF-8,
// and is recorded; nothing waits for a player.
#include <gtest/gtest.h>

#include <string>

#include "platform/message_box.h"
#include "platform/sj_literal.h"

namespace {

// Shows message boxes with no display and checks what reaches stderr and the in-memory record. The
// record outlives a single test, so each test clears it before and after use. Stderr is captured
// around the calls, and the record is read once the capture has ended.
TEST(MessageBox, HeadlessWritesToStderrAndRecords) {
  platform::ClearMessageBoxLog();
  const std::string text = u8"メモリ確保に失敗しました"_sj;
  const std::string caption = u8"ＱＵＩＬＶＥ　Ver 1.00"_sj;
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::MessageBox(0, text.c_str(), caption.c_str(), platform::kMbIconWarning),
            platform::kIdOk);
  EXPECT_EQ(platform::MessageBox(0, "Z083---", " ", platform::kMbOk), platform::kIdOk);
  // Null text and caption are accepted, and the text is recorded as an empty string.
  EXPECT_EQ(platform::MessageBox(0, nullptr, nullptr, platform::kMbOk), platform::kIdOk);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string expected_first = std::string(
      reinterpret_cast<const char*>(u8"ＱＵＩＬＶＥ　Ver 1.00: メモリ確保に失敗しました\n"));
  EXPECT_EQ(err.substr(0, expected_first.size()), expected_first);
  // The line is caption, colon, space, text; a caption of one space therefore puts a space before
  // the colon.
  EXPECT_NE(err.find(" : Z083---\n"), std::string::npos);

  const auto log = platform::MessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, text);
  EXPECT_EQ(log[0].caption, caption);
  EXPECT_EQ(log[0].style, platform::kMbIconWarning);
  EXPECT_EQ(log[1].caption, " ");
  EXPECT_EQ(log[2].text, "");
  platform::ClearMessageBoxLog();
  EXPECT_TRUE(platform::MessageBoxLog().empty());
}

TEST(MessageBox, RecordKeepsOnlyTheNewest) {
  platform::ClearMessageBoxLog();
  testing::internal::CaptureStderr();
  for (int i = 0; i < 1005; ++i)
    platform::MessageBox(0, std::to_string(i).c_str(), "SYSTEM", platform::kMbOk);
  testing::internal::GetCapturedStderr();
  const auto log = platform::MessageBoxLog();
  ASSERT_EQ(log.size(), 1000u);
  // The record holds 1000 entries, so 1005 boxes push out 0 to 4.
  EXPECT_EQ(log.front().text, "5");
  EXPECT_EQ(log.back().text, "1004");
  platform::ClearMessageBoxLog();
}

}  // namespace
