// scenario_vm_rebuild_test.cpp: scenarios compiled by our compiler drawing
// backgrounds, layers, colour modes and free text, checked by the presented
// picture in both pixel formats, and the rebuild after a load drawing the
// picture that was saved.
#include <cstring>

#include "picture_fixture.h"
#include "platform/sj_literal.h"

namespace {

// Rows 40 to 767, the scene as transitions show it; or only the stage above
// the bottom panel, which not every instruction draws again.
uint64_t SceneChecksum(DrawSurface* s, Renderer* renderer, int32_t bottom = 768) {
  DrawSurface* rows = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  rows->Create(1024, bottom - 40);
  const SurfaceRect scene{0, 40, 1024, bottom};
  rows->Blt(0, 0, s, &scene);
  const uint64_t sum = PictureChecksum(rows);
  renderer->DestroySurface(rows);
  return sum;
}
constexpr int32_t kStageBottom = 616;

constexpr const char* kScene =
    "CgFull bg\n"
    "ColorModeSepia\n"
    "CgMid 0 300 w800\n"
    "CgMid 4 700 short\n"
    "ColorModeDark 64 128 255\n"
    "CgMidAuto 2 w600\n"
    "CgLoad 3 cg1\n"
    "CgDrawKey 3 600 500 0 0 200 100\n"
    "Effect 10\n"
    "TextInit 300 40\n"
    "TextOut 40 60 300 40 FreeText\n"
    "TextDraw 40 60 300 40\n";

class ScenarioVMScene : public PictureTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    UsePictures(GetParam());
  }
};

// Golden checksums of the presented picture; a change to any drawing
// operation the scene uses shows here first.
TEST_P(ScenarioVMScene, BackgroundLayersColourModesAndFreeTextPresentTheExpectedPicture) {
  Load(std::string(kScene) + Utf8(u8"太郎「やあ」\n"));
  vm_.Run(STEP_MODE_RUN);
  ASSERT_EQ(vm_.last_opcode(), kOpMessageSpeaker);
  EXPECT_EQ(Transitions(), std::vector<std::string>{"Transition 10 0 0 0 0 0 0 0"});
  EXPECT_EQ(vm_host_.Calls("Present"), std::vector<std::string>{"Present 40,60-340,100"});
  const uint64_t golden = GetParam() ? 0xe0efb306e1e64574ull : 0x9e2e7c6dbebb7396ull;
  EXPECT_EQ(vm_host_.presented, golden) << std::hex << vm_host_.presented;
  if (vm_host_.presented != golden) Dump(vm_host_.screen, GetParam() ? "scene16" : "scene32");
}

// Saved after the picture was built, then another picture, then the load:
// the rebuild shows the saved scene again, pixel for pixel.
TEST_P(ScenarioVMScene, ALoadRebuildsTheSavedPicture) {
  Load(std::string(kScene) +
       Utf8(u8"太郎「やあ」\nCgFull bg2\nCgMid 0 100 short\nCgUnLoad 3\nEffect 0\n花子「ええ」\n"));
  vm_.Run(STEP_MODE_RUN);
  const SaveRecord saved = vm_host_.record;
  const uint64_t scene = SceneChecksum(vm_.WorkSurface(), vm_host_.renderer.get());
  const uint64_t cg = PictureChecksum(vm_.CgSurface(3));
  vm_.Run(STEP_MODE_RUN);
  ASSERT_NE(SceneChecksum(vm_.WorkSurface(), vm_host_.renderer.get()), scene);

  vm_host_.record = saved;
  vm_host_.calls.clear();
  vm_.RebuildScreen();
  EXPECT_EQ(Transitions(), std::vector<std::string>{"Transition 0 0 0 0 0 0 0 0"});
  EXPECT_EQ(SceneChecksum(vm_host_.screen, vm_host_.renderer.get()), scene)
      << "the presented scene";
  EXPECT_EQ(PictureChecksum(vm_.CgSurface(3)), cg) << "the CG surfaces come back too";
  EXPECT_EQ(RawPixel(vm_host_.screen, 10, 10), RawPixel(vm_.WorkSurface(), 10, 10))
      << "the rebuild shows the whole screen, status strip included";
  for (const char* call : {"StatusBar 1", "Panel 2 0", "Buttons -1 0 0"})
    EXPECT_FALSE(vm_host_.Calls(call).empty()) << call;
}

// Each scene is saved at its first line; the play goes on to a second line
// and a third that shows another picture. The load shows the saved scene, and
// the play resumed from the saved line reaches the second with the same scene.
TEST_P(ScenarioVMScene, EveryPictureStateComesBackFromALoad) {
  struct Case {
    const char* name;
    const char* before;  // up to the saved line
    const char* after;   // between the saved line and the second
  } cases[] = {
      {"a fill, then a layer on layer 0",
       "CgFull bg\nCgMid 4 700 short\nColorFill 40 80 120 0 0\nCgMid 0 300 w800\nEffect 0\n",
       "CgMidMove 4 600\nEffect 0\n"},
      {"a fill after layer 0 was placed and cleared",
       "CgFull bg\nCgMid 0 300 w800\nColorFill 40 80 120 0 0\nCgMidClear 0\nCgMid 3 500 "
       "short\nEffect 0\n",
       "Effect 0\n"},
      {"layer 0 cleared after a fill",
       "ColorFill 200 40 10 0 0\nCgMid 0 300 w800\nCgMidClear 0\nEffect 0\n",
       "CgMid 2 400 short\nEffect 0\n"},
      {"a fill with nothing composed since",
       "CgFull bg\nCgMid 4 700 short\nColorModeSepia\nEffect 0\nColorFill 0 0 90 0 0\n",
       "Effect 0\n"},
      {"a fill still shown after CgFullClear",
       "CgFull bg\nCgMid 4 700 short\nEffect 0\nColorFill 250 250 250 0 0\nCgFullClear\n",
       "CgMid 2 300 short\nEffect 0\n"},
      {"a fill still shown after a new background",
       "ColorFill 250 250 250 0 0\nCgFull bg\nCgMid 2 300 short\n", "Effect 0\n"},
      {"the layers CgFullClear took out, pattern",
       "CgFull bg\nCgMid 1 300 short\nEffect 0\nCgFullClear\nCgMid 5 700 w600\nEffectPattern p\n",
       "CgMidMove 1 200\nEffectPattern p\n"},
      {"the layers CgFullClear took out, init",
       "CgFull bg\nCgMid 1 300 short\nEffect 0\nCgFullClear\nCgMid 5 700 w600\nCgDrawInit\nCgDraw "
       "0\n",
       "CgDrawInit\nCgDraw 0\n"},
      {"no background after CgFullClear",
       "CgFull bg\nCgMid 1 300 short\nEffect 0\nCgFullClear\nCgMid 5 700 w600\nEffect 0\n",
       "Effect 0\n"},
      {"CgMidAuto, a short sprite", "CgFull bg\nCgMidAuto 3 short\nCgMidAuto 6 eye\nEffect 0\n",
       "Effect 0\n"},
  };
  vm_host_.AddPicture("eye", 300, 500, SpriteSheet(300, 0xA0A020));
  for (const Case& c : cases) {
    vm_host_.record.Clear();
    Load(std::string(c.before) + Utf8(u8"太郎「一」\n") + c.after + Utf8(u8"太郎「二」\n") +
         "CgFull bg2\nCgMid 0 100 short\nEffect 0\n" + Utf8(u8"花子「三」\n"));
    vm_.Run(STEP_MODE_RUN);
    const SaveRecord saved = vm_host_.record;
    Renderer* renderer = vm_host_.renderer.get();
    const uint64_t scene = SceneChecksum(vm_.WorkSurface(), renderer, kStageBottom);
    vm_.Run(STEP_MODE_RUN);
    const uint64_t next = SceneChecksum(vm_.WorkSurface(), renderer, kStageBottom);
    vm_.Run(STEP_MODE_RUN);

    vm_host_.record = saved;
    vm_.RebuildScreen();
    EXPECT_EQ(SceneChecksum(vm_host_.screen, renderer, kStageBottom), scene)
        << c.name << ": the load";
    vm_.Seek(saved.play.message_position);
    vm_.Run(STEP_MODE_RUN);
    vm_.Run(STEP_MODE_RUN);
    EXPECT_EQ(SceneChecksum(vm_.WorkSurface(), renderer, kStageBottom), next)
        << c.name << ": the play after it";
  }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ScenarioVMScene, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) {
                           return i.param ? "RGB555" : "XRGB32";
                         });

using ScenarioVMRebuild = PictureTest;

// A layer stands where it stood: CgMid records the y it computed.
TEST_F(ScenarioVMRebuild, LayersComeBackWhereTheyStood) {
  Load("CgFull bg\nCgMid 1 400 short\nCgMidXY 5 10 20\nEffect 0\n");
  vm_.Run(STEP_MODE_RUN);
  const uint64_t scene = SceneChecksum(vm_.WorkSurface(), vm_host_.renderer.get());
  vm_.RebuildScreenFromSave();
  EXPECT_EQ(vm_.Layer(1).y, 216);
  EXPECT_EQ(SceneChecksum(vm_.WorkSurface(), vm_host_.renderer.get()), scene);
}

// The rebuild draws the layers of the draw order by their index, whatever the
// recorded layer numbers say, and passes over damaged entries.
TEST_F(ScenarioVMRebuild, TheDrawOrderIsRebuiltByLayerIndex) {
  vm_host_.AddPicture("chara", 200, 576, SpriteSheet(200, 0x406080));
  LoadBytes(PayloadAssembler());
  PlayState& play = Play();
  std::strcpy(play.background, "bg");
  play.layer_order_count = 3;
  for (int k = 0; k < 20; ++k) play.layer_order[k] = -1;
  play.layer_order[0] = 3;
  play.layer_order[1] = 25;  // out of range, from a damaged save
  play.layer_order[2] = 0;
  play.layer_x[3] = 120;
  play.layer_y[3] = 40;
  std::strcpy(play.layer_names[3], "chara");
  play.layer_x[0] = 500;
  play.layer_y[0] = 40;
  play.layer_marks[0] = 12;  // what a colour fill leaves in layer 0's number
  std::strcpy(play.layer_names[0], "chara");
  vm_.RebuildScreen();
  EXPECT_EQ(vm_host_.Calls("Load"),
            (std::vector<std::string>{"Load bg", "Load chara", "Load chara"}));
  EXPECT_EQ(vm_.Layer(3).x, 120);
  EXPECT_STREQ(vm_.Layer(0).name, "chara");
  EXPECT_EQ(vm_.Layer(12).name[0], 0);
  EXPECT_EQ(Transitions().size(), 1u);
  EXPECT_STREQ(vm_.BackgroundName(), "bg");
}

TEST_F(ScenarioVMRebuild, AColourFillComesBackAndAMissingBackgroundLeavesBlack) {
  Load("CgFull bg\nColorFill 10 20 30 0 0\n");
  vm_.Run(STEP_MODE_RUN);
  EXPECT_STREQ(vm_.BackgroundName(), "") << "a colour is no picture of the define table";
  const uint32_t fill = RawPixel(vm_.BackgroundSurface(), 5, 5);
  vm_.BackgroundSurface()->Fill(0xFFFFFF, nullptr);
  vm_host_.calls.clear();
  vm_.RebuildScreenFromSave();
  EXPECT_EQ(RawPixel(vm_.BackgroundSurface(), 5, 5), fill);
  EXPECT_STREQ(vm_.BackgroundName(), "");
  EXPECT_TRUE(vm_host_.Calls("Load").empty());
  EXPECT_TRUE(Transitions().empty())
      << "a game saved on another screen is rebuilt without a transition";

  Play().colour_background = 0;
  std::strcpy(Play().background, "gone");
  vm_host_.calls.clear();
  vm_.RebuildScreen();
  EXPECT_EQ(vm_host_.Calls("Load"), std::vector<std::string>{"Load gone"});
  EXPECT_EQ(RawPixel(vm_.BackgroundSurface(), 5, 5), 0u);
  EXPECT_EQ(Transitions().size(), 1u) << "the HUD and the layers still show";
}

// Where the fill's colour is read from: kept apart by this program, or only
// in layer 0's name in a record written without it, where a layer on layer 0
// leaves no colour to find.
TEST_F(ScenarioVMRebuild, TheFillColourIsFoundWhereTheRecordKeepsIt) {
  struct Case {
    const char* name;
    bool kept;
    bool layer0_placed;
    uint32_t colour;
  } cases[] = {
      {"kept apart, layer 0 placed", true, true, 0x785A3C},
      {"only in layer 0's name", false, false, 0x0A141E},
      {"only in layer 0's name, layer 0 placed", false, true, 0},
  };
  DrawSurface* want = vm_host_.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  want->Create(4, 4);
  for (const Case& c : cases) {
    LoadBytes(PayloadAssembler());
    PlayState& play = Play();
    play = PlayState{};
    play.colour_background = 1;
    play.fill_kept = c.kept ? 1 : 0;
    const uint8_t kept[3] = {0x3C, 0x5A, 0x78};
    std::memcpy(play.fill_colour, kept, 3);
    std::strcpy(play.layer_names[0], c.layer0_placed ? "short" : "\x1e\x14\x0a");
    for (int32_t& entry : play.layer_order) entry = -1;
    play.layer_order_count = c.layer0_placed ? 1 : 0;
    play.layer_order[0] = c.layer0_placed ? 0 : -1;
    vm_.RebuildScreenFromSave();
    want->Fill(c.colour, nullptr);
    EXPECT_EQ(RawPixel(vm_.BackgroundSurface(), 5, 5), RawPixel(want, 0, 0)) << c.name;
  }
}

}  // namespace
