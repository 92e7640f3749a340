// scenario_vm_picture_test.cpp: the picture instructions on real surfaces:
// layer placement, sprites cut at the edge, draw order and colour modes, the
// transitions by skip mode, the colour fill and its fade, the CG surfaces, and
// indexes, names and pictures that are refused.
#include <algorithm>
#include <functional>

#include "picture_fixture.h"

namespace {

using ScenarioVMPicture = PictureTest;

TEST_F(ScenarioVMPicture, LayersArePlacedByCentreAndStandOnTheStage) {
  // The record has to be in place before the cases for "eye" run, because its 500 decides their
  // row: 616 - 500 = 116.
  UseDefines("SMPC eye 1 500 3 4 5 6\n");
  ASSERT_NE(defines_.FindMepachi("eye"), nullptr);

  // The play state records where each sprite stands, so a load puts it back there.
  struct Case {
    // A sheet holds picture and mask side by side, so the sprite is half as wide: "w800" is 400
    // wide and centred on 512 starts at 312. The stage ends at row 616, so a 400-row sprite starts
    // at 216. One taller than the stage is held at row 40, and one wider than the screen at column
    // 0.
    const char* name;
    std::function<void(PayloadAssembler&)> emit;
    int layer;
    int32_t x, y;
  } cases[] = {
      {"CgMid 0 at 512, 800 wide",
       [](PayloadAssembler& a) { a.Op(kOpCgMid).U8(0).I32(512).Text("w800"); }, 0, 312, 40},
      {"CgMidAuto 2, 300-pixel sprite",
       [](PayloadAssembler& a) { a.Op(kOpCgMidAuto).U8(2).Text("w600"); }, 2, 362, 40},
      {"CgMidAuto 0, 300-pixel sprite",
       [](PayloadAssembler& a) { a.Op(kOpCgMidAuto).U8(0).Text("w600"); }, 0, 2, 40},
      {"extended CgMidAuto 7", [](PayloadAssembler& a) { a.Op(kOpLayerAuto).U8(7).Text("w600"); },
       7, 316, 40},
      {"taller than the stage",
       [](PayloadAssembler& a) { a.Op(kOpCgMid).U8(1).I32(100).Text("tall"); }, 1, 50, 40},
      {"shorter: stands on the stage",
       [](PayloadAssembler& a) { a.Op(kOpCgMid).U8(4).I32(100).Text("short"); }, 4, 50, 216},
      {"CgMidAuto, shorter", [](PayloadAssembler& a) { a.Op(kOpCgMidAuto).U8(3).Text("short"); }, 3,
       666, 216},
      {"wider than the screen", [](PayloadAssembler& a) { a.Op(kOpCgMidAuto).U8(12).Text("huge"); },
       12, 0, 516},
      {"a blink record gives the row",
       [](PayloadAssembler& a) { a.Op(kOpCgMid).U8(5).I32(400).Text("eye"); }, 5, 325, 116},
      {"CgMidAuto with a blink record",
       [](PayloadAssembler& a) { a.Op(kOpCgMidAuto).U8(6).Text("eye"); }, 6, 252, 116},
  };
  for (const Case& c : cases) {
    PayloadAssembler a;
    c.emit(a);
    RunBytes(a);
    // The live layer and the play record must agree, since drawing uses one and a later load the
    // other.
    EXPECT_EQ(vm_.Layer(c.layer).x, c.x) << c.name;
    EXPECT_EQ(vm_.Layer(c.layer).y, c.y) << c.name;
    EXPECT_EQ(Play().layer_x[c.layer], c.x) << c.name;
    EXPECT_EQ(Play().layer_y[c.layer], c.y) << c.name;
    EXPECT_EQ(Play().layer_marks[c.layer], c.layer) << c.name;
  }
}

// A sprite drawn at x is the sheet's left half through its right half; past
// the left edge it loses the columns that left the screen, and at or beyond
// minus its width nothing is drawn and no rectangle turns inside out.
TEST_F(ScenarioVMPicture, SpritesAreMaskedAndCutAtTheLeftEdge) {
  // At -50 the sprite keeps its columns 50 to 400 and is drawn at 0. At -399 one column is left
  // and at -400 none. INT32_MIN cannot be negated in 32 bits, so it tests that the cut is worked
  // out without overflow. At 900 the whole sprite is passed on, though it reaches past the right
  // edge.
  struct Case {
    int32_t x;
    SurfaceRect sprite;  // the part of the sprite expected on screen
    int32_t at;
  } cases[] = {
      {312, {0, 0, 400, 576}, 312},  {0, {0, 0, 400, 576}, 0}, {-50, {50, 0, 400, 576}, 0},
      {-399, {399, 0, 400, 576}, 0}, {-400, {0, 0, 0, 0}, 0},  {INT32_MIN, {0, 0, 0, 0}, 0},
      {900, {0, 0, 400, 576}, 900},
  };
  for (const Case& c : cases) {
    vm_host_.calls.clear();
    PayloadAssembler a;
    // Sleep ends the first Run with just the background drawn. The test copies that surface as the
    // base of the expected picture, and the second Run then adds the sprite. Several tests below
    // use the same split.
    a.Op(kOpCgFull).Text("bg").Op(kOpEffect).U8(0).Op(kOpSleep).Value(1);
    a.Op(kOpCgMid).U8(0).I32(512).Text("w800").Op(kOpCgMidMove).U8(0).I32(c.x).Op(kOpEffect).U8(0);
    LoadBytes(a);
    vm_.Run(STEP_MODE_RUN);
    DrawSurface* want = CopyOf(vm_.WorkSurface());
    vm_.Run(STEP_MODE_RUN);
    // An empty part means the result must equal the bare background.
    if (c.sprite.x1 > c.sprite.x0) DrawSprite(want, "w800", c.at, 40, c.sprite);
    ExpectSamePicture(vm_.WorkSurface(), want, "cut_" + std::to_string(c.x));
    // The blink animation is told the real x, even when it is negative and the sprite is cut.
    EXPECT_EQ(vm_host_.Calls("StartBlink").back(), "StartBlink 0 w800 " + std::to_string(c.x));
  }
}

// Colour mode k acts on what was drawn before layer k.
TEST_F(ScenarioVMPicture, ColourModesActBeforeTheLayerAtTheirEntry) {
  // The panel covers the rows below the stage, from 616 to the bottom of the screen.
  const SurfaceRect panel{0, 616, 1024, 768};
  struct Case {
    const char* name;
    bool before_layer;
    int mode;
    std::function<void(DrawSurface*)> apply;
  } cases[] = {
      {"sepia before the layer", true, 3, [](DrawSurface* s) { s->Sepia(nullptr); }},
      {"dark after the layer", false, 1, [](DrawSurface* s) { s->MulColor(0x204080, nullptr); }},
      {"light before the layer", true, 2,
       [](DrawSurface* s) { s->ScreenColor(0x204080, nullptr); }},
      {"mono after the layer", false, 4, [](DrawSurface* s) { s->GreyWeighted(nullptr); }},
      {"no such mode", true, 9, [](DrawSurface*) {}},
  };
  for (const Case& c : cases) {
    PayloadAssembler a;
    a.Op(kOpCgFull).Text("bg").Op(kOpEffect).U8(0).Op(kOpSleep).Value(1);
    // The three bytes 0x80, 0x40 and 0x20 form the colour 0x204080, with the first byte lowest.
    if (c.before_layer) a.Op(kOpColorMode).I32(c.mode).U8(0x80).U8(0x40).U8(0x20);
    a.Op(kOpCgMid).U8(0).I32(512).Text("w800");
    if (!c.before_layer) a.Op(kOpColorMode).I32(c.mode).U8(0x80).U8(0x40).U8(0x20);
    a.Op(kOpEffect).U8(0);
    LoadBytes(a);
    vm_.Run(STEP_MODE_RUN);
    DrawSurface* want = CopyOf(vm_.WorkSurface());
    vm_.Run(STEP_MODE_RUN);
    // The order of these two calls decides the expected result: a mode queued first changes the
    // background alone, while one queued after the layer changes the sprite as well.
    if (c.before_layer) c.apply(want);
    DrawSprite(want, "w800", 312, 40, {0, 0, 400, 576});
    if (!c.before_layer) c.apply(want);
    want->Fill(0x602020, &panel);  // the panel Effect draws again at its end
    ExpectSamePicture(vm_.WorkSurface(), want, c.name);
  }
}

TEST_F(ScenarioVMPicture, ColourModeZeroDrawsThePanelAndEffectKeepsTheSceneCopy) {
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpColorMode).I32(0).U8(0).U8(0).U8(0).Op(kOpEffect).U8(0);
  RunBytes(a);
  // Background, colour mode 0 and the tail each draw the panel.
  EXPECT_EQ(vm_host_.Calls("Panel").size(), 3u);
  // The scene copy holds the work surface from row 40 down, moved up to row 0. That is 728 rows,
  // so the last 40 rows of the copy stay black.
  const SurfaceRect scene{0, 40, 1024, 768};
  DrawSurface* want = vm_host_.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  want->Create(1024, 768);
  want->Fill(0, nullptr);
  want->Blt(0, 0, vm_.WorkSurface(), &scene);
  ExpectSamePicture(vm_.SceneCopy(), want, "scene_copy");
  EXPECT_EQ(vm_host_.weather_refreshes, 1);
}

TEST_F(ScenarioVMPicture, TheDrawOrderKeepsOnePlacePerLayer) {
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg");
  a.Op(kOpCgMid).U8(3).I32(100).Text("short").Op(kOpCgMid).U8(3).I32(200).Text("short");
  a.Op(kOpCgMid).U8(5).I32(600).Text("short").Op(kOpCgMidAuto).U8(7).Text("short");
  RunBytes(a);
  ASSERT_EQ(Play().layer_order_count, 3);
  // Layer 3 is placed twice but keeps its first place in the order, and -1 marks the end. Its x
  // comes from the second placement: 200 - 50 = 150.
  EXPECT_EQ((std::vector<int32_t>(Play().layer_order, Play().layer_order + 4)),
            (std::vector<int32_t>{3, 5, 7, -1}));
  EXPECT_EQ(Play().colour_mode_count, 3) << "a layer placed again counts once";
  EXPECT_EQ(Play().layer_x[3], 150);
}

// A new game's play state is all zeros: its unused draw-order entries do not
// count as layer 0.
TEST_F(ScenarioVMPicture, LayerZeroIsPlacedInAFreshPlayState) {
  PayloadAssembler a;
  // Layer 0 is the telling case, because an unused entry of zero looks just like it. A search that
  // went beyond the count would find it already placed and leave the count at 0.
  a.Op(kOpCgMid).U8(0).I32(512).Text("w800");
  RunBytes(a);
  EXPECT_EQ(Play().layer_order_count, 1);
  EXPECT_EQ(Play().layer_order[0], 0);
}

TEST_F(ScenarioVMPicture, RemovingALayerShiftsOnlyTheColourModesAfterIt) {
  // A colour mode is stored under the number of layers placed so far. Mode 3 therefore goes to
  // entry 0, and mode 4, queued after two layers, to entry 2.
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg");
  a.Op(kOpColorMode).I32(3).U8(1).U8(1).U8(1);  // entry 0: before layer 3
  a.Op(kOpCgMid).U8(3).I32(100).Text("short");
  a.Op(kOpCgMid).U8(5).I32(600).Text("short");
  a.Op(kOpColorMode).I32(4).U8(2).U8(2).U8(2);  // entry 2: before layer 7
  a.Op(kOpCgMid).U8(7).I32(800).Text("short");
  // The Sleep separates setup from removal, so the release counter can be read between the two
  // runs.
  a.Op(kOpSleep).Value(1).Op(kOpCgMidClear).U8(5);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  const int released = vm_host_.sheets_released;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.sheets_released, released + 1)
      << "the animations let go before the picture goes";
  ASSERT_EQ(Play().layer_order_count, 2);
  EXPECT_EQ((std::vector<int32_t>(Play().layer_order, Play().layer_order + 3)),
            (std::vector<int32_t>{3, 7, -1}));
  // Before the removal the entries are 3, -1, 4. Layer 5 held the second place, so what stood
  // after it moves down by one and the freed end becomes -1.
  EXPECT_EQ((std::vector<int32_t>(Play().colour_mode_types, Play().colour_mode_types + 3)),
            (std::vector<int32_t>{3, 4, -1}))
      << "the mode before layer 3 stays; the one before layer 7 moves with it";
  EXPECT_EQ(Play().colour_mode_red[1], 2);
  EXPECT_EQ(Play().colour_mode_count, 3) << "the colour-mode index does not change";
  EXPECT_EQ(Play().layer_names[5][0], 0);
  EXPECT_EQ(Play().layer_marks[5], 0);
  EXPECT_EQ(vm_.LayerPicture(5), nullptr);
  EXPECT_FALSE(vm_host_.Calls("StopBlink 5").empty());
}

// Effect 2 survives skipping in Effect but not in CgDraw; the effects with
// parameters fill the record as each instruction does.
TEST_F(ScenarioVMPicture, TransitionsBySkipMode) {
  // Mode 6 is skipping. The recorded text is the effect number, then seven parameters, then a
  // pattern name where there is one.
  struct Case {
    const char* name;
    std::function<void(PayloadAssembler&)> emit;
    int mode;
    const char* transition;
  } cases[] = {
      {"Effect 30", [](PayloadAssembler& a) { a.Op(kOpEffect).U8(30); }, 1,
       "Transition 30 0 0 0 0 0 0 0"},
      {"Effect 30 in skip", [](PayloadAssembler& a) { a.Op(kOpEffect).U8(30); }, 6,
       "Transition 0 0 0 0 0 0 0 0"},
      {"Effect 2 in skip", [](PayloadAssembler& a) { a.Op(kOpEffect).U8(2); }, 6,
       "Transition 2 0 0 0 0 0 0 0"},
      {"CgDraw 5", [](PayloadAssembler& a) { a.Op(kOpCgDraw).U8(5); }, 1,
       "Transition 5 0 0 0 0 0 0 0"},
      {"CgDraw 2 in skip", [](PayloadAssembler& a) { a.Op(kOpCgDraw).U8(2); }, 6,
       "Transition 0 0 0 0 0 0 0 0"},
      {"CModeFlash",
       [](PayloadAssembler& a) {
         // The duration is the last operand here but the first parameter of the transition, so 700
         // comes before the 1 to 6. In skip it is replaced by 10 while the other values are kept.
         a.Op(kOpCModeFlash).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(700);
       },
       1, "Transition 72 700 1 2 3 4 5 6"},
      {"CModeFlash in skip",
       [](PayloadAssembler& a) {
         a.Op(kOpCModeFlash).I32(1).I32(2).I32(3).I32(4).I32(5).I32(6).I32(700);
       },
       6, "Transition 0 10 1 2 3 4 5 6"},
      {"EffectFlash", [](PayloadAssembler& a) { a.Op(kOpEffectFlash).U16(300); }, 1,
       "Transition 71 300 0 0 0 0 0 0"},
      {"EffectFlash in skip", [](PayloadAssembler& a) { a.Op(kOpEffectFlash).U16(300); }, 6,
       "Transition 71 10 0 0 0 0 0 0"},
      {"EffectShake",
       [](PayloadAssembler& a) { a.Op(kOpEffectShake).U16(8).U16(4).U16(30).U16(500); }, 1,
       "Transition 70 8 4 30 500 0 0 0"},
      {"EffectShake in skip",
       [](PayloadAssembler& a) { a.Op(kOpEffectShake).U16(8).U16(4).U16(30).U16(500); }, 6,
       "Transition 0 8 4 30 500 0 0 0"},
      {"EffectPattern", [](PayloadAssembler& a) { a.Op(kOpEffectPattern).Text("wipe01"); }, 1,
       "Transition 50 0 0 0 0 0 0 0 wipe01"},
      {"EffectPattern in skip", [](PayloadAssembler& a) { a.Op(kOpEffectPattern).Text("wipe01"); },
       6, "Transition 0 0 0 0 0 0 0 0 wipe01"},
  };
  for (const Case& c : cases) {
    // Each case gets its own VM, so parameters left by one instruction cannot show up in the next.
    // Such a VM needs its own picture state before it runs, and its tables are released at the end
    // of the case. The host is shared, so its call list is cleared.
    ScenarioVM vm;
    vm.SetVmHost(&vm_host_);
    vm_host_.calls.clear();
    vm_host_.mode = c.mode;
    PayloadAssembler a;
    c.emit(a);
    const std::vector<uint8_t> p = a.Build();
    ASSERT_EQ(vm.LoadPayload(p.data(), static_cast<int>(p.size())), 1);
    ASSERT_EQ(vm.CreatePictureState(), 1);
    vm.Restart();
    vm.Run(STEP_MODE_RUN);
    EXPECT_EQ(Transitions(), std::vector<std::string>{c.transition}) << c.name;
    vm.ReleaseTables();
  }
}

// EffectPattern draws the layers by number and ignores the colour modes.
TEST_F(ScenarioVMPicture, EffectPatternIgnoresColourModes) {
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpCgDrawInit).Op(kOpSleep).Value(1);
  // Mode 3 turned the picture sepia in the colour mode test above. Here the expected picture is
  // the plain background with an unchanged sprite, so the queued mode must have no effect.
  a.Op(kOpColorMode)
      .I32(3)
      .U8(0)
      .U8(0)
      .U8(0)
      .Op(kOpCgMid)
      .U8(0)
      .I32(512)
      .Text("w800")
      .Op(kOpEffectPattern)
      .Text("p");
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  DrawSurface* want = CopyOf(vm_.WorkSurface());
  vm_.Run(STEP_MODE_RUN);
  DrawSprite(want, "w800", 312, 40, {0, 0, 400, 576});
  ExpectSamePicture(vm_.WorkSurface(), want, "pattern");
}

TEST_F(ScenarioVMPicture, ColorFillFadesInSixteenStepsOnTheClock) {
  PayloadAssembler a;
  // The operands are the three colour bytes, the fade time and the effect number. 160 ms over
  // sixteen steps gives 10 ms a step.
  a.Op(kOpColorFill).U8(10).U8(20).U8(30).U16(160).U16(40);
  // The clock may already have counted sleeps, so the test compares the difference.
  const uint64_t slept = clock_->slept();
  RunBytes(a);
  EXPECT_EQ(clock_->slept() - slept, 160u) << "sixteen sleeps of 10 ms";
  std::vector<std::string> shown;
  for (const auto& c : vm_host_.calls)
    if (c.rfind("Present", 0) == 0 || c.rfind("Transition", 0) == 0) shown.push_back(c);
  // Seventeen full presents are one more than the number of fade steps. The closing transition is
  // effect 2, not the 40 in the instruction, which is used when there is no fade.
  std::vector<std::string> want(17, "Present all");
  want.push_back("Transition 2 0 0 0 0 0 0 0");
  EXPECT_EQ(shown, want);
  // Music is serviced once in each step, so it keeps running while the fade holds up the script.
  EXPECT_EQ(vm_host_.music_services, 16);
  EXPECT_EQ(RawPixel(vm_.BackgroundSurface(), 500, 300), RawPixel(vm_.WorkSurface(), 500, 300));
  EXPECT_EQ(RawPixel(vm_host_.screen, 500, 300), RawPixel(vm_.WorkSurface(), 500, 300));
  EXPECT_EQ(Play().colour_background, 1);
  EXPECT_EQ(Play().layer_marks[0], 12);
  // The play record keeps the fill colour in the name field of layer 0 as raw bytes: 10, 20 and 30
  // are 0x0a, 0x14 and 0x1e. They are not text, so the comparison takes exactly three bytes.
  EXPECT_EQ(std::string(Play().layer_names[0], 3), std::string("\x0a\x14\x1e", 3));
  EXPECT_EQ(vm_host_.Calls("StopFull").size(), 1u);
  EXPECT_EQ(vm_host_.Calls("Panel").size(), 1u) << "the panel goes back onto the work surface";
}

TEST_F(ScenarioVMPicture, ColorFillWithoutFadePlaysItsEffectAndInSkipEffectTwo) {
  // A fade time of 0 plays the effect given in the instruction. In skip the fade of 160 is left
  // out, effect 2 is used instead and nothing is presented step by step.
  struct Case {
    int mode;
    int fade;
    const char* transition;
  } cases[] = {{1, 0, "Transition 40 0 0 0 0 0 0 0"}, {6, 160, "Transition 2 0 0 0 0 0 0 0"}};
  for (const Case& c : cases) {
    vm_host_.calls.clear();
    vm_host_.mode = c.mode;
    PayloadAssembler a;
    a.Op(kOpColorFill).U8(10).U8(20).U8(30).U16(c.fade).U16(40);
    RunBytes(a);
    EXPECT_EQ(Transitions(), std::vector<std::string>{c.transition});
    EXPECT_TRUE(vm_host_.Calls("Present").empty());
  }
}

TEST_F(ScenarioVMPicture, CgInitRectPutsTheSceneBackFortyRowsDown) {
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpEffect).U8(0).Op(kOpSleep).Value(1);
  a.Op(kOpCgInitRect).Value(10).Value(20).Value(30).Value(40);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  DrawSurface* want = CopyOf(vm_.WorkSurface());
  // Blackening the work surface proves that the rectangle comes from the stored scene copy, which
  // the earlier Effect made, and not from what was already on screen.
  vm_.WorkSurface()->Fill(0, nullptr);
  vm_.Run(STEP_MODE_RUN);
  // The operands are x, y, width and height in scene rows. Row 20 of the scene is row 60 of the
  // screen, so the rectangle runs from 10,60 to 40,100 and the rest stays black.
  const SurfaceRect keep{10, 60, 40, 100};
  DrawSurface* black = vm_host_.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  black->Create(1024, 768);
  black->Fill(0, nullptr);
  black->Blt(10, 60, want, &keep);
  ExpectSamePicture(vm_.WorkSurface(), black, "init_rect");
}

TEST_F(ScenarioVMPicture, CgSurfacesLoadDrawAndShow) {
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpEffect).U8(0).Op(kOpSleep).Value(1);
  // Both loads name slot 3. The second fails, so slot 3 must still hold "cg1" for the draws that
  // follow.
  a.Op(kOpCgLoad).I32(3).Text("cg1").Op(kOpCgLoad).I32(3).Text("missing");
  // The operands are slot, target x and y, source x and y, then width and height. Unlike
  // CgInitRect, the rows are used as they stand, without adding 40.
  a.Op(kOpCgDrawKey).I32(3).Value(100).Value(100).Value(0).Value(0).Value(200).Value(100);
  // Slot 0 stands for the work surface itself, so this copies a 50 by 50 block from one place on
  // it to another.
  a.Op(kOpCgDrawKey).I32(0).Value(600).Value(100).Value(0).Value(300).Value(50).Value(50);
  a.Op(kOpCgDrawColorDodge).I32(3).Value(100).Value(300).Value(20).Value(0).Value(100).Value(100);
  a.Op(kOpCgDrawBlendPattern)
      .I32(3)
      .Value(300)
      .Value(300)
      .Value(0)
      .Value(0)
      .Value(200)
      .Value(100)
      .Value(20)
      .Value(0);
  // Slot 25 is outside the table. Nothing is drawn, but the operands are still read, or the next
  // instruction would start at the wrong byte.
  a.Op(kOpCgDrawKey).I32(25).Value(0).Value(0).Value(0).Value(0).Value(10).Value(10);
  // The area starts at -20 and is 400 wide, so what remains on screen runs from 0 to 380; rows 90
  // to 290 are kept whole.
  a.Op(kOpCgShow).Value(-20).Value(90).Value(400).Value(200).Op(kOpSleep).Value(1);
  a.Op(kOpCgUnLoad).I32(3).Op(kOpFlagSet).Local(1).I32(1);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  DrawSurface* want = CopyOf(vm_.WorkSurface());
  vm_.Run(STEP_MODE_RUN);
  EXPECT_STREQ(Play().picture_slot_names[3], "cg1")
      << "a picture that did not load changes nothing";

  DrawSurface* cg = vm_host_.renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  vm_host_.LoadPicture(cg, "cg1");
  const SurfaceRect all{0, 0, 200, 100}, from_work{0, 300, 50, 350}, dodge{20, 0, 120, 100};
  // The draws are repeated in script order with the surface's own calls. Rectangles here end in
  // right and bottom edges, so a source at 20 that is 100 wide ends at 120.
  want->BltKey(100, 100, cg, &all, 0xFF00FF);
  want->BltKey(600, 100, want, &from_work, 0xFF00FF);
  want->BltDodge(100, 300, cg, &dodge);
  want->BltMasked(300, 300, cg, &all, cg, 20, 0);
  ExpectSamePicture(vm_.WorkSurface(), want, "cg_draws");
  EXPECT_EQ(vm_host_.Calls("Present"), std::vector<std::string>{"Present 0,90-380,290"});
  EXPECT_EQ(RawPixel(vm_host_.screen, 150, 150), RawPixel(vm_.WorkSurface(), 150, 150));

  // The third run unloads the slot. Its name is emptied and its surface drops to width 0, and f1
  // shows that the script went on.
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Play().picture_slot_names[3][0], 0);
  EXPECT_EQ(vm_.CgSurface(3)->Width(), 0);
  EXPECT_EQ(Local(1), 1);
}

// Indexes outside the tables change nothing and every operand is still read.
TEST_F(ScenarioVMPicture, LayerIndexesNamesAndColourModesOutOfRangeArePassedOver) {
  PayloadAssembler a;
  a.Op(kOpCgMid).U8(25).I32(100).Text("short").Op(kOpCgMidAuto).U8(20).Text("short");
  a.Op(kOpCgMidMove).U8(20).I32(5).Op(kOpCgMidXY).U8(200).I32(5).I32(6).Op(kOpCgMidClear).U8(30);
  a.Op(kOpCgMid).U8(2).I32(100).Text("a_name_of_twenty_by");   // 19 bytes
  a.Op(kOpCgMid).U8(3).I32(100).Text("a_name_of_twenty_byt");  // 20 bytes: refused
  // The host offers pictures under these names, so a layer that stays empty was refused for the
  // length of its name and not because loading failed.
  vm_host_.AddPicture("a_name_of_twenty_by", 200, 400, SpriteSheet(200, 0x808080));
  vm_host_.AddPicture("a_name_of_twenty_byt", 200, 400, SpriteSheet(200, 0x808080));
  const std::string long_name(260, 'n');  // one byte more than the record holds
  vm_host_.AddPicture(long_name, 1024, 768, BackgroundColour);
  a.Op(kOpCgFull).Text(long_name).Op(kOpCgLoad).I32(4).Text(long_name);
  // This flag is set only if each refused instruction consumed exactly its own operands.
  a.Op(kOpFlagSet).Local(1).I32(1);
  RunBytes(a);
  EXPECT_EQ(Local(1), 1);
  EXPECT_EQ(Play().layer_order_count, 1);
  EXPECT_STREQ(Play().layer_names[2], "a_name_of_twenty_by");
  EXPECT_EQ(Play().layer_names[3][0], 0);
  EXPECT_EQ(vm_host_.Calls("Load a_name_of_twenty_byt").size(), 0u) << "refused before loading";
  EXPECT_EQ(vm_host_.Calls("Load " + long_name).size(), 0u) << "background and CG names too";
  EXPECT_EQ(Play().background[0], 0);

  // Place and remove until the colour-mode index passes the table.
  PayloadAssembler b;
  b.Op(kOpCgFull).Text("bg");
  // Placing a layer raises the colour-mode index and removing it does not lower it again.
  // Twenty-one rounds therefore carry the index to the end of the table with no layer left, and
  // the mode that follows must be dropped, not written past the end.
  for (int i = 0; i < 21; ++i) b.Op(kOpCgMid).U8(0).I32(100).Text("short").Op(kOpCgMidClear).U8(0);
  b.Op(kOpColorMode).I32(3).U8(0).U8(0).U8(0).Op(kOpFlagSet).Local(2).I32(2);
  RunBytes(b);
  EXPECT_EQ(Local(2), 2);
  EXPECT_GE(Play().colour_mode_count, 20);
  EXPECT_TRUE(std::all_of(std::begin(Play().colour_mode_types), std::end(Play().colour_mode_types),
                          [](int32_t m) { return m == -1; }));
}

// A picture that does not load leaves the picture it would have replaced.
TEST_F(ScenarioVMPicture, APictureThatFailsToLoadLeavesThePreviousOne) {
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpCgMid).U8(4).I32(300).Text("short").Op(kOpSleep).Value(1);
  a.Op(kOpCgFull)
      .Text("missing")
      .Op(kOpCgMid)
      .U8(4)
      .I32(700)
      .Text("missing")
      .Op(kOpCgMidAuto)
      .U8(4)
      .Text("nope");
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  // Checksums of the pixels are taken before the failing loads, since a name alone would not show
  // that a surface had been cleared or partly overwritten.
  const uint64_t background = PictureChecksum(vm_.BackgroundSurface());
  const uint64_t layer = PictureChecksum(vm_.LayerPicture(4));
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(PictureChecksum(vm_.BackgroundSurface()), background);
  EXPECT_STREQ(vm_.BackgroundName(), "bg");
  EXPECT_STREQ(Play().background, "bg");
  ASSERT_NE(vm_.LayerPicture(4), nullptr);
  EXPECT_EQ(PictureChecksum(vm_.LayerPicture(4)), layer);
  // The old position is 300 - 50 = 250. A failed load that still moved the layer would leave 650.
  EXPECT_EQ(vm_.Layer(4).x, 250);
  EXPECT_STREQ(vm_.Layer(4).name, "short");
  EXPECT_EQ(Play().layer_x[4], 250);
  EXPECT_EQ(Play().layer_order_count, 1);
}

// A new background clears the layers and lets every animation go first.
TEST_F(ScenarioVMPicture, ANewBackgroundClearsTheLayersAndMarksThePictureSeen) {
  // The order of these lines gives each picture its index in cg_seen: "bg" is 0 and "bg2" is 1.
  UseDefines("FlagCGNameSet bg\nFlagCGNameSet bg2\n");
  PayloadAssembler a;
  a.Op(kOpCgFull).Text("bg").Op(kOpCgMid).U8(4).I32(300).Text("short").Op(kOpCgFull).Text("bg2");
  RunBytes(a);
  EXPECT_EQ(vm_host_.system.cg_seen[0], 1);
  EXPECT_EQ(vm_host_.system.cg_seen[1], 1);
  EXPECT_EQ(vm_host_.system_saves, 0) << "the seen marks are saved with the system data later";
  EXPECT_EQ(vm_.LayerPicture(4), nullptr);
  EXPECT_EQ(vm_.Layer(4).name[0], 0);
  EXPECT_EQ(Play().layer_names[4][0], 0);
  EXPECT_EQ(Play().layer_order_count, 0);
  // Each of the two CgFull instructions stops the animations, including the first, when no layer
  // had been placed yet.
  EXPECT_EQ(vm_host_.Calls("StopBlink all").size(), 2u);
  EXPECT_GE(vm_host_.sheets_released, 2) << "the old background and the layer's picture";
}

TEST_F(ScenarioVMPicture, CgFullClearDropsTheBackgroundButKeepsItsLiveName) {
  PayloadAssembler a;
  // The clear empties the record's background name, the surface and the draw order, while the live
  // background name and the layer's own entry remain. Code that asks whether a background is shown
  // must therefore not rely on the live name.
  a.Op(kOpCgFull).Text("bg").Op(kOpCgMid).U8(1).I32(300).Text("short").Op(kOpCgFullClear);
  RunBytes(a);
  EXPECT_EQ(Play().background[0], 0);
  EXPECT_EQ(vm_.BackgroundSurface()->Width(), 0);
  EXPECT_STREQ(vm_.BackgroundName(), "bg");
  EXPECT_EQ(Play().layer_order_count, 0);
  EXPECT_STREQ(vm_.Layer(1).name, "short") << "the layers stay";
  EXPECT_EQ(vm_host_.Calls("StopFull").size(), 1u);
}

}  // namespace
