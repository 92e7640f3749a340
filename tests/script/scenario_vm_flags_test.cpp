// scenario_vm_flags_test.cpp: flag arithmetic and tests in the four flag
// spaces, random ranges, string flags, calls and returns, replay markers,
// Program, the queries and the save-slot texts.
#include <climits>
#include <set>

#include "platform/random.h"
#include "vm_fixture.h"

namespace {

using ScenarioVMFlags = VmTest;

// Results wrap at 32 bits: INT_MAX + 1 becomes INT_MIN and 0x40000000 * 4 becomes 0. Division
// truncates toward zero, so -7 / 2 is -3 with remainder -1. A zero divisor leaves the flag as it
// was, and INT_MIN / -1, undefined as a plain C++ expression, must give INT_MIN with remainder 0.
TEST_F(ScenarioVMFlags, ArithmeticWithALiteralAndWithASecondFlag) {
  struct Case {
    int place;  // 0 add, 1 sub, 2 mul, 3 div, 4 rem, 5 set
    int32_t a, b, expected;
  } cases[] = {
      {0, INT_MAX, 1, INT_MIN},
      {1, INT_MIN, 1, INT_MAX},
      {2, 0x40000000, 4, 0},
      {2, -3, 7, -21},
      {3, -7, 2, -3},
      {4, -7, 2, -1},
      {3, 7, -2, -3},
      {4, 7, -2, 1},
      {3, 9, 0, 9},
      {4, 9, 0, 9},
      {3, INT_MIN, -1, INT_MIN},
      {4, INT_MIN, -1, 0},
      {5, 3, -8, -8},
  };
  // 25 to 30 with a literal; 49 to 54 with a second flag, and with the literal
  // the compiler lets stand in the second flag's place.
  enum Form { kLiteral, kSecondFlag, kLiteralInFlagPlace };
  for (const Case& c : cases) {
    for (Form form : {kLiteral, kSecondFlag, kLiteralInFlagPlace}) {
      // The place is added to the base opcode, so multiplication is 27 with a literal and 51 with
      // a second flag. All three forms must agree on the result.
      PayloadAssembler a;
      if (form == kSecondFlag)
        a.Op(49 + c.place).Local(1).Local(2);
      else if (form == kLiteralInFlagPlace)
        a.Op(49 + c.place).Local(1).Value(c.b);
      else
        a.Op(25 + c.place).Local(1).I32(c.b);
      LoadBytes(a);
      Local(1) = c.a;
      Local(2) = c.b;
      vm_.Run(STEP_MODE_RUN);
      EXPECT_EQ(Local(1), c.expected) << c.place << " " << c.a << " " << c.b << " form " << form;
    }
  }
}

// Opcode 35 takes its maximum as a literal and can return it; opcode 55 takes it from a flag and
// stops one short, so 1 to 6 yields 1 to 5. When the maximum is not above the minimum, as in 6 to
// 1 or 4 to 2, the minimum comes back.
TEST_F(ScenarioVMFlags, RandomRangesIncludeOrExcludeTheMaximum) {
  struct Case {
    int op;
    int32_t min, max, low, high;
  } cases[] = {
      {35, 1, 6, 1, 6}, {35, 5, 5, 5, 5}, {35, 6, 1, 6, 6}, {55, 1, 6, 1, 5}, {55, 4, 2, 4, 4}};
  // A fixed seed makes the 300 draws repeatable, so a value missing from the set is a real change
  // in behaviour and not bad luck.
  platform::SeedRandom(12345);
  for (const Case& c : cases) {
    PayloadAssembler a;
    a.Op(c.op).Local(1).I32(c.min);
    if (c.op == 35)
      a.I32(c.max);
    else
      a.Local(2);
    LoadBytes(a);
    std::set<int32_t> seen;
    for (int i = 0; i < 300; ++i) {
      Local(2) = c.max;
      vm_.Restart();
      vm_.Run(STEP_MODE_RUN);
      seen.insert(Local(1));
    }
    EXPECT_EQ(*seen.begin(), c.low) << c.op << " " << c.min << ".." << c.max;
    EXPECT_EQ(*seen.rbegin(), c.high) << c.op << " " << c.min << ".." << c.max;
    // With both ends already checked, a set of exactly high - low + 1 values leaves no room for a
    // gap.
    EXPECT_EQ(static_cast<int32_t>(seen.size()), c.high - c.low + 1);
  }
}

// One step of a test instruction: whether it jumped to the label (offset 100).
TEST_F(ScenarioVMFlags, RelationsOverTheThreeGroupsAndTheFourFlagSpaces) {
  // Each row is one opcode offset from the group's base: equal, not equal, less, greater, less or
  // equal, greater or equal. The columns follow the order of the pairs below.
  const bool outcome[6][3] = {// a < b, a == b, a > b
                              {false, true, false}, {true, false, true}, {true, false, false},
                              {false, false, true}, {true, true, false}, {false, true, true}};
  const int32_t pairs[3][2] = {{1, 2}, {2, 2}, {3, 2}};
  // Base 37 jumps on a comparison with a literal, 43 does the same but as a call that stores a
  // return address, and 56 compares two flags. The tag picks the table the first flag is read
  // from.
  struct Group {
    int base;
    uint8_t tag;
  } groups[] = {{37, '>'}, {37, '?'}, {37, 'B'}, {37, 'C'},
                {43, '>'}, {43, '?'}, {56, '>'}, {56, '?'}};
  for (const Group& g : groups) {
    for (int place = 0; place < 6; ++place) {
      for (int p = 0; p < 3; ++p) {
        FakeVmHost host;
        vm_.SetVmHost(&host);
        const int32_t a = pairs[p][0], b = pairs[p][1];
        PayloadAssembler code;
        code.Op(g.base + place).U8(g.tag).U16(9);
        if (g.base == 56)
          code.Local(10);
        else
          code.I32(b);
        code.I32(100);
        // The label must lie inside the code. The code starts at offset 12 and the instruction
        // takes at most 12 bytes, so offset 100 falls on one of these one-byte instructions.
        for (int i = 0; i < 100; ++i) code.Op(5);
        LoadBytes(code);
        // Only the table named by the tag receives a; the others hold 0 at the same index. Reading
        // the wrong table then gives a different answer for pairs such as 2 and 2.
        host.record.play.local_flags[9] = g.tag == '>' ? a : 0;
        host.system.global_flags[9] = g.tag == '?' ? a : 0;
        host.system.cg_seen[9] = g.tag == 'B' ? a : 0;
        host.system.scene_seen[9] = g.tag == 'C' ? a : 0;
        host.record.play.local_flags[10] = b;
        // The sum is opcode 1, flag 3, compared operand 4 and label 4. A flag as second operand is
        // a byte shorter than a literal, hence the 1 taken off for base 56. It must be computed
        // before Step moves the pointer.
        const int after = vm_.InstructionPointer() + 1 + 3 + 4 + 4 - (g.base == 56 ? 1 : 0);
        vm_.Step(STEP_MODE_RUN);
        const bool jumped = vm_.InstructionPointer() == 100;
        EXPECT_EQ(jumped, outcome[place][p])
            << g.base + place << " tag " << g.tag << " " << a << "," << b;
        if (!jumped) {
          EXPECT_EQ(vm_.InstructionPointer(), after);
        }
        if (g.base == 43) {
          EXPECT_EQ(host.record.play.call_depth, jumped ? 1 : 0);
        }
        if (g.base == 43 && jumped) {
          EXPECT_EQ(host.record.play.return_stack[0], after);
        }
      }
    }
  }
}

TEST_F(ScenarioVMFlags, SeenSceneIndexesPastTheTableReadAsZero) {
  PayloadAssembler a;
  // The compared value is 0, so the jump to 40 is taken only if index 150 reads as 0. The
  // instruction ends at 24 and the padding runs to 54, which puts the label inside the code.
  a.Op(kOpFlagCheck).U8('C').U16(150).I32(0).I32(40);
  for (int i = 0; i < 30; ++i) a.Op(5);
  LoadBytes(a);
  vm_host_.system.cg_seen[50] = 1;  // the memory right after scene_seen would be other tables
  vm_.Step(STEP_MODE_RUN);
  EXPECT_EQ(vm_.InstructionPointer(), 40) << "150 reads as 0, which equals 0";
}

TEST_F(ScenarioVMFlags, NestedCallsStopAtDepthTenAndReturnsBeyondShowTheBox) {
  PayloadAssembler a;
  // The instruction sits at offset 12, the start of the code, and is 5 bytes long, so each level
  // stores 17 as its return address.
  a.Op(kOpGosub).I32(12);  // calls itself
  LoadBytes(a);
  for (int i = 0; i < 10; ++i) vm_.Step(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.record.play.call_depth, 10);
  EXPECT_TRUE(vm_host_.boxes.empty());
  // With ten levels in use, the eleventh call reports the limit and execution falls through to the
  // next instruction instead of jumping.
  vm_.Step(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.record.play.call_depth, 10);
  ASSERT_EQ(vm_host_.boxes.size(), 1u);
  const std::string box = Utf8(u8"GOSUBで飛べる限界を超えました");
  EXPECT_EQ(vm_host_.boxes[0], box);
  EXPECT_EQ(vm_.InstructionPointer(), 17) << "the eleventh call is not taken";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(vm_host_.record.play.return_stack[i], 17);

  PayloadAssembler r;
  r.Op(kOpReturn).Op(kOpFlagSet).Local(1).I32(1);
  LoadBytes(r);
  vm_host_.boxes.clear();
  vm_host_.record.play.call_depth = 0;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.boxes.size(), 1u);
  EXPECT_EQ(Local(1), 1) << "a Return at depth 0 goes on after itself";

  vm_host_.boxes.clear();
  // A depth above ten must not be used as an index into return_stack. The Return shows its box,
  // leaves the number alone and goes on.
  vm_host_.record.play.call_depth = 200;  // from a damaged save
  vm_.Restart();
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.boxes.size(), 1u);
  EXPECT_EQ(vm_host_.record.play.call_depth, 200);
}

TEST_F(ScenarioVMFlags, CompiledGosubAndReturnComeBack) {
  // The total of 11 needs the subroutine to run once and control to come back for the 10. Without
  // the Goto, execution would run into the subroutine a second time.
  Load("Gosub sub\nFlagAdd f1 10\nGoto end\nLabel sub\nFlagAdd f1 1\nReturn\nLabel end\n");
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 11);
  EXPECT_EQ(vm_host_.record.play.call_depth, 0);
}

TEST_F(ScenarioVMFlags, VideoStartRecordsOnceAndVideoEndEndsOnlyAReplay) {
  Load("FlagSet f9 1\nVideoStart 3\nFlagAdd f1 1\nVideoEnd\nFlagSet f2 1\n");
  vm_host_.record.play.music_number = 12;
  std::strcpy(vm_host_.record.play.background, "a_background_name_longer_than_19");
  vm_.Run(STEP_MODE_RUN);
  SystemDataPayload& sys = vm_host_.system;
  EXPECT_EQ(sys.scene_seen[3], 1);
  // The stored position is the instruction after the marker: 12 for the start of the code, 8 for
  // FlagSet and 2 for VideoStart, which makes 22. The background name is cut to its first 19
  // characters.
  EXPECT_EQ(sys.replay_positions[3], 12 + 8 + 2);
  EXPECT_EQ(sys.replay_music[3], 12);
  EXPECT_STREQ(sys.replay_backgrounds[3], "a_background_name_l");
  EXPECT_GE(vm_host_.system_saves, 1);
  EXPECT_EQ(Local(2), 1) << "VideoEnd outside a replay is passed over";

  // A value the code would never store shows whether a second pass writes to the entry.
  sys.replay_positions[3] = 999;
  vm_.Restart();
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(sys.replay_positions[3], 999) << "a seen scene is not recorded again";

  // The true position goes back before the replay, which jumps to it. StartReplay clears the
  // current record first, then restores the recorded music, so f9 reads 0 afterwards.
  sys.replay_positions[3] = 22;
  vm_host_.calls.clear();
  ASSERT_EQ(vm_.StartReplay(3), 1);
  EXPECT_EQ(vm_host_.Calls("ClearCurrent").size(), 1u);
  EXPECT_EQ(vm_host_.Calls("PlayBgm"), std::vector<std::string>{"PlayBgm 12 1 1"});
  EXPECT_EQ(vm_host_.scene, 7);
  EXPECT_EQ(vm_host_.mode, 8);
  EXPECT_EQ(vm_.replay_flag(), 1);
  // In a replay VideoEnd stops the run, so f1 is raised but the FlagSet f2 behind it is not
  // reached.
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 1);
  EXPECT_EQ(Local(2), 0);
  EXPECT_EQ(Local(9), 0) << "the replay starts after its marker, in a cleared record";
  EXPECT_EQ(vm_host_.scene, 9);
  EXPECT_EQ(vm_.StartReplay(4), 0) << "a scene never seen";
  EXPECT_EQ(vm_.StartReplay(100), 0);
}

TEST_F(ScenarioVMFlags, VideoStartAnimeReturnsToItsCallerOutsideAReplay) {
  // Outside a replay VideoStartAnime marks the scene as seen and then acts as a Return. That is
  // why f1 stays 0 while f2, set after the Gosub, becomes 1.
  Load(
      "Gosub scene\nFlagSet f2 1\nGoto end\nLabel scene\nVideoStartAnime 4\nFlagSet f1 "
      "1\nVideoEnd\nReturn\n"
      "Label end\n");
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.system.scene_seen[4], 1);
  EXPECT_EQ(Local(1), 0);
  EXPECT_EQ(Local(2), 1);
}

TEST_F(ScenarioVMFlags, GlobalFlagChangesSaveTheSystemDataButQueriesDoNot) {
  Load("FlagSet g3 7\ntimeGetTime g4\nFlagSet f1 2\n");
  vm_.Step(STEP_MODE_RUN);
  EXPECT_EQ(Global(3), 7);
  EXPECT_EQ(vm_host_.system_saves, 1);
  // The clock value ends up in g4, a global flag, yet the save count stays at 1: the query writes
  // its result without saving the system data.
  clock_->Set(123456);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Global(4), 123456);
  EXPECT_EQ(vm_host_.system_saves, 1);
}

TEST_F(ScenarioVMFlags, QueriesReadTheKeySkipModeAndEffectSetting) {
  // SkipGet first: the key press ends skipping at the end of its step.
  Load("SkipGet f2\nCtrlGet f1\nConfigGetEffect f3\nGetSEPPlayNow f4\n");
  vm_host_.key = 17;
  vm_host_.mode = 6;
  vm_host_.system.effect_mode = 2;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 1);
  EXPECT_EQ(Local(2), 1);
  EXPECT_EQ(Local(3), 2);
  EXPECT_EQ(Local(4), 0);
}

TEST_F(ScenarioVMFlags, FlagCgMarksThePictureTheFlagNamesOutsideAReplay) {
  PayloadAssembler a;
  a.Op(kOpFlagCg).Local(1);
  LoadBytes(a);
  Local(1) = 1399;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.system.cg_seen[1399], 1);
  EXPECT_EQ(vm_host_.system_saves, 1);
  // These values lie outside the picture table, whose last tested index is 1399. The unchanged
  // save count shows that each was passed over.
  for (int32_t v : {1400, -1, INT_MAX}) {
    Local(1) = v;
    vm_.Restart();
    vm_.Run(STEP_MODE_RUN);
  }
  EXPECT_EQ(vm_host_.system_saves, 1);
  Local(1) = 5;
  vm_.SetReplayMode(1);
  vm_.Restart();
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.system.cg_seen[5], 0) << "a replay changes nothing";
}

TEST_F(ScenarioVMFlags, FlagWindowHearsOfEveryChangedFlagInDebugMode) {
  scratch_.Write("tv2_sce.txt", "FlagSet g2 1\nF2FAdd f3 g2\ntimeGetTime f4\n");
  ASSERT_EQ(vm_.LoadScenario("tv2_sce", 3), 1);
  ASSERT_EQ(vm_.LoadScenario("tv2_sce", 1), 1);
  vm_.Restart();
  vm_.Run(STEP_MODE_RUN);
  // Each entry gives the flag's space and number, '?' for global and '>' for local. The time query
  // also writes a flag, f4, but is not reported.
  EXPECT_EQ(vm_host_.Calls("FlagChanged"),
            (std::vector<std::string>{"FlagChanged ?2", "FlagChanged >3"}));
}

// Joining s2 to itself must read the old text and not its own growing end, which gives "abcabc". A
// double-byte character is dropped whole when one byte is left, and 150 bytes are cut to 100,
// which leaves no terminator in the entry.
TEST_F(ScenarioVMFlags, StringFlagsCopyAndJoinWithinTheirHundredBytes) {
  const std::string ninety_nine(99, 'x');
  PayloadAssembler a;
  a.Op(kOpStringSet)
      .U16(1)
      .Text("abc")  // StringSet s1 abc
      .Op(kOpS2SSet)
      .U16(2)
      .U16(1)  // S2SSet s2 s1
      .Op(kOpS2SConnect)
      .U16(2)
      .U16(2)  // S2SConnect s2 s2
      .Op(kOpS2TextConnect)
      .U16(2)
      .Text("!")  // S2TextConnect s2 !
      .Op(kOpStringSet)
      .U16(3)
      .Text(ninety_nine)
      .Op(kOpS2TextConnect)
      .U16(3)
      .Text("\x82\xa0")  // a double-byte character does not fit the last byte
      .Op(kOpStringSet)
      .U16(4)
      .Text(std::string(150, 'y'))
      .Op(kOpStringSet)
      .U16(121)
      .Text("bad")  // past the table: nothing written
      .Op(kOpS2SSet)
      .U16(5)
      .U16(500);
  LoadBytes(a);
  // The source index 500 is outside the table, so this text must survive the copy into s5.
  std::strcpy(vm_host_.record.play.string_flags[5], "keep");
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(StringFlag(1), "abc");
  EXPECT_EQ(StringFlag(2), "abcabc!");
  EXPECT_EQ(StringFlag(3), ninety_nine);
  EXPECT_EQ(StringFlag(4), std::string(100, 'y'));
  EXPECT_EQ(StringFlag(5), "keep");
}

TEST_F(ScenarioVMFlags, SaveSlotDateTitleAndMemo) {
  Load(Utf8(
      u8"SaveStatus 題名 メモ\nAutoSave\nSaveGetDate s1 0\nSaveGetDate s2 1\nSaveGetTitle s3 0\n"
      u8"SaveGetMemo s4 0\nSaveGetTitle s5 299\nSaveGetDate s6 300\n"));
  SaveRecord& slot0 = vm_host_.slots[0];
  // Two steps run SaveStatus and AutoSave, which fills slot 0. The date is then overwritten by
  // hand so that the later queries have a fixed value to format.
  vm_.Step(STEP_MODE_RUN);
  vm_.Step(STEP_MODE_RUN);
  ASSERT_EQ(slot0.used, 1);
  slot0.year = 2026;
  slot0.month = 3;
  slot0.day = 9;
  slot0.hour = 7;
  slot0.minute = 5;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(StringFlag(1), "2026/03/09 07:05");
  // Slot 1 has not been saved, and slot 300 below gives the same row of zeros, so a script gets
  // text of the usual shape in both cases.
  EXPECT_EQ(StringFlag(2), "0000/00/00 00:00");
  const std::string title = platform::ToCp932(Utf8(u8"題名"));
  const std::string memo = platform::ToCp932(Utf8(u8"メモ"));
  EXPECT_EQ(StringFlag(3), title);
  EXPECT_EQ(StringFlag(4), memo);
  EXPECT_EQ(StringFlag(5), "");
  EXPECT_EQ(StringFlag(6), "0000/00/00 00:00");
}

// A fresh host for each action keeps calls and scenes from mixing. A null note skips the call
// checks, and actions that enter scene 1 must also fade the music.
TEST_F(ScenarioVMFlags, ProgramActions) {
  struct Case {
    int action;
    int scene;
    const char* note;
  } cases[] = {
      {0, 1, "Scene 1 enter"}, {2, 17, "Scene 17"}, {3, 1, "Scene 1 enter"}, {7, 7, nullptr}};
  for (const Case& c : cases) {
    FakeVmHost host;
    vm_.SetVmHost(&host);
    PayloadAssembler a;
    a.Op(kOpProgram).I32(c.action).I32(0).Op(kOpFlagSet).Local(1).I32(1);
    LoadBytes(a);
    host.key = 5;
    vm_.Run(STEP_MODE_RUN);
    EXPECT_EQ(host.scene, c.scene) << c.action;
    EXPECT_EQ(host.record.play.local_flags[1], 0) << c.action << ": Program ends the run";
    if (c.note) {
      EXPECT_EQ(host.Calls("Scene"), std::vector<std::string>{c.note}) << c.action;
      if (c.scene == 1) {
        EXPECT_EQ(host.Calls("FadeBgm"), std::vector<std::string>{"FadeBgm 3"});
      }
    }
  }
}

TEST_F(ScenarioVMFlags, ProgramOneRestartsAndRunsFromTheFirstInstruction) {
  PayloadAssembler a;
  // FlagAdd takes 8 bytes, FlagCheck 12 and Program 9, so from 12 the code reaches 41, the label.
  // The first pass finds 1 and restarts; the second finds 2 and jumps there. Flags therefore
  // survive the restart.
  a.Op(kOpFlagAdd)
      .Local(1)
      .I32(1)
      .Op(kOpFlagCheck)
      .Local(1)
      .I32(2)
      .I32(41)
      .Op(kOpProgram)
      .I32(1)
      .I32(0);
  ASSERT_EQ(a.Here(), 41) << "the final opcode 1";
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 2);
}

TEST_F(ScenarioVMFlags, AScenarioThatOnlyRestartsItselfEndsWhenTheWindowCloses) {
  PayloadAssembler a;
  a.Op(kOpProgram).I32(1).I32(0);
  LoadBytes(a);
  // The script never ends by itself. The host asks to quit at the fifth pump, so the restart has
  // to pump messages; the step limit bounds the run.
  vm_.SetStepLimit(1000);
  vm_host_.quit_after_pumps = 5;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.scene, 17);
  EXPECT_EQ(vm_host_.pumps, 5);
}

TEST_F(ScenarioVMFlags, AmbientChannelsAreCheckedBeforeAnythingChanges) {
  // Channels 0 and 22 are refused with a box each and 21 is accepted. The last statement stops 21
  // channels, one call for each.
  Load("SEPLAD 21 rain\nSEPLAD 0 wind\nSEPLSAD 22\nSEPLSADALL\n");
  vm_.Step(STEP_MODE_RUN);
  EXPECT_STREQ(vm_host_.record.play.sound_names[21], "rain");
  EXPECT_EQ(vm_host_.Calls("Se "), std::vector<std::string>{"Se rain 0x190000"});
  vm_.Step(STEP_MODE_RUN);
  vm_.Step(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.boxes.size(), 2u);
  EXPECT_STREQ(vm_host_.record.play.sound_names[0], "");
  vm_.Step(STEP_MODE_RUN);
  EXPECT_STREQ(vm_host_.record.play.sound_names[21], "");
  EXPECT_EQ(vm_host_.Calls("StopSe").size(), 21u);
}

}  // namespace
