// scene_hud_test.cpp: the game HUD drawn from a synthetic "p_message" sheet
// over a table of flag values. Each case lists the sheet copies the HUD must
// make; the same copies done by hand give the expected picture.
#include "core/scene.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/shell_fixture.h"
#include "graphics/bmp_codec.h"
#include "graphics/vxp_codec.h"

namespace {

using shell_test::ShellTest;

// Pairs a scene that does nothing but draw with two surfaces of equal size: the HUD paints one
// from the flags, and a hand-written list of copies paints the other from the same sheet. A case
// sets the flags, calls one draw method and hands its list to the comparison, which also blanks
// both surfaces for the next case. The flags live in global stores, so each set is written over a
// cleared table. Two tests work differently: one reads the hit areas back from the input object,
// and one loads a sheet from disk and looks at screen pixels.
class HudScene : public Scene {
 public:
  void Enter() override {}
  void Unload() override {}
  int Run() override { return 0; }
  void UseSheet(DrawSurface* sheet) { hud_sheet_ = sheet; }
};

// One expected copy: x and y are the place on the target, r the source as left, top, right,
// bottom. When masked, mx and my are the top left corner of the mask, which is taken from the same
// sheet.
struct Op {
  int x, y;
  SurfaceRect r;
  bool masked = false;
  int mx = 0, my = 0;
};

Op C(int x, int y, SurfaceRect r) { return {x, y, r}; }
Op M(int x, int y, SurfaceRect r, int mx, int my) { return {x, y, r, true, mx, my}; }

// Pairs of flag index and value. An index that is not listed counts as 0, because Apply clears
// both tables first.
struct FlagSet {
  std::vector<std::pair<int, int>> local, global;
};

class HudTest : public ShellTest {
 protected:
  // The base set-up must run first, since MakeSurface needs the renderer it creates.
  void SetUp() override {
    ShellTest::SetUp();
    Apply({});
    // Every sheet pixel names its own place, so any misplaced copy shows.
    sheet_ = MakeSurface(1024, 1089, 0);
    // Pitch is used as a count of pixels, not bytes, because p steps by uint32_t.
    auto* p = static_cast<uint32_t*>(sheet_->Lock());
    // y goes up to 1088 and fits in the low 11 bits, with x above it, so x = 2, y = 3 gives 4099
    // and no two places share a value.
    for (int y = 0; y < 1089; y++)
      for (int x = 0; x < 1024; x++)
        p[y * sheet_->Pitch() + x] = (static_cast<uint32_t>(x) << 11) | y;
    sheet_->Unlock();
    scene_.UseSheet(sheet_);
    target_ = MakeSurface(1024, 768, 0);
    expected_ = MakeSurface(1024, 768, 0);
  }

  // Indexes are not checked, so a case must keep them below FLAG_COUNT.
  void Apply(const FlagSet& f) {
    std::memset(g_save_store.current().play.local_flags, 0, sizeof(int32_t) * FLAG_COUNT);
    std::memset(g_system_data.payload().global_flags, 0, sizeof(int32_t) * FLAG_COUNT);
    for (auto [i, v] : f.local) g_save_store.current().play.local_flags[i] = v;
    for (auto [i, v] : f.global) g_system_data.payload().global_flags[i] = v;
  }

  // Replays ops in list order, so a later copy lies over an earlier one and backgrounds must come
  // first. An empty list demands that the HUD drew nothing. On a mismatch both pictures are saved
  // under the case's name.
  void Expect(const std::vector<Op>& ops, const std::string& what) {
    for (const Op& op : ops) {
      if (op.masked)
        expected_->BltMasked(op.x, op.y, sheet_, &op.r, sheet_, op.mx, op.my);
      else
        expected_->Blt(op.x, op.y, sheet_, &op.r);
    }
    const auto* a = static_cast<const uint32_t*>(target_->Lock());
    const auto* b = static_cast<const uint32_t*>(expected_->Lock());
    int differ = 0;
    // The flat index takes both surfaces as 1024 pixels per row with no padding between rows.
    for (int i = 0; i < 1024 * 768; i++) differ += a[i] != b[i];
    target_->Unlock();
    expected_->Unlock();
    EXPECT_EQ(differ, 0) << what;
    if (differ) {
      BmpCodec bmp;
      const std::string base = std::string(QUILVE_BUILD_DIR) + "/hud_" + what;
      bmp.SaveFile(target_, (base + "_drawn").c_str());
      bmp.SaveFile(expected_, (base + "_expected").c_str());
    }
    // Cleared after a mismatch too, so one failed case does not spoil those after it.
    target_->Fill(0, nullptr);
    expected_->Fill(0, nullptr);
  }

  HudScene scene_;
  DrawSurface* sheet_ = nullptr;
  DrawSurface* target_ = nullptr;
  DrawSurface* expected_ = nullptr;
};

TEST_F(HudTest, StatusBarOverFlagValues) {
  const Op bar = C(0, 0, {0, 0, 723, 40});
  // Each digit is copied from this one cell, and the mask gives it its shape: 16 pixels per digit
  // value along row 192. Flag 400 at 25 therefore gives masks at 32 and 80.
  const SurfaceRect digit{0, 228, 16, 250};
  // The small digits step 10 pixels, so global flag 18 at 42 has masks at 40 and 20. Global flag
  // 19 sets a gauge width out of 39, rounded down: 100 gives 39 and 50 gives 19. Weekday cells are
  // 24 wide from x = 160, and the sixth step lands on 304.
  struct Case {
    const char* what;
    FlagSet flags;
    std::vector<Op> ops;
  } cases[] = {
      {"hidden", {{{61, 2}, {400, 12}}, {{18, 5}}}, {}},
      // Map result 0 shows icon 1; place 0 and a gauge of 0 draw nothing.
      {"label",
       {{{61, 0}}, {}},
       {bar, C(12, 10, {521, 192, 808, 214}), C(588, 14, {96, 309, 192, 329})}},
      {"no icon for result 16", {{{61, 0}, {234, 16}}, {}}, {bar, C(12, 10, {521, 192, 808, 214})}},
      {"date",
       {{{61, 1}, {402, 7}, {400, 25}, {401, 1}, {403, 5}, {414, 3}, {234, 9}},
        {{18, 7}, {19, 100}}},
       {bar, M(112, 10, digit, 112, 192), M(148, 10, digit, 32, 192), M(164, 10, digit, 80, 192),
        M(206, 10, {160, 192, 184, 214}, 160, 214), C(246, 10, {944, 192, 984, 214}),
        M(360, 4, {100, 214, 110, 228}, 70, 214), C(351, 23, {392, 214, 431, 224}),
        C(420, 14, {288, 713, 432, 733}), C(588, 14, {384, 329, 480, 349})}},
      {"weekday six, two digits, second place row",
       {{{61, 1}, {401, 0}, {403, 2}, {414, 108}, {234, 18}}, {{18, 42}, {19, 50}}},
       {bar, M(112, 10, digit, 0, 192), M(148, 10, digit, 0, 192), M(164, 10, digit, 0, 192),
        M(206, 10, {304, 192, 328, 214}, 304, 214), C(246, 10, {408, 192, 448, 214}),
        M(349, 4, {100, 214, 110, 228}, 40, 214), M(360, 4, {100, 214, 110, 228}, 20, 214),
        C(351, 23, {392, 214, 411, 224}), C(420, 14, {0, 733, 144, 753}),
        C(588, 14, {0, 309, 96, 329})}},
  };
  for (const auto& c : cases) {
    Apply(c.flags);
    scene_.DrawStatusBar(0, target_);
    Expect(c.ops, c.what);
  }
  // Flag 61 is 1 here, which draws the bar in the cases above, so only the switch can account for
  // the empty picture.
  scene_.SetStatusBarShown(0);
  Apply({{{61, 1}}, {}});
  scene_.DrawStatusBar(0, target_);
  Expect({}, "status bar off");
}

TEST_F(HudTest, OutOfRangeFlagsReadNothingOutsideTheSheet) {
  Apply({{{61, 1},
          {402, -3},
          {400, 987654},
          {401, -100},
          {403, 1000000},
          {414, -7777},
          {234, 99999},
          {406, -5},
          {330, 100000}},
         {{18, 2000000000}, {19, -100000}}});
  scene_.DrawStatusBar(0, target_);
  scene_.DrawBottomPanel(0, nullptr, target_, 0);
  // With flag 234 at 3 the gauge takes its width from flag 331, so this reaches the panel with a
  // negative width and the largest counter.
  Apply({{{234, 3}, {331, -50}, {406, 2147483647}}, {}});
  scene_.DrawBottomPanel(0, nullptr, target_, 0);
  // The extremes of a flag: products and sums must not overflow either.
  for (const int v : {2147483647, -2147483647 - 1}) {
    Apply({{{61, 1}, {402, v}, {400, v}, {401, v}, {403, v}, {414, v}, {234, v}, {406, v}},
           {{18, v}, {19, v}}});
    scene_.DrawStatusBar(0, target_);
    scene_.DrawBottomPanel(0, nullptr, target_, 0);
  }
  SUCCEED();  // the sanitizer build checks the reads
}

TEST_F(HudTest, MenuButtonsTogglesAndHover) {
  std::vector<Op> base = {C(723, 0, {723, 0, 1024, 40})};
  // Buttons lie 30 apart on the screen and 72 apart on the sheet: j = 2 is drawn at y = 699 from x
  // = 800.
  for (int j = 0; j < 4; j++)
    base.push_back(C(946, 639 + 30 * j, {656 + 72 * j, 214, 728 + 72 * j, 234}));
  const Op t0 = M(946, 639, {656, 254, 728, 274}, 656, 274);
  const Op t1 = M(946, 669, {728, 254, 800, 274}, 728, 274);
  // Buttons 0 and 6 pin both ends of the icon row, which runs leftwards: 975 - 6 * 42 = 723 on the
  // screen and 624 - 6 * 32 = 432 on the sheet. Hovering a toggle that is on adds nothing to its
  // lit picture, so "hover 8 on" expects just t0.
  struct Case {
    const char* what;
    int hovered;
    uint8_t t0_on, t1_on;
    std::vector<Op> extra;
  } cases[] = {
      {"none", -1, 0, 0, {}},
      {"button 0", 0, 0, 0, {C(975, 4, {624, 246, 656, 278})}},
      {"button 6", 6, 0, 0, {C(723, 4, {432, 246, 464, 278})}},
      {"toggles on", 7, 1, 1, {t0, t1}},
      {"hover 8 off", 8, 0, 0, {M(946, 639, {656, 234, 728, 254}, 656, 274)}},
      {"hover 8 on", 8, 1, 0, {t0}},
      {"hover 9 off", 9, 0, 0, {M(946, 669, {728, 234, 800, 254}, 728, 274)}},
      {"hover 11", 11, 0, 0, {M(946, 729, {872, 234, 944, 254}, 872, 274)}},
      {"hover 15", 15, 0, 0, {}},
  };
  for (const auto& c : cases) {
    scene_.DrawMenuButtons(target_, c.hovered, 0, c.t0_on, c.t1_on);
    std::vector<Op> ops = base;
    ops.insert(ops.end(), c.extra.begin(), c.extra.end());
    Expect(ops, c.what);
  }
}

TEST_F(HudTest, BottomPanelCounterGaugeAndModes) {
  const SurfaceRect digit{0, 264, 32, 309};
  // Column 0 of the row is the source cell itself, so the mask for digit v starts one cell later:
  // 0 is at 32 and 4 at 160.
  auto d = [&](int x, int v) { return M(x, 709, digit, 32 * (v + 1), 264); };
  const Op plain = C(0, 616, {0, 40, 1024, 192});
  // The counter shows at least three digits, so 42 is drawn as 042, and larger values grow to the
  // left. The gauge width comes from flag 328 plus the value of flag 234: 5 reads flag 333 and 3
  // reads flag 331.
  struct Case {
    const char* what;
    FlagSet flags;
    int kind;
    std::vector<Op> ops;
  } cases[] = {
      {"counter 42", {{{406, 42}, {234, -1}}, {}}, 0, {plain, d(796, 0), d(839, 4), d(872, 2)}},
      {"counter 1042",
       {{{406, 1042}, {234, -1}}, {}},
       0,
       {plain, d(763, 1), d(796, 0), d(839, 4), d(872, 2)}},
      {"counter 12345",
       {{{406, 12345}, {234, -1}}, {}},
       0,
       {plain, d(730, 1), d(763, 2), d(796, 3), d(839, 4), d(872, 5)}},
      {"panel background, gauge of 5",
       {{{234, 5}, {333, 300}}, {}},
       1,
       {C(0, 616, {0, 937, 1024, 1089}), C(0, 617, {0, 926, 300, 936})}},
      {"no counter, gauge of 3",
       {{{234, 3}, {331, 77}}, {}},
       -1,
       {plain, C(0, 617, {0, 926, 77, 936})}},
  };
  for (const auto& c : cases) {
    Apply(c.flags);
    scene_.DrawBottomPanel(0, nullptr, target_, c.kind);
    Expect(c.ops, c.what);
  }
  const SurfaceRect strip{10, 500, 200, 510};
  scene_.DrawBottomPanel(1, &strip, target_, 0);
  Expect({C(0, 617, {0, 938, 1024, 948}), C(0, 617, strip)}, "mode 1");
  scene_.DrawBottomPanel(1, nullptr, target_, 0);
  Expect({}, "mode 1 without a rectangle");
}

TEST_F(HudTest, HudHitAreas) {
  g_input.DisableHitAreas();
  // A marker in a slot the HUD does not own; it must survive the call below.
  g_input.SetHitArea(7, 1, 2, 3, 4);
  scene_.SetHudHitAreas();
  struct Case {
    int index, x, y, w, h;
  } cases[] = {{0, 975, 4, 32, 32},    {6, 723, 4, 32, 32},      {8, 946, 639, 72, 20},
               {11, 946, 729, 72, 20}, {12, 19, 10, 281, 22},    {13, 333, 4, 84, 14},
               {14, 333, 21, 87, 14},  {15, 768, 654, 179, 114}, {17, 0, 616, 1024, 12}};
  for (const auto& c : cases) {
    const HitArea& a = g_input.area(c.index);
    EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height, a.enabled}),
              (std::vector<int>{c.x, c.y, c.w, c.h, 1}))
        << c.index;
  }
  EXPECT_EQ(g_input.area(7).x, 1);  // untouched
  EXPECT_EQ(g_input.area(16).enabled, 0);
}

}  // namespace

namespace {

TEST_F(HudTest, LoadHudSheetReadsPMessageFromTheCgFolder) {
  const std::string folder = ScratchFolder();
  // Set before Init and the load, so that the cg folder is found beside this made-up program path.
  platform::SetProgramPathForTesting(folder + "quilve");
  ASSERT_EQ(g_app.Init(nullptr, nullptr, "", 1), 1);
  DrawSurface* picture = MakeSurface(40, 30, 0x00123456);
  VxpCodec codec;
  ASSERT_EQ(codec.SaveFile(picture, (folder + "cg/p_message").c_str()), 0);
  HudScene scene;
  scene.LoadHudSheet();
  ASSERT_NE(scene.hud_sheet(), nullptr);
  EXPECT_EQ(scene.hud_sheet()->Width(), 40);
  EXPECT_EQ(scene.hud_sheet()->Height(), 30);
  DrawSurface* first = scene.hud_sheet();
  scene.LoadHudSheet();  // loads again into the same sheet
  EXPECT_EQ(scene.hud_sheet(), first);
  // With no target the HUD draws on the screen; the small sheet clips the bar.
  Apply({});
  g_app.screen()->Fill(0, nullptr);
  scene.DrawStatusBar(0, nullptr);
  const auto* p = static_cast<const uint32_t*>(g_app.screen()->Lock());
  // The fill 0x123456 arrives as 0x563412, its outer colour bytes exchanged on the way through the
  // file. The 40 by 30 sheet covers the screen up to column 39, row 29, and row 30 stays blank.
  EXPECT_EQ(p[0], 0x00563412u);
  EXPECT_EQ(p[29 * g_app.screen()->Pitch() + 39], 0x00563412u);
  EXPECT_EQ(p[30 * g_app.screen()->Pitch()], 0u);
  g_app.screen()->Unlock();
}

}  // namespace
