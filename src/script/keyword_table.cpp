// keyword_table.cpp: the rows of the base keyword set and their lookup.
#include "script/keyword_table.h"

#include <array>
#include <string_view>

#include "base/no_case_index.h"
#include "script/opcodes.h"

namespace {

// Holds the base keyword set as data and finds its rows by name, opcode or effect number; it
// writes no code itself. A row joins names to an opcode and either its operand kinds or, for a
// sequence, a list of steps with fixed and script-given values. The name and opcode indexes are
// built on first use and hold positions or pointers into the constant tables, so the results stay
// valid while the program runs. Relation words are turned into offsets that are added to the
// opcode of a check instruction.
constexpr Operand kB = Operand::kByte;
constexpr Operand kI16 = Operand::kInt16;
constexpr Operand kI32 = Operand::kInt32;
constexpr Operand kV = Operand::kValue;
constexpr Operand kVF = Operand::kValueFlag;
constexpr Operand kFlag = Operand::kFlag;
constexpr Operand kStr = Operand::kStringRef;
constexpr Operand kDest = Operand::kStringRefDest;
constexpr Operand kTxt = Operand::kTextPlain;
constexpr Operand kPic = Operand::kTextPicture;
constexpr Operand kSnd = Operand::kTextSound;
constexpr Operand kLbl = Operand::kLabel;

constexpr ExpansionStep Op(int32_t opcode) { return {ExpansionStep::kOp, opcode}; }
constexpr ExpansionStep Byte(int32_t v) { return {ExpansionStep::kByte, v}; }
constexpr ExpansionStep I16(int32_t v) { return {ExpansionStep::kInt16, v}; }
constexpr ExpansionStep I32(int32_t v) { return {ExpansionStep::kInt32, v}; }
constexpr ExpansionStep Text(const char* t) { return {ExpansionStep::kPlainText, 0, t}; }
// Marks a place in a list where the value comes from the script; its own number is 0 and its text
// null. The other kinds of step carry their value with them.
constexpr ExpansionStep From(Operand op) { return {ExpansionStep::kOperand, 0, nullptr, op}; }
// The default step ends a list. FindEffectExpansion returns only a pointer, so a reader has no
// other sign of the end.
constexpr ExpansionStep End() { return {}; }

// Layers 0 to 9 cleared one by one.
#define QUILVE_CLEAR_LAYERS                                                               \
  Op(kOpCgMidClear), Byte(0), Op(kOpCgMidClear), Byte(1), Op(kOpCgMidClear), Byte(2),     \
      Op(kOpCgMidClear), Byte(3), Op(kOpCgMidClear), Byte(4), Op(kOpCgMidClear), Byte(5), \
      Op(kOpCgMidClear), Byte(6), Op(kOpCgMidClear), Byte(7), Op(kOpCgMidClear), Byte(8), \
      Op(kOpCgMidClear), Byte(9)

// The layers are cleared before the picture is written, and the picture is the only thing read
// from the script. The macro stands for a run of list items, so both lists clear the same ten
// layers.
constexpr ExpansionStep kCgFullMidClear[] = {QUILVE_CLEAR_LAYERS, Op(kOpCgFull), From(kPic), End()};
constexpr ExpansionStep kCgMidClearAll[] = {QUILVE_CLEAR_LAYERS, End()};
#undef QUILVE_CLEAR_LAYERS

// The five lists below have the layout of the ColorMode row, a 32-bit mode and three bytes. The
// keyword fixes the mode, here 2, and the script gives the three bytes.
constexpr ExpansionStep kColorModeLight[] = {Op(kOpColorMode), I32(2),   From(kB),
                                             From(kB),         From(kB), End()};
constexpr ExpansionStep kColorModeDark[] = {Op(kOpColorMode), I32(1),   From(kB),
                                            From(kB),         From(kB), End()};
// This mode and the two after it take nothing from the script, but the three bytes are still
// written as 0 because the instruction has places for them.
constexpr ExpansionStep kColorModeSepia[] = {Op(kOpColorMode), I32(3),  Byte(0),
                                             Byte(0),          Byte(0), End()};
constexpr ExpansionStep kColorModeMono[] = {Op(kOpColorMode), I32(4),  Byte(0),
                                            Byte(0),          Byte(0), End()};
constexpr ExpansionStep kColorModeNone[] = {Op(kOpColorMode), I32(0),  Byte(0),
                                            Byte(0),          Byte(0), End()};
// Five fixed numbers and a text fill the operands of PlayCutMovie, so the script gives only the
// text. The order matters: the movie is started, then waited for, and only then released.
constexpr ExpansionStep kMovie[] = {Op(kOpSkipStop),
                                    Op(kOpPlayCutMovie),
                                    I16(0),
                                    I16(0),
                                    I16(0),
                                    I16(1024),
                                    I16(768),
                                    From(kTxt),
                                    Op(kOpKeyWaitMovie),
                                    Op(kOpReleaseMovie),
                                    End()};

// The seven numbers match the seven operands of the CModeFlash row. Effect 93 has the same shape
// but ends the flash with 10 instead of 200 and then uses effect 21 instead of 23.
constexpr ExpansionStep kEffect90[] = {Op(kOpCModeFlash), I32(0),   I32(0),   I32(0),
                                       I32(220),          I32(220), I32(220), I32(200),
                                       Op(kOpEffect),     Byte(23), End()};
// Effects 91 and 92 use the same shake and differ only in which of the first two numbers is 30.
constexpr ExpansionStep kEffect91[] = {Op(kOpEffectShake), I16(0), I16(30), I16(80),
                                       I16(400),           End()};
constexpr ExpansionStep kEffect92[] = {Op(kOpEffectShake), I16(30), I16(0), I16(80),
                                       I16(400),           End()};
constexpr ExpansionStep kEffect93[] = {Op(kOpCModeFlash), I32(0),   I32(0),   I32(0),
                                       I32(220),          I32(220), I32(220), I32(10),
                                       Op(kOpEffect),     Byte(21), End()};
// The name is fixed and written as plain text, whereas the EffectPattern row reads a picture
// operand from the script.
constexpr ExpansionStep kEffect94[] = {Op(kOpEffectPattern), Text("pef_clo"), End()};
constexpr ExpansionStep kEffect95[] = {Op(kOpEffectPattern), Text("pef_cir"), End()};

constexpr KeywordForm kSeq = KeywordForm::kSequence;

}  // namespace

// The order of rows matters where several share an opcode, because KeywordForOpcode keeps the
// first: VideoEnd stands before RecE and so is the row found for kOpVideoEnd. The check rows list
// only the flag, the value and the label; the relation between them is left to the row's form.
// Unused alias slots are null.
const KeywordSpec kKeywords[] = {
    {"VideoStart", {"VS", "RecS"}, kOpVideoStart, {kB}},
    {"VideoStartAnime", {"VSA"}, kOpVideoStartAnime, {kB}},
    {"VideoEnd", {"VE"}, kOpVideoEnd, {}},
    {"RecE", {}, kOpVideoEnd, {Operand::kIgnoredNumber}},
    {"Goto", {"g"}, kOpGoto, {kLbl}},
    {"Gosub", {"gs"}, kOpGosub, {kLbl}},
    {"Return", {"MacroEnd"}, kOpReturn, {}},
    {"SkipStop", {}, kOpSkipStop, {}},
    {"SaveStatus", {"SS"}, kOpSaveStatus, {kTxt, kTxt}},
    {"AutoSave", {"AS"}, kOpAutoSave, {}},
    {"FlagAdd", {}, kOpFlagAdd, {kVF, kI32}},
    {"FlagSub", {}, kOpFlagSub, {kVF, kI32}},
    {"FlagMul", {}, kOpFlagMul, {kVF, kI32}},
    {"FlagDiv", {}, kOpFlagDiv, {kVF, kI32}},
    {"FlagExc", {}, kOpFlagExc, {kVF, kI32}},
    {"FlagSet", {}, kOpFlagSet, {kVF, kI32}},
    {"StringSet", {}, kOpStringSet, {kDest, kTxt}},
    {"S2SSet", {"S2SS"}, kOpS2SSet, {kDest, kDest}},
    {"S2SConnect", {"S2SC"}, kOpS2SConnect, {kDest, kDest}},
    {"S2TextConnect", {"S2TC"}, kOpS2TextConnect, {kDest, kTxt}},
    {"FlagRand", {}, kOpFlagRand, {kVF, kI32, kI32}},
    {"FlagCg", {}, kOpFlagCg, {kVF}},
    {"FlagCheck", {}, kOpFlagCheck, {kFlag, kI32, kLbl}, KeywordForm::kFlagCheck},
    {"FlagCheckGosub",
     {"FlagCheckG"},
     kOpFlagCheckGosub,
     {kFlag, kI32, kLbl},
     KeywordForm::kFlagCheck},
    {"F2FAdd", {}, kOpF2FAdd, {kV, kV}},
    {"F2FSub", {}, kOpF2FSub, {kV, kV}},
    {"F2FMul", {}, kOpF2FMul, {kV, kV}},
    {"F2FDiv", {}, kOpF2FDiv, {kV, kV}},
    {"F2FExc", {}, kOpF2FExc, {kV, kV}},
    {"F2FSet", {}, kOpF2FSet, {kV, kV}},
    {"F2FRand", {}, kOpF2FRand, {kVF, kI32, kVF}},
    {"F2FCheck", {}, kOpF2FCheck, {kFlag, kFlag, kLbl}, KeywordForm::kF2FCheck},
    {"CgFull", {"CF"}, kOpCgFull, {kPic}},
    {"CgFullClear", {"CFC"}, kOpCgFullClear, {}},
    {"CgFullMidClear", {"CFMC"}, kOpCgMidClear, {}, kSeq, kCgFullMidClear},
    {"CgMid", {"CM"}, kOpCgMid, {kB, kI32, kPic}},
    {"CgMidAuto", {"CMA"}, kOpCgMidAuto, {kB, kPic}},
    {"CgMidMove", {"CMM"}, kOpCgMidMove, {kB, kI32}},
    {"CgMidXY", {"CMXY"}, kOpCgMidXY, {kB, kI32, kI32}},
    {"CgMidClear", {"CMC"}, kOpCgMidClear, {kB}},
    {"CgMidClearAll", {"CMCA"}, kOpCgMidClear, {}, kSeq, kCgMidClearAll},
    {"Effect", {"EF"}, kOpEffect, {kB}, KeywordForm::kEffect},
    {"CModeFlash", {}, kOpCModeFlash, {kI32, kI32, kI32, kI32, kI32, kI32, kI32}},
    {"EffectFlash", {"EFF"}, kOpEffectFlash, {kI16}},
    {"EffectShake", {"EFS"}, kOpEffectShake, {kI16, kI16, kI16, kI16}},
    {"EffectPattern", {"EFP"}, kOpEffectPattern, {kPic}},
    {"EffectScroll", {"EFSCR"}, kOpEffectScroll, {kB, kPic}},
    {"EffectEnv", {"EFE"}, kOpEffectEnv, {kB}},
    {"EffectEnvStop", {"EFES"}, kOpEffectEnvStop, {}},
    {"EffectEnvStopNoCreate", {"EFESNC"}, kOpEffectEnvStopNoCreate, {}},
    {"ColorFill", {"CFill"}, kOpColorFill, {kB, kB, kB, kI16, kI16}},
    {"ColorMode", {"CMode"}, kOpColorMode, {kI32, kB, kB, kB}},
    {"ColorModeLight", {"CModeLight"}, kOpColorMode, {}, kSeq, kColorModeLight},
    {"ColorModeDark", {"CModeDark"}, kOpColorMode, {}, kSeq, kColorModeDark},
    {"ColorModeSepia", {"CModeSepia"}, kOpColorMode, {}, kSeq, kColorModeSepia},
    {"ColorModeMono", {"CModeMono"}, kOpColorMode, {}, kSeq, kColorModeMono},
    {"ColorModeNone", {"CModeNone"}, kOpColorMode, {}, kSeq, kColorModeNone},
    {"EffectEnvLoadAlpha", {"EFELA"}, kOpEffectEnvLoadAlpha, {kTxt}},
    {"MusicPlay", {"MP"}, kOpMusicPlay, {kB}},
    {"MusicStop", {"MS", "MM"}, kOpMusicStop, {}},
    {"MusicStopFade", {"MSF"}, kOpMusicStopFade, {kI16}},
    {"SoundEffectPlay", {"SEP", "WavePlayDirect", "WPD"}, kOpSoundEffectPlay, {kSnd}},
    {"SoundEffectPlayLoop", {"SEPL", "WavePlayLoop", "WPL"}, kOpSoundEffectPlayLoop, {kSnd}},
    {"SoundEffectPlayLoopStop", {"SEPLS", "WaveStop", "WS"}, kOpSoundEffectPlayLoopStop, {}},
    {"SoundEffectPlayLoopABCD", {"SEPLAD"}, kOpSoundEffectPlayLoopABCD, {kI16, kSnd}},
    {"SoundEffectPlayLoopStopABCD", {"SEPLSAD"}, kOpSoundEffectPlayLoopStopABCD, {kI16}},
    {"SoundEffectPlayLoopStopABCDALL", {"SEPLSADALL"}, kOpSoundEffectPlayLoopStopABCDALL, {}},
    {"SoundEffectPitch", {"SEPITCH", "SETPITCH"}, kOpSoundEffectPitch, {kI32}},
    {"SoundEffectPitchDefault", {"SEPITCHD", "SETPITCHD"}, kOpSoundEffectPitchDefault, {kI32}},
    {"Sleep", {}, kOpSleep, {kV}},
    {"AnimeFullOn", {}, kOpAnimeFullOn, {}},
    {"AnimeFullOff", {}, kOpAnimeFullOff, {}},
    {"AnimeMepachiOn", {}, kOpAnimeMepachiOn, {}},
    {"AnimeMepachiOff", {}, kOpAnimeMepachiOff, {}},
    {"AnimeKutiOn", {}, kOpAnimeKutiOn, {}},
    {"AnimeKutiOff", {}, kOpAnimeKutiOff, {}},
    {"FontSize", {}, kOpFontSize, {kB}},
    {"FontChange", {}, kOpFontChange, {kTxt}},
    {"FontSetName", {}, kOpFontSetName, {kTxt}},
    {"FontReset", {}, kOpFontReset, {}},
    {"PlayCutMovie", {}, kOpPlayCutMovie, {kI16, kI16, kI16, kI16, kI16, kTxt}},
    {"PlayCutMovieLoop", {}, kOpPlayCutMovieLoop, {kI16, kI16, kI16, kI16, kI16, kTxt}},
    {"PlayMovieRateSet", {}, kOpPlayMovieRateSet, {kI16, kI32}},
    {"PlayMoviePause", {}, kOpPlayMoviePause, {kI16}},
    {"ReleaseMovie", {}, kOpReleaseMovie, {}},
    {"Movie", {"MV"}, kOpSkipStop, {}, kSeq, kMovie},
    {"AntiAliasSet", {}, kOpAntiAliasSet, {kB}},
    {"MessageWindowSet", {}, kOpMessageWindowSet, {kB}},
    {"SetMepachiTime", {"SMTIME"}, kOpSetMepachiTime, {kI32, kI32, kI32}},
    {"EventInit", {}, kOpEventInit, {}},
    {"EventSet", {}, kOpEventSet, {kI32, kI32, kI32, kI32, kI32, kI32}},
    {"timeGetTime", {"TimeGet"}, kOpTimeGetTime, {kVF}},
    {"GetSEPPlayNow", {"GSEPN"}, kOpGetSEPPlayNow, {kVF}},
    {"TextInit", {}, kOpTextInit, {kI32, kI32}},
    {"TextOutSet", {}, kOpTextOutSet, {kI32, kI32, kI32, kI32}},
    {"TextOut", {}, kOpTextOut, {kI32, kI32, kI32, kI32, kStr}},
    {"TextOutDefault", {"TOD"}, kOpTextOutDefault, {kTxt}},
    {"TextDraw", {}, kOpTextDraw, {kI32, kI32, kI32, kI32}},
    {"TextDrawDefault", {"TDD"}, kOpTextDrawDefault, {}},
    {"TextDrawFlag", {}, kOpTextDrawFlag, {kVF, kVF, kI32, kI32}},
    {"CgLoad", {}, kOpCgLoad, {kI32, kPic}},
    {"CgUnLoad", {}, kOpCgUnLoad, {kI32}},
    {"CgDrawInit", {}, kOpCgDrawInit, {}},
    {"CgInitRect", {}, kOpCgInitRect, {kV, kV, kV, kV}},
    {"CgDraw", {}, kOpCgDraw, {kB}},
    {"CgShow", {}, kOpCgShow, {kV, kV, kV, kV}},
    {"CgDrawKey", {}, kOpCgDrawKey, {kI32, kV, kV, kV, kV, kV, kV}},
    {"CgDrawColorDodge", {"CgDrawCD"}, kOpCgDrawColorDodge, {kI32, kV, kV, kV, kV, kV, kV}},
    {"CgDrawBlendPattern",
     {"CgDrawBP"},
     kOpCgDrawBlendPattern,
     {kI32, kV, kV, kV, kV, kV, kV, kV, kV}},
    {"DrawMessageWindow", {"DrawMW"}, kOpDrawMessageWindow, {}},
    {"SaveGetDate", {}, kOpSaveGetDate, {kDest, kI32}},
    {"SaveGetTitle", {}, kOpSaveGetTitle, {kDest, kI32}},
    {"SaveGetMemo", {}, kOpSaveGetMemo, {kDest, kI32}},
    {"ConfigGetEffect", {}, kOpConfigGetEffect, {kVF}},
    {"CtrlGet", {}, kOpCtrlGet, {kVF}},
    {"SkipGet", {}, kOpSkipGet, {kVF}},
    {"MemoryLoad", {}, kOpMemoryLoad, {}},
    {"MapLoad", {}, kOpMapLoad, {}},
    {"TavrinLoad", {}, kOpTavrinLoad, {}},
    {"EventStart", {}, kOpEventStart, {}},
    {"KeyWaitMovie", {}, kOpKeyWaitMovie, {}},
    {"KeyWait", {}, kOpKeyWait, {}},
    {"Program", {}, kOpProgram, {kI32, kI32}},
};
// Counted from the array itself, so a new row needs no other change. sizeof works only here, where
// the full array is visible.
const size_t kKeywordCount = sizeof kKeywords / sizeof kKeywords[0];

// Only these numbers are replaced by a step list; for any other number FindEffectExpansion gives
// null.
const EffectExpansion kEffectExpansions[] = {
    {90, kEffect90}, {91, kEffect91}, {92, kEffect92},
    {93, kEffect93}, {94, kEffect94}, {95, kEffect95},
};
const size_t kEffectExpansionCount = sizeof kEffectExpansions / sizeof kEffectExpansions[0];

// Three spellings share the kind kLabel, so "Macro" and "$" are treated as the same statement as
// "Label".
const StatementSpec kStatements[] = {
    {"Label", StatementKind::kLabel},
    {"Macro", StatementKind::kLabel},
    {"$", StatementKind::kLabel},
    {"CompileLevel", StatementKind::kCompileLevel},
};
const size_t kStatementCount = sizeof kStatements / sizeof kStatements[0];

namespace {

// The offset is a distance from the first opcode of a check instruction, not an opcode.
struct RelationSpec {
  const char* word;
  int offset;
};
// "=" and "==" are the same relation. The inverse pairs are 0 and 1, 2 and 5, and 3 and 4; the if
// statement's inverse table is indexed by these offsets, so renumbering here would make it jump on
// the wrong condition.
constexpr RelationSpec kRelations[] = {
    {"=", 0}, {"==", 0}, {"!=", 1}, {"<", 2}, {">", 3}, {"<=", 4}, {">=", 5},
};

// Built once from a table's names (its primary names and aliases).
template <typename Spec, typename Names>
NoCaseIndex BuildIndex(const Spec* specs, size_t count, Names names) {
  NoCaseIndex index;
  for (size_t i = 0; i < count; ++i) {
    // The caller's function knows where a row keeps its names and hands each one to this inner
    // function, which stores it under the row's position. That lets one builder serve rows of
    // different types.
    names(specs[i], [&](const char* name) {
      // Null names are the unused alias slots.
      if (name) index.Add(name, static_cast<int>(i));
    });
  }
  return index;
}

template <typename Spec>
const Spec* Lookup(const NoCaseIndex& index, const Spec* specs, std::string_view token) {
  // The index gives a negative number for an unknown token, which becomes null. Otherwise it is a
  // position in the same table the index was built from, so the two must be passed as a pair.
  const int i = index.Find(token);
  return i < 0 ? nullptr : &specs[i];
}

}  // namespace

// Finds a row by its main name or by an alias; null means the token is no keyword of this table.
// The flow words, such as "if" and "Select", have no row here.
const KeywordSpec* FindKeyword(std::string_view token) {
  // A local static is built once, on the first call, and later calls only search it.
  static const auto index =
      BuildIndex(kKeywords, kKeywordCount, [](const KeywordSpec& k, auto add) {
        add(k.name);
        for (const char* alias : k.aliases) add(alias);
      });
  return Lookup(index, kKeywords, token);
}

// Works as FindKeyword does, but a statement has one name and no aliases.
const StatementSpec* FindStatement(std::string_view token) {
  static const auto index = BuildIndex(kStatements, kStatementCount,
                                       [](const StatementSpec& s, auto add) { add(s.name); });
  return Lookup(index, kStatements, token);
}

// Goes the other way, from an opcode to the row that describes its operands. The table has 256
// entries, one for each value of a byte, so no range test is needed; an opcode without a row gives
// null.
const KeywordSpec* KeywordForOpcode(uint8_t opcode) {
  static const auto index = [] {
    std::array<const KeywordSpec*, 256> rows{};
    for (size_t i = 0; i < kKeywordCount; ++i) {
      const KeywordSpec& k = kKeywords[i];
      // A check instruction has six opcodes, one for each relation offset from 0 to 5, and all six
      // lead to the same row.
      const bool relations = k.form == KeywordForm::kFlagCheck || k.form == KeywordForm::kF2FCheck;
      // A sequence row has no operand list of its own, and its opcode can belong to another row.
      // CgFullMidClear carries kOpCgMidClear and stands before CgMidClear, so without this test it
      // would take that row's place.
      if (k.form == KeywordForm::kSequence) continue;
      // An entry already filled is kept, so the earlier row wins. A check row whose opcode is 40
      // would fill 40 to 45, any other row just its own.
      for (int op = k.opcode; op <= k.opcode + (relations ? 5 : 0); ++op)
        if (!rows[op]) rows[op] = &k;
    }
    return rows;
  }();
  return index[opcode];
}

// Searches the few entries in turn and returns the steps alone. Null is the normal answer for a
// number that has no list.
const ExpansionStep* FindEffectExpansion(uint8_t number) {
  for (const auto& e : kEffectExpansions)
    if (e.number == number) return e.steps;
  return nullptr;
}

// Compares the whole word, so "<=" gives 4 and isn't taken for "<". Null and unknown words give
// -1, which a caller must test before adding the offset to an opcode.
int RelationOffset(const char* word) {
  if (!word) return -1;
  for (const auto& r : kRelations)
    if (std::string_view(word) == r.word) return r.offset;
  return -1;
}
