// define_table_test.cpp: tv2_define.txt compiled, scrambled and loaded back:
// every record type, the FaceRecord layout byte for byte, macros, system
// messages, LoadDefine by command number, bounds, and the face-animation starts.
#include <cstdint>
#include <cstring>

#include "define_fixture.h"

namespace {

// A FaceRecord as the file holds it, built independently of the struct.
std::vector<uint8_t> FaceBytes(const std::string& name, const std::string& group,
                               std::initializer_list<std::pair<int, int32_t>> ints) {
  // The zero fill matters: it ends both names and stands for the integers a test does not list.
  std::vector<uint8_t> r(512, 0);
  std::memcpy(r.data(), name.data(), name.size());
  std::memcpy(r.data() + 260, group.data(), group.size());
  // Least significant byte first. The cast to unsigned lets negative values be shifted like the
  // others.
  for (const auto& [offset, v] : ints)
    for (int i = 0; i < 4; ++i)
      r[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  return r;
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The closing NUL is the only mark of where a string ends in a record, as no length is stored
// before it.
std::vector<uint8_t> Str(const std::string& s) {
  std::vector<uint8_t> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

}  // namespace

// Each record starts with its type number. Long and short keywords, such as FlagCGNameSet and
// FCGNS, give the same record, and picture names are numbered from 0 in the order they appear. An
// unknown keyword writes nothing and does not fail the compile. The @g in a system message is
// stored as typed, since it becomes a line break on loading.
TEST_F(DefineTest, EveryRecordTypeIsWrittenAsTheFileFormatSays) {
  ASSERT_EQ(CompileDefine("FlagCGNameSet bg01 FCGNS bg02\n"
                          "SetMepachiTime 3000 2000 7\n"
                          "DebugCgList\n"
                          "SetLanguage 2\n"
                          "FlowXYSet 1 100 20 30\n"
                          "FlowTextSet 1 a b c\n"
                          "Alias hero f10\n"
                          "MemoryText 3 title text\n"
                          "SceneTest 5 1 2 3 unused 9\n"
                          "SystemMessage 7 A@gB\n"
                          "NotAKeyword 12\n"),
            1);
  const std::vector<uint8_t> expected = Concat({
      Bytes("d:2 d:0"),
      Str("bg01"),
      Bytes("d:2 d:1"),
      Str("bg02"),
      Bytes("d:4 d:3000 d:2000 d:7"),
      Bytes("d:5"),
      Bytes("d:10 d:2"),
      Bytes("d:11 d:1 d:100 d:20 d:30"),
      Bytes("d:12 d:1"),
      Str("a"),
      Str("b"),
      Str("c"),
      Bytes("d:13"),
      [] {
        // An alias is a fixed 50-byte record, not two strings: the name has bytes 0 to 39 and the
        // value starts at 40, with zeros after each.
        std::vector<uint8_t> e(50, 0);
        std::memcpy(e.data(), "hero", 4);
        std::memcpy(e.data() + 40, "f10", 3);
        return e;
      }(),
      Bytes("d:14 d:3"),
      Str("title"),
      Str("text"),
      Bytes("d:16 d:5 d:1 d:2 d:3 d:0 d:9"),
      Bytes("d:18 d:7"),
      Str("A@gB"),
  });
  EXPECT_EQ(Records(), expected);
}

// A mouth record takes its group name from the SetKutiGroup before it. A full-face record instead
// takes the group's name as its own and leaves the group field empty. The integers are not stored
// in the order typed: the tenth value of SetFullAnime goes to offset 492, before the seventh at
// 496. SFAA adds two values, at 476 and 480.
TEST_F(DefineTest, FaceRecordsOfEachKindHaveTheirGoldenBytes) {
  ASSERT_EQ(CompileDefine("SetMepachi eye01 1 2 3 4 5 6\n"
                          "SetKutiGroup 3 hero\n"
                          "SetKutiAnime mouth01 11 12 13 14 15 16\n"
                          "SetFullGroup 4 bg_room\n"
                          "SetFullAnime 21 22 23 24 25 26 27 28 29 30\n"
                          "SFAA 31 32 33 34 35 36 37 38 39 40 41 42\n"),
            1);
  const std::vector<uint8_t> expected = Concat({
      Bytes("d:3"),
      FaceBytes("eye01", "", {{460, 1}, {464, 2}, {468, 3}, {472, 4}, {484, 5}, {488, 6}}),
      Bytes("d:7 d:3"),
      Str("hero"),
      Bytes("d:6"),
      FaceBytes("mouth01", "hero",
                {{460, 11}, {464, 12}, {468, 13}, {472, 14}, {484, 15}, {488, 16}}),
      Bytes("d:8 d:4"),
      Str("bg_room"),
      Bytes("d:9"),
      FaceBytes("bg_room", "",
                {{460, 21},
                 {464, 22},
                 {468, 23},
                 {472, 24},
                 {484, 25},
                 {488, 26},
                 {496, 27},
                 {500, 28},
                 {504, 29},
                 {492, 30}}),
      Bytes("d:9"),
      FaceBytes("bg_room", "",
                {{460, 31},
                 {464, 32},
                 {468, 33},
                 {472, 34},
                 {484, 35},
                 {488, 36},
                 {496, 37},
                 {500, 38},
                 {504, 39},
                 {492, 40},
                 {476, 41},
                 {480, 42}}),
  });
  EXPECT_EQ(Records(), expected);
}

// Uses the short keywords and checks the result through the lookups, so a compile and a load that
// disagree on a layout show up here.
TEST_F(DefineTest, RecordsLoadBackIntoTheTables) {
  CompileAndLoad(
      Utf8(u8"FlagCGNameSet bg01 FCGNS ev_02\n"
           u8"SMPC eye01 1 2 3 4 5 6\n"
           u8"SMTIME 3000 2000 7\n"
           u8"DCL\n"
           u8"SetLanguage 2\n"
           u8"SKG 3 太郎\n"
           u8"SKA mouth01 11 12 13 14 15 16\n"
           u8"SFG 4 bg_room\n"
           u8"SFA 21 22 23 24 25 26 27 28 29 30\n"
           u8"SFA 21 22 23 24 25 26 27 28 29 30\n"
           u8"FlowXYSet 1 100 20 30\n"
           u8"FlowTextSet 1 a b c\n"
           u8"FlowXYSet 2 101 40 50\n"
           u8"MemoryText 3 題 本文\n"
           u8"SceneTest 5 1 2 3 x 9\n"
           u8"SystemPartsFile p_title\n"));
  EXPECT_EQ(table_.PictureNameCount(), 2);
  EXPECT_EQ(table_.FindNameIndex("BG01"), 0)
      << "the first name is picture 0, compared without case";
  EXPECT_EQ(table_.FindNameIndex("ev_02"), 1);
  EXPECT_EQ(table_.FindNameIndex("bg03"), -1);
  // Asserted first because the next line reads through the pointer.
  ASSERT_NE(table_.FindMepachi("Eye01"), nullptr);
  EXPECT_EQ(table_.FindMepachi("eye01")->value2, 2);
  EXPECT_EQ(table_.MepachiTime()[0], 3000);
  EXPECT_EQ(table_.MepachiTime()[1], 2000);
  EXPECT_EQ(table_.cg_list_switch(), 1);
  EXPECT_EQ(table_.language(), 2);

  // The source is UTF-8, but the tables hold CP932, so names outside ASCII are converted before
  // comparing.
  const std::string taro = Sj(u8"太郎");
  EXPECT_EQ(table_.MouthGroupName(3), taro);
  ASSERT_EQ(table_.MouthGroupMemberCount(3), 1);
  EXPECT_STREQ(table_.MouthGroupMember(3, 0), "mouth01");
  ASSERT_NE(table_.FindKuti("mouth01"), nullptr);
  EXPECT_EQ(table_.FindKuti("mouth01")->group, taro);
  EXPECT_NE(table_.FindKutiInGroup("mouth01", taro.c_str()), nullptr);
  EXPECT_EQ(table_.FindKutiInGroup("mouth01", "other"), nullptr);

  // Both records carry the name bg_room, so their position in the group tells them apart: 0 and 1
  // exist, 2 does not.
  EXPECT_EQ(table_.FullGroupMemberCount(4), 2);
  ASSERT_NE(table_.FindFullAnime(1, "BG_ROOM"), nullptr);
  EXPECT_EQ(table_.FindFullAnime(1, "bg_room")->index_in_group, 1);
  EXPECT_EQ(table_.FindFullAnime(2, "bg_room"), nullptr);

  ASSERT_EQ(table_.FlowRowCount(), 2) << "a FlowTextSet between two rows leaves both intact";
  // Row 1 is the second FlowXYSet. The record stores only node, flag, x and y, so the marker
  // fields must be filled in while loading.
  const FlowRow& row = table_.GetFlowRow(1);
  EXPECT_EQ((std::vector<int32_t>{row.node, row.flag, row.x, row.y, row.marker_x, row.marker_y,
                                  row.marker_width, row.marker_height, row.unused}),
            (std::vector<int32_t>{2, 101, 40, 50, 26, 803 + 26, 13, 13, 0}));

  // The count is the number of entries, not the highest number used: one text stored under 3 gives
  // 1.
  EXPECT_EQ(table_.MemoryTextCount(), 1);
  const std::string title = Sj(u8"題"), body = Sj(u8"本文");
  EXPECT_EQ(table_.MemoryTitle(3), title);
  EXPECT_EQ(table_.MemoryText(3), body);
  // The second, third and fourth numbers are the key, and the first is stored as a. A key in range
  // that was not set still returns an entry, with a at -1.
  ASSERT_NE(table_.SceneTest(1, 2, 3), nullptr);
  EXPECT_EQ(table_.SceneTest(1, 2, 3)->used, 1);
  EXPECT_EQ(table_.SceneTest(1, 2, 3)->a_minus_one, 4);
  EXPECT_EQ(table_.SceneTest(1, 2, 3)->e, 9);
  EXPECT_EQ(table_.SceneTest(1, 2, 4)->a, -1);
  EXPECT_EQ(table_.IsSystemPartsFile("P_TITLE"), 1);
  // Counts as a system file although the define text does not name it.
  EXPECT_EQ(table_.IsSystemPartsFile(".."), 1);
  EXPECT_EQ(table_.IsSystemPartsFile("p_other"), 0);
}

// The loader has to step over two-byte characters whole. In 83 40 67 a search by bytes would find
// @g, but 40 is the second half of a character there, so the text stays as it is.
TEST_F(DefineTest, SystemMessageLineBreaksAreFoundCharacterByCharacter) {
  struct Case {
    const char* text;  // CP932 bytes
    const char* loaded;
  } cases[] = {
      {"A@gB", "A\r\nB"},
      {"@g@g", "\r\n\r\n"},
      {"\x81\x40@g", "\x81\x40\r\n"},  // a full-width space, then the code
      {"\x83\x40g", "\x83\x40g"},      // trail byte 0x40 is '@' but not a code
      {"A@", "A@"},
  };
  for (const Case& c : cases) {
    DefineTable table;
    table.SetScenarioVM(&vm_);
    const std::string text = c.text;
    // The record is built by hand, so the bytes reach the loader without passing through the
    // define compiler.
    LoadRecords(&table, Concat({Bytes("d:18 d:2"), Str(text)}));
    EXPECT_STREQ(table.SystemMessage(2), c.loaded) << c.text;
  }
}

// The kinds are the character codes of the operand tags: f gives 62, which is '>', g 63, '?', s
// 68, 'D', and a plain number 65, 'A'. Macros are looked up without case.
TEST_F(DefineTest, MacroParametersTakeTheirKindsFromTheFirstCharacter) {
  ASSERT_EQ(
      CompileDefine(
          "MacroEntry Walk ( f1 g2 s3 t4 5 ) MEnt Empty NoParen FlagCGNameSet bg01\n"
          "MacroEntry Many ( f1 f2 f3 f4 f5 f6 f7 f8 f9 f10 f11 f12 f13 f14 f15 FCGNS bg02 )\n"),
      1);
  ASSERT_EQ(table_.MacroCount(), 3);
  const MacroRecord* walk = table_.FindMacro("walk");
  ASSERT_NE(walk, nullptr);
  std::vector<std::pair<int, int>> params;
  // The list ends at the first entry of kind -1. Its number has no agreed value, so 0 is put in
  // its place for the comparison.
  for (const MacroParam& p : walk->params) {
    params.emplace_back(p.kind, p.kind == -1 ? 0 : p.number);
    if (p.kind == -1) break;
  }
  EXPECT_EQ(params, (std::vector<std::pair<int, int>>{
                        {62, 1}, {63, 2}, {68, 3}, {69, 4}, {65, 5}, {-1, 0}}));
  // "NoParen" is consumed as the missing parameter list, not read as a keyword.
  EXPECT_EQ(table_.FindMacro("Empty")->params[0].kind, -1);
  // Past the fifteenth parameter the tokens are define text again.
  EXPECT_EQ(table_.FindMacro("Many")->params[15].kind, -1);
  // Both names loading back proves that the compiler went on reading keywords in the right place
  // after each parameter list.
  LoadRecords(&table_, Records());
  EXPECT_EQ(table_.FindNameIndex("bg01"), 0);
  EXPECT_EQ(table_.FindNameIndex("bg02"), 1);
  EXPECT_EQ(table_.FindMacro("NoSuchMacro"), nullptr);
}

// Entries that do not fit are logged and left out, and the compile still returns 1, which
// CompileAndLoad asserts.
TEST_F(DefineTest, CountsAndNumbersBeyondTheTablesAreRefused) {
  std::string text;
  for (int i = 0; i < 702; ++i) text += "FCGNS n" + std::to_string(i) + "\n";
  // Each number here is too large for its table. The mouth record comes after the refused group
  // 20, so no group is in force for it.
  text += "SKG 20 far\nSKA m1 1 2 3 4 5 6\nSFG 500 far\nMemoryText 100 t x\nSystemMessage 10 x\n";
  CompileAndLoad(text);
  EXPECT_EQ(table_.PictureNameCount(), 700);
  EXPECT_EQ(table_.FindNameIndex("n699"), 699);
  EXPECT_EQ(table_.FindNameIndex("n700"), -1);
  ASSERT_NE(table_.FindKuti("m1"), nullptr) << "the record stays; it belongs to no group";
  EXPECT_STREQ(table_.FindKuti("m1")->group, "");
  EXPECT_EQ(table_.MemoryTextCount(), 0);
  // Two picture names beyond 700 and the four refused numbers: 2 + 4 = 6.
  EXPECT_EQ(LogLines().size(), 6u) << Log();
}

// Loading stops at a record that is cut short but keeps what came before it, so the good name
// ahead of the torn record still counts. An unknown type is skipped as four bytes alone: after 99
// the loader reads type 2, index 1 and the name x. Indexes outside a table, negative ones too, are
// dropped.
TEST_F(DefineTest, LoadStopsAtDamagedRecordsAndBoundsEveryIndex) {
  struct Case {
    const char* what;
    std::vector<uint8_t> records;
    int pictures;
  } cases[] = {
      {"empty", {}, 0},
      {"type without payload", Bytes("d:2"), 0},
      {"name without NUL", Concat({Bytes("d:2 d:0"), {'a', 'b'}}), 0},
      {"index far out", Concat({Bytes("d:2 d:5000"), Str("x"), Bytes("d:2 d:-1"), Str("y")}), 0},
      {"good then torn", Concat({Bytes("d:2 d:0"), Str("x"), Bytes("d:3 d:1 d:2")}), 1},
      {"unknown types have no payload", Concat({Bytes("d:99 d:2 d:1"), Str("x")}), 1},
      {"scene test out of range", Concat({Bytes("d:16 d:1 d:99 d:-3 d:500 d:0 d:0")}), 0},
      {"group out of range", Concat({Bytes("d:7 d:-5"), Str("g"), Bytes("d:8 d:100000"), Str("g")}),
       0},
  };
  for (const Case& c : cases) {
    // A new table for each row, so a picture from an earlier row cannot add to the count.
    DefineTable table;
    table.SetScenarioVM(&vm_);
    LoadRecords(&table, c.records);
    EXPECT_EQ(table.PictureNameCount(), c.pictures) << c.what;
  }
}

// An alias has to reach the VM by one of two ways. Compile registers it so that the scenario can
// use it, and Load does so when this table has not compiled. If both did it in one run, the count
// here would be 4.
TEST_F(DefineTest, AliasesRegisterOnceInACompileRunAndOnLoadOtherwise) {
  CompileAndLoad("Alias hero f10\nAlias hero f11\n");
  EXPECT_EQ(vm_.AliasCount(), 2) << "the compile registered them; Load does not again";
  EXPECT_STREQ(vm_.LookupAlias("HERO"), "f10");
  ASSERT_EQ(LogLines().size(), 1u);
  const std::string warning = Utf8(
      u8"WARNING : "
      u8"同一のAlias名「hero」が登録されています。通常に動作しますが、先に登録した方が優先されます"
      u8"。"
      u8"同一名の２回目以降は検索されることがないので、やる意味がありません。(Line:1)");
  EXPECT_EQ(LogLines()[0], warning);

  // A VM and a table that never compiled stand for a run from the compiled file alone, where Load
  // must register both entries.
  ScenarioVM other;
  DefineTable fresh;
  fresh.SetScenarioVM(&other);
  LoadRecords(&fresh, Records());
  EXPECT_EQ(other.AliasCount(), 2);
  EXPECT_STREQ(other.LookupAlias("hero"), "f10");
}

// Type 0 loads the compiled file and ignores the source. Types 2 and 3 compile and then load, and
// 3 falls back to the old compiled file when there is no source. Type 4 compiles without loading
// and returns 0 even on success, so its result alone does not tell a good compile from a bad one.
// Type 1 with a source alone writes nothing.
TEST_F(DefineTest, LoadDefineByCommandNumber) {
  struct Case {
    int type;
    bool source, compiled;
    int result;
    bool writes_dat, loads;
  } cases[] = {
      {0, true, false, 1, false, false},  // plays without compiling; nothing to load
      {0, true, true, 1, false, true},
      {0, false, false, 1, false, false},  // neither file: empty tables, still 1
      {2, true, false, 1, true, true},
      {3, true, false, 1, true, true},
      {3, false, true, 1, false, true},  // no source: the old compiled file
      {4, true, false, 0, true, false},  // compiles alone and ends
      {4, false, false, 0, false, false},
      {1, true, false, 1, false, false},
  };
  const std::string source = "FlagCGNameSet fresh\n";
  for (const Case& c : cases) {
    std::filesystem::remove(scratch_.Path("tv2_define.txt"));
    std::filesystem::remove(scratch_.Path("tv2_define.dat"));
    // A separate table makes the compiled file, so whatever the tested table finds must have come
    // from loading.
    if (c.compiled) {
      DefineTable maker;
      maker.SetScenarioVM(&vm_);
      const std::string old = "FlagCGNameSet fresh\n";
      maker.SourceTokenizer().LoadFromMemory(old.data(), static_cast<int>(old.size()));
      ASSERT_EQ(maker.Compile(), 1);
    }
    if (c.source) scratch_.Write("tv2_define.txt", source);
    // Noted before the call, so that writes_dat means a file this call created, not the one
    // prepared above.
    const bool had_dat = scratch_.Exists("tv2_define.dat");
    DefineTable table;
    table.SetScenarioVM(&vm_);
    EXPECT_EQ(table.LoadDefine("tv2_define", c.type), c.result) << c.type;
    EXPECT_EQ(scratch_.Exists("tv2_define.dat") && !had_dat, c.writes_dat) << c.type;
    EXPECT_EQ(table.FindNameIndex("fresh") == 0, c.loads) << c.type;
  }
}

// 2147483648 is one above INT32_MAX and wraps to INT32_MIN. Subtracting 1 from that in signed
// arithmetic would be undefined behavior, so the loader has to wrap around to INT32_MAX instead.
TEST_F(DefineTest, SceneTestNumbersAtTheEdgeOfInt32LoadWithoutOverflow) {
  CompileAndLoad("SceneTest 2147483648 1 2 3 x 9\n");
  ASSERT_NE(table_.SceneTest(1, 2, 3), nullptr);
  EXPECT_EQ(table_.SceneTest(1, 2, 3)->a, INT32_MIN);
  EXPECT_EQ(table_.SceneTest(1, 2, 3)->a_minus_one, INT32_MAX);
}

// A compiled file that is there but does not load ends the run (a missing
// one does not), and says which it was.
TEST_F(DefineTest, ADamagedCompiledFileEndsTheRun) {
  ASSERT_EQ(CompileDefine("FlagCGNameSet bg01\nFlagCGNameSet bg02\n"), 1);
  // A good file to cut and alter, so that a single change separates each damaged row from the
  // first one.
  const std::string whole = scratch_.Read("tv2_define.dat");
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    LoadOutcome outcome;
  } cases[] = {
      {"whole", whole, 1, LoadOutcome::kOk},
      {"records cut short", whole.substr(0, whole.size() - 3), 0, LoadOutcome::kCompiledDamaged},
      {"header only", whole.substr(0, 20), 1, LoadOutcome::kOk},
      {"header cut", whole.substr(0, 19), 0, LoadOutcome::kCompiledDamaged},
      {"empty", "", 0, LoadOutcome::kCompiledDamaged},
      {"no magic", "x" + whole.substr(1), 0, LoadOutcome::kCompiledDamaged},
  };
  for (const Case& c : cases) {
    scratch_.Write("tv2_define.dat", c.bytes);
    DefineTable table;
    table.SetScenarioVM(&vm_);
    EXPECT_EQ(table.LoadDefine("tv2_define", 0), c.result) << c.what;
    EXPECT_EQ(table.load_outcome(), c.outcome) << c.what;
  }
  std::filesystem::remove(scratch_.Path("tv2_define.dat"));
  DefineTable table;
  table.SetScenarioVM(&vm_);
  // No file at all is allowed and gives empty tables, unlike the empty file above.
  EXPECT_EQ(table.LoadDefine("tv2_define", 0), 1);
  EXPECT_EQ(table.load_outcome(), LoadOutcome::kOk);
  // The same table is used again: the outcome belongs to the latest call. The 0 is also what a
  // good type 4 run returns, so load_outcome is what names the missing source.
  EXPECT_EQ(table.LoadDefine("tv2_define", 4), 0);
  EXPECT_EQ(table.load_outcome(), LoadOutcome::kSourceMissing);
}

// The define compile has to run first. It registers the alias that FlagSet a needs, and it is the
// one that clears the log. The scenario compile then adds to that log; if it cleared it again, the
// alias warning would be lost.
TEST_F(DefineTest, TheDefineCompileClearsTheLogAndItsWarningsSurviveTheScenarioCompile) {
  scratch_.Write("compile.log", "stale");
  scratch_.Write("tv2_define.txt", "Alias a f1\nAlias b f1\n");
  scratch_.Write("tv2_sce.txt", "CompileLevel 1\nFlagSet a 1\n");
  ASSERT_EQ(table_.LoadDefine("tv2_define", 3), 1);
  ASSERT_EQ(vm_.LoadScenario("tv2_sce", 3), 1);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 1u) << Log();
  EXPECT_EQ(lines[0].rfind("WARNING : ", 0), 0u);
  EXPECT_EQ(Log().find("stale"), std::string::npos);
  const std::string closing = Utf8(u8"終了");
  EXPECT_NE(Log().find(closing), std::string::npos);
}

// A speaker's name selects a mouth group, and the members of that group are matched without case
// against the pictures on screen. Layer 2 shows T_FACE, so slot 2 starts at x 200, which is the
// recording host's 2 * 100. Layer 1 shows a mouth of the other group and is passed over. The
// background goes through StartGroupKuti, which also gets the group name.
TEST_F(DefineTest, SpeakerMouthsStartOnMatchingLayersAndTheBackground) {
  CompileAndLoad(
      Utf8(u8"SKG 0 太郎\nSKA t_face 1 2 3 4 5 6\nSKA t_bg 1 2 3 4 5 6\n"
           u8"SKG 1 花子\nSKA h_face 1 2 3 4 5 6\n"));
  anime_.layers = {"", "h_face", "T_FACE"};
  anime_.background = "t_bg";
  table_.StartSpeakerAnime(Sj(u8"太郎").c_str());
  const std::vector<std::string> expected = {"StopKutiAll", "StartKuti 2 t_face 200",
                                             Utf8(u8"StartGroupKuti 0 t_bg 0 太郎")};
  EXPECT_EQ(anime_.calls, expected);
  anime_.calls.clear();
  // An unknown speaker still stops the mouths that are running, so the previous speaker's mouth
  // does not go on moving.
  table_.StartSpeakerAnime("nobody");
  EXPECT_EQ(anime_.calls, (std::vector<std::string>{"StopKutiAll"}));
}

// The number of starts is twice the number of records: 2 records fill slots 0 to 3, all with the
// group's name. The record of the other group, bg_other, starts nothing.
TEST_F(DefineTest, AFullFaceGroupOfTwoRecordsMakesFourStartsInSlotOrder) {
  CompileAndLoad(
      "SFG 7 bg_room\nSFA 1 2 3 4 5 6 7 8 9 10\nSFA 1 2 3 4 5 6 7 8 9 10\nSFG 8 bg_other\n"
      "SFA 1 2 3 4 5 6 7 8 9 10\n");
  table_.StartGroupAnime("BG_ROOM", nullptr);
  EXPECT_EQ(anime_.calls,
            (std::vector<std::string>{"StopFullAnimeAll", "StartFullAnime 0 bg_room 0",
                                      "StartFullAnime 1 bg_room 0", "StartFullAnime 2 bg_room 0",
                                      "StartFullAnime 3 bg_room 0"}));
  EXPECT_NE(table_.FindFullAnime(1, "bg_room"), nullptr);
  EXPECT_EQ(table_.FindFullAnime(2, "bg_room"), nullptr) << "slots 2 and 3 find nothing";
}

// Both groups hold more records than there are slots: 12 full faces, which doubled would ask for
// 24 starts, and 25 mouths. The starts must end at the slot count, because the slot number is
// passed on to the host as it is.
TEST_F(DefineTest, SlotNumbersPassedToTheAnimationStayWithinItsSlots) {
  std::string text = "SFG 1 big\n";
  for (int i = 0; i < 12; ++i) text += "SFA 1 2 3 4 5 6 7 8 9 10\n";
  text += "SKG 2 spk\n";
  for (int i = 0; i < 25; ++i) text += "SKA bg 1 2 3 4 5 6\n";
  CompileAndLoad(text);
  table_.StartGroupAnime("big", nullptr);
  anime_.background = "bg";
  table_.StartSpeakerAnime("spk");
  int full = 0, mouth = 0;
  for (const std::string& call : anime_.calls) {
    int slot = -1;
    // sscanf returns 1 only when the name matches and a number follows, so the stop calls are not
    // counted.
    if (std::sscanf(call.c_str(), "StartFullAnime %d", &slot) == 1) {
      EXPECT_LT(slot, kFullFaceSlotCount);
      ++full;
    }
    if (std::sscanf(call.c_str(), "StartGroupKuti %d", &slot) == 1) {
      EXPECT_LT(slot, kMouthSlotCount);
      ++mouth;
    }
  }
  // Exact counts, so the limit may neither be passed nor leave the last slots unused.
  EXPECT_EQ(full, kFullFaceSlotCount);
  EXPECT_EQ(mouth, kMouthSlotCount);
}

TEST_F(DefineTest, AFailedWriteEndsTheCompileRunAndKeepsTheOldFile) {
  // A folder with the name of the compiled file makes the write fail, and it must still be there
  // afterwards.
  std::filesystem::create_directory(scratch_.Path("tv2_define.dat"));
  scratch_.Write("tv2_define.txt", "FlagCGNameSet bg01\n");
  // The types that compile. For 2 and 3 the 0 is the failure itself, since a good run returns 1;
  // for 4 it is the usual result, so there the log line is the sign.
  for (const int type : {2, 3, 4}) {
    DefineTable table;
    table.SetScenarioVM(&vm_);
    EXPECT_EQ(table.LoadDefine("tv2_define", type), 0) << type;
    EXPECT_TRUE(std::filesystem::is_directory(scratch_.Path("tv2_define.dat"))) << type;
  }
  const std::string line = Utf8(u8"ファイル「tv2_define.dat」の書き込みに失敗しました。");
  EXPECT_EQ(LogLines(), std::vector<std::string>{line}) << "each compile run clears the log first";
}
