// scenario_vm_text_ops_test.cpp: free text, the message font, the display
// depth, movies, music and sound effects, message lines, hand-overs, event
// areas and choices as the host sees them.
#include <functional>

#include "picture_fixture.h"
#include "platform/sj_literal.h"

namespace {

using ScenarioVMText = PictureTest;

// TextOut changes the screen and presents nothing; TextDraw presents only its
// rectangle, cut to the screen.
TEST_F(ScenarioVMText, FreeTextIsDrawnByOneInstructionAndPresentedByAnother) {
  // Operand order for both TextOut and TextDraw is x, y, width, height.
  PayloadAssembler a;
  a.Op(kOpTextInit).I32(300).I32(60);
  // The tag E says that an index into the payload's texts follows. The Sleep ends the first Run
  // here, so the screen can be examined before a TextDraw has been read.
  a.Op(kOpTextOut).I32(100).I32(200).I32(300).I32(60).U8('E').Text("abc").Op(kOpSleep).Value(1);
  a.Op(kOpTextDraw).I32(100).I32(200).I32(300).I32(60);
  // The corner is cut but the far edge stays where it was: -10 + 50 = 40, hence 0,0-40,40.
  a.Op(kOpTextDraw).I32(-10).I32(-10).I32(50).I32(50);
  // x plus width does not fit in 32 bits here, yet the edges must come out as 1024 and 768, not as
  // wrapped negative numbers.
  a.Op(kOpTextDraw).I32(1000).I32(700).I32(INT32_MAX).I32(INT32_MAX);
  // A rectangle wholly to the right of the screen, and the next one with a negative width, must
  // give no Present. The list below therefore has four entries for six draws.
  a.Op(kOpTextDraw).I32(2000).I32(0).I32(10).I32(10);
  a.Op(kOpTextDraw).I32(0).I32(0).I32(-5).I32(10);
  // TextOutSet stores the rectangle that TextDrawDefault presents: 20 + 100 = 120 and 30 + 40 =
  // 70.
  a.Op(kOpTextOutSet).I32(20).I32(30).I32(100).I32(40).Op(kOpTextDrawDefault);
  const uint64_t before = PictureChecksum(vm_host_.screen);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_NE(PictureChecksum(vm_host_.screen), before) << "the text is on the screen surface";
  EXPECT_TRUE(vm_host_.Calls("Present").empty()) << "and not yet in the window";
  EXPECT_NE(RawPixel(vm_host_.screen, 102, 210), 0u);
  EXPECT_EQ(RawPixel(vm_host_.screen, 99, 210), 0u) << "the key colour is left out";
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.Calls("Present"),
            (std::vector<std::string>{"Present 100,200-400,260", "Present 0,0-40,40",
                                      "Present 1000,700-1024,768", "Present 20,30-120,70"}));
}

TEST_F(ScenarioVMText, TextOutTakesAStringFlagOrAResolvedTextAndTheDefaultRectangle) {
  std::strcpy(Play().string_flags[3], "xy");
  PayloadAssembler a;
  // Only the Step below executes this one. Its surface has to be measured before the next TextInit
  // gives the layout another size.
  a.Op(kOpTextInit).I32(5000).I32(0);  // bounded to the screen: 1024 x 1
  a.Op(kOpFlagSet).Local(1).I32(1);
  a.Op(kOpTextInit).I32(200).I32(40);
  // The tag D takes a two-byte string flag number in place of a text index.
  a.Op(kOpTextOut).I32(0).I32(100).I32(200).I32(40).U8('D').U16(3);
  // The text @s3 names the same string flag, so this drawing at y 300 must match the one at y 100.
  a.Op(kOpTextOutSet).I32(0).I32(300).I32(200).I32(40).Op(kOpTextOutDefault).Text("@s3");
  a.Op(kOpTextOut).I32(0).I32(500).I32(200).I32(40).U8('D').U16(500);  // no such string flag: empty
  LoadBytes(a);
  vm_.Step(STEP_MODE_RUN);
  ASSERT_NE(vm_.FreeTextLayout().GetSurface(), nullptr);
  EXPECT_EQ(vm_.FreeTextLayout().GetSurface()->Width(), 1024);
  EXPECT_EQ(vm_.FreeTextLayout().GetSurface()->Height(), 1);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 1);
  // The string flag and the text naming it draw the same two boxes.
  for (int x = 0; x < 40; ++x)
    EXPECT_EQ(RawPixel(vm_host_.screen, x, 110), RawPixel(vm_host_.screen, x, 310)) << x;
  // Two blank areas would also have compared equal above, so ink has to be shown to exist.
  EXPECT_NE(RawPixel(vm_host_.screen, 2, 110), 0u);
  EXPECT_EQ(RawPixel(vm_host_.screen, 2, 510), 0u);
}

TEST_F(ScenarioVMText, TextDrawFlagPlacesTheRectangleByTwoFlags) {
  PayloadAssembler a;
  // The flags supply x and y only; width and height stay in the instruction. 30 + 100 = 130 and 40
  // + 20 = 60 give the one expected rectangle.
  a.Op(kOpFlagSet).Local(7).I32(30).Op(kOpFlagSet).Global(8).I32(40);
  a.Op(kOpTextDrawFlag).Local(7).Global(8).I32(100).I32(20);
  // A local number and then a global number out of range: each is logged and presents nothing.
  a.Op(kOpTextDrawFlag).Local(900).Global(8).I32(100).I32(20);
  a.Op(kOpTextDrawFlag).Local(7).Global(801).I32(100).I32(20);
  a.Op(kOpFlagSet).Local(1).I32(1);
  RunBytes(a);
  EXPECT_EQ(vm_host_.Calls("Present"), std::vector<std::string>{"Present 30,40-130,60"});
  EXPECT_EQ(Local(1), 1) << "bad flag numbers consume the rest of the instruction";
  EXPECT_NE(Log().find("900"), std::string::npos);
  EXPECT_NE(Log().find("801"), std::string::npos);
}

// The font instructions reach the message window; three of them act while a
// case is sought.
TEST_F(ScenarioVMText, FontInstructionsInRunAndSeekModes) {
  PayloadAssembler a;
  // A size of 0 selects the default, seen below as FontSize 24.
  a.Op(kOpFontSize)
      .U8(30)
      .Op(kOpFontSize)
      .U8(0)
      .Op(kOpFontChange)
      .Text("face1")
      .Op(kOpFontSetName)
      .Text("face2");
  // FontReset also reports itself as FontSize 24, so that entry survives in the seek although the
  // FontSize instruction does not act there. The Case is the place SeekCase looks for.
  a.Op(kOpFontReset).Op(kOpCase).U8(1);
  std::vector<std::string> want = {"FontSize 30", "FontSize 24", "FontFace face1", "FontAdd face2",
                                   "FontSize 24"};
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.Calls("Font"), want);
  vm_host_.calls.clear();
  vm_.Restart();
  vm_.SeekCase(1);
  // The first two entries come from the FontSize instructions; the remaining three are the ones
  // that act in both modes.
  want.erase(want.begin(), want.begin() + 2);
  EXPECT_EQ(vm_host_.Calls("Font"), want) << "FontSize waits for run mode";
}

TEST_F(ScenarioVMText, AntiAliasingNeedsAFullColourDisplay) {
  // Only an operand of exactly 1 on a 24-bit display turns the option on. An operand of 2 counts
  // as off, and at 16 bits even a 1 is passed on as 0.
  struct Case {
    int bits;
    int v;
    int flag;
  } cases[] = {{24, 1, 1}, {24, 0, 0}, {24, 2, 0}, {16, 1, 0}, {16, 0, 0}};
  for (const Case& c : cases) {
    vm_host_.bits = c.bits;
    // The instruction passes 0 or 1, so a -1 left over shows that the host was not called.
    vm_host_.full_colour = -1;
    PayloadAssembler a;
    a.Op(kOpAntiAliasSet).U8(c.v).Op(kOpFlagSet).Local(1).I32(c.bits);
    RunBytes(a);
    EXPECT_EQ(vm_host_.full_colour, c.flag) << c.bits << " " << c.v;
    EXPECT_EQ(Local(1), c.bits) << "the next instruction is read after the operand";
  }
}

// PlayCutMovie waits up to 500 ms for the movie, asking once per sleep, and
// hands the rest of the wait to the game screen.
TEST_F(ScenarioVMText, CutMoviesWaitForTheirStartAndLoopsGoOn) {
  struct Case {
    uint8_t op;
    // Number of the poll that first reports the movie as playing; -1 means it never does.
    int starts_after;
    // Fake milliseconds spent in the instruction. Starting at the third poll leaves two sleeps
    // between polls, 20 ms together; a movie that never starts uses up the whole 500. The loop
    // form does not wait.
    uint32_t waited;
    bool mode_10;
    const char* call;
  } cases[] = {
      {kOpPlayCutMovie, -1, 500, true, "Movie op.mpg 10,20 300x200 slot 2"},
      {kOpPlayCutMovie, 3, 20, true, "Movie op.mpg 10,20 300x200 slot 2"},
      {kOpPlayCutMovieLoop, 1, 0, false, "MovieRecorded op.mpg 10,20 300x200 slot 2"},
  };
  for (const Case& c : cases) {
    vm_host_.calls.clear();
    vm_host_.mode = 1;
    // The fake compares a running count with the start poll, so a count left from the previous
    // case would start the movie too early.
    vm_host_.movie_polls = 0;
    vm_host_.movie_starts_after_polls = c.starts_after;
    PayloadAssembler a;
    // The operands are slot, x, y, width, height and the name.
    a.Op(c.op)
        .U16(2)
        .U16(10)
        .U16(20)
        .U16(300)
        .U16(200)
        .Text("op.mpg")
        .Op(kOpFlagSet)
        .Local(1)
        .I32(c.op);
    const uint32_t start = clock_->Now();
    RunBytes(a);
    EXPECT_EQ(clock_->Now() - start, c.waited) << c.call;
    // The prefix Movie also matches MovieInit, so this checks that initialising comes before
    // playing.
    EXPECT_EQ((std::vector<std::string>{"MovieInit", c.call}), vm_host_.Calls("Movie")) << c.call;
    EXPECT_EQ(vm_host_.mode == 10, c.mode_10) << c.call;
    EXPECT_EQ(Local(1), c.op) << "the run goes on";
  }
}

TEST_F(ScenarioVMText, MovieControlsAndReleaseWhileSeeking) {
  PayloadAssembler a;
  // The rate goes to the host with its slot. Pause also carries a slot operand, which must be read
  // to stay in step, but the host call has no argument for it.
  a.Op(kOpPlayMovieRateSet)
      .U16(4)
      .I32(15)
      .Op(kOpPlayMoviePause)
      .U16(4)
      .Op(kOpReleaseMovie)
      .Op(kOpCase)
      .U8(1);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.Calls("Movie"), (std::vector<std::string>{"MovieRate 4 15", "MoviePause",
                                                               "MovieStop -1", "MovieClose"}));
  vm_host_.calls.clear();
  vm_.Restart();
  // Rate and pause are passed over in a seek, while the release still stops and closes the movie.
  vm_.SeekCase(1);
  EXPECT_EQ(vm_host_.Calls("Movie"), (std::vector<std::string>{"MovieStop -1", "MovieClose"}));
}

TEST_F(ScenarioVMText, MusicFadesInWholeSecondsAndSkipSilencesOnlyTheOneShotEffect) {
  struct Case {
    // Writes the one instruction under test. The fade operand is in milliseconds and the host
    // takes seconds: 2500 becomes 2, and 400 is raised to 1 instead of falling to 0.
    std::function<void(PayloadAssembler&)> emit;
    // Scene mode during the run. In mode 6 the one-shot effect is dropped but the looping one
    // still starts.
    int mode;
    std::vector<std::string> calls;
  } cases[] = {
      {[](PayloadAssembler& a) { a.Op(kOpMusicStopFade).U16(400); }, 1, {"FadeBgm 1"}},
      {[](PayloadAssembler& a) { a.Op(kOpMusicStopFade).U16(2500); }, 1, {"FadeBgm 2"}},
      {[](PayloadAssembler& a) { a.Op(kOpSoundEffectPlay).Text("se01"); }, 6, {}},
      {[](PayloadAssembler& a) { a.Op(kOpSoundEffectPlay).Text("se01"); }, 1, {"Effect se01 0"}},
      {[](PayloadAssembler& a) { a.Op(kOpSoundEffectPlayLoop).Text("se02"); },
       6,
       {"Effect se02 1"}},
  };
  for (const Case& c : cases) {
    vm_host_.calls.clear();
    vm_host_.mode = c.mode;
    PayloadAssembler a;
    c.emit(a);
    RunBytes(a);
    std::vector<std::string> got;
    // Other host calls may be recorded during a run, so only fades and effects are compared.
    for (const auto& call : vm_host_.calls)
      if (call.rfind("FadeBgm", 0) == 0 || call.rfind("Effect ", 0) == 0) got.push_back(call);
    EXPECT_EQ(got, c.calls);
  }
}

// Voice lines play or stop the voice; speaker lines start the speaker's mouth.
TEST_F(ScenarioVMText, MessageLinesByKind) {
  struct Case {
    uint8_t op;
    std::vector<std::string> calls;
  } cases[] = {
      {kOpMessageVoiceSpeaker,
       {"StopMouth", "Push v01|spk|m", "BeginPage", "Voice v01", "Speaker spk"}},
      {kOpMessageSpeaker, {"StopMouth", "Push -|spk|m", "BeginPage", "StopVoice", "Speaker spk"}},
      {kOpMessageVoice, {"StopMouth", "Push v01|-|m", "BeginPage", "Voice v01"}},
      {kOpMessage, {"StopMouth", "Push -|-|m", "BeginPage", "StopVoice"}},
  };
  for (const Case& c : cases) {
    vm_host_.calls.clear();
    PayloadAssembler a;
    a.Op(c.op);
    // Operands come in the order voice, speaker, message, mark number; the opcode decides which of
    // the first two are present.
    if (c.op == kOpMessageVoiceSpeaker || c.op == kOpMessageVoice) a.Text("v01");
    if (c.op == kOpMessageVoiceSpeaker || c.op == kOpMessageSpeaker) a.Text("spk");
    a.Text("m").I32(12);
    RunBytes(a);
    // The whole list is compared, so the order counts and an extra host call fails the test. A
    // line without a voice stops the one still playing.
    EXPECT_EQ(vm_host_.calls, c.calls) << int(c.op);
    // The last operand, 12, selects the entry whose lowest bit marks the line as read.
    EXPECT_EQ(vm_host_.system.read_marks[12] & 1, 1);
  }
}

TEST_F(ScenarioVMText, MapLoadReturnsAtOnceAndEventStartOpensTheAreas) {
  PayloadAssembler a;
  a.Op(kOpMapLoad).Op(kOpEventStart);
  LoadBytes(a);
  // The fake counts message pumps; an unchanged count shows that Step returned before its usual
  // closing work.
  const int pumps = vm_host_.pumps;
  EXPECT_EQ(vm_.Step(STEP_MODE_RUN), kStepHandOver);
  EXPECT_EQ(vm_host_.pumps, pumps) << "no common tail";
  EXPECT_NE(vm_.last_opcode(), kOpMapLoad);
  EXPECT_EQ(Play().resume_flag, 1);
  EXPECT_EQ(vm_host_.mode, 16);
  // The next Step reads EventStart, so the instruction pointer had already moved past MapLoad at
  // the hand-over.
  EXPECT_EQ(vm_.Step(STEP_MODE_RUN), kOpEventStart);
  EXPECT_EQ(Local(0), -1);
  EXPECT_EQ(vm_host_.mode, 21);
}

TEST_F(ScenarioVMText, EventSetRefusesAreasPastTheTableOrNamingNoHitArea) {
  PayloadAssembler a;
  a.Op(kOpEventInit);
  // The fifth operand is the hit index: 549 is the highest one accepted, and 550 and -1 are
  // refused without using up an entry.
  a.Op(kOpEventSet).I32(1).I32(2).I32(3).I32(4).I32(549).I32(0);
  a.Op(kOpEventSet).I32(1).I32(2).I32(3).I32(4).I32(550).I32(0);
  a.Op(kOpEventSet).I32(1).I32(2).I32(3).I32(4).I32(-1).I32(0);
  // With the area already set, these make 21 for a table of 20. Entry 19 is therefore i = 18 with
  // hit index 118, and the set for 119 is refused.
  for (int i = 0; i < 20; ++i) a.Op(kOpEventSet).I32(i).I32(0).I32(1).I32(1).I32(100 + i).I32(0);
  a.Op(kOpFlagSet).Local(1).I32(1);
  RunBytes(a);
  EXPECT_EQ(vm_.EventAreaCount(), 20);
  EXPECT_EQ(vm_.GetEventArea(0).hit_index, 549);
  EXPECT_EQ(vm_.GetEventArea(19).hit_index, 118);
  EXPECT_EQ(Local(1), 1);
}

// A Select of eight shows six; every answer is read, so the cases follow.
TEST_F(ScenarioVMText, ASelectOfMoreThanSixIsClampedAndFinishesThePage) {
  struct Case {
    // The scene mode decides whether the menu buttons are redrawn, and with which of the last two
    // arguments set.
    int mode;
    const char* buttons;
  } cases[] = {{1, nullptr}, {6, "Buttons -1 1 0"}, {3, "Buttons -1 0 1"}};
  for (const Case& c : cases) {
    vm_host_.calls.clear();
    vm_host_.mode = c.mode;
    PayloadAssembler a;
    a.Op(kOpSelect).U8(8);
    for (int i = 0; i < 8; ++i) a.Text("answer" + std::to_string(i));
    a.Op(kOpCase).U8(8).Op(kOpFlagSet).Local(1).I32(8);
    LoadBytes(a);
    // A colour the black screen does not have, so the comparison below can tell that the work
    // surface was copied.
    vm_.WorkSurface()->Fill(0x123456, nullptr);
    vm_.Run(STEP_MODE_RUN);
    EXPECT_EQ(vm_host_.Calls("Choices"), std::vector<std::string>{"Choices 6"});
    // The space in the prefix keeps the "Choices 6" entry out of the count.
    EXPECT_EQ(vm_host_.Calls("Choice ").size(), 6u);
    EXPECT_EQ(vm_host_.Calls("FinishPage").size(), 1u);
    EXPECT_EQ(vm_host_.Calls("Buttons").size(), c.buttons ? 1u : 0u);
    if (c.buttons) {
      EXPECT_EQ(vm_host_.Calls("Buttons")[0], c.buttons);
    }
    EXPECT_EQ(RawPixel(vm_host_.screen, 3, 3), RawPixel(vm_.WorkSurface(), 3, 3))
        << "the work surface is shown";
    vm_.SeekCase(8);
    vm_.Run(STEP_MODE_RUN);
    EXPECT_EQ(Local(1), 8);
    // A flag left at 8 would let the next case pass without reaching its FlagSet.
    Local(1) = 0;
  }
}

}  // namespace
