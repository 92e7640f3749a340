// logo_scene_test.cpp: the logo and warning on the fake clock: each stands
// its time from the moment before its transition, no input shortens them,
// and the title follows with the sheets given back.
#include "screens/logo_scene.h"

#include <gtest/gtest.h>

#include "screens/screen_fixture.h"

namespace {

using screen_test::FakeHosts;
using screen_test::ScreenTest;
using screen_test::VisitedScene;

// The scene factory is a plain function with no access to the fixture, so the hosts reach it
// through this pointer. It must point at the running test's hosts before the factory builds the
// logo.
FakeHosts* g_logo_hosts = nullptr;

Scene* MakeLogoTestScene(int index) {
  if (index == SCENE_LOGO) return new LogoScene(g_logo_hosts->hosts());
  if (index == SCENE_TITLE) return new VisitedScene;
  return nullptr;
}

class LogoSceneTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    WriteSheet("plogo", 1024, 768, 0x00FFFFFF);
    WriteSheet("pwarn", 1024, 768, 0x00C0C0C0);
    g_logo_hosts = &hosts_;
    g_app.SetSceneFactory(MakeLogoTestScene);
    // The factory and its hosts pointer are set before this call, because the next line already
    // expects the logo to be the current scene.
    ASSERT_EQ(g_app.Init(nullptr, nullptr, "0", 1), 1);
    ASSERT_EQ(g_app.current_scene(), SCENE_LOGO);
    // Start-up messages are dropped here, so the tests count only what is reported from the first
    // logo frame on.
    platform::ClearMessageBoxLog();
  }
  LogoScene& Logo() { return *static_cast<LogoScene*>(g_app.GetScene(SCENE_LOGO)); }
  // One tick's worth of the logo, then the clock moves on.
  void FrameAt(uint32_t ms_after_start) {
    clock_->Set(kStart + ms_after_start);
    g_app.Tick();
  }
  static constexpr uint32_t kStart = 1000;
};

TEST_F(LogoSceneTest, LogoThreeSecondsWarningEightThenTheTitle) {
  // White beforehand, so the black pixel read below can only come from the logo's own clear.
  g_app.screen()->Fill(0x00FFFFFF, nullptr);
  FrameAt(0);
  EXPECT_EQ(hosts_.calls, std::vector<std::string>{"Transition 21 whole"});
  EXPECT_EQ(Logo().step(), LOGO_STEP_WARNING_DUE);
  EXPECT_EQ(Logo().next_time(), kStart + 3000);
  EXPECT_TRUE(platform::MessageBoxLog().empty()) << "both sheets load";
  // The screen was cleared to black before the first transition.
  EXPECT_EQ(*static_cast<const uint32_t*>(g_app.screen()->Lock()) & 0xFFFFFF, 0u);
  g_app.screen()->Unlock();

  // The moments run in rising order on one scene. The warning is due at 3000 and ends 8000 later,
  // at 11000. The frame at 11000 still belongs to the logo, and the one after it shows the title.
  struct Moment {
    uint32_t at;
    int transitions;
    int scene;
  } moments[] = {
      {1, 1, SCENE_LOGO},     {2999, 1, SCENE_LOGO},  {3000, 2, SCENE_LOGO},
      {10999, 2, SCENE_LOGO}, {11000, 2, SCENE_LOGO}, {11010, 2, SCENE_TITLE},
  };
  for (const Moment& m : moments) {
    FrameAt(m.at);
    EXPECT_EQ(hosts_.transitions, m.transitions) << m.at;
    EXPECT_EQ(g_app.current_scene(), m.scene) << m.at;
  }
  EXPECT_EQ(hosts_.Count("Transition 21 whole"), 2);
  EXPECT_FALSE(Logo().loaded()) << "the sheets go when the logo leaves";
  EXPECT_EQ(static_cast<VisitedScene*>(g_app.GetScene(SCENE_TITLE))->runs, 1)
      << "the title runs in the same tick";
}

TEST_F(LogoSceneTest, EachWaitCountsFromBeforeItsTransition) {
  // A transition that takes 500 ms still ends its picture's time on schedule.
  hosts_.on_transition = [this] { clock_->Advance(500); };
  FrameAt(0);
  EXPECT_EQ(Logo().next_time(), kStart + 3000);
  FrameAt(3000);
  EXPECT_EQ(Logo().next_time(), kStart + 11000);
}

TEST_F(LogoSceneTest, NoKeyOrClickShortensIt) {
  FrameAt(0);
  for (const int key : {KEY_LBUTTON, 13, 27, 32}) {
    Key(key);
    FrameAt(100);
    EXPECT_EQ(Logo().step(), LOGO_STEP_WARNING_DUE) << key;
    EXPECT_EQ(g_input.code(), key) << "the logo reads no key";
  }
  Key(0);
  FrameAt(3000);
  FrameAt(11000);
  FrameAt(11001);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
}

TEST_F(LogoSceneTest, MissingSheetsAreReportedAndTheLogoStillEnds) {
  // Removing the file after SetUp still works because the sheets are loaded by the first frame,
  // not by Init.
  std::filesystem::remove(folder_ / "cg" / "plogo.bmp");
  FrameAt(0);
  ASSERT_EQ(platform::MessageBoxLog().size(), 1u);
  FrameAt(3000);
  FrameAt(11000);
  FrameAt(11001);
  EXPECT_EQ(g_app.current_scene(), SCENE_TITLE);
  EXPECT_EQ(platform::MessageBoxLog().size(), 1u);
}

TEST_F(LogoSceneTest, EnterStartsAgain) {
  FrameAt(0);
  // Entering again in mid-wait drops the old due time of 4000: the first transition runs a second
  // time at 1005, and the new wait ends at 4005.
  Logo().Enter();
  EXPECT_EQ(Logo().phase(), LOGO_PHASE_SET_UP);
  EXPECT_EQ(Logo().step(), LOGO_STEP_LOGO_DUE);
  FrameAt(5);
  EXPECT_EQ(hosts_.transitions, 2);
  EXPECT_EQ(Logo().next_time(), kStart + 5 + 3000);
}

}  // namespace
