// compiler_file_test.cpp: tv2_sce.dat and modebug.bin byte for byte, and the
// tables read back by LoadTables.
#include <filesystem>

#include "compiler_fixture.h"

namespace {

using CompilerFile = CompilerTest;

TEST_F(CompilerFile, OneCgFullStatementGivesTheGoldenPayloadAndLineMap) {
  host_.images = {"bg01"};
  ASSERT_EQ(Compile("CgFull bg01\n"), 1);
  // The payload starts with a 12-byte header: label table at 18, text table at 19. Then come
  // opcode 70 at 12 with its four-byte text index 0, the end opcode 1 at 17, the lone NUL of the
  // empty label table, "bg01" with its NUL, and the closing NUL, 25 bytes in all.
  const std::vector<uint8_t> golden = {18, 0, 0, 0, 19, 0, 0,   0,   0,   0,   0, 0, 70,
                                       0,  0, 0, 0, 1,  0, 'b', 'g', '0', '1', 0, 0};
  EXPECT_EQ(Payload(), golden);
  const std::string file = scratch_.Read("tv2_sce.dat");
  ASSERT_EQ(file.size(), 45u);
  // The length 4 is given because the bytes include NULs; built from the literal alone, the string
  // would be empty.
  EXPECT_EQ(file.substr(0, 4), std::string("\0\0\0\1", 4)) << "scrambled header magic";
  const std::vector<DebugLineMapEntry> map = LineMap();
  ASSERT_EQ(map.size(), 2u);
  // The offsets point one byte past an opcode: 13 follows the CgFull opcode at 12, and 18 follows
  // the end opcode at 17.
  EXPECT_EQ(map[0].offset, 13);
  EXPECT_EQ(map[0].line, -1);
  EXPECT_EQ(map[1].offset, 18);
  EXPECT_EQ(map[1].line, 0);
}

TEST_F(CompilerFile, EmptySourceHoldsHeaderEndOfCodeAndTwoEmptyTables) {
  ASSERT_EQ(Compile(""), 1);
  // The code is just opcode 1 at 12, so the tables start at 13 and 14, and each consists of its
  // closing NUL.
  EXPECT_EQ(Payload(), (std::vector<uint8_t>{13, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(CompilerFile, LabelDirectlyBeforeTheEndHasTheOffsetOfOpcodeOne) {
  // CgFullClear takes one byte at 12 and the end opcode is at 13. A label emits no code, so "last"
  // gets 13, a place that can still be run.
  ASSERT_EQ(Compile("CgFullClear\nLabel last\n"), 1);
  const std::vector<uint8_t> p = Payload();
  EXPECT_EQ(Int32At(p, 0), 14);
  // Label table at 14: "last", NUL, offset 13; then its closing NUL.
  ASSERT_GE(p.size(), 25u);
  EXPECT_EQ(std::string(p.begin() + 14, p.begin() + 18), "last");
  EXPECT_EQ(Int32At(p, 19), 13);
  EXPECT_EQ(p[23], 0);
  EXPECT_EQ(Int32At(p, 4), 24);
}

TEST_F(CompilerFile, FilesGoToTheProgramFolderAndTheLogToTheCurrentFolder) {
  std::filesystem::create_directory(scratch_.Path("prog"));
  host_.folder = scratch_.Path("prog/");
  // The unknown image doesn't fail the compile, so the output files are still written.
  ASSERT_EQ(Compile("CgFull missing\n"), 1);
  EXPECT_TRUE(scratch_.Exists("prog/tv2_sce.dat"));
  EXPECT_TRUE(scratch_.Exists("prog/modebug.bin"));
  EXPECT_FALSE(scratch_.Exists("tv2_sce.dat"));
  EXPECT_TRUE(scratch_.Exists("compile.log"));
  EXPECT_FALSE(scratch_.Exists("prog/compile.log"));
}

TEST_F(CompilerFile, AFailedWriteFailsTheCompileWithALogLine) {
  // The folder is never created, so opening the output file fails. The log goes to the current
  // folder and can still be read.
  host_.folder = scratch_.Path("no_such_folder/");
  EXPECT_EQ(Compile("CgFullClear\n"), 0);
  const std::string expected = Utf8(u8"ファイル「tv2_sce.dat」の書き込みに失敗しました。");
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], expected);
}

// Compiles, then reads the written file back into a second object's code stream.
class CompilerRoundTrip : public CompilerTest {
 protected:
  int Load(ScenarioVM* vm, const std::vector<uint8_t>& payload) {
    vm->Code().Alloc(static_cast<int>(payload.size()));
    // An empty vector may give a null pointer, which memcpy must not be handed even for zero
    // bytes. The cut at 0 below comes through here.
    if (!payload.empty()) std::memcpy(vm->Code().Data(), payload.data(), payload.size());
    return vm->LoadTables();
  }
};

TEST_F(CompilerRoundTrip, LabelsAndTextsComeBackIncludingEmptyTexts) {
  host_.images = {"bg01"};
  ASSERT_EQ(
      Compile("Label start\nStringSet s1 \"\"\nCgFull bg01\nLabel second\n\"\"\nGoto start\n"), 1);
  ScenarioVM loaded;
  ASSERT_EQ(Load(&loaded, Payload()), 1);
  ASSERT_EQ(loaded.LabelCount(), 2);
  EXPECT_STREQ(loaded.LabelName(0), "start");
  EXPECT_EQ(loaded.LabelOffset(0), 12);
  EXPECT_STREQ(loaded.LabelName(1), "second");
  // Texts: "" (StringSet), "bg01", then the message line's "" shares index 0.
  ASSERT_EQ(loaded.TextCount(), 2);
  EXPECT_STREQ(loaded.Text(0), "");
  EXPECT_STREQ(loaded.Text(1), "bg01");
  EXPECT_STREQ(loaded.Text(2), "") << "out of range reads as empty";
}

TEST_F(CompilerRoundTrip, DamagedPayloadsAreRefusedAndLeaveEmptyTables) {
  // Code "1" at 12, labels {"a" -> 12} and their closing NUL at 19, texts {"x"}.
  std::vector<uint8_t> base = {13, 0,   0, 0,  20, 0, 0, 0, 0,   0, 0, 0,
                               1,  'a', 0, 12, 0,  0, 0, 0, 'x', 0, 0};
  ScenarioVM vm;
  ASSERT_EQ(Load(&vm, base), 1);
  ASSERT_EQ(vm.LabelCount(), 1);
  ASSERT_EQ(vm.TextCount(), 1);

  // Each case changes one byte of the good payload. The offsets are little-endian, so changing the
  // lowest byte is enough to move them.
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  } cases[] = {
      {"label table offset past the end", 0, 200},
      {"label table offset inside the header", 0, 5},
      {"text table offset before the label table", 4, 12},
      {"text table offset past the end", 4, 90},
      {"code does not end in opcode 1", 12, 7},
      {"label offset past the code", 15, 40},
      {"label offset inside the header", 15, 3},
      {"label table without its closing NUL", 19, 'q'},
      {"payload without its closing NUL", 22, 'q'},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = base;
    bad[c.at] = c.value;
    ScenarioVM damaged;
    EXPECT_EQ(Load(&damaged, bad), 0) << c.what;
    // The tables must be empty even when the fault comes late: with byte 22 damaged the labels
    // themselves are readable, yet none may remain.
    EXPECT_EQ(damaged.LabelCount(), 0) << c.what;
    EXPECT_EQ(damaged.TextCount(), 0) << c.what;
  }
  // The loop stops short of the full size, so it tries the lengths 0 to 22 of the 23 bytes, and no
  // shortened payload may load.
  for (size_t cut = 0; cut < base.size(); ++cut) {
    ScenarioVM damaged;
    EXPECT_EQ(Load(&damaged, std::vector<uint8_t>(base.begin(), base.begin() + cut)), 0)
        << "cut at " << cut;
  }
}

TEST_F(CompilerRoundTrip, MoreThan3000LabelsKeepTheFirst3000) {
  // The two table offsets are left at 0 here and filled in at the end, when the size of the label
  // table is known. The lone code byte at 12 is the end opcode, which every label points to.
  std::vector<uint8_t> p = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  const int labels = static_cast<int>(p.size());
  for (int i = 0; i < 3001; ++i) {
    std::string name = std::to_string(i);
    name.insert(name.begin(), 'L');
    p.insert(p.end(), name.begin(), name.end());
    p.insert(p.end(), {0, 12, 0, 0, 0});
  }
  p.push_back(0);
  const int texts = static_cast<int>(p.size());
  p.push_back(0);
  std::memcpy(p.data(), &labels, 4);
  std::memcpy(p.data() + 4, &texts, 4);
  ScenarioVM vm;
  ASSERT_EQ(Load(&vm, p), 1);
  // Too many labels don't make the payload invalid: loading succeeds and label 3001, "L3000", is
  // dropped.
  EXPECT_EQ(vm.LabelCount(), 3000);
  EXPECT_STREQ(vm.LabelName(2999), "L2999");
}

}  // namespace
