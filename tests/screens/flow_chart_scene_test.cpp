// flow_chart_scene_test.cpp: the flow chart on the fake clock with fake
// hosts: markers and their hit areas, the covers, the previews (173 and
// 173b), the blinking current node and the way back to the game screen.
#include "screens/flow_chart_scene.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "screens/define_records.h"
#include "screens/screen_fixture.h"

namespace {

using screen_test::DefineRecords;
using screen_test::Near;
using screen_test::ScreenTest;

// Checks the flow chart on a scene object of the test's own, run by hand frame by frame, while the
// globals supply the node table, the flags, the mouse and the current screen. SetUp writes sheets
// in flat colours, so a single pixel tells which part was drawn where. Flags are set before a
// scene's first Run, which loads and draws; later runs follow the mouse, blink or leave. TearDown
// empties the node table, which outlives the test.
constexpr int kEsc = 27, kUp = 38;

// Sheet colours (COLORREF).
constexpr uint32_t kPage = 0x00402010;
constexpr uint32_t kInfo = 0x00505050;
constexpr uint32_t kMarker = 0x0000E0E0;
constexpr uint32_t kLitMarker = 0x00E000E0;
constexpr uint32_t kLitReturn = 0x000000C0;
// Each cover gets its own green value, 0x10 for k = 0 up to 0xD0 for k = 12; from k = 15 on the
// sum would spill into blue.
constexpr uint32_t CoverColour(int k) { return 0x00001000u * (k + 1) + 0x80; }
constexpr uint32_t kPreview20 = 0x00A0A000;
constexpr uint32_t kPreview173 = 0x00F0F0F0;
constexpr uint32_t kPreview173b = 0x00303090;

// Rows: node, flag, x, y.
struct Node {
  int node, flag, x, y;
};
// The position in this list is the row, and the row is also the number of the node's hit area. The
// flag is a different number from the node.
constexpr Node kNodes[] = {
    {0, 20, 100, 300},    // 0
    {1, 173, 140, 300},   // 1
    {2, 21, 180, 300},    // 2: its flag stays 0
    {3, 5000, 220, 300},  // 3: a flag number outside the table
    {4, -3, 260, 300},    // 4
    {5, 22, 300, 300},    // 5: no preview picture
};

class FlowChartSceneTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The first test that gets here writes the sheets; later tests in the same run use them again.
    static bool written = false;
    if (!written) {
      // The white strip is 13 wide and 78 high, one 13-pixel square for each of the six rows: row
      // 3 starts at 803 + 39 = 842.
      std::initializer_list<Patch> parts = {
          {{0, 0, 1024, 768}, kPage},       {{609, 30, 1005, 136}, kInfo},
          {{0, 803, 13, 816}, kMarker},     {{13, 803, 26, 816}, kLitMarker},
          {{26, 803, 39, 881}, 0x00FFFFFF}, {{176, 768, 352, 803}, kLitReturn},
      };
      std::vector<Patch> all(parts);
      for (int k = 0; k < 13; ++k)
        all.push_back({{352, 768 + 20 * k, 456, 788 + 20 * k}, CoverColour(k)});
      WriteSheet("p_flow", 1024, 1040, 0, all);
      WriteSheet("p_flow020", 624, 100, kPreview20);
      WriteSheet("p_flow173", 624, 100, kPreview173);
      WriteSheet("p_flow173b", 624, 100, kPreview173b);
      written = true;
    }
    hosts_.cut_transitions = true;
    DefineRecords records;
    for (const Node& n : kNodes) records.FlowXY(n.node, n.flag, n.x, n.y);
    records.LoadInto(&g_define_table);
    // Flags left by an earlier test stay in the global record and would put extra markers on the
    // page.
    for (int32_t& f : g_system_data.payload().global_flags) f = 0;
    g_app.SetScene(SCENE_FLOW_CHART);
    MouseTo(2, 700);  // over nothing
  }
  void TearDown() override {
    DefineRecords().LoadInto(&g_define_table);
    ScreenTest::TearDown();
  }
  static void Global(int n, int32_t v) { g_system_data.payload().global_flags[n] = v; }
  // The middle of a 13-pixel marker, whose pixels run from 0 to 12.
  static uint32_t At(const Node& n) { return Pixel(n.x + 6, n.y + 6); }
  // Load and draw, then one frame of input that follows the mouse.
  static void Open(FlowChartScene& scene) {
    scene.Run();
    scene.Run();
  }
  void HoverRow(FlowChartScene& scene, int row) {
    MouseTo(kNodes[row].x + 6, kNodes[row].y + 6);
    scene.Run();
  }
};

TEST_F(FlowChartSceneTest, ReachedNodesHaveMarkersAndHitAreas) {
  // A node counts as reached when its flag is above 0: 1 and 2 give a marker, 0 and -1 do not.
  Global(20, 1);
  Global(173, 2);
  Global(22, -1);
  FlowChartScene scene(hosts_.hosts());
  Open(scene);
  EXPECT_EQ(scene.phase(), FLOW_PHASE_INPUT);
  EXPECT_EQ(hosts_.Count("Transition 20 whole"), 1);
  const bool marked[] = {true, true, false, false, false, false};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Near(At(kNodes[i]), PixelOf(kMarker)), marked[i]) << "row " << i;
    if (!marked[i]) {
      EXPECT_EQ(At(kNodes[i]), PixelOf(kPage)) << "row " << i;
    }
    EXPECT_EQ(g_input.area(i).enabled == 1, marked[i]) << "row " << i;
  }
  // The marker covers x 100 to 112, so 113 is the first pixel outside.
  EXPECT_TRUE(g_input.area(0).Contains(100, 300));
  EXPECT_FALSE(g_input.area(0).Contains(113, 300));
  EXPECT_TRUE(g_input.area(kFlowReturn).Contains(829, 715));
  // A flag number past the table or below 0 has to read as 0, so that such a node is simply not
  // reached.
  EXPECT_EQ(FlowChartScene::NodeFlag({3, 5000, 0, 0, 26, 842, 13, 13, 0}), 0);
  EXPECT_EQ(FlowChartScene::NodeFlag({4, -3, 0, 0, 26, 855, 13, 13, 0}), 0);
}

TEST_F(FlowChartSceneTest, CoversHideTheLabelsOfUnsetFlags) {
  constexpr struct {
    int flag, x, y;
  } kCovers[] = {{20, 513, 176}, {21, 513, 236}, {22, 513, 296}, {23, 513, 356}, {25, 513, 440},
                 {35, 513, 500}, {26, 513, 560}, {27, 789, 176}, {30, 789, 260}, {28, 789, 320},
                 {29, 789, 380}, {31, 789, 464}, {37, 789, 524}};
  // Covers 0, 2 and so on to 12 are lifted and the six odd ones stay, which ties each cover to its
  // own flag. The flags are not in numeric order: 35 comes between 25 and 26.
  for (int k = 0; k < 13; k += 2) Global(kCovers[k].flag, 1);  // every other label reached
  FlowChartScene scene(hosts_.hosts());
  Open(scene);
  for (int k = 0; k < 13; ++k) {
    const uint32_t p = Pixel(kCovers[k].x + 50, kCovers[k].y + 10);
    if (k % 2 == 0)
      EXPECT_EQ(p, PixelOf(kPage)) << "cover " << k << " lifted";
    else
      EXPECT_EQ(p, PixelOf(CoverColour(k))) << "cover " << k;
  }
}

TEST_F(FlowChartSceneTest, TheHoveredNodeShowsItsPreviewAnd173ItsSecondOne) {
  Global(20, 1);
  Global(173, 1);
  Global(22, 1);
  for (const int branch : {0, 1}) {
    Global(27, branch);
    FlowChartScene scene(hosts_.hosts());
    Open(scene);
    EXPECT_EQ(Pixel(700, 80), PixelOf(kInfo)) << "the information area";
    HoverRow(scene, 1);
    EXPECT_EQ(scene.hover(), 1);
    // Flag 27 chooses between the two pictures of flag 173: 1 gives p_flow173 and 0 gives
    // p_flow173b.
    EXPECT_EQ(Pixel(700, 80), PixelOf(branch ? kPreview173 : kPreview173b)) << branch;
    EXPECT_TRUE(Near(At(kNodes[1]), PixelOf(kLitMarker)));
    HoverRow(scene, 0);
    EXPECT_EQ(Pixel(700, 80), PixelOf(kPreview20));
    EXPECT_TRUE(Near(At(kNodes[1]), PixelOf(kMarker))) << "the other marker unlit again";
    MouseTo(kNodes[2].x + 6, kNodes[2].y + 6);  // a node not reached
    scene.Run();
    EXPECT_EQ(scene.hover(), -1);
    EXPECT_EQ(Pixel(700, 80), PixelOf(kInfo));
  }
  EXPECT_EQ(FlowChartScene::PreviewName(173), "p_flow173");
  EXPECT_EQ(FlowChartScene::PreviewName(7), "p_flow007");
  // The lowest int, written as a difference because 2147483648 does not fit an int. The name has
  // to hold all eleven characters of it.
  EXPECT_EQ(FlowChartScene::PreviewName(-2147483647 - 1), "p_flow-2147483648");
}

TEST_F(FlowChartSceneTest, APreviewIsReadOncePerHoverAndAMissingOneReportedOnce) {
  Global(20, 1);
  Global(22, 1);
  FlowChartScene scene(hosts_.hosts());
  Open(scene);
  platform::ClearMessageBoxLog();
  HoverRow(scene, 0);
  for (int i = 0; i < 5; ++i) scene.Run();
  EXPECT_EQ(scene.preview_loads(), 1) << "kept while the hover stays";
  HoverRow(scene, 5);
  scene.Run();
  HoverRow(scene, 0);
  HoverRow(scene, 5);
  // The count goes to 1 for row 0, 2 for row 5, whose picture is missing, and 3 for row 0 again;
  // back on row 5 nothing more is tried.
  EXPECT_EQ(scene.preview_loads(), 3) << "the missing one is not tried again";
  EXPECT_EQ(platform::MessageBoxLog().size(), 1u);
  EXPECT_EQ(Pixel(700, 80), PixelOf(kInfo)) << "the page itself where the missing preview would be";
}

TEST_F(FlowChartSceneTest, TheCurrentNodeBlinksEveryTwoHundredMilliseconds) {
  Global(20, 1);
  // Holds the flag number of the current node, not its row: 20 selects row 0, and the 99 further
  // down matches no row.
  g_save_store.current().play.local_flags[kFlowCurrentNodeFlag] = 20;
  FlowChartScene scene(hosts_.hosts());
  scene.Run();  // drawn at t
  EXPECT_EQ(scene.selected_row(), 0);
  struct Step {
    uint32_t advance;
    bool lit;
  } steps[] = {{0, false}, {199, false}, {1, true},   {150, true},
               {49, true}, {1, false},   {200, true}, {200, false}};
  // The times since the first drawing are 0, 199, 200, 350, 399, 400, 600 and 800 ms: the marker
  // is hidden for the first 200 ms, lit for the next 200 and hidden again from 400.
  for (const Step& s : steps) {
    clock_->Advance(s.advance);
    scene.Run();
    const uint32_t p = At(kNodes[0]);
    EXPECT_EQ(Near(p, PixelOf(kLitMarker)), s.lit) << "after " << s.advance;
    if (!s.lit) {
      EXPECT_EQ(p, PixelOf(kPage)) << "hidden after " << s.advance;
    }
  }

  g_save_store.current().play.local_flags[kFlowCurrentNodeFlag] = 99;
  FlowChartScene none(hosts_.hosts());
  none.Run();
  EXPECT_EQ(none.selected_row(), -1);
  for (int i = 0; i < 4; ++i) {
    clock_->Advance(200);
    none.Run();
    EXPECT_TRUE(Near(At(kNodes[0]), PixelOf(kMarker))) << "nothing blinks";
  }
}

TEST_F(FlowChartSceneTest, OnlyTheReturnButtonActsAndItLeadsBackToTheGame) {
  Global(20, 1);
  FlowChartScene scene(hosts_.hosts());
  scene.SetReturnScene(SCENE_GAME);
  Open(scene);
  HoverRow(scene, 0);
  Key(KEY_LBUTTON);
  scene.Run();
  EXPECT_EQ(g_app.current_scene(), SCENE_FLOW_CHART) << "a node is no button";
  MouseTo(900, 730);
  scene.Run();
  EXPECT_EQ(scene.hover(), kFlowReturn);
  EXPECT_TRUE(Near(Pixel(900, 730), PixelOf(kLitReturn)));
  Key(kUp);
  scene.Run();
  EXPECT_EQ(scene.hover(), kFlowReturn) << "Up keeps the hover";

  // Given to the hosts as the interpreter's picture, the source of the transition on the way back.
  DrawSurface* work = g_app.renderer()->CreateDrawSurface(SURFACE_KIND_HEAP);
  ASSERT_EQ(work->Create(1024, 768), 0);
  hosts_.work_surface = work;
  hosts_.calls.clear();
  Key(KEY_LBUTTON);
  scene.Run();
  EXPECT_EQ(hosts_.calls.front(), "Effect SE403 0");
  EXPECT_TRUE(hosts_.Called("BeginPage"));
  EXPECT_TRUE(hosts_.Called("Transition 20 whole")) << "from the interpreter's picture";
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  // Leaving puts the scene back in its load phase, so the same object can be opened again below.
  EXPECT_EQ(scene.phase(), FLOW_PHASE_LOAD);
  EXPECT_EQ(scene.hover(), -1);
  EXPECT_FALSE(scene.loaded()) << "unloaded in the frame it left";

  g_app.SetScene(SCENE_FLOW_CHART);
  Open(scene);
  hosts_.calls.clear();
  Key(kEsc);
  scene.Run();
  EXPECT_EQ(g_app.current_scene(), SCENE_GAME);
  EXPECT_FALSE(hosts_.Called("Effect SE403 0")) << "Esc plays no click";
  // The hosts let go of the surface before it is destroyed, so they keep no pointer to freed
  // memory.
  hosts_.work_surface = nullptr;
  g_app.renderer()->DestroySurface(work);
}

}  // namespace
