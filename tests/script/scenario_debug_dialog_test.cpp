// scenario_debug_dialog_test.cpp: the running-scenario window on a headless
// dialog: where it opens, the shrink button, the settings file at close.
#include <gtest/gtest.h>

#include <string>

#include "base/scratch_folder.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/sj_literal.h"
#include "platform/window.h"
#include "platform/window_placement.h"
#include "script/scenario_debug_dialog.h"

namespace {

// The dialog runs on a simulated window system, with the program path set inside a scratch folder,
// so the settings file it reads and writes is the one each test can prepare and inspect.
class SceneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::headless::SetDesktop(platform::DisplayMode{1920, 1080, 32, 60});
    platform::SetProgramPathForTesting(scratch_.Path("quilve"));
  }
  void TearDown() override {
    // The window system goes down before the members are destroyed, so the scratch folder and the
    // fake clock still exist while windows close.
    platform::ShutdownWindowSystem();
    platform::SetProgramPathForTesting("");
  }
  void Open() {
    dialog_ = platform::CreateDialog(ScenarioDebugDialog(), SceDebugDlgProc, 0, 0);
    ASSERT_NE(dialog_, 0u);
    Drain();
  }
  void Drain() {
    platform::Message m;
    while (platform::PeekMessage(&m, true)) platform::DispatchMessage(m);
  }
  platform::Rect Placement() const {
    platform::Rect r;
    platform::GetWindowRect(dialog_, &r);
    return r;
  }

  platform::ScopedFakeClock clock_{1000};
  ScratchFolder scratch_;
  platform::WindowHandle dialog_ = 0;
};

TEST_F(SceneWindowTest, OpensAt800By10WithoutAUsableSettingsFile) {
  const char* const kInitialLine = u8"スタティック"_sj;
  // The case without a file has to come first, because the folder keeps what a later case writes.
  // The cast gives the list one element type, which a bare nullptr beside string literals would
  // not.
  for (const char* file : {static_cast<const char*>(nullptr), "junk", "10\r\n"}) {
    if (file) scratch_.Write(kSceneWindowSettingName, file);
    Open();
    const platform::Rect r = Placement();
    EXPECT_EQ(r.left, 800) << (file ? file : "no file");
    EXPECT_EQ(r.top, 10) << (file ? file : "no file");
    EXPECT_EQ(r.right - r.left, kSceneWindowWidth);
    EXPECT_EQ(platform::DlgItemText(dialog_, kSceneFirstLineId), kInitialLine);
    platform::DestroyWindow(dialog_);
  }
}

TEST_F(SceneWindowTest, ASettingsFilePositionIsKeptOnTheDesktop) {
  // The left edge of 4000 is pulled back until the whole width fits on the 1920 desktop, and the
  // top of -50 is raised to 0.
  scratch_.Write(kSceneWindowSettingName, "4000\r\n-50");
  Open();
  const platform::Rect r = Placement();
  EXPECT_EQ(r.left, 1920 - kSceneWindowWidth);
  EXPECT_EQ(r.top, 0);
}

TEST_F(SceneWindowTest, TheLinesAreAddressedByTheirIds) {
  Open();
  // The line ids follow each other from kSceneFirstLineId. Each line holds its own index, so
  // reading "12" back also fixes kSceneMarkedLine at 12.
  for (int k = 0; k < kSceneLineCount; ++k)
    EXPECT_TRUE(platform::SetDlgItemText(dialog_, kSceneFirstLineId + k, std::to_string(k).c_str()))
        << k;
  EXPECT_EQ(platform::DlgItemText(dialog_, kSceneFirstLineId + kSceneMarkedLine), "12");
  EXPECT_FALSE(platform::SetDlgItemText(dialog_, kSceneShrinkButton + 1, "x"));
}

TEST(SceneWindowShrink, TwoThirdsOfEachSideDownToAUsableSize) {
  // Each result feeds the next case. 640 * 2 / 3 is 426 and 430 * 2 / 3 is 286; after that 286
  // would give 190, so the floor of 234 holds, and 189 would give 126, so 164 holds.
  struct Case {
    int w, h;
    int ew, eh;
  } cases[] = {
      {640, 430, 426, 286}, {426, 286, 284, 234}, {284, 234, 189, 234}, {189, 234, 164, 234},
      {164, 234, 164, 234}, {100, 100, 100, 100},  // already smaller: kept, never grown
      {3, 3, 3, 3},
  };
  for (const auto& c : cases) {
    const platform::Point p = ShrunkSceneWindowSize(c.w, c.h);
    EXPECT_EQ(p.x, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.eh) << c.w << "x" << c.h;
  }
}

TEST_F(SceneWindowTest, TheShrinkButtonKeepsTheCornerAndClosingWritesThePosition) {
  Open();
  platform::Rect button;
  ASSERT_TRUE(platform::DlgItemRect(dialog_, kSceneShrinkButton, &button));
  platform::headless::MouseMove(dialog_, button.left + 5, button.top + 5);
  platform::headless::MouseButton(dialog_, platform::kVkLButton, true);
  platform::headless::MouseButton(dialog_, platform::kVkLButton, false);
  Drain();
  const platform::Rect r = Placement();
  EXPECT_EQ(r.left, 800);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 426);
  EXPECT_EQ(r.bottom - r.top, 286);
  // SendMessage handles the close before it returns, so the window and the file can be checked
  // without another Drain. The file holds left, then top, the same order the dialog reads.
  platform::SendMessage(dialog_, platform::kWmClose, 0, 0);
  EXPECT_FALSE(platform::IsWindow(dialog_));
  EXPECT_EQ(scratch_.Read(kSceneWindowSettingName), "800\r\n10");
}

}  // namespace
