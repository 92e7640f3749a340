// scenario_vm_test.cpp: the interpreter's frame: what ends a run, seeking a
// case, read marks, text references, restarting, the end of the code and
// damaged payloads, the running-scenario window's lines, aliases and areas.
#include <climits>
#include <filesystem>
#include <functional>

#include "platform/sj_literal.h"
#include "vm_fixture.h"

namespace {

using ScenarioVMRun = VmTest;

// After the instruction under test: FlagSet f5 1, so f5 tells whether the run
// went past it.
TEST_F(ScenarioVMRun, RunEndsExactlyAtSleepAndCodesFrom200) {
  // A case emits one instruction, and a FlagSet of f5 follows it. A run that stops at the
  // instruction leaves f5 at 0, and a run that goes past it sets f5 to 1.
  struct Case {
    const char* name;
    std::function<void(PayloadAssembler&)> emit;
    // True when the run must stop before the FlagSet behind the instruction.
    bool ends;
  };
  // Bytes without a handler follow the range rule as well: 210 ends the run, while 5 is stepped
  // over as a single byte. For entries that don't end the run, f5 also checks the operand length,
  // because a handler that consumes too few or too many bytes would make the interpreter decode
  // the trailing FlagSet from the wrong place.
  const Case cases[] = {
      {"Sleep", [](PayloadAssembler& a) { a.Op(kOpSleep).Value(10); }, true},
      {"byte 210 without handler", [](PayloadAssembler& a) { a.Op(210); }, true},
      {"byte 5 without handler", [](PayloadAssembler& a) { a.Op(5); }, false},
      {"PlayCutMovie",
       [](PayloadAssembler& a) {
         a.Op(kOpPlayCutMovie).U16(0).U16(0).U16(0).U16(10).U16(10).Text("m");
       },
       false},
      {"SkipStop", [](PayloadAssembler& a) { a.Op(kOpSkipStop); }, false},
      {"case outside a seek", [](PayloadAssembler& a) { a.Op(kOpCase).U8(1); }, true},
      {"MapLoad", [](PayloadAssembler& a) { a.Op(kOpMapLoad); }, true},
      {"TavrinLoad", [](PayloadAssembler& a) { a.Op(kOpTavrinLoad); }, true},
      {"EventStart", [](PayloadAssembler& a) { a.Op(kOpEventStart); }, true},
      {"KeyWaitMovie", [](PayloadAssembler& a) { a.Op(kOpKeyWaitMovie); }, true},
      {"KeyWait", [](PayloadAssembler& a) { a.Op(kOpKeyWait); }, true},
      {"Select", [](PayloadAssembler& a) { a.Op(kOpSelect).U8(2).Text("a").Text("b"); }, true},
      {"opcode 200 as Select", [](PayloadAssembler& a) { a.Op(kOpSelectPlain).U8(1).Text("a"); },
       true},
      {"message line", [](PayloadAssembler& a) { a.Op(kOpMessage).Text("m").I32(0); }, true},
      {"Program 7", [](PayloadAssembler& a) { a.Op(kOpProgram).I32(7).I32(0); }, true},
      {"VideoEnd outside a replay", [](PayloadAssembler& a) { a.Op(kOpVideoEnd); }, false},
      {"CgMid stepped over", [](PayloadAssembler& a) { a.Op(kOpCgMid).U8(1).I32(512).Text("p"); },
       false},
      {"TextOut with a string flag",
       [](PayloadAssembler& a) { a.Op(kOpTextOut).I32(0).I32(0).I32(1).I32(1).U8('D').U16(3); },
       false},
      {"TextOut with a text",
       [](PayloadAssembler& a) { a.Op(kOpTextOut).I32(0).I32(0).I32(1).I32(1).U8('E').Text("t"); },
       false},
      {"CgDrawBlendPattern",
       [](PayloadAssembler& a) {
         // One 32-bit operand and then eight value operands, all of which must be consumed before
         // the FlagSet of f5 can be decoded.
         a.Op(kOpCgDrawBlendPattern).I32(0);
         for (int i = 0; i < 8; ++i) a.Local(1);
       },
       false},
  };
  for (const Case& c : cases) {
    // A new host per case starts with f5 at 0, so a flag set by one case can't pass for a result
    // of the next. The interpreter itself is shared and has to be pointed at the new host before
    // the payload runs.
    FakeVmHost host;
    vm_.SetVmHost(&host);
    PayloadAssembler a;
    c.emit(a);
    a.Op(kOpFlagSet).Local(5).I32(1);
    LoadBytes(a);
    vm_.Run(STEP_MODE_RUN);
    // Compares "f5 still 0" with the expected ending, so one check covers both directions: a run
    // that stops too early and one that goes on too far.
    EXPECT_EQ(host.record.play.local_flags[5] == 0, c.ends) << c.name;
  }
}

// Code starts at offset 12, right behind the payload header, so a message as the first instruction
// is recorded at 12. Both positions name the message itself, not the instruction after it, so a
// saved game can show the line again.
TEST_F(ScenarioVMRun, FirstInstructionMessageEndsTheRunWithBothPositionsAt12) {
  Load(Utf8(u8"太郎「やあ」\nFlagSet f1 1\n"));
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.record.play.position, 12);
  EXPECT_EQ(vm_host_.record.play.message_position, 12);
  EXPECT_EQ(Local(1), 0);
  const std::vector<std::string> pushes = vm_host_.Calls("Push");
  ASSERT_EQ(pushes.size(), 1u);
  // The expected string mixes encodings on purpose: the part up to the speaker's name is converted
  // to code page 932, while the spoken text stays UTF-8. Converting the whole string would make
  // the comparison fail.
  const std::string expected = platform::ToCp932(Utf8(u8"Push -|太郎|")) + Utf8(u8"「やあ」");
  EXPECT_EQ(pushes[0], expected);
  EXPECT_EQ(vm_host_.Calls("StopVoice").size(), 1u);
  EXPECT_EQ(vm_.last_opcode(), kOpMessageSpeaker);
  // The second run picks up behind the message, so f1 turning from 0 to 1 shows that the first run
  // stopped exactly at the line and lost nothing after it.
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 1);
}

// Select with three answers; each case sets its flag and breaks to f4 = 4.
TEST_F(ScenarioVMRun, SeekCaseStopsAfterTheChosenCaseAndRunsOnFromThere) {
  // The Goto operands are absolute payload offsets, counted from the start of the header. All
  // three cases jump to 80, where the FlagSet of f4 begins. The ASSERT on Here() guards this:
  // changing an answer text or an operand above moves the target, and then the three 80s must
  // change too.
  PayloadAssembler a;
  a.Op(kOpSelect).U8(3).Text("yes").Text("no").Text("later");
  a.Op(kOpCase)
      .U8(1)
      .Op(kOpFlagSet)
      .Local(1)
      .I32(1)
      .Op(kOpMessage)
      .Text("line")
      .I32(0)
      .Op(kOpGoto)
      .I32(80);
  a.Op(kOpCase).U8(2).Op(kOpFlagSet).Local(2).I32(2).Op(kOpGoto).I32(80);
  a.Op(kOpCase).U8(3).Op(kOpFlagSet).Local(3).I32(3).Op(kOpGoto).I32(80);
  ASSERT_EQ(a.Here(), 80);
  a.Op(kOpFlagSet).Local(4).I32(4);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_.last_opcode(), kOpSelect);
  EXPECT_EQ(vm_host_.Calls("Choice"), (std::vector<std::string>{"Choices 3", "Choice 0 yes",
                                                                "Choice 1 no", "Choice 2 later"}));
  // Unlike a message line, the Select leaves position alone, here at its initial 0, and records
  // only message_position, which is the Select's own offset 12.
  EXPECT_EQ(vm_host_.record.play.position, 0);
  EXPECT_EQ(vm_host_.record.play.message_position, 12);
  // Seeking case 2 walks the code from behind the Select through case 1. The FlagSet there has no
  // effect, so f1 stays 0, but the message line on the way still sets its read mark.
  vm_.SeekCase(2);
  EXPECT_EQ(Local(1), 0);
  EXPECT_EQ(vm_host_.system.read_marks[0] & 1, 1)
      << "a message line passed by the seek is marked read";
  // The passed message line also moves message_position, from the Select at 12 to 36, the line's
  // place inside case 1.
  EXPECT_EQ(vm_host_.record.play.message_position, 36);
  EXPECT_EQ(vm_host_.Calls("Push").size(), 1u) << "only the Select's empty line";
  // The run starts right behind the label of case 2, sets f2, and its Goto jumps over case 3 to
  // the shared tail. That is why f3 stays 0 and f4 becomes 4.
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(2), 2);
  EXPECT_EQ(Local(3), 0);
  EXPECT_EQ(Local(4), 4);
}

// The same flow with offsets produced by the compiler: break has to lead behind endselect. Case 2
// sets f2, f1 stays 0 because case 1 was passed over, and f4 shows that the code after the Select
// was reached.
TEST_F(ScenarioVMRun, CompiledSelectSeeksItsCases) {
  Load(
      "Select\ncase yes\nFlagSet f1 1\nbreak\ncase no\nFlagSet f2 2\nbreak\nendselect\nFlagSet f4 "
      "4\n");
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_.last_opcode(), kOpSelect);
  vm_.SeekCase(2);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 0);
  EXPECT_EQ(Local(2), 2);
  EXPECT_EQ(Local(4), 4);
}

TEST_F(ScenarioVMRun, WhileSeekingOnlyTheMarkedInstructionsAct) {
  struct Case {
    const char* name;
    std::function<void(PayloadAssembler&)> emit;
    // Looks at the host after the seek and tells whether the instruction left its effect there.
    std::function<bool(FakeVmHost&)> acted;
    bool should_act;
  };
  // Instructions that change modes, animation state or read marks take effect during a seek, while
  // those that set flags, move control or play music are decoded and passed. The message line sits
  // between the two: it marks serial 7 as read but pushes no text to the window.
  const Case cases[] = {
      {"MemoryLoad", [](PayloadAssembler& a) { a.Op(kOpMemoryLoad); },
       [](FakeVmHost& h) { return h.record.play.local_flags[289] == 0; }, true},
      {"AnimeFullOff", [](PayloadAssembler& a) { a.Op(kOpAnimeFullOff); },
       [](FakeVmHost& h) { return h.record.play.full_face_animation == 0; }, true},
      {"AnimeKutiOn", [](PayloadAssembler& a) { a.Op(kOpAnimeKutiOn); },
       [](FakeVmHost& h) { return h.system.mouth_animation_on == 1; }, true},
      {"SkipStop", [](PayloadAssembler& a) { a.Op(kOpSkipStop); },
       [](FakeVmHost& h) { return h.mode == 1; }, true},
      {"KeyWait", [](PayloadAssembler& a) { a.Op(kOpKeyWait); },
       [](FakeVmHost& h) { return h.mode == 12; }, true},
      {"MapLoad", [](PayloadAssembler& a) { a.Op(kOpMapLoad); },
       [](FakeVmHost& h) { return h.mode == 16; }, true},
      {"message line", [](PayloadAssembler& a) { a.Op(kOpMessage).Text("m").I32(7); },
       [](FakeVmHost& h) { return (h.system.read_marks[7] & 1) == 1 && h.Calls("Push").empty(); },
       true},
      {"FlagSet", [](PayloadAssembler& a) { a.Op(kOpFlagSet).Local(3).I32(9); },
       [](FakeVmHost& h) { return h.record.play.local_flags[3] == 9; }, false},
      {"Gosub", [](PayloadAssembler& a) { a.Op(kOpGosub).I32(12); },
       [](FakeVmHost& h) { return h.record.play.call_depth != 0; }, false},
      // Taken, it would loop until the step limit; the position check shows it.
      {"Goto", [](PayloadAssembler& a) { a.Op(kOpGoto).I32(12); },
       [](FakeVmHost&) { return false; }, false},
      {"MusicPlay", [](PayloadAssembler& a) { a.Op(kOpMusicPlay).U8(3); },
       [](FakeVmHost& h) { return !h.Calls("PlayBgm").empty(); }, false},
  };
  for (const Case& c : cases) {
    FakeVmHost host;
    // The starting values differ from what the instructions leave behind, otherwise an effect
    // could not be told from no effect. SkipStop must turn mode 6 into 1, MemoryLoad must clear
    // flag 289 from 7 to 0, and AnimeFullOff must turn full_face_animation from 1 to 0.
    host.mode = 6;
    host.record.play.local_flags[289] = 7;
    host.record.play.full_face_animation = 1;
    vm_.SetVmHost(&host);
    PayloadAssembler a;
    c.emit(a);
    a.Op(kOpFlagSet).Local(6).I32(1);  // an instruction the seek passes without effect
    a.Op(kOpCase).U8(1);
    LoadBytes(a);
    vm_.SeekCase(1);
    EXPECT_EQ(c.acted(host), c.should_act) << c.name;
    EXPECT_EQ(vm_.InstructionPointer(), a.Here())
        << c.name << ": the seek stops right after the case label";
  }
}

// With labels 1 and 2 in the code and 5 sought, the seek comes to rest at CodeEnd instead of
// running on into the tables behind the code.
TEST_F(ScenarioVMRun, SeekWithNoMatchingCaseStopsAtTheEndOfTheCode) {
  PayloadAssembler a;
  a.Op(kOpCase).U8(1).Op(kOpCase).U8(2);
  LoadBytes(a);
  vm_.SetStepLimit(-1);
  vm_.SeekCase(5);
  EXPECT_EQ(vm_.InstructionPointer(), vm_.CodeEnd());
  vm_.Run(STEP_MODE_RUN);  // and a run from there ends at once
  EXPECT_EQ(vm_.InstructionPointer(), vm_.CodeEnd());
}

// A target outside the code is not kept as the instruction pointer. After Goto 5000, and after a
// Seek to 3, which lies before the first instruction at 12, the run leaves the pointer at CodeEnd.
TEST_F(ScenarioVMRun, EndOfCodeAndJumpsOutsideTheCodeEndTheRun) {
  PayloadAssembler a;
  a.Op(kOpFlagSet).Local(1).I32(1).Op(kOpGoto).I32(5000);  // Goto far past the code
  LoadBytes(a);
  vm_.SetStepLimit(-1);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(1), 1);
  EXPECT_EQ(vm_.InstructionPointer(), vm_.CodeEnd());
  vm_.Seek(3);  // inside the header
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_.InstructionPointer(), vm_.CodeEnd());
}

TEST_F(ScenarioVMRun, DamagedPayloadsAreRefused) {
  // The header takes 12 bytes and starts with two little-endian 32-bit table offsets, with the
  // code following from byte 12. The first two entries are too short to hold it. In the last two
  // the code is the single byte 12, since the first table starts at 13, and that byte must be
  // opcode 1.
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {1, 2, 3},
      {200, 0, 0, 0, 201, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},  // table offsets past the end
      {13, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0},   // no final opcode 1
      {13, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 'a'},  // text table without its NUL
  };
  for (const auto& p : bad)
    EXPECT_EQ(vm_.LoadPayload(p.data(), static_cast<int>(p.size())), 0) << p.size();
  // The two failures are told apart by load_outcome, as LoadScenario returns 0 for both: a file of
  // 64 'x' bytes counts as damaged, and once it is removed the same call reports the file as
  // missing.
  scratch_.Write("tv2_sce.dat", std::string(64, 'x'));
  EXPECT_EQ(vm_.LoadScenario("tv2_sce", 0), 0);
  EXPECT_EQ(vm_.load_outcome(), LoadOutcome::kCompiledDamaged);
  std::filesystem::remove(scratch_.Path("tv2_sce.dat"));
  EXPECT_EQ(vm_.LoadScenario("tv2_sce", 0), 0);
  EXPECT_EQ(vm_.load_outcome(), LoadOutcome::kCompiledMissing);
  EXPECT_EQ(vm_.LoadScenario(nullptr, 0), 0);
}

TEST_F(ScenarioVMRun, OperandsRunningIntoTheTablesStayBounded) {
  // The last instruction's operands reach into the tables; nothing past the
  // payload is read and the run ends.
  const std::vector<uint8_t> p = {15, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 185, 0, 1, 0, 0};
  // The payload is accepted because its code, bytes 12 to 14, does end in 1. The instruction at 12
  // then takes that 1 as part of its operands and reads on into the tables at 15 and 16, so the
  // pointer may end beyond CodeEnd. Hence the comparison below is "at least", not "equal".
  ASSERT_EQ(vm_.LoadPayload(p.data(), static_cast<int>(p.size())), 1);
  vm_.Restart();
  vm_.Run(STEP_MODE_RUN);
  EXPECT_GE(vm_.InstructionPointer(), vm_.CodeEnd());
}

// The scenario loops forever, so nothing but the quit can end the run. One round is a FlagAdd and
// a Goto with a pump for each, so a quit after 50 pumps leaves f1 at 50 / 2 = 25.
TEST_F(ScenarioVMRun, AQuitDuringARunEndsIt) {
  Load("Label top\nFlagAdd f1 1\nGoto top\n");
  vm_.SetStepLimit(-1);
  vm_host_.quit_after_pumps = 50;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.scene, 17);
  EXPECT_EQ(Local(1), 25);
}

// Mode 6 is skipping. A pending key makes the run fall back to mode 1.
TEST_F(ScenarioVMRun, AKeyPressEndsSkipping) {
  Load("FlagSet f1 1\n");
  vm_host_.mode = 6;
  vm_host_.key = 13;
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.mode, 1);
}

// The run before Restart moves the pointer off the first instruction, so finding 12 afterwards is
// Restart's doing. Layers 0 to 9 get a default place from the table below with y 300, and layers
// 10 to 19 start at 0,0. No layer keeps a picture name.
TEST_F(ScenarioVMRun, RestartSetsTheLayerDefaultsAndTheFirstInstruction) {
  Load("FlagSet f1 1\n");
  vm_.Run(STEP_MODE_RUN);
  vm_.Restart();
  EXPECT_EQ(vm_.InstructionPointer(), 12);
  const int xs[10] = {200, 400, 600, 200, 400, 200, 400, 600, 200, 400};
  for (int l = 0; l < 20; ++l) {
    EXPECT_EQ(vm_.Layer(l).x, l < 10 ? xs[l] : 0) << l;
    EXPECT_EQ(vm_.Layer(l).y, l < 10 ? 300 : 0) << l;
    EXPECT_EQ(vm_.Layer(l).name[0], 0);
  }
}

TEST_F(ScenarioVMRun, MarkTextReadFollowsTheSkipUnreadSwitch) {
  struct Case {
    uint8_t skip_unread;
    uint8_t mark_before;
    // The unread flag is 1 in just one of the four combinations: the text was not marked before
    // and skip_unread is off. The read mark ends up as 1 in all four.
    int unread_after;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (const Case& c : cases) {
    vm_host_.system.skip_unread = c.skip_unread;
    vm_host_.system.read_marks[10] = c.mark_before;
    EXPECT_EQ(vm_.MarkTextRead(10), 10);
    EXPECT_EQ(vm_.unread_flag(), c.unread_after) << int(c.skip_unread) << int(c.mark_before);
    EXPECT_EQ(vm_host_.system.read_marks[10], 1);
  }
  // Serial 10 is already marked, so this call leaves the unread flag at 0. Serials outside the
  // read marks are then handed back unchanged and must not touch that flag.
  vm_.MarkTextRead(10);
  const int before = vm_.unread_flag();
  for (int serial : {50000, -1, INT_MAX}) {
    EXPECT_EQ(vm_.MarkTextRead(serial), serial);
    EXPECT_EQ(vm_.unread_flag(), before);
  }
}

TEST_F(ScenarioVMRun, ResolveTextReferenceNamesStringFlags) {
  std::strcpy(vm_host_.record.play.string_flags[3], "three");
  std::strcpy(vm_host_.record.play.string_flags[7], "seven");
  // Flag 0 gets a text of its own so that the fallback for an unknown name in braces, which yields
  // "zero", can be told from an empty result. A flag number out of range, such as 121, gives the
  // empty string, and text that is no reference comes back as it is.
  std::strcpy(vm_host_.record.play.string_flags[0], "zero");
  std::strcpy(vm_host_.record.play.string_flags[5], "five");
  // An alias stands for a flag name, so "@{hero}" takes two steps: hero gives s7, and s7 gives
  // "seven". The lookup ignores case, and a missing closing brace is tolerated.
  vm_.AddAlias("hero", "s7");
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"@s3", "three"},  {"@{hero}", "seven"},  {"@{HERO}", "seven"}, {"@{hero", "seven"},
      {"@{s5}", "five"}, {"@{nobody}", "zero"}, {"@x3", "@x3"},       {"plain", "plain"},
      {"@", "@"},        {"@s121", ""},         {"@s99999", ""},      {"", ""},
  };
  for (const Case& c : cases) EXPECT_STREQ(vm_.ResolveTextReference(c.text), c.expected) << c.text;
  EXPECT_STREQ(vm_.ResolveTextReference(nullptr), "");
}

// 799 is accepted and stored without a log entry, while 800 is logged. The FlagSet of f1 behind it
// still has to work, which needs the value operand of the refused FlagSet to be read even though
// it is not stored.
TEST_F(ScenarioVMRun, CheckedFlagNumberAt800WritesTheLogLineAndNothingElse) {
  PayloadAssembler a;
  a.Op(kOpFlagSet)
      .Local(799)
      .I32(4)
      .Op(kOpFlagSet)
      .Local(800)
      .I32(5)
      .Op(kOpFlagSet)
      .Local(1)
      .I32(6);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(799), 4);
  EXPECT_EQ(Local(1), 6) << "the rest of the operands were consumed";
  const std::string log = Log();
  const std::string line800 = Utf8(u8"フラグ番号「800」が指定されています。");
  const std::string line799 = Utf8(u8"「799」");
  EXPECT_NE(log.find(line800), std::string::npos) << log;
  EXPECT_EQ(log.find(line799), std::string::npos);
}

TEST_F(ScenarioVMRun, RunningScenarioWindowShowsTheInstructionsLineInField12) {
  const std::string source = "\n\nFlagSet f1 1\n\n\nFlagSet f2 2\n";
  scratch_.Write("tv2_sce.txt", source);
  // Type 3 compiles the source first, so that type 1 has a compiled file to load. Type 1 also
  // turns on debug_mode, which the window lines need.
  ASSERT_EQ(vm_.LoadScenario("tv2_sce", 3), 1);
  ASSERT_EQ(vm_.LoadScenario("tv2_sce", 1), 1);
  EXPECT_EQ(vm_.debug_mode(), 1);
  vm_host_.scene_window = true;
  vm_.Restart();
  vm_.Step(STEP_MODE_RUN);
  vm_.Step(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.lines[12], "6 FlagSet f2 2");
  EXPECT_EQ(vm_host_.lines[11], "5 ");
  EXPECT_EQ(vm_host_.lines[13], " ") << "a line index past the source shows a blank";
  EXPECT_EQ(vm_host_.lines[6], "") << "indexes below 0 leave their fields alone";
  EXPECT_EQ(vm_host_.lines[7], "1 ");
}

TEST_F(ScenarioVMRun, AliasesRegisterBoundedAndLogTheirNames) {
  Load("FlagSet f1 1\n");
  // Registers one name more than the table holds. The last is dropped, and the count stays at the
  // table size.
  for (int i = 0; i < ALIAS_TABLE_SIZE + 1; ++i)
    vm_.AddAlias(("name" + std::to_string(i)).c_str(), "v");
  EXPECT_EQ(vm_.AliasCount(), ALIAS_TABLE_SIZE);
  // LookupAlias returns an unregistered name unchanged, so getting "name200" back instead of "v"
  // shows that it was not stored.
  EXPECT_STREQ(vm_.LookupAlias("name200"), "name200");
  EXPECT_STREQ(vm_.LookupAlias("NAME3"), "v");
  vm_.WriteAliasLog();
  vm_.WriteAliasLog();
  const std::string log = scratch_.Read("alias_name.log");
  const std::string banner = u8"*** alias できる文字列リスト ***"_sj;
  EXPECT_EQ(log.find("\r\n" + banner + "\r\n\r\n\r\nname0\r\nname1\r\n"), 0u);
  EXPECT_NE(log.rfind(banner), log.find(banner)) << "appended, the whole list again";
}

TEST_F(ScenarioVMRun, AliasOpcodeAddsAnAliasAtRunTime) {
  PayloadAssembler a;
  a.Op(kOpAlias).Text("who").Text("s4");
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_STREQ(vm_.LookupAlias("who"), "s4");
}

TEST_F(ScenarioVMRun, EventAreasAreCappedAndRestoredIntoTheHitAreas) {
  PayloadAssembler a;
  a.Op(kOpEventInit);
  // 21 areas for a table of 20: the one with id 120 is dropped. The operands are x, y, width,
  // height and id, followed by one more value, so the first area reads back as "Hit 100 0,2 3x4".
  for (int i = 0; i < 21; ++i) a.Op(kOpEventSet).I32(i).I32(2).I32(3).I32(4).I32(100 + i).I32(0);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_.EventAreaCount(), 20);
  // Restoring disables the host's hit areas once for the whole set, not per area, and registers
  // the 20 stored ones.
  vm_.RestoreEventAreas();
  const std::vector<std::string> hits = vm_host_.Calls("Hit");
  ASSERT_EQ(hits.size(), 20u);
  EXPECT_EQ(hits[0], "Hit 100 0,2 3x4");
  EXPECT_EQ(vm_host_.Calls("DisableHitAreas").size(), 1u);
}

TEST_F(ScenarioVMRun, SleepSetsTheWaitUnlessSkipping) {
  PayloadAssembler a;
  // The wait is kept to 16 bits: 70000 - 65536 = 4464, the deadline expected below.
  a.Op(kOpSleep).Value(70000);
  LoadBytes(a);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.Calls("Deadline"), std::vector<std::string>{"Deadline 4464"});
  EXPECT_EQ(vm_host_.Calls("ScriptWait").size(), 1u);
  vm_host_.calls.clear();
  vm_host_.mode = 6;
  // Sleep has already been passed, so the pointer must go back to run it again. While skipping,
  // the deadline is 1 and no script wait is entered.
  vm_.Restart();
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.Calls("Deadline"), std::vector<std::string>{"Deadline 1"});
  EXPECT_TRUE(vm_host_.Calls("ScriptWait").empty());
}

TEST_F(ScenarioVMRun, LoadScenarioCompilesOrLoadsByType) {
  // Types 2 and 3 compile the text file, and 2 returns 0 even when that works because it loads
  // nothing. Types 0, 4 and 6 need an existing compiled file: type 0 with a source alone returns
  // 0.
  struct Case {
    int type;
    bool source;
    bool compiled_before;
    int result;
    bool compiled_now;
  } cases[] = {
      {2, true, false, 0, true},  {2, false, true, 0, false}, {3, true, false, 1, true},
      {3, false, true, 1, false}, {0, true, false, 0, false}, {0, true, true, 1, false},
      {4, false, true, 1, false}, {6, true, true, 1, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(scratch_.Path("tv2_sce.dat"));
    std::filesystem::remove(scratch_.Path("tv2_sce.txt"));
    // The earlier compiled file sets f1 to 1 and the text file sets f2 to 2, so the flag found
    // after the run tells which of the two was executed.
    if (c.compiled_before) {
      ScenarioVM earlier;
      earlier.SetCompilerHost(&host_);
      const std::string text = "FlagSet f1 1\n";
      earlier.SourceTokenizer().LoadFromMemory(text.data(), static_cast<int>(text.size()));
      ASSERT_EQ(earlier.Compile(), 1);
    }
    if (c.source) scratch_.Write("tv2_sce.txt", "FlagSet f2 2\n");
    scratch_.Write("compile.log", "old");
    ScenarioVM vm;
    vm.SetCompilerHost(&host_);
    vm.SetVmHost(&vm_host_);
    EXPECT_EQ(vm.LoadScenario("tv2_sce", c.type), c.result)
        << c.type << c.source << c.compiled_before;
    EXPECT_NE(scratch_.Read("compile.log"), "old") << "compile.log is deleted first";
    if (c.result == 1) {
      vm.Restart();
      vm.Run(STEP_MODE_RUN);
      EXPECT_EQ(Local(c.compiled_now ? 2 : 1), c.compiled_now ? 2 : 1) << c.type;
      EXPECT_EQ(vm.debug_mode(), c.type == 6 ? 1 : 0);
    }
    // The host outlives the case, so both flags are cleared before the next one relies on them.
    Local(1) = Local(2) = 0;
  }
}

TEST_F(ScenarioVMRun, SourceLinesPastTheLimitShowTheBoxOnce) {
  // Provides the compiled file that the load below needs. The text file is then replaced by 50003
  // empty lines, which concern only the source kept for debugging. The load still succeeds, and
  // the box appears once, not for each line beyond the limit.
  ASSERT_EQ(Compile("FlagSet f1 1\n"), 1);
  std::string source;
  for (int i = 0; i < 50003; ++i) source += "\n";
  scratch_.Write("tv2_sce.txt", source);
  ASSERT_EQ(vm_.LoadScenario("tv2_sce", 5), 1);
  ASSERT_EQ(vm_host_.boxes.size(), 1u);
  const std::string box = Utf8(
      u8"デバッグ用のシナリオを保持する領域の限界を超えました。\r\nプログラマに連絡ください。|"
      u8"SYSTEM");
  EXPECT_EQ(vm_host_.boxes[0], box);
}

TEST_F(ScenarioVMRun, AGameSavedOnTheMapRunsMapLoadAgainAfterTheLoad) {
  Load("FlagSet f1 1\nMapLoad\nFlagSet f2 2\n");
  vm_.Run(STEP_MODE_RUN);
  ASSERT_EQ(vm_host_.mode, 16);
  ASSERT_EQ(vm_host_.record.play.resume_flag, 1);
  const SaveRecord saved = vm_host_.record;
  EXPECT_EQ(saved.play.position, 20);

  vm_host_.calls.clear();
  // Mode goes back to 1 so that finding 16 again proves MapLoad ran a second time. f2 is still 0
  // at that point because the run stopped there, and the next run goes on behind it.
  vm_host_.mode = 1;
  vm_host_.record = saved;  // what a load copies back
  vm_.RebuildScreenFromSave();
  vm_.Seek(vm_host_.record.play.position);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_TRUE(vm_host_.Calls("Transition").empty());
  EXPECT_EQ(vm_host_.mode, 16);
  EXPECT_EQ(Local(2), 0);
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(Local(2), 2);
}

// The 9 is consumed but ignored, so the 3 set before it stands. TextRect returns the four
// TextOutSet operands in the order they were written.
TEST_F(ScenarioVMRun, MessageWindowModeAndTextRectangle) {
  Load("MessageWindowSet 3\nMessageWindowSet 9\nTextOutSet 10 20 300 40\n");
  vm_.Run(STEP_MODE_RUN);
  EXPECT_EQ(vm_host_.system.text_mode, 3u) << "9 is no text mode";
  const int32_t* r = vm_.TextRect();
  EXPECT_EQ(r[0], 10);
  EXPECT_EQ(r[1], 20);
  EXPECT_EQ(r[2], 300);
  EXPECT_EQ(r[3], 40);
}

}  // namespace
