// memory_flow_scenario_test.cpp: a scenario whose reading marks replay scene
// 2 and flow node 20, played through Application::Tick: the flow chart opened
// with Y shows the node marked and blinking, the recollection shows the scene
// reached, and its replay runs the scene on the game screen, refuses the flow
// chart and ends back on the recollection.
#include <cstdint>

#include <gtest/gtest.h>

#include "entry/scenario_fixture.h"
#include "platform/sj_literal.h"

namespace {

using scenario_test::ScenarioTest;
using screen_test::Near;

constexpr int kEsc = 27, kKeyY = 89;

constexpr const char* kScenario =
    u8"CompileLevel 1\nユイ「始まりです。」\nVideoStart 2\nFlagSet g20 1\nFlagSet f100 20\nFlagAdd "
    u8"f5 1\n"
    u8"ユイ「回想に残る場面です。」\nVideoEnd\nカイ「おしまい。」\nKeyWait\n"_sj;
constexpr const char* kDefine =
    u8"MemoryText 0 \"零\" \"零の場面\"\nMemoryText 1 \"一\" \"一の場面\"\nMemoryText 2 \"二\" "
    u8"\"二の場面\"\n"
    u8"FlowXYSet 0 20 100 300\nFlowXYSet 1 21 140 300\n"_sj;

// Sheet colours (COLORREF) and where they show.
constexpr uint32_t kFlowPage = 0x00402010, kMarker = 0x0000E0E0, kLitMarker = 0x00E000E0;
constexpr uint32_t kMemoryBackground = 0x00202020, kLocked = 0x00004080, kThumbnail = 0x00A06030;
constexpr int kNode0X = 106, kNode0Y = 306, kNode1X = 146;
int EntryX(int i) { return 54 + 232 * (i % 4) + 108; }
int EntryY(int i) { return 131 + 136 * (i / 4) + 61; }

class MemoryFlowScenarioTest : public ScenarioTest {
 protected:
  bool UseEngineScreens() const override { return true; }
  bool PlayTransitions() const override { return true; }
  const char* Scenario() const override { return kScenario; }
  const char* DefineText() const override { return kDefine; }

  void SetUp() override {
    ScenarioTest::SetUp();
    static bool written = false;
    if (!written) {
      WriteSheet("p_flow", 1024, 1040, 0,
                 {{{0, 0, 1024, 768}, kFlowPage},
                  {{0, 803, 13, 816}, kMarker},
                  {{13, 803, 26, 816}, kLitMarker},
                  {{26, 803, 39, 829}, 0x00FFFFFF}});
      WriteSheet("p_memory", 1024, 1088, 0,
                 {{{0, 0, 1024, 768}, kMemoryBackground},
                  {{496, 843, 712, 965}, kLocked},
                  {{712, 843, 928, 1087}, 0x00FFFFFF}});
      WriteSheet("p_metn01", 864, 366, kThumbnail);
      written = true;
    }
  }
  uint32_t At(int x, int y) const { return PresentedPixel(x, y); }
  static int Scene() { return g_app.current_scene(); }
};

TEST_F(MemoryFlowScenarioTest, AMarkedSceneAndNodeShowOnBothScreens) {
  SystemDataPayload& system = g_system_data.payload();
  MouseTo(50, 700);  // over no node and no entry
  NewGame();
  ASSERT_TRUE(ClickUntil([&] { return system.scene_seen[2] == 1; }));
  EXPECT_EQ(system.global_flags[20], 1);
  EXPECT_EQ(Local(100), 20);
  EXPECT_EQ(Local(5), 1);

  // The flow chart: node 20 reached and current, node 21 not.
  Press(kKeyY);
  ASSERT_EQ(Scene(), SCENE_FLOW_CHART);
  EXPECT_EQ(At(kNode1X, kNode0Y), PixelOf(kFlowPage));
  EXPECT_TRUE(g_input.area(0).enabled == 1 && g_input.area(1).enabled != 1);
  // The current node blinks every 200 ms: the picture repeats every 400.
  bool lit = false;
  for (int i = 0; i < 25 && !lit; ++i) {
    Tick();
    lit = Near(At(kNode0X, kNode0Y), PixelOf(kLitMarker));
  }
  ASSERT_TRUE(lit);
  const uint64_t lit_picture = PictureChecksum();
  Ticks(20);
  EXPECT_NE(PictureChecksum(), lit_picture);
  EXPECT_EQ(At(kNode0X, kNode0Y), PixelOf(kFlowPage)) << "hidden";
  Ticks(20);
  EXPECT_EQ(PictureChecksum(), lit_picture);
  Press(kEsc);
  ASSERT_EQ(Scene(), SCENE_GAME);

  // The recollection as the title opens it: scene 2 reached, 0 and 1 locked.
  g_app.SetScene(SCENE_MEMORY);
  g_app.GetScene(SCENE_MEMORY)->Enter();
  Ticks(2);
  EXPECT_TRUE(Near(At(EntryX(2), EntryY(2)), PixelOf(kThumbnail)));
  EXPECT_TRUE(Near(At(EntryX(0), EntryY(0)), PixelOf(kLocked)));
  EXPECT_EQ(At(EntryX(3), EntryY(3)), PixelOf(kMemoryBackground)) << "no text, no tile";
  const uint64_t recollection = PictureChecksum();

  // Its replay plays the scene after the marker on the game screen.
  MouseTo(EntryX(2), EntryY(2));
  Ticks(2);
  Click();
  ASSERT_EQ(Scene(), SCENE_GAME);
  EXPECT_EQ(g_scenario_vm.replay_flag(), 1);
  EXPECT_EQ(Local(5), 1) << "the scene ran again in a cleared play state";
  EXPECT_EQ(Local(414), 32);
  EXPECT_EQ(At(500, 300), 0u) << "the black picture of the replay start";
  Press(kKeyY);
  EXPECT_EQ(Scene(), SCENE_GAME) << "no flow chart during a replay";
  MouseTo(50, 700);
  ASSERT_TRUE(ClickUntil([] { return Scene() == SCENE_MEMORY; }));
  Ticks(2);
  EXPECT_EQ(Local(5), 1);
  EXPECT_EQ(system.scene_seen[2], 1);
  EXPECT_EQ(PictureChecksum(), recollection) << "the recollection as it was";
}

}  // namespace
