// keyword_table.cpp: the rows of the base keyword set and their lookup.
#include "script/keyword_table.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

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
constexpr ExpansionStep From(Operand op) { return {ExpansionStep::kOperand, 0, nullptr, op}; }
constexpr ExpansionStep End() { return {}; }

// Layers 0 to 9 cleared one by one.
#define QUILVE_CLEAR_LAYERS                                                                       \
  Op(76), Byte(0), Op(76), Byte(1), Op(76), Byte(2), Op(76), Byte(3), Op(76), Byte(4), Op(76), \
      Byte(5), Op(76), Byte(6), Op(76), Byte(7), Op(76), Byte(8), Op(76), Byte(9)

constexpr ExpansionStep kCgFullMidClear[] = {QUILVE_CLEAR_LAYERS, Op(70), From(kPic), End()};
constexpr ExpansionStep kCgMidClearAll[] = {QUILVE_CLEAR_LAYERS, End()};
#undef QUILVE_CLEAR_LAYERS

constexpr ExpansionStep kColorModeLight[] = {Op(87), I32(2), From(kB), From(kB), From(kB), End()};
constexpr ExpansionStep kColorModeDark[] = {Op(87), I32(1), From(kB), From(kB), From(kB), End()};
constexpr ExpansionStep kColorModeSepia[] = {Op(87), I32(3), Byte(0), Byte(0), Byte(0), End()};
constexpr ExpansionStep kColorModeMono[] = {Op(87), I32(4), Byte(0), Byte(0), Byte(0), End()};
constexpr ExpansionStep kColorModeNone[] = {Op(87), I32(0), Byte(0), Byte(0), Byte(0), End()};
constexpr ExpansionStep kMovie[] = {Op(14),   Op(131),    I16(0),  I16(0),  I16(0), I16(1024),
                                    I16(768), From(kTxt), Op(204), Op(135), End()};

constexpr ExpansionStep kEffect90[] = {Op(78), I32(0), I32(0), I32(0), I32(220), I32(220), I32(220), I32(200),
                                       Op(77), Byte(23), End()};
constexpr ExpansionStep kEffect91[] = {Op(80), I16(0), I16(30), I16(80), I16(400), End()};
constexpr ExpansionStep kEffect92[] = {Op(80), I16(30), I16(0), I16(80), I16(400), End()};
constexpr ExpansionStep kEffect93[] = {Op(78), I32(0), I32(0), I32(0), I32(220), I32(220), I32(220), I32(10),
                                       Op(77), Byte(21), End()};
constexpr ExpansionStep kEffect94[] = {Op(81), Text("pef_clo"), End()};
constexpr ExpansionStep kEffect95[] = {Op(81), Text("pef_cir"), End()};

constexpr KeywordForm kSeq = KeywordForm::kSequence;

}  // namespace

const KeywordSpec kKeywords[] = {
    {"VideoStart", {"VS", "RecS"}, 2, {kB}},
    {"VideoStartAnime", {"VSA"}, 3, {kB}},
    {"VideoEnd", {"VE"}, 4, {}},
    {"RecE", {}, 4, {Operand::kIgnoredNumber}},
    {"Goto", {"g"}, 11, {kLbl}},
    {"Gosub", {"gs"}, 12, {kLbl}},
    {"Return", {"MacroEnd"}, 13, {}},
    {"SkipStop", {}, 14, {}},
    {"SaveStatus", {"SS"}, 20, {kTxt, kTxt}},
    {"AutoSave", {"AS"}, 21, {}},
    {"FlagAdd", {}, 25, {kVF, kI32}},
    {"FlagSub", {}, 26, {kVF, kI32}},
    {"FlagMul", {}, 27, {kVF, kI32}},
    {"FlagDiv", {}, 28, {kVF, kI32}},
    {"FlagExc", {}, 29, {kVF, kI32}},
    {"FlagSet", {}, 30, {kVF, kI32}},
    {"StringSet", {}, 31, {kDest, kTxt}},
    {"S2SSet", {"S2SS"}, 32, {kDest, kDest}},
    {"S2SConnect", {"S2SC"}, 33, {kDest, kDest}},
    {"S2TextConnect", {"S2TC"}, 34, {kDest, kTxt}},
    {"FlagRand", {}, 35, {kVF, kI32, kI32}},
    {"FlagCg", {}, 36, {kVF}},
    {"FlagCheck", {}, 37, {kFlag, kI32, kLbl}, KeywordForm::kFlagCheck},
    {"FlagCheckGosub", {"FlagCheckG"}, 43, {kFlag, kI32, kLbl}, KeywordForm::kFlagCheck},
    {"F2FAdd", {}, 49, {kV, kV}},
    {"F2FSub", {}, 50, {kV, kV}},
    {"F2FMul", {}, 51, {kV, kV}},
    {"F2FDiv", {}, 52, {kV, kV}},
    {"F2FExc", {}, 53, {kV, kV}},
    {"F2FSet", {}, 54, {kV, kV}},
    {"F2FRand", {}, 55, {kVF, kI32, kVF}},
    {"F2FCheck", {}, 56, {kFlag, kFlag, kLbl}, KeywordForm::kF2FCheck},
    {"CgFull", {"CF"}, 70, {kPic}},
    {"CgFullClear", {"CFC"}, 71, {}},
    {"CgFullMidClear", {"CFMC"}, 76, {}, kSeq, kCgFullMidClear},
    {"CgMid", {"CM"}, 72, {kB, kI32, kPic}},
    {"CgMidAuto", {"CMA"}, 73, {kB, kPic}},
    {"CgMidMove", {"CMM"}, 74, {kB, kI32}},
    {"CgMidXY", {"CMXY"}, 75, {kB, kI32, kI32}},
    {"CgMidClear", {"CMC"}, 76, {kB}},
    {"CgMidClearAll", {"CMCA"}, 76, {}, kSeq, kCgMidClearAll},
    {"Effect", {"EF"}, 77, {kB}, KeywordForm::kEffect},
    {"CModeFlash", {}, 78, {kI32, kI32, kI32, kI32, kI32, kI32, kI32}},
    {"EffectFlash", {"EFF"}, 79, {kI16}},
    {"EffectShake", {"EFS"}, 80, {kI16, kI16, kI16, kI16}},
    {"EffectPattern", {"EFP"}, 81, {kPic}},
    {"EffectScroll", {"EFSCR"}, 82, {kB, kPic}},
    {"EffectEnv", {"EFE"}, 83, {kB}},
    {"EffectEnvStop", {"EFES"}, 84, {}},
    {"EffectEnvStopNoCreate", {"EFESNC"}, 85, {}},
    {"ColorFill", {"CFill"}, 86, {kB, kB, kB, kI16, kI16}},
    {"ColorMode", {"CMode"}, 87, {kI32, kB, kB, kB}},
    {"ColorModeLight", {"CModeLight"}, 87, {}, kSeq, kColorModeLight},
    {"ColorModeDark", {"CModeDark"}, 87, {}, kSeq, kColorModeDark},
    {"ColorModeSepia", {"CModeSepia"}, 87, {}, kSeq, kColorModeSepia},
    {"ColorModeMono", {"CModeMono"}, 87, {}, kSeq, kColorModeMono},
    {"ColorModeNone", {"CModeNone"}, 87, {}, kSeq, kColorModeNone},
    {"EffectEnvLoadAlpha", {"EFELA"}, 88, {kTxt}},
    {"MusicPlay", {"MP"}, 90, {kB}},
    {"MusicStop", {"MS", "MM"}, 91, {}},
    {"MusicStopFade", {"MSF"}, 92, {kI16}},
    {"SoundEffectPlay", {"SEP", "WavePlayDirect", "WPD"}, 93, {kSnd}},
    {"SoundEffectPlayLoop", {"SEPL", "WavePlayLoop", "WPL"}, 94, {kSnd}},
    {"SoundEffectPlayLoopStop", {"SEPLS", "WaveStop", "WS"}, 95, {}},
    {"SoundEffectPlayLoopABCD", {"SEPLAD"}, 96, {kI16, kSnd}},
    {"SoundEffectPlayLoopStopABCD", {"SEPLSAD"}, 97, {kI16}},
    {"SoundEffectPlayLoopStopABCDALL", {"SEPLSADALL"}, 98, {}},
    {"SoundEffectPitch", {"SEPITCH", "SETPITCH"}, 99, {kI32}},
    {"SoundEffectPitchDefault", {"SEPITCHD", "SETPITCHD"}, 100, {kI32}},
    {"Sleep", {}, 120, {kV}},
    {"AnimeFullOn", {}, 121, {}},
    {"AnimeFullOff", {}, 122, {}},
    {"AnimeMepachiOn", {}, 123, {}},
    {"AnimeMepachiOff", {}, 124, {}},
    {"AnimeKutiOn", {}, 125, {}},
    {"AnimeKutiOff", {}, 126, {}},
    {"FontSize", {}, 127, {kB}},
    {"FontChange", {}, 128, {kTxt}},
    {"FontSetName", {}, 129, {kTxt}},
    {"FontReset", {}, 130, {}},
    {"PlayCutMovie", {}, 131, {kI16, kI16, kI16, kI16, kI16, kTxt}},
    {"PlayCutMovieLoop", {}, 132, {kI16, kI16, kI16, kI16, kI16, kTxt}},
    {"PlayMovieRateSet", {}, 133, {kI16, kI32}},
    {"PlayMoviePause", {}, 134, {kI16}},
    {"ReleaseMovie", {}, 135, {}},
    {"Movie", {"MV"}, 14, {}, kSeq, kMovie},
    {"AntiAliasSet", {}, 138, {kB}},
    {"MessageWindowSet", {}, 139, {kB}},
    {"SetMepachiTime", {"SMTIME"}, 140, {kI32, kI32, kI32}},
    {"EventInit", {}, 141, {}},
    {"EventSet", {}, 142, {kI32, kI32, kI32, kI32, kI32, kI32}},
    {"timeGetTime", {"TimeGet"}, 143, {kVF}},
    {"GetSEPPlayNow", {"GSEPN"}, 144, {kVF}},
    {"TextInit", {}, 170, {kI32, kI32}},
    {"TextOutSet", {}, 171, {kI32, kI32, kI32, kI32}},
    {"TextOut", {}, 172, {kI32, kI32, kI32, kI32, kStr}},
    {"TextOutDefault", {"TOD"}, 173, {kTxt}},
    {"TextDraw", {}, 174, {kI32, kI32, kI32, kI32}},
    {"TextDrawDefault", {"TDD"}, 175, {}},
    {"TextDrawFlag", {}, 176, {kVF, kVF, kI32, kI32}},
    {"CgLoad", {}, 177, {kI32, kPic}},
    {"CgUnLoad", {}, 178, {kI32}},
    {"CgDrawInit", {}, 179, {}},
    {"CgInitRect", {}, 180, {kV, kV, kV, kV}},
    {"CgDraw", {}, 181, {kB}},
    {"CgShow", {}, 182, {kV, kV, kV, kV}},
    {"CgDrawKey", {}, 183, {kI32, kV, kV, kV, kV, kV, kV}},
    {"CgDrawColorDodge", {"CgDrawCD"}, 184, {kI32, kV, kV, kV, kV, kV, kV}},
    {"CgDrawBlendPattern", {"CgDrawBP"}, 185, {kI32, kV, kV, kV, kV, kV, kV, kV, kV}},
    {"DrawMessageWindow", {"DrawMW"}, 186, {}},
    {"SaveGetDate", {}, 187, {kDest, kI32}},
    {"SaveGetTitle", {}, 188, {kDest, kI32}},
    {"SaveGetMemo", {}, 189, {kDest, kI32}},
    {"ConfigGetEffect", {}, 190, {kVF}},
    {"CtrlGet", {}, 191, {kVF}},
    {"SkipGet", {}, 192, {kVF}},
    {"MemoryLoad", {}, 193, {}},
    {"MapLoad", {}, 201, {}},
    {"TavrinLoad", {}, 202, {}},
    {"EventStart", {}, 203, {}},
    {"KeyWaitMovie", {}, 204, {}},
    {"KeyWait", {}, 205, {}},
    {"Program", {}, 255, {kI32, kI32}},
};
const size_t kKeywordCount = sizeof kKeywords / sizeof kKeywords[0];

const EffectExpansion kEffectExpansions[] = {
    {90, kEffect90}, {91, kEffect91}, {92, kEffect92}, {93, kEffect93}, {94, kEffect94}, {95, kEffect95},
};
const size_t kEffectExpansionCount = sizeof kEffectExpansions / sizeof kEffectExpansions[0];

const StatementSpec kStatements[] = {
    {"Label", StatementKind::kLabel},
    {"Macro", StatementKind::kLabel},
    {"$", StatementKind::kLabel},
    {"CompileLevel", StatementKind::kCompileLevel},
};
const size_t kStatementCount = sizeof kStatements / sizeof kStatements[0];

namespace {

struct RelationSpec {
  const char* word;
  int offset;
};
constexpr RelationSpec kRelations[] = {
    {"=", 0}, {"==", 0}, {"!=", 1}, {"<", 2}, {">", 3}, {"<=", 4}, {">=", 5},
};

// Every name of the tables is ASCII, so a token with any byte above 0x7F can
// match none and folding ASCII letters alone gives the same result as the
// DBCS-aware compare.
bool FoldAscii(const char* token, std::string* key) {
  key->clear();
  for (const char* p = token; *p; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x80) return false;
    key->push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c));
  }
  return true;
}

template <typename Spec, typename Names>
std::unordered_map<std::string, const Spec*> BuildIndex(const Spec* specs, size_t count, Names names) {
  std::unordered_map<std::string, const Spec*> index;
  std::string key;
  for (size_t i = 0; i < count; ++i) {
    names(specs[i], [&](const char* name) {
      if (name && FoldAscii(name, &key)) index.emplace(key, &specs[i]);
    });
  }
  return index;
}

template <typename Spec>
const Spec* Lookup(const std::unordered_map<std::string, const Spec*>& index, const char* token) {
  if (!token) return nullptr;
  std::string key;
  if (!FoldAscii(token, &key)) return nullptr;
  const auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

const KeywordSpec* FindKeyword(const char* token) {
  static const auto index = BuildIndex(kKeywords, kKeywordCount, [](const KeywordSpec& k, auto add) {
    add(k.name);
    for (const char* alias : k.aliases) add(alias);
  });
  return Lookup(index, token);
}

const StatementSpec* FindStatement(const char* token) {
  static const auto index =
      BuildIndex(kStatements, kStatementCount, [](const StatementSpec& s, auto add) { add(s.name); });
  return Lookup(index, token);
}

const KeywordSpec* KeywordForOpcode(uint8_t opcode) {
  static const auto index = [] {
    std::array<const KeywordSpec*, 256> rows{};
    for (size_t i = 0; i < kKeywordCount; ++i) {
      const KeywordSpec& k = kKeywords[i];
      const bool relations = k.form == KeywordForm::kFlagCheck || k.form == KeywordForm::kF2FCheck;
      if (k.form == KeywordForm::kSequence) continue;
      for (int op = k.opcode; op <= k.opcode + (relations ? 5 : 0); ++op)
        if (!rows[op]) rows[op] = &k;
    }
    return rows;
  }();
  return index[opcode];
}

const ExpansionStep* FindEffectExpansion(uint8_t number) {
  for (const auto& e : kEffectExpansions)
    if (e.number == number) return e.steps;
  return nullptr;
}

int RelationOffset(const char* word) {
  if (!word) return -1;
  for (const auto& r : kRelations)
    if (std::string_view(word) == r.word) return r.offset;
  return -1;
}
