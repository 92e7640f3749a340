// flag_debug_window_test.cpp: the FLAG WINDOW on a headless dialog: the click
// areas, the pages and the mark, the sound labels, the edit rows, the height
// button and the settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/scratch_folder.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "script/flag_debug_dialog.h"
#include "script/flag_debug_window.h"
#include "script/flag_window_host.h"
#include "script/operand.h"

namespace {

using platform::Point;
constexpr uint8_t kLocal = OPERAND_TAG_LOCAL_FLAG;
constexpr uint8_t kGlobal = OPERAND_TAG_GLOBAL_FLAG;

// Owns the two flag arrays that the window reads and writes through pointers, so a test can change
// a flag without telling the window and can read back what the window stored.
struct RecordingFlagHost final : FlagWindowHost {
  int32_t local[FLAG_COUNT] = {};
  int32_t global[FLAG_COUNT] = {};
  int sounds = 0;
  int32_t* LocalFlags() override { return local; }
  int32_t* GlobalFlags() override { return global; }
  void PlayFlagWindowSound() override { ++sounds; }
};

// Runs the real dialog procedure on a headless desktop. Tests that need the dialog call Open()
// first, after writing any settings file. Members are destroyed in reverse order, so window_ goes
// before the host and the clock declared above it.
class FlagWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::headless::SetDesktop(platform::DisplayMode{1920, 1080, 32, 60});
    // Makes the scratch folder the program's folder, where the window looks for its settings file,
    // so a test can plant and read that file.
    platform::SetProgramPathForTesting(scratch_.Path("quilve"));
    window_.SetHost(&host_);
  }
  // Runs before the members are destroyed, so the window system shuts down while window_, whose
  // address the dialog was given, still exists.
  void TearDown() override {
    platform::ShutdownWindowSystem();
    platform::SetProgramPathForTesting("");
  }

  // The dialog as the entry opens it.
  void Open() {
    dialog_ = platform::CreateDialog(FlagDebugDialog(), FlagDebugDlgProc, 0,
                                     reinterpret_cast<intptr_t>(&window_));
    // A failed ASSERT here returns from Open() only; the test body goes on.
    ASSERT_NE(dialog_, 0u);
    window_.Init(dialog_);
    window_.Refresh();
    Drain();
  }
  void Drain() {
    platform::Message m;
    while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
  }
  void Click(int x, int y) {
    platform::headless::MouseMove(dialog_, x, y);
    platform::headless::MouseButton(dialog_, platform::kVkLButton, true);
    platform::headless::MouseButton(dialog_, platform::kVkLButton, false);
    Drain();
  }
  void ClickControl(int id) {
    platform::Rect r;
    ASSERT_TRUE(platform::DlgItemRect(dialog_, id, &r)) << id;
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Type(const char* keys) {
    platform::SetFocus(dialog_);
    for (const char* k = keys; *k; ++k) {
      // Digits have virtual-key codes equal to their characters, and the minus key is 189. Letters
      // do not all map this way: 'a' is 97, the keypad's 1.
      const int vk = *k == '-' ? 189 : *k;
      platform::headless::KeyDown(dialog_, vk);
      platform::headless::KeyUp(dialog_, vk);
    }
    Drain();
  }
  std::string Text(int id) const { return platform::DlgItemText(dialog_, id); }
  int Height() const {
    platform::Rect r;
    platform::GetWindowRect(dialog_, &r);
    return r.bottom - r.top;
  }

  platform::ScopedFakeClock clock_{1000};
  ScratchFolder scratch_;
  RecordingFlagHost host_;
  FlagDebugWindow window_;
  platform::WindowHandle dialog_ = 0;
};

TEST_F(FlagWindowTest, HitTestMapsValueColumnsToFlags) {
  // A page holds five columns of ten flags, so a flag is page * 50 + column * 10 + row, counted
  // from 0: page 2, column 2, row 4 gives 124, and page 15, column 4, row 9 gives 799. Columns
  // start 75 pixels apart from x = 41 and are 34 wide, 41 to 74; rows are 18 high. The right and
  // bottom edges lie outside.
  struct Case {
    const char* what;
    int local_page, global_page;
    Point p;
    int flag;
    uint8_t tag;
  } cases[] = {
      {"page 2, third column, fifth row", 2, 0, {41 + 2 * 75 + 10, 5 + 4 * 18 + 8}, 124, kLocal},
      {"top-left pixel of the first column", 0, 0, {41, 4}, 0, kLocal},
      {"last pixel of the first column's rows", 0, 0, {74, 184}, 9, kLocal},
      {"the bottom edge is outside", 0, 0, {74, 185}, -1, 0},
      {"left of a column", 0, 0, {40, 50}, -1, 0},
      {"right of a column", 0, 0, {75, 50}, -1, 0},
      {"between the halves", 0, 0, {60, 193}, -1, 0},
      {"global first pixel", 0, 3, {41 + 75, 201}, 160, kGlobal},
      {"global last pixel", 0, 15, {41 + 4 * 75 + 33, 380}, 799, kGlobal},
      {"global bottom edge", 0, 0, {41, 381}, -1, 0},
  };
  for (const auto& c : cases) {
    FlagDebugWindow w;
    // Handle 0 means no dialog: paging and hit testing work from the page numbers alone.
    w.Init(0);
    for (int i = 0; i < c.local_page; ++i) w.LocalPageDown();
    for (int i = 0; i < c.global_page; ++i) w.GlobalPageDown();
    uint8_t tag = 0;
    EXPECT_EQ(w.HitTest(c.p, &tag), c.flag) << c.what;
    if (c.flag >= 0) {
      EXPECT_EQ(tag, c.tag) << c.what;
    }
  }
}

TEST_F(FlagWindowTest, PagesStopAtTheirEndsAndReachEveryFlag) {
  Open();
  window_.LocalPageUp();
  EXPECT_EQ(window_.local_page(), 0);
  // More steps than there are pages, so the surplus must be ignored. Page 15 starts at flag 750,
  // and its slot 49 is f799.
  for (int i = 0; i < 40; ++i) window_.LocalPageDown();
  EXPECT_EQ(window_.local_page(), FlagDebugWindow::kLastPage);
  EXPECT_EQ(Text(FlagLocalNameId(49)), "f799");
  ClickControl(kFlagGlobalNext);
  ClickControl(kFlagGlobalNext);
  EXPECT_EQ(window_.global_page(), 2);
  EXPECT_EQ(Text(FlagGlobalNameId(0)), "g100");
  ClickControl(kFlagGlobalPrevious);
  EXPECT_EQ(window_.global_page(), 1);
}

TEST_F(FlagWindowTest, TheLastChangedFlagIsOnWhiteOnItsOwnPageOnly) {
  Open();
  host_.local[30] = 7;
  // The host's array already holds the new value; this call tells the window, which plays the
  // sound, updates the text and moves the mark.
  window_.OnFlagChanged(kLocal, 30);
  EXPECT_EQ(host_.sounds, 1);
  EXPECT_EQ(Text(FlagLocalValueId(30)), "7");
  EXPECT_EQ(window_.highlighted_local(), FlagLocalValueId(30));
  EXPECT_NE(window_.OnCtlColorStatic(FlagLocalValueId(30)), 0u);
  EXPECT_EQ(window_.OnCtlColorStatic(FlagLocalValueId(31)), 0u);
  EXPECT_EQ(window_.highlighted_global(), 0);

  platform::UpdateDialog(dialog_);
  int width = 0, height = 0;
  const uint32_t* picture = platform::WindowImage(dialog_, &width, &height);
  ASSERT_NE(picture, nullptr);
  // The top byte is masked off so that only colour is compared. The points sampled below are (296,
  // 8) in flag 30's value cell and (296, 26) in flag 31's, one row down.
  const auto pixel = [&](int x, int y) { return picture[y * width + x] & 0xFFFFFF; };
  // Flag 30: column 3, row 0; flag 31 below it.
  EXPECT_EQ(pixel(41 + 3 * 75 + 30, 5 + 3), 0xFFFFFFu) << "flag 30 is not on white";
  EXPECT_NE(pixel(41 + 3 * 75 + 30, 5 + 18 + 3), 0xFFFFFFu) << "flag 31 is on white";

  // Flags 30 and 80 share one control, as 80 - 50 = 30, so the mark must go when the page changes
  // and return with it.
  window_.LocalPageDown();
  EXPECT_EQ(window_.highlighted_local(), 0) << "flag 80 took flag 30's mark";
  window_.LocalPageUp();
  EXPECT_EQ(window_.highlighted_local(), FlagLocalValueId(30));

  // 151 / 50 gives page 3 while page 0 is shown: the sound still plays but no global control is
  // marked. The local mark stays, as each half keeps its own.
  window_.OnFlagChanged(kGlobal, 151);
  EXPECT_EQ(host_.sounds, 2);
  EXPECT_EQ(window_.highlighted_global(), 0) << "global flag 151 is on page 3";
  EXPECT_EQ(window_.highlighted_local(), FlagLocalValueId(30));
}

TEST_F(FlagWindowTest, SoundLabelsTakeIndexesZeroToTwelve) {
  Open();
  window_.SetLabel(0, "12");
  window_.SetLabel(12, "rain");
  EXPECT_EQ(Text(FlagSoundLabelId(0)), " 12");
  EXPECT_EQ(Text(FlagSoundLabelId(12)), " rain");
  std::vector<std::string> before;
  for (int k = 0; k < FlagDebugWindow::kSoundLabelCount; ++k)
    before.push_back(Text(FlagSoundLabelId(k)));
  // Indexes beyond either end must leave all thirteen labels alone, so their texts are captured
  // first and compared afterwards.
  for (int index : {13, 15, 21, -1}) window_.SetLabel(index, "wind");
  for (int k = 0; k < FlagDebugWindow::kSoundLabelCount; ++k)
    EXPECT_EQ(Text(FlagSoundLabelId(k)), before[k]) << k;
  EXPECT_EQ(Text(1226), "") << "a control past the labels was written";
}

TEST_F(FlagWindowTest, SetFlagWritesOnlyFlagsThatExist) {
  Open();
  // SetFlag stores through the host and updates the visible text without the sound. Numbers
  // outside 0 to FLAG_COUNT - 1 are refused with false, and GetFlag answers 0 for them.
  EXPECT_TRUE(window_.SetFlag(kGlobal, 7, -5));
  EXPECT_EQ(host_.global[7], -5);
  EXPECT_EQ(Text(FlagGlobalValueId(7)), "-5");
  EXPECT_EQ(window_.GetFlag(kGlobal, 7), -5);
  EXPECT_FALSE(window_.SetFlag(kLocal, FLAG_COUNT, 1));
  EXPECT_FALSE(window_.SetFlag(kLocal, -1, 1));
  EXPECT_EQ(window_.GetFlag(kLocal, FLAG_COUNT), 0);
  EXPECT_EQ(host_.sounds, 0) << "setting a flag by hand plays the changed-flag sound";
}

TEST_F(FlagWindowTest, AClickOpensTheEditRowAndSetChangesTheFlag) {
  Open();
  EXPECT_FALSE(platform::IsDlgItemVisible(dialog_, kFlagLocalRow.edit));
  window_.LocalPageDown();
  window_.LocalPageDown();
  host_.local[124] = 33;
  window_.Refresh();
  // The point is (201, 85), which on page 2 is column 2, row 4, hence flag 124.
  Click(41 + 2 * 75 + 10, 5 + 4 * 18 + 8);
  EXPECT_TRUE(platform::IsDlgItemVisible(dialog_, kFlagLocalRow.edit));
  EXPECT_EQ(Text(kFlagLocalRow.name), "f124");
  EXPECT_EQ(Text(kFlagLocalRow.edit), "33");
  EXPECT_EQ(platform::DlgItemFocus(dialog_), kFlagLocalRow.edit);
  Type("-42");
  EXPECT_EQ(Text(kFlagLocalRow.edit), "-42") << "the whole value was not selected";
  ClickControl(kFlagLocalRow.set);
  EXPECT_EQ(host_.local[124], -42);
  EXPECT_EQ(Text(FlagLocalValueId(24)), "-42");
  for (int id : {kFlagLocalRow.name, kFlagLocalRow.edit, kFlagLocalRow.set})
    EXPECT_FALSE(platform::IsDlgItemVisible(dialog_, id)) << id;
}

TEST_F(FlagWindowTest, SetReadsTheRowsNameAndRefusesWhatIsNoFlag) {
  Open();
  struct Case {
    uint8_t tag;
    const char* name;
    const char* value;
    int flag;
    bool set;
  } cases[] = {
      {kLocal, "f124", "5", 124, true},
      {kGlobal, "g7", "2147483647", 7, true},
      {kGlobal, "g799", "-2147483648", 799, true},
      {kLocal, "f800", "1", -1, false},
      {kLocal, "f-1", "1", -1, false},
      {kLocal, "f12x", "1", -1, false},
      {kLocal, "f", "1", -1, false},
      {kLocal, "f3", "", 3, false},
      {kLocal, "f3", "abc", 3, false},
      {kLocal, "f3", "2147483648", 3, false},
  };
  for (const auto& c : cases) {
    const FlagEditRowIds& row = c.tag == kGlobal ? kFlagGlobalRow : kFlagLocalRow;
    // The row is opened for flag 0 and its name then overwritten, which shows that ApplyEditRow
    // takes its target from the name text. A refused name or value leaves the row open and an
    // existing flag unchanged; 2147483648 is one above the int32_t maximum.
    window_.OpenEditRow(c.tag, 0);
    platform::SetDlgItemText(dialog_, row.name, c.name);
    platform::SetDlgItemText(dialog_, row.edit, c.value);
    const int32_t before = c.flag >= 0 ? window_.GetFlag(c.tag, c.flag) : 0;
    EXPECT_EQ(window_.ApplyEditRow(c.tag), c.set) << c.name << " " << c.value;
    EXPECT_EQ(platform::IsDlgItemVisible(dialog_, row.edit), !c.set) << c.name << " " << c.value;
    if (c.set) {
      EXPECT_EQ(std::to_string(window_.GetFlag(c.tag, c.flag)), c.value) << c.name;
    } else if (c.flag >= 0) {
      EXPECT_EQ(window_.GetFlag(c.tag, c.flag), before) << c.name << " " << c.value;
    }
  }
}

TEST_F(FlagWindowTest, TheHeightButtonDoublesTheHalfWindowAndHalvesItAgain) {
  Open();
  EXPECT_EQ(Height(), kFlagWindowHeight / 2);
  ClickControl(kFlagHeightToggle);
  EXPECT_EQ(Height(), kFlagWindowHeight);
  EXPECT_EQ(window_.height_switch(), 1);
  ClickControl(kFlagHeightToggle);
  EXPECT_EQ(Height(), kFlagWindowHeight / 2);
  EXPECT_EQ(window_.height_switch(), 0);
}

TEST_F(FlagWindowTest, OpensWhereTheSettingsFileSaysAndClosingWritesIt) {
  // Has to be written before Open(), which reads it: left on the first line, top on the second.
  // The top of -4 is raised to 0.
  scratch_.Write(kFlagWindowSettingName, "120\r\n-4\r\n");
  Open();
  platform::Rect r;
  ASSERT_TRUE(platform::GetWindowRect(dialog_, &r));
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 0) << "above the desktop";
  platform::SetWindowPos(dialog_, 300, 40, 0, 0, platform::kSwpNoSize);
  // Closing saves the position set just above, with no line end after the second number.
  platform::headless::Close(dialog_);
  Drain();
  EXPECT_FALSE(platform::IsWindow(dialog_));
  EXPECT_EQ(scratch_.Read(kFlagWindowSettingName), "300\r\n40");
  window_.OnFlagChanged(kLocal, 3);  // the window is gone: harmless
  window_.SetLabel(0, "1");
}

}  // namespace
