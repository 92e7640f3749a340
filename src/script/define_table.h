// define_table.h: DefineTable, the game's data besides scenario code: seen-CG
// picture names, face-animation records, flow-chart rows, recollection and
// system texts, aliases and the scenario compiler's macros. tv2_define.txt
// compiles into the scrambled tv2_define.dat, which Load reads back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/binary_buffer.h"
#include "base/no_case_index.h"
#include "base/script_tokenizer.h"
#include "base/stream_scrambler.h"
#include "script/face_anime_host.h"
#include "script/face_record.h"
#include "script/flow_row.h"
#include "script/load_outcome.h"
#include "script/macro_record.h"

class DefineRecordReader;
class ScenarioVM;
class Surface;

// The fixed tables; what does not fit is refused (compiling) or passed over (loading).
inline constexpr int kPictureNameCount = 700;
inline constexpr int kFaceRecordCount = 300;
inline constexpr int kMouthGroupCount = 20;
inline constexpr int kFullGroupCount = 500;
inline constexpr int kGroupMemberCount = 50;
inline constexpr int kMemoryTextCount = 100;
inline constexpr int kSystemMessageCount = 10;
inline constexpr int kFlowRowCount = 500;
inline constexpr int kSystemPartsCount = 300;
inline constexpr int kMacroCount = 200;
inline constexpr int kSceneTestRows = 20;
inline constexpr int kSceneTestColumns = 30;
inline constexpr int kSceneTestCells = 120;
// Field sizes of the texts, terminating NUL included.
inline constexpr int kMouthGroupNameBytes = 120;
inline constexpr int kFullGroupNameBytes = 260;
inline constexpr int kMemberNameBytes = 260;
inline constexpr int kMemoryTextBytes = 400;
inline constexpr int kSystemMessageBytes = 270;
inline constexpr int kSystemPartBytes = 260;
inline constexpr int kDefineOutputReserve = 3000000;
// The system message the message history puts before a chosen answer.
inline constexpr int kChoiceMessageIndex = 7;

// The record types of tv2_define.dat.
enum DefineRecordType : int32_t {
  DEFINE_CG_NAME = 2,
  DEFINE_MEPACHI = 3,
  DEFINE_MEPACHI_TIME = 4,
  DEFINE_DEBUG_CG_LIST = 5,
  DEFINE_KUTI_ANIME = 6,
  DEFINE_KUTI_GROUP = 7,
  DEFINE_FULL_GROUP = 8,
  DEFINE_FULL_ANIME = 9,
  DEFINE_LANGUAGE = 10,
  DEFINE_FLOW_XY = 11,
  DEFINE_FLOW_TEXT = 12,
  DEFINE_ALIAS = 13,
  DEFINE_MEMORY_TEXT = 14,
  DEFINE_SCENE_TEST = 16,
  DEFINE_SYSTEM_MESSAGE = 18,
};

struct SceneTestCell {
  int32_t used;
  int32_t a_minus_one;
  int32_t e;
  int32_t a;
};

class DefineTable {
 public:
  DefineTable();
  DefineTable(const DefineTable&) = delete;
  DefineTable& operator=(const DefineTable&) = delete;
  virtual ~DefineTable();

  // The scenario engine that receives the aliases and compile.log lines and
  // gives the program folder; null means the engine's global one.
  void SetScenarioVM(ScenarioVM* vm) { vm_ = vm; }
  // Null means the engine's host.
  void SetFaceAnimeHost(FaceAnimeHost* host) { anime_host_ = host; }

  // name + ".txt" and name + ".dat" in the program folder. Types 2 and 3
  // compile (0 when that fails); 4 compiles when there is a text and returns
  // 0 either way; then the compiled file is read when it is there. 1 to go on.
  // A compiled file that is there but damaged ends the run too (0).
  int LoadDefine(const char* name, int type);
  // Why the last LoadDefine ended as it did.
  LoadOutcome load_outcome() const { return load_outcome_; }
  // Compiles the text in SourceTokenizer() and writes the scrambled records to
  // tv2_define.dat in the program folder, where LoadDefine reads them; 1 when
  // the file was written.
  int Compile();
  // Reads the records of Output() into the tables, every index, count and
  // text bounded; stops at the first record that does not fit the buffer.
  // False when it stopped so (the data is cut short or damaged).
  bool Load();
  ScriptTokenizer& SourceTokenizer() { return tokenizer_; }
  BinaryBuffer& Output() { return output_; }

  // Lookups; every comparison ignores case.
  int FindNameIndex(const char* name) const;
  const FaceRecord* FindMepachi(const char* name) const;
  const FaceRecord* FindKuti(const char* name) const;
  const FaceRecord* FindKutiInGroup(const char* name, const char* group) const;
  const FaceRecord* FindFullAnime(int index, const char* group) const;
  int IsSystemPartsFile(const char* name) const;
  const MacroRecord* FindMacro(const char* name) const;

  // Face animations of the speaker's mouths and of the background.
  void StartSpeakerAnime(const char* speaker);
  void StartGroupAnime(const char* background_name, Surface* background);

  // ---- What the screens and the animation read.
  int PictureNameCount() const { return picture_name_count_; }
  // "" outside 0 to kPictureNameCount - 1.
  const char* PictureName(int i) const;
  int MepachiCount() const { return static_cast<int>(mepachi_.size()); }
  int KutiCount() const { return static_cast<int>(kuti_.size()); }
  int FullAnimeCount() const { return static_cast<int>(full_anime_.size()); }
  const FaceRecord& Mepachi(int i) const { return mepachi_[i]; }
  const FaceRecord& Kuti(int i) const { return kuti_[i]; }
  const FaceRecord& FullAnime(int i) const { return full_anime_[i]; }
  int32_t* MepachiTime() { return mepachi_time_; }
  int cg_list_switch() const { return cg_list_switch_; }
  int language() const { return language_; }
  const char* MouthGroupName(int g) const;
  int MouthGroupMemberCount(int g) const;
  const char* MouthGroupMember(int g, int m) const;
  const char* FullGroupName(int g) const;
  int FullGroupMemberCount(int g) const;
  int MemoryTextCount() const { return memory_text_count_; }
  const char* MemoryTitle(int i) const;
  const char* MemoryText(int i) const;
  // "" outside 0 to kSystemMessageCount - 1.
  const char* SystemMessage(int i) const;
  int FlowRowCount() const { return static_cast<int>(flow_rows_.size()); }
  const FlowRow& GetFlowRow(int i) const { return flow_rows_[i]; }
  int SystemPartsCount() const { return static_cast<int>(system_parts_.size()); }
  int MacroCount() const { return static_cast<int>(macros_.size()); }
  const MacroRecord& Macro(int i) const { return macros_[i]; }
  const SceneTestCell* SceneTest(int row, int column, int cell) const;

 private:
  struct MouthGroup {
    std::string name;
    std::vector<std::string> members;
  };
  struct FullGroup {
    std::string name;
    std::vector<std::string> members;
  };
  struct MemoryEntry {
    std::string title;
    std::string text;
  };
  struct KeywordRow;
  static const KeywordRow kKeywordRows[];

  ScenarioVM& Vm() const;
  FaceAnimeHost& AnimeHost() const;
  // Compiling.
  int CompileTo(const std::string& path);
  bool NextToken(std::string* token);
  uint32_t ReadNumber();
  void LogRefused(const std::string& token, int limit);
  void CompileCgName();
  void CompileMepachi();
  void CompileMepachiTime();
  void CompileDebugCgList();
  void CompileLanguage();
  void CompileGroup(bool mouth);
  void CompileKutiGroup();
  void CompileKutiAnime();
  void CompileFullGroup();
  void CompileFullAnime();
  void CompileFullAnimeAlpha();
  void CompileAlias();
  void CompileSceneTest();
  void CompileMemoryText();
  void CompileSystemParts();
  void CompileSystemMessage();
  void CompileFlowXY();
  void CompileFlowText();
  void CompileMacroEntry();
  void CompileFaceRecord(int32_t type, const char* name, const char* group, int values);
  void PutText(const std::string& text);
  // Loading.
  void ResetLoadedTables();
  bool LoadRecord(DefineRecordReader* in, int32_t type);
  bool LoadFaceRecord(DefineRecordReader* in, int32_t type);
  bool LoadGroup(DefineRecordReader* in, bool mouth);
  void AddMouthRecord(const FaceRecord& record);
  void AddFullRecord(FaceRecord record);

  ScenarioVM* vm_ = nullptr;
  FaceAnimeHost* anime_host_ = nullptr;
  ScriptTokenizer tokenizer_;
  BinaryBuffer output_;
  StreamScrambler scrambler_;
  bool compiled_ = false;  // the compile registered the aliases already
  LoadOutcome load_outcome_ = LoadOutcome::kOk;

  std::vector<std::string> picture_names_;
  int picture_name_count_ = 0;
  int compile_cg_count_ = 0;
  int compile_scene_test_count_ = 0;
  std::vector<FaceRecord> mepachi_;
  int32_t mepachi_time_[3] = {};
  int cg_list_switch_ = 0;
  std::vector<FaceRecord> kuti_;
  std::vector<MouthGroup> mouth_groups_;
  std::vector<FullGroup> full_groups_;
  std::vector<FaceRecord> full_anime_;
  int current_mouth_group_ = 0;
  int current_full_group_ = 0;
  std::vector<MemoryEntry> memory_texts_;
  int memory_text_count_ = 0;
  std::vector<std::string> system_messages_;
  std::vector<SceneTestCell> scene_tests_;
  std::vector<uint8_t> scene_test_rows_used_;
  int language_ = 0;
  std::vector<FlowRow> flow_rows_;
  std::vector<std::string> system_parts_;
  std::vector<MacroRecord> macros_;
  NoCaseIndex macro_index_;  // of macros_, by name
};
