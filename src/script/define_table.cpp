// define_table.cpp: DefineTable's construction, LoadDefine and the compile of
// tv2_define.txt into the records of tv2_define.dat.
#include "script/define_table.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "script/compile_messages.h"
#include "script/define_messages.h"
#include "script/fatal_exit.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace msg = define_messages;

namespace {

// The LoadDefine type that compiles the text and then ends the run, so it returns 0 even after
// success.
constexpr int kCompileOnly = 4;
constexpr int kTokenBytes = kMaxTokenBytes;

// The text cut to a field of `bytes` (NUL included), never half a character.
std::string Fit(const std::string& text, int bytes) {
  // One byte of the field is kept for the NUL: a field of 31 takes at most 30 bytes of text, or 29
  // when the 30th would be the first half of a double-byte character.
  return text.substr(0, script_text::CharBoundaryAtOrBefore(text.c_str(), text.size(), bytes - 1));
}

}  // namespace

// One command of the define text. The handler takes no arguments because it reads the command's
// operands from tokenizer_ itself; a null alias means there is no short spelling.
struct DefineTable::KeywordRow {
  const char* name;
  const char* alias;
  void (DefineTable::*compile)();
};

// The position of a row is what CompileTo's index stores for both spellings, so rows may be
// reordered or added freely.
const DefineTable::KeywordRow DefineTable::kKeywordRows[] = {
    {"FlagCGNameSet", "FCGNS", &DefineTable::CompileCgName},
    {"SetMepachi", "SMPC", &DefineTable::CompileMepachi},
    {"SetMepachiTime", "SMTIME", &DefineTable::CompileMepachiTime},
    {"DebugCgList", "DCL", &DefineTable::CompileDebugCgList},
    {"SetLanguage", nullptr, &DefineTable::CompileLanguage},
    {"SetKutiGroup", "SKG", &DefineTable::CompileKutiGroup},
    {"SetKutiAnime", "SKA", &DefineTable::CompileKutiAnime},
    {"SetFullGroup", "SFG", &DefineTable::CompileFullGroup},
    {"SetFullAnime", "SFA", &DefineTable::CompileFullAnime},
    {"SetFullAnimeAlpha", "SFAA", &DefineTable::CompileFullAnimeAlpha},
    {"Alias", nullptr, &DefineTable::CompileAlias},
    {"SceneTest", nullptr, &DefineTable::CompileSceneTest},
    {"MemoryText", nullptr, &DefineTable::CompileMemoryText},
    {"SystemPartsFile", nullptr, &DefineTable::CompileSystemParts},
    {"SystemMessage", nullptr, &DefineTable::CompileSystemMessage},
    {"FlowXYSet", nullptr, &DefineTable::CompileFlowXY},
    {"FlowTextSet", nullptr, &DefineTable::CompileFlowText},
    {"MacroEntry", "MEnt", &DefineTable::CompileMacroEntry},
};

// The tables reached by number get their full size here, so an index checked against its constant
// is valid even before anything is loaded. The scene tests take 20 x 30 x 120 = 72000 cells,
// marked unused by -1. The two entries "." and ".." count toward kSystemPartsCount, which leaves
// 298 places for the define text.
DefineTable::DefineTable()
    : picture_names_(kPictureNameCount),
      mouth_groups_(kMouthGroupCount),
      full_groups_(kFullGroupCount),
      memory_texts_(kMemoryTextCount),
      system_messages_(kSystemMessageCount),
      scene_tests_(kSceneTestRows * kSceneTestColumns * kSceneTestCells,
                   SceneTestCell{-1, -1, -1, -1}),
      scene_test_rows_used_(kSceneTestRows * kSceneTestColumns, 0),
      system_parts_{".", ".."} {}

DefineTable::~DefineTable() = default;

ScenarioVM& DefineTable::Vm() const {
  // Wired at start-up; a table without its interpreter has nowhere to put aliases.
  if (!vm_) FatalExit("DefineTable used before SetScenarioVM", nullptr, 0);
  return *vm_;
}

// A null name is no failure: there is nothing to load and the run goes on. On a return of 0,
// load_outcome() tells a finished compile-only run (kOk) from a failed one.
int DefineTable::LoadDefine(const char* name, int type) {
  load_outcome_ = LoadOutcome::kOk;
  if (!name) return 1;
  const std::string folder = Vm().Host()->ProgramFolder();
  const std::string source_path = folder + name + ".txt";
  const std::string compiled_path = folder + name + ".dat";
  // With another type the text is not even opened and the call goes straight to the compiled file.
  // Types 2 and 3 get there too when the text cannot be loaded.
  const bool compiles = type == 2 || type == 3 || type == kCompileOnly;
  if (compiles && tokenizer_.Load(source_path.c_str()) == kStreamOk) {
    // The one clearing of compile.log in a run: the define compile's warnings
    // stay for the scenario compile to add to.
    platform::DeleteFile("compile.log");
    const int compiled = CompileTo(compiled_path);
    // The compile leaves its records in output_; they are dropped here because the compiled file
    // is decoded into the same buffer below.
    output_.Free();
    if (!compiled) load_outcome_ = LoadOutcome::kCompileFailed;
    if (type == kCompileOnly || !compiled) return 0;
  } else if (type == kCompileOnly) {
    // Asked to compile the define text alone, the run ends even without one.
    load_outcome_ = LoadOutcome::kSourceMissing;
    return 0;
  }
  // A compiled file that does not exist is accepted, and the run goes on without its data.
  if (!platform::FileExists(compiled_path.c_str())) return 1;
  MemoryStream file;
  // An empty define text compiles to records of no bytes, which load.
  const bool loaded = file.LoadFromFile(compiled_path.c_str(), 0) == kStreamOk &&
                      file.Length() > 0 && scrambler_.DecodeStream(&file, &output_) == kStreamOk &&
                      Load();
  // The tables hold their own copies by now, so the decoded records can go whether or not Load
  // succeeded.
  output_.Free();
  if (loaded) return 1;
  // Load does not undo its work, so the tables may hold the records that came before the damaged
  // one.
  load_outcome_ = LoadOutcome::kCompiledDamaged;
  return 0;
}

// The caller loads SourceTokenizer() first. Unlike LoadDefine, this leaves the unscrambled records
// in Output().
int DefineTable::Compile() { return CompileTo(Vm().Host()->ProgramFolder() + "tv2_define.dat"); }

int DefineTable::CompileTo(const std::string& path) {
  // The whole reserve is taken in advance and its length checked, because the handlers write
  // without looking at errors.
  output_.Alloc(kDefineOutputReserve);
  if (output_.Length() != kDefineOutputReserve) return 0;
  output_.Seek(0);
  // An error left from earlier use of the buffer would otherwise make the check after the loop
  // reject a good compile.
  output_.ClearError();
  compile_cg_count_ = 0;
  compile_scene_test_count_ = 0;
  // From here on Load passes over alias records, since CompileAlias hands each alias to the
  // interpreter as it is read.
  compiled_ = true;

  // Built on the first compile and then shared by later ones, which is possible because the
  // keyword rows are constant.
  static const NoCaseIndex rows = [] {
    NoCaseIndex index;
    for (size_t i = 0; i < std::size(kKeywordRows); ++i) {
      index.Add(kKeywordRows[i].name, static_cast<int>(i));
      if (kKeywordRows[i].alias) index.Add(kKeywordRows[i].alias, static_cast<int>(i));
    }
    return index;
  }();
  std::string token;
  // The handlers read from the same tokenizer, so each must take exactly its command's operands,
  // even when it refuses the command; otherwise this loop would resume in the wrong place. A token
  // that is no keyword is passed over.
  while (NextToken(&token)) {
    const int row = rows.Find(token);
    if (row >= 0) (this->*kKeywordRows[row].compile)();
  }
  // Write errors are looked at once, here, instead of after each value; a failed compile leaves
  // the existing compiled file as it was.
  if (output_.Failed()) {
    Vm().WriteCompileLog(msg::kDefineTooLarge);
    return 0;
  }
  // The write position marks the end of the records. Just that part of the reserve is copied and
  // scrambled: a text holding nothing but DebugCgList gives 4 bytes, not 3000000.
  const int end = output_.Tell();
  MemoryStream records;
  records.Alloc(end);
  if (end > 0 && records.Length() != end) return 0;
  if (end > 0) std::memcpy(records.Data(), output_.Data(), static_cast<size_t>(end));
  MemoryStream scrambled;
  if (scrambler_.EncodeStream(&records, &scrambled) != kStreamOk) return 0;
  if (scrambled.SaveToFile(path.c_str(), 0) != kStreamOk) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is used
    // as the name.
    const std::string file_name = path.substr(path.find_last_of('/') + 1);
    Vm().WriteCompileLog(std::string(compile_messages::kFileOpen) + file_name +
                         compile_messages::kWriteFailed);
    return 0;
  }
  return 1;
}

// At the end of the text the token is emptied, so a handler that ignores the result works on an
// empty string and not on the token before.
bool DefineTable::NextToken(std::string* token) {
  char buffer[kTokenBytes + 1] = {};
  if (tokenizer_.NextTokenN(buffer, kTokenBytes) != kStreamOk) {
    token->clear();
    return false;
  }
  token->assign(buffer);
  return true;
}

// The result is unsigned so that callers can check a table index with one comparison against the
// upper bound.
uint32_t DefineTable::ReadNumber() {
  std::string token;
  NextToken(&token);
  return ScriptTokenizer::ParseUInt(token.c_str());
}

// The limit shown is a count for tables filled in order, such as 700 picture names, but the
// highest valid number for tables addressed by number, such as 19 for mouth groups.
void DefineTable::LogRefused(const std::string& token, int limit) {
  std::string line = std::string(msg::kQuoteOpen) + Fit(token, 31) + msg::kDefineTableFull +
                     std::to_string(limit) + " ---";
  Vm().AppendLineSuffix(&line);
  Vm().WriteCompileLog(line);
}

void DefineTable::PutText(const std::string& text) { output_.PutString(text.c_str()); }

void DefineTable::CompileCgName() {
  std::string name;
  NextToken(&name);
  // The name has been read before this test, so a refused command still uses up its operand.
  if (compile_cg_count_ >= kPictureNameCount) {
    LogRefused(name, kPictureNameCount);
    return;
  }
  output_.PutInt32(DEFINE_CG_NAME);
  // The index is not in the define text: names are numbered from 0 in the order in which they
  // appear.
  output_.PutInt32(compile_cg_count_++);
  PutText(Fit(name, kMemberNameBytes));
}

// The struct is written byte for byte and LoadFaceRecord reads it the same way, so the layout of
// FaceRecord is part of the file format. Changing it makes existing compiled files unreadable.
void DefineTable::CompileFaceRecord(int32_t type, const char* name, const char* group, int values) {
  FaceRecord record;
  // Clears the values the command does not supply, along with any padding, so the same text gives
  // the same bytes.
  std::memset(&record, 0, sizeof record);
  script_text::CopyToField(record.name, name);
  script_text::CopyToField(record.group, group);
  for (int n = 1; n <= values; ++n) *record.Value(n) = static_cast<int32_t>(ReadNumber());
  output_.PutInt32(type);
  output_.PutBytes(&record, sizeof record);
}

void DefineTable::CompileMepachi() {
  std::string name;
  NextToken(&name);
  CompileFaceRecord(DEFINE_MEPACHI, name.c_str(), "", 6);
}

void DefineTable::CompileMepachiTime() {
  // All three numbers are read before the record is begun; the table's own copy is updated on the
  // way.
  for (int32_t& t : mepachi_time_) t = static_cast<int32_t>(ReadNumber());
  output_.PutInt32(DEFINE_MEPACHI_TIME);
  for (const int32_t t : mepachi_time_) output_.PutInt32(t);
}

void DefineTable::CompileDebugCgList() { output_.PutInt32(DEFINE_DEBUG_CG_LIST); }

void DefineTable::CompileLanguage() {
  language_ = static_cast<int32_t>(ReadNumber());
  output_.PutInt32(DEFINE_LANGUAGE);
  output_.PutInt32(language_);
}

// A group number outside the table makes the records that follow belong to no
// group rather than to the last one.
void DefineTable::CompileGroup(bool mouth) {
  // As the number is unsigned, the one comparison below covers the whole range check.
  const uint32_t g = ReadNumber();
  std::string name;
  NextToken(&name);
  const int count = mouth ? kMouthGroupCount : kFullGroupCount;
  int& current = mouth ? current_mouth_group_ : current_full_group_;
  if (g >= static_cast<uint32_t>(count)) {
    current = -1;
    LogRefused(name, count - 1);
    return;
  }
  current = static_cast<int>(g);
  std::string& stored = mouth ? mouth_groups_[g].name : full_groups_[g].name;
  // The name is kept as well as written, because the animation commands that follow copy it into
  // their records.
  stored = Fit(name, mouth ? kMouthGroupNameBytes : kFullGroupNameBytes);
  output_.PutInt32(mouth ? DEFINE_KUTI_GROUP : DEFINE_FULL_GROUP);
  output_.PutInt32(static_cast<int32_t>(g));
  PutText(stored);
}

void DefineTable::CompileKutiGroup() { CompileGroup(true); }

void DefineTable::CompileFullGroup() { CompileGroup(false); }

// The record carries the name of the group opened last, which lets FindKutiInGroup tell equal
// picture names apart. After a refused group the field stays empty.
void DefineTable::CompileKutiAnime() {
  std::string name;
  NextToken(&name);
  const char* group =
      current_mouth_group_ >= 0 ? mouth_groups_[current_mouth_group_].name.c_str() : "";
  CompileFaceRecord(DEFINE_KUTI_ANIME, name.c_str(), group, 6);
}

// This command has no name operand: the group's name goes into the record's name field, which is
// where FindFullAnime and StartGroupAnime look for it.
void DefineTable::CompileFullAnime() {
  const char* group =
      current_full_group_ >= 0 ? full_groups_[current_full_group_].name.c_str() : "";
  CompileFaceRecord(DEFINE_FULL_ANIME, group, "", 10);
}

// Shares its record type with CompileFullAnime but reads 12 values instead of 10. In the shorter
// form the last two stay 0, so Load needs no distinction.
void DefineTable::CompileFullAnimeAlpha() {
  const char* group =
      current_full_group_ >= 0 ? full_groups_[current_full_group_].name.c_str() : "";
  CompileFaceRecord(DEFINE_FULL_ANIME, group, "", 12);
}

void DefineTable::CompileAlias() {
  std::string name, value;
  NextToken(&name);
  NextToken(&value);
  // An alias the interpreter turns down gets no record, so a later run that loads the compiled
  // file does not see it either.
  if (!Vm().RegisterAlias(name.c_str(), value.c_str())) return;
  AliasEntry entry;
  std::memset(&entry, 0, sizeof entry);
  script_text::CopyToField(entry.name, name.c_str(), name.size());
  script_text::CopyToField(entry.value, value.c_str(), value.size());
  output_.PutInt32(DEFINE_ALIAS);
  output_.PutBytes(&entry, sizeof entry);
}

void DefineTable::CompileSceneTest() {
  int32_t n[5] = {};
  for (int i = 0; i < 4; ++i) n[i] = static_cast<int32_t>(ReadNumber());
  std::string unused_text;
  // The text operand stands between the fourth and fifth numbers and is read just to step over it.
  NextToken(&unused_text);
  n[4] = static_cast<int32_t>(ReadNumber());
  output_.PutInt32(DEFINE_SCENE_TEST);
  for (int i = 0; i < 4; ++i) output_.PutInt32(n[i]);
  // A running number goes in before the last operand. The third command with the numbers 5 1 2 3
  // and 9 is stored as 5, 1, 2, 3, 2, 9; LoadRecord ignores the fifth value.
  output_.PutInt32(compile_scene_test_count_++);
  output_.PutInt32(n[4]);
}

void DefineTable::CompileMemoryText() {
  const uint32_t n = ReadNumber();
  std::string title, text;
  NextToken(&title);
  NextToken(&text);
  // Both texts are read before the number is judged, so that a refusal does not leave them to the
  // keyword loop.
  if (n >= static_cast<uint32_t>(kMemoryTextCount)) {
    LogRefused(title, kMemoryTextCount - 1);
    return;
  }
  output_.PutInt32(DEFINE_MEMORY_TEXT);
  output_.PutInt32(static_cast<int32_t>(n));
  PutText(Fit(title, kMemoryTextBytes));
  PutText(Fit(text, kMemoryTextBytes));
}

void DefineTable::CompileSystemParts() {
  std::string name;
  NextToken(&name);
  if (static_cast<int>(system_parts_.size()) >= kSystemPartsCount) {
    LogRefused(name, kSystemPartsCount);
    return;
  }
  // No record is written for these names; they go straight into the list that IsSystemPartsFile
  // searches.
  system_parts_.push_back(Fit(name, kSystemPartBytes));
}

void DefineTable::CompileSystemMessage() {
  const uint32_t n = ReadNumber();
  std::string text;
  NextToken(&text);
  if (n >= static_cast<uint32_t>(kSystemMessageCount)) {
    LogRefused(text, kSystemMessageCount - 1);
    return;
  }
  output_.PutInt32(DEFINE_SYSTEM_MESSAGE);
  output_.PutInt32(static_cast<int32_t>(n));
  // Line break marks are stored as written; LoadRecord expands them.
  PutText(Fit(text, kSystemMessageBytes));
}

void DefineTable::CompileFlowXY() {
  output_.PutInt32(DEFINE_FLOW_XY);
  // The order must match LoadRecord, which takes the four numbers as node, flag, x and y.
  for (int i = 0; i < 4; ++i) output_.PutInt32(static_cast<int32_t>(ReadNumber()));
}

void DefineTable::CompileFlowText() {
  const uint32_t n = ReadNumber();
  output_.PutInt32(DEFINE_FLOW_TEXT);
  output_.PutInt32(static_cast<int32_t>(n));
  for (int i = 0; i < 3; ++i) {
    std::string text;
    NextToken(&text);
    PutText(text);
  }
}

// Reads a name and an optional parameter list in parentheses. The macro goes into memory for
// FindMacro, and no record is written.
void DefineTable::CompileMacroEntry() {
  std::string name, token;
  NextToken(&name);
  MacroRecord macro;
  std::memset(&macro, 0, sizeof macro);
  script_text::CopyToField(macro.name, name.c_str(), name.size());
  int count = 0;
  if (NextToken(&token) && token[0] == '(') {
    // Up to the token that begins with ')'; past the fifteenth parameter the
    // rest are ordinary define-text tokens again.
    while (count < kMacroParamMax && NextToken(&token) && token[0] != ')') {
      MacroParam& p = macro.params[count++];
      int32_t number = 0;
      // The first letter decides the kind, in either case; a token starting with none of these
      // letters counts as a number.
      switch (token[0]) {
        case 'g':
        case 'G': p.kind = kMacroParamGlobalFlag; break;
        case 'f':
        case 'F': p.kind = kMacroParamLocalFlag; break;
        case 's':
        case 'S': p.kind = kMacroParamStringFlag; break;
        case 't':
        case 'T': p.kind = kMacroParamText; break;
        default: p.kind = kMacroParamNumber; break;
      }
      // A kind letter is skipped before the digits are read: "f12" gives local flag 12, while
      // "300" is read from its first character.
      number = p.kind == kMacroParamNumber ? script_text::DecimalPrefix(token.c_str())
                                           : script_text::NumberAfterFirst(token.c_str());
      // Keeps the low 16 bits, so 65537 becomes 1.
      p.number = number & 0xFFFF;
    }
  }
  // The end mark follows the last parameter, so params needs one place more than kMacroParamMax. A
  // macro without parameters has the mark in place 0.
  macro.params[count].kind = kMacroParamEnd;
  if (static_cast<int>(macros_.size()) >= kMacroCount) {
    LogRefused(name, kMacroCount);
    return;
  }
  // The index entry is made before the push, while the size is still the position the macro is
  // about to take.
  macro_index_.Add(macro.name, static_cast<int>(macros_.size()));
  macros_.push_back(macro);
}
