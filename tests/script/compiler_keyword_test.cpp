// compiler_keyword_test.cpp: every keyword of the base set, with its aliases and
// in any letter case, compiles to its opcode and operand bytes.
#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

#include "compiler_fixture.h"
#include "script/keyword_table.h"

namespace {

// The base keyword set, written out independently of the compiler's table:
// names (primary first), opcode, and one letter per operand:
//   B byte, H int16, I int32, V value, F value naming a flag, S string ref
//   (source), D string flag (destination), T plain text, P picture, N sound,
//   J label, X number read and not written.
struct Row {
  const char* names;
  int opcode;
  // An empty string means the keyword stands alone, so the expected code is just its opcode byte.
  const char* operands;
};
// VideoEnd and RecE share opcode 4 but sit in separate rows because RecE also reads a number. Had
// RecE been an alias of VideoEnd, that number would be left over in the source as a token of its
// own.
const Row kRows[] = {
    {"VideoStart VS RecS", 2, "B"},
    {"VideoStartAnime VSA", 3, "B"},
    {"VideoEnd VE", 4, ""},
    {"RecE", 4, "X"},
    {"Goto g", 11, "J"},
    {"Gosub gs", 12, "J"},
    {"Return MacroEnd", 13, ""},
    {"SkipStop", 14, ""},
    {"SaveStatus SS", 20, "TT"},
    {"AutoSave AS", 21, ""},
    {"FlagAdd", 25, "FI"},
    {"FlagSub", 26, "FI"},
    {"FlagMul", 27, "FI"},
    {"FlagDiv", 28, "FI"},
    {"FlagExc", 29, "FI"},
    {"FlagSet", 30, "FI"},
    {"StringSet", 31, "DT"},
    {"S2SSet S2SS", 32, "DD"},
    {"S2SConnect S2SC", 33, "DD"},
    {"S2TextConnect S2TC", 34, "DT"},
    {"FlagRand", 35, "FII"},
    {"FlagCg", 36, "F"},
    {"F2FAdd", 49, "VV"},
    {"F2FSub", 50, "VV"},
    {"F2FMul", 51, "VV"},
    {"F2FDiv", 52, "VV"},
    {"F2FExc", 53, "VV"},
    {"F2FSet", 54, "VV"},
    {"F2FRand", 55, "FIF"},
    {"CgFull CF", 70, "P"},
    {"CgFullClear CFC", 71, ""},
    {"CgMid CM", 72, "BIP"},
    {"CgMidAuto CMA", 73, "BP"},
    {"CgMidMove CMM", 74, "BI"},
    {"CgMidXY CMXY", 75, "BII"},
    {"CgMidClear CMC", 76, "B"},
    {"CModeFlash", 78, "IIIIIII"},
    {"EffectFlash EFF", 79, "H"},
    {"EffectShake EFS", 80, "HHHH"},
    {"EffectPattern EFP", 81, "P"},
    {"EffectScroll EFSCR", 82, "BP"},
    {"EffectEnv EFE", 83, "B"},
    {"EffectEnvStop EFES", 84, ""},
    {"EffectEnvStopNoCreate EFESNC", 85, ""},
    {"ColorFill CFill", 86, "BBBHH"},
    {"ColorMode CMode", 87, "IBBB"},
    {"EffectEnvLoadAlpha EFELA", 88, "T"},
    {"MusicPlay MP", 90, "B"},
    {"MusicStop MS MM", 91, ""},
    {"MusicStopFade MSF", 92, "H"},
    {"SoundEffectPlay SEP WavePlayDirect WPD", 93, "N"},
    {"SoundEffectPlayLoop SEPL WavePlayLoop WPL", 94, "N"},
    {"SoundEffectPlayLoopStop SEPLS WaveStop WS", 95, ""},
    {"SoundEffectPlayLoopABCD SEPLAD", 96, "HN"},
    {"SoundEffectPlayLoopStopABCD SEPLSAD", 97, "H"},
    {"SoundEffectPlayLoopStopABCDALL SEPLSADALL", 98, ""},
    {"SoundEffectPitch SEPITCH SETPITCH", 99, "I"},
    {"SoundEffectPitchDefault SEPITCHD SETPITCHD", 100, "I"},
    {"Sleep", 120, "V"},
    {"AnimeFullOn", 121, ""},
    {"AnimeFullOff", 122, ""},
    {"AnimeMepachiOn", 123, ""},
    {"AnimeMepachiOff", 124, ""},
    {"AnimeKutiOn", 125, ""},
    {"AnimeKutiOff", 126, ""},
    {"FontSize", 127, "B"},
    {"FontChange", 128, "T"},
    {"FontSetName", 129, "T"},
    {"FontReset", 130, ""},
    {"PlayCutMovie", 131, "HHHHHT"},
    {"PlayCutMovieLoop", 132, "HHHHHT"},
    {"PlayMovieRateSet", 133, "HI"},
    {"PlayMoviePause", 134, "H"},
    {"ReleaseMovie", 135, ""},
    {"AntiAliasSet", 138, "B"},
    {"MessageWindowSet", 139, "B"},
    {"SetMepachiTime SMTIME", 140, "III"},
    {"EventInit", 141, ""},
    {"EventSet", 142, "IIIIII"},
    {"timeGetTime TimeGet", 143, "F"},
    {"GetSEPPlayNow GSEPN", 144, "F"},
    {"TextInit", 170, "II"},
    {"TextOutSet", 171, "IIII"},
    {"TextOut", 172, "IIIIS"},
    {"TextOutDefault TOD", 173, "T"},
    {"TextDraw", 174, "IIII"},
    {"TextDrawDefault TDD", 175, ""},
    {"TextDrawFlag", 176, "FFII"},
    {"CgLoad", 177, "IP"},
    {"CgUnLoad", 178, "I"},
    {"CgDrawInit", 179, ""},
    {"CgInitRect", 180, "VVVV"},
    {"CgDraw", 181, "B"},
    {"CgShow", 182, "VVVV"},
    {"CgDrawKey", 183, "IVVVVVV"},
    {"CgDrawColorDodge CgDrawCD", 184, "IVVVVVV"},
    {"CgDrawBlendPattern CgDrawBP", 185, "IVVVVVVVV"},
    {"DrawMessageWindow DrawMW", 186, ""},
    {"SaveGetDate", 187, "DI"},
    {"SaveGetTitle", 188, "DI"},
    {"SaveGetMemo", 189, "DI"},
    {"ConfigGetEffect", 190, "F"},
    {"CtrlGet", 191, "F"},
    {"SkipGet", 192, "F"},
    {"MemoryLoad", 193, ""},
    {"MapLoad", 201, ""},
    {"TavrinLoad", 202, ""},
    {"EventStart", 203, ""},
    {"KeyWaitMovie", 204, ""},
    {"KeyWait", 205, ""},
    {"Program", 255, "II"},
};

// The operand tokens a row's letters stand for, and the bytes they give.
struct Statement {
  // Both strings begin with a blank when not empty, so they can be appended directly to a keyword
  // and to an opcode number.
  std::string operands;
  std::string bytes;
};
// Builds the source tokens and their expected bytes side by side, letter by letter. `texts`
// numbers the text operands in order of appearance, which matches their index in a fresh text
// table. `size` is the encoded length so far, starting at 1 for the opcode byte, and is needed to
// work out a label's address.
Statement Operands(const char* letters) {
  std::ostringstream source, bytes;
  int texts = 0, size = 1;
  for (const char* l = letters; *l; ++l) {
    switch (*l) {
      // 300 is 0x12C, and its low byte 0x2C is 44.
      case 'B':
        source << " 300";
        bytes << " 44";
        size += 1;
        break;  // low 8 bits
      // 70000 does not fit 16 bits; 70000 - 65536 leaves 4464.
      case 'H':
        source << " 70000";
        bytes << " w:4464";
        size += 2;
        break;
      case 'I':
        source << " -5";
        bytes << " d:-5";
        size += 4;
        break;
      // A value operand is written as a tag byte, here '?' for a g flag, followed by the int16
      // index, so it takes three bytes.
      case 'V':
        source << " g5";
        bytes << " c:? w:5";
        size += 3;
        break;
      case 'F':
        source << " f6";
        bytes << " c:> w:6";
        size += 3;
        break;
      case 'S':
        source << " s2";
        bytes << " c:D w:2";
        size += 3;
        break;
      // A destination string is written without a tag, as the bare int16 index, unlike the source
      // form above that carries 'D'.
      case 'D':
        source << " s3";
        bytes << " w:3";
        size += 2;
        break;
      // Texts, pictures and sounds are all stored as an int32 index into the text table. The
      // counter is raised only after both streams have used it, so "t0" goes with index 0. "TT"
      // therefore gives tokens t0 and t1 with d:0 and d:1.
      case 'T':
      case 'P':
      case 'N':
        source << " t" << texts;
        bytes << " d:" << texts++;
        size += 4;
        break;
      // The label is defined right after the statement, so its address is the code start, 12, plus
      // the bytes so far, plus the four of this operand. For Goto that is 12 + 1 + 4 = 17. The sum
      // holds only while J is the last letter of a row.
      case 'J':
        source << " Target";
        bytes << " d:" << 12 + size + 4;
        size += 4;
        break;
      // The number is consumed but adds no bytes, so `size` stays as it is.
      case 'X': source << " 5"; break;
    }
  }
  return {source.str(), bytes.str()};
}

std::vector<std::string> Names(const char* names) {
  std::istringstream in(names);
  std::vector<std::string> out;
  for (std::string n; in >> n;) out.push_back(n);
  return out;
}

// The cast to unsigned char matters because toupper and tolower are undefined for negative values
// other than EOF.
std::string WithCase(std::string s, int (*change)(int)) {
  for (char& c : s) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return s;
}

using CompilerKeyword = CompilerTest;

// Tries the primary name and its aliases as written, then the primary name in upper and in lower
// case, so "VideoStart VS RecS" gives five compiles. Each one uses a fresh object, so text indexes
// start at 0 again and the repeated label Target does not clash with an earlier one.
TEST_F(CompilerKeyword, EveryRowAliasAndLetterCaseCompilesToItsBytes) {
  for (const Row& row : kRows) {
    const Statement operands = Operands(row.operands);
    // The operand bytes start with a blank, so opcode 2 with one B operand becomes "2 44", which
    // Bytes() turns into two bytes.
    const std::vector<uint8_t> expected = Bytes(std::to_string(row.opcode) + operands.bytes);
    const std::vector<std::string> names = Names(row.names);
    std::vector<std::string> spellings = names;
    spellings.push_back(WithCase(names[0], toupper));
    spellings.push_back(WithCase(names[0], tolower));
    for (const std::string& keyword : spellings) {
      // CompileLevel and Label add no code bytes, so the expected bytes hold the tested statement
      // alone. The label is present for every row, although only the J rows refer to it.
      const std::string source =
          "CompileLevel 1\n" + keyword + operands.operands + "\nLabel Target\n";
      EXPECT_EQ(CompileFresh(source), 1) << source;
      EXPECT_EQ(CodeBytes(), expected) << source;
    }
  }
}

// A name found twice would make the lookup ambiguous, so keywords, aliases, statement names and
// the header keyword all go into one map under their lower-case spelling.
TEST(KeywordTable, EveryNameIsDistinctIgnoringCase) {
  std::map<std::string, std::string> seen;
  // emplace leaves an existing entry alone, so on a duplicate `it->second` is still the first
  // owner, and the failure text names both sides.
  auto add = [&](const char* name, const char* owner) {
    const std::string key = WithCase(name, tolower);
    const auto [it, fresh] = seen.emplace(key, owner);
    EXPECT_TRUE(fresh) << name << " of " << owner << " is also " << it->second;
  };
  for (size_t i = 0; i < kKeywordCount; ++i) {
    add(kKeywords[i].name, kKeywords[i].name);
    // Unused alias slots are null and have to be skipped before the name is turned into a string.
    for (const char* alias : kKeywords[i].aliases)
      if (alias) add(alias, kKeywords[i].name);
  }
  for (size_t i = 0; i < kStatementCount; ++i) add(kStatements[i].name, "statements");
  add(kHeaderKeyword, "header");
  // Every row of the independent table is a keyword of the compiler's table.
  for (const Row& row : kRows)
    for (const std::string& name : Names(row.names))
      EXPECT_NE(FindKeyword(name.c_str()), nullptr) << name;
}

// Keywords whose rows are fixed expansions, relations or effect numbers.
struct Case {
  const char* source;
  // Written in the notation that Bytes() reads.
  const char* bytes;
};
// A relation picks the opcode by its distance from the first of its group: for FlagCheck, = is 37,
// != 38, < 39, > 40, <= 41 and >= 42. FlagCheckGosub counts the same way from 43 and F2FCheck from
// 56. L lies just past the statement: FlagCheck takes 1 + 3 + 4 + 4 = 12 bytes, so L is 24, while
// F2FCheck takes 1 + 3 + 3 + 4 = 11, which gives 23. In a value position a plain number is written
// as tag 'A' and an int32, as "Sleep 250" shows.
const Case kFormCases[] = {
    {"FlagCheck f10 >= 3 L", "42 c:> w:10 d:3 d:24"},
    {"FlagCheck v2 = 1 L", "37 c:C w:2 d:1 d:24"},
    {"FlagCheck 2 = 1 L", "37 c:C w:0 d:1 d:24"},
    {"FlagCheck g3 != 0 L", "38 c:? w:3 d:0 d:24"},
    {"FlagCheck c1399 < 2 L", "39 c:B w:1399 d:2 d:24"},
    {"FlagCheck F1 > 2 L", "40 c:> w:1 d:2 d:24"},
    {"FlagCheck G1 <= 2 L", "41 c:? w:1 d:2 d:24"},
    {"FlagCheck f1 == 2 L", "37 c:> w:1 d:2 d:24"},
    {"FlagCheckGosub f1 = 2 L", "43 c:> w:1 d:2 d:24"},
    {"FlagCheckG V99 >= 2 L", "48 c:C w:99 d:2 d:24"},
    {"F2FCheck g1 <= f2 L", "60 c:? w:1 c:> w:2 d:23"},
    {"F2FCheck f1 = G2 L", "56 c:> w:1 c:? w:2 d:23"},
    {"F2FCheck x1 != f799 L", "57 c:> w:1 c:> w:799 d:23"},
    {"CgFullMidClear bg", "76 0 76 1 76 2 76 3 76 4 76 5 76 6 76 7 76 8 76 9 70 d:0"},
    {"CFMC bg", "76 0 76 1 76 2 76 3 76 4 76 5 76 6 76 7 76 8 76 9 70 d:0"},
    {"CgMidClearAll", "76 0 76 1 76 2 76 3 76 4 76 5 76 6 76 7 76 8 76 9"},
    {"cmca", "76 0 76 1 76 2 76 3 76 4 76 5 76 6 76 7 76 8 76 9"},
    {"Effect 90", "78 d:0 d:0 d:0 d:220 d:220 d:220 d:200 77 23"},
    {"EF 91", "80 w:0 w:30 w:80 w:400"},
    {"EF 92", "80 w:30 w:0 w:80 w:400"},
    {"EF 93", "78 d:0 d:0 d:0 d:220 d:220 d:220 d:10 77 21"},
    {"EF 94", "81 d:0"},
    {"EF 350", "81 d:0"},
    {"EF 95", "81 d:0"},
    {"EF 96", "77 96"},
    {"EF 19", "77 19"},
    {"ColorModeLight 1 2 3", "87 d:2 1 2 3"},
    {"CModeDark 4 5 6", "87 d:1 4 5 6"},
    {"ColorModeSepia", "87 d:3 0 0 0"},
    {"CModeMono", "87 d:4 0 0 0"},
    {"ColorModeNone", "87 d:0 0 0 0"},
    {"Movie op01", "14 131 w:0 w:0 w:0 w:1024 w:768 d:0 204 135"},
    {"MV op01", "14 131 w:0 w:0 w:0 w:1024 w:768 d:0 204 135"},
    {"RecE 5", "4"},
    {"Sleep 250", "120 c:A d:250"},
    {"Sleep G12", "120 c:? w:12"},
    {"TextOut 1 2 3 4 hello", "172 d:1 d:2 d:3 d:4 c:E d:0"},
    {"Label top g top", "11 d:12"},
};

// The label line follows each case so that L resolves to the end of the statement; cases without a
// jump simply leave it unused.
TEST_F(CompilerKeyword, FixedExpansionsRelationsAndEffectNumbers) {
  for (const Case& c : kFormCases) {
    const std::string source = std::string("CompileLevel 1\n") + c.source + "\nLabel L\n";
    EXPECT_EQ(CompileFresh(source), 1) << c.source;
    EXPECT_EQ(CodeBytes(), Bytes(c.bytes)) << c.source;
  }
}

// The repeated effect 94 reuses text 0 instead of adding a third entry.
TEST_F(CompilerKeyword, EffectTextsAreThePatternNames) {
  ASSERT_EQ(Compile("CompileLevel 1\nEF 94\nEF 95\nEF 94\n"), 1);
  EXPECT_EQ(CodeBytes(), Bytes("81 d:0 81 d:1 81 d:0"));
  const std::vector<uint8_t> p = Payload();
  // The int32 at payload offset 4 is where the text table starts, and the table runs to the end of
  // the payload.
  const int32_t texts = Int32At(p, 4);
  // The explicit length keeps the embedded zeros: 7 + 1 for each of the two names and one more
  // zero at the end make 17.
  EXPECT_EQ(std::string(p.begin() + texts, p.end()), std::string("pef_clo\0pef_cir\0\0", 17));
}

// Operand bytes other than flag tags get no entry, so the map is shorter than the code.
TEST_F(CompilerKeyword, OnlyOpcodesAndTagsGetLineMapEntries) {
  ASSERT_EQ(Compile("CompileLevel 1\nCgMidClearAll\nEF 90\nFlagCheck f1 = 2 L\nLabel L\n"), 1);
  const std::vector<DebugLineMapEntry> map = LineMap();
  // 10 opcodes, 2 opcodes, opcode and tag, then the end of code.
  ASSERT_EQ(map.size(), 15u);
  // An entry holds the offset just after the byte it records: the first opcode stands at 12, so
  // its entry says 13.
  EXPECT_EQ(map[0].offset, 13);
  EXPECT_EQ(map[0].line, 0) << "statement on the second line";
  // The ten layer clears take two bytes each, which gives the 20.
  EXPECT_EQ(map[10].offset, 12 + 20 + 1) << "opcode 78 of the effect";
  // Opcode 78, its 28 operand bytes and opcode 77 itself make the 30.
  EXPECT_EQ(map[11].offset, 12 + 20 + 30) << "opcode 77 after seven int32";
  EXPECT_EQ(map[11].line, 1);
  // The whole effect is 31 bytes, its last being the operand of opcode 77; the opcode and tag of
  // FlagCheck add 2.
  EXPECT_EQ(map[13].offset, 12 + 20 + 31 + 2) << "the flag tag";
}

}  // namespace

namespace {

// Opcodes made by a relation have no keyword of their own, so the lookup has to lead them back to
// the row they came from. The cases take both ends of the FlagCheck, FlagCheckGosub and F2FCheck
// ranges, and 62, the first opcode past the last of them, must give null.
TEST(KeywordTable, EveryOpcodeTheBaseSetWritesHasARowToStepItsOperands) {
  struct Case {
    int opcode;
    const char* row;  // null: no base row
  } cases[] = {
      {4, "VideoEnd"},       {11, "Goto"},           {14, "SkipStop"},       {37, "FlagCheck"},
      {42, "FlagCheck"},     {43, "FlagCheckGosub"}, {48, "FlagCheckGosub"}, {56, "F2FCheck"},
      {61, "F2FCheck"},      {70, "CgFull"},         {76, "CgMidClear"},     {77, "Effect"},
      {78, "CModeFlash"},    {80, "EffectShake"},    {81, "EffectPattern"},  {87, "ColorMode"},
      {131, "PlayCutMovie"}, {204, "KeyWaitMovie"},  {135, "ReleaseMovie"},  {255, "Program"},
      {1, nullptr},          {62, nullptr},          {150, nullptr},         {220, nullptr},
      {250, nullptr},
  };
  for (const Case& c : cases) {
    const KeywordSpec* row = KeywordForOpcode(static_cast<uint8_t>(c.opcode));
    if (!c.row) {
      // The loop moves on here because the checks below need a row.
      EXPECT_EQ(row, nullptr) << c.opcode;
      continue;
    }
    // A fatal check, since the next line reads through the pointer.
    ASSERT_NE(row, nullptr) << c.opcode;
    EXPECT_STREQ(row->name, c.row) << c.opcode;
  }
}

}  // namespace
