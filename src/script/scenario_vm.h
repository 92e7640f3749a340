// scenario_vm.h: the scenario engine's one object. Its compiler (a
// ScenarioCompiler it owns) turns tv2_sce.txt into tv2_sce.dat and modebug.bin;
// it reads the compiled tables back, holds the text, label and alias tables that
// compiler and interpreter share, and runs the code.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/binary_buffer.h"
#include "base/game_mode.h"
#include "base/no_case_index.h"
#include "base/stream_scrambler.h"
#include "graphics/effect_player.h"
#include "script/load_outcome.h"
#include "script/picture_state.h"
#include "script/play_state.h"
#include "script/scenario_compiler.h"
#include "script/text_table.h"
#include "script/vm_host.h"
#include "text/text_layout.h"
#include "text/text_style.h"

// A hit area the scenario defines for area selection.
struct EventArea {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  int32_t hit_index;  // 0..549 in the input state's table
  int32_t extra;      // supplied by the scenario, read by nothing
};

inline constexpr uint8_t STEP_MODE_RUN = 0;
inline constexpr uint8_t STEP_MODE_SEEK_CASE = 1;

struct AliasEntry {
  char name[40];   // 39 bytes at most
  char value[10];  // 9 bytes at most
};

class DefineTable;

class ScenarioVM {
 public:
  ScenarioVM();
  virtual ~ScenarioVM();
  ScenarioVM(const ScenarioVM&) = delete;
  ScenarioVM& operator=(const ScenarioVM&) = delete;

  // ---- The compiler (ScenarioCompiler); these keep its entry points here.
  int Compile() { return compiler_.Compile(); }
  // Null restores the default host.
  void SetCompilerHost(CompilerHost* host) { compiler_.SetHost(host); }
  CompilerHost* Host() const { return compiler_.Host(); }
  ScriptTokenizer& SourceTokenizer() { return compiler_.SourceTokenizer(); }
  ScenarioCompiler& compiler() { return compiler_; }

  void OpenCompileLog() { compiler_.OpenCompileLog(); }
  void AppendLineSuffix(std::string* message) const { compiler_.AppendLineSuffix(message); }
  void WriteCompileLog(const std::string& line) { compiler_.WriteCompileLog(line); }
  void NoteCompileError() { compiler_.NoteCompileError(); }
  void FailStatement() { compiler_.FailStatement(); }
  bool ReadToken(std::string* token) { return compiler_.ReadToken(token); }
  int32_t ReadNumber() { return compiler_.ReadNumber(); }
  void EmitOp(uint8_t op) { compiler_.EmitOp(op); }
  void EmitU8() { compiler_.EmitU8(); }
  void EmitI16() { compiler_.EmitI16(); }
  void EmitI32() { compiler_.EmitI32(); }
  int CheckNumber(const char* token) { return compiler_.CheckNumber(token); }
  void EmitValue(const char* token, int flag_only = 0) { compiler_.EmitValue(token, flag_only); }
  void EmitFlagOperand(const char* token, int is_destination) {
    compiler_.EmitFlagOperand(token, is_destination);
  }
  int IsFlagToken(const char* token, int force) { return compiler_.IsFlagToken(token, force); }
  int EmitStringOperand(int must_be_flag) { return compiler_.EmitStringOperand(must_be_flag); }
  int EmitText(const char* text, int kind, int share) {
    return compiler_.EmitText(text, kind, share);
  }
  int DefineLabel(const char* name) { return compiler_.DefineLabel(name); }
  int AddJumpRef(const char* name) { return compiler_.AddJumpRef(name); }
  int CheckFlagNumber(int32_t n, int32_t count = FLAG_COUNT) {
    return compiler_.CheckFlagNumber(n, count);
  }
  int compile_level() const { return compiler_.compile_level(); }
  int extended_mode() const { return compiler_.extended_mode(); }
  int message_serial() const { return compiler_.message_serial(); }
  const char* NewSysLabel() { return compiler_.NewSysLabel(); }
  int RegisterAlias(const char* name, const char* value) {
    return compiler_.RegisterAlias(name, value);
  }
  void WarnAliasDuplicates(const char* name, const char* value) {
    compiler_.WarnAliasDuplicates(name, value);
  }
  int CompileIf() { return compiler_.CompileIf(); }
  int CompileIfFast() { return compiler_.CompileIfFast(); }
  void SetDefineTable(DefineTable* table) { compiler_.SetDefineTable(table); }

  // ---- Tables shared with the interpreter.
  // Reads the label and text tables of the payload in Code(). 1, or 0 for a
  // damaged payload (the tables are then empty).
  int LoadTables();
  // The code stream: the compile's output buffer, then the unscrambled payload.
  BinaryBuffer& Code() { return code_; }
  uint8_t ReadU8() { return code_.GetUInt8(); }
  uint16_t ReadU16() { return code_.GetUInt16(); }
  uint32_t ReadU32() { return code_.GetUInt32(); }

  int TextCount() const { return texts_.Count(); }
  // Text i, or "" for an index outside the table.
  const char* Text(int index) const;
  int LabelCount() const { return static_cast<int>(labels_.size()); }
  const char* LabelName(int index) const;
  int32_t LabelOffset(int index) const;
  // Indices of the texts that entered as pictures and as sounds.
  const std::vector<int>& PictureList() const { return compiler_.PictureList(); }
  const std::vector<int>& SoundList() const { return compiler_.SoundList(); }

  // 1 when added (name and value cut to their fields at a character boundary),
  // 0 when the table is full.
  int AddAlias(const char* name, const char* value);
  // The value of the first alias named so, ignoring case, else the name.
  const char* LookupAlias(const char* name) const;
  int AliasCount() const { return alias_count_; }
  const AliasEntry& Alias(int index) const { return aliases_[index]; }

  // ---- The interpreter (scenario_vm_run.cpp and the files beside it).
  // Compiles for types 2 and 3, then reads the compiled file; 1 to play on.
  int LoadScenario(const char* name, int type);
  // Why the last LoadScenario ended as it did.
  LoadOutcome load_outcome() const { return load_outcome_; }
  // Puts an unscrambled payload into the code stream and reads its tables, as
  // LoadScenario does after decoding; 1, or 0 for a damaged payload.
  int LoadPayload(const uint8_t* data, int length);
  // Gives the surfaces back to the renderer, so it runs while that renderer
  // still exists (at exit, before the application releases it).
  void ReleaseTables();
  // Steps until one ends the run (Sleep, 200 and above, the end of the code,
  // the quit scene); 1.
  int Run(int mode);
  uint8_t Step(int mode);
  int Seek(int32_t offset);
  int SeekCase(int n);
  int Restart();
  void SetReplayMode(uint8_t flag) { replay_flag_ = flag; }
  uint8_t replay_flag() const { return replay_flag_; }
  int MarkTextRead(int32_t serial);
  void RebuildScreen();
  void RebuildScreenFromSave();
  void RestoreEventAreas();
  void WriteAliasLog();
  // The recollection screen's start of replay scene i; 0 when i is no seen scene.
  int StartReplay(int i);

  int32_t ReadValue();
  // A text, or the string flag an "@sN" or "@{alias}" reference names.
  const char* ResolveTextReference(const char* text);

  // Wired at start-up; running without a host ends the program with a message.
  void SetVmHost(VmHost* host) { vm_host_ = host; }
  VmHost& vm_host() const { return vm_host_ ? *vm_host_ : MissingHost(); }
  int debug_mode() const { return debug_mode_; }
  int unread_flag() const { return unread_flag_; }
  uint8_t last_opcode() const { return last_opcode_; }
  int32_t InstructionPointer() const { return code_.Tell(); }
  // The end of the code: the offset of the label table.
  int32_t CodeEnd() const { return code_end_; }
  int EventAreaCount() const { return event_area_count_; }
  const EventArea& GetEventArea(int i) const { return event_areas_[i]; }
  const int32_t* TextRect() const { return text_rect_; }
  const LayerRecord& Layer(int l) const { return picture_.layer(l); }
  // Steps left before a run gives up; negative for no limit (fuzzing).
  void SetStepLimit(int64_t limit) { step_limit_ = limit; }

  // ---- The picture (scenario_vm_picture.cpp).
  // Makes the work, scene-copy, background, CG and layer surfaces and the
  // free-text layout through the host's renderer; LoadScenario does it. 0
  // when the layout's style cannot be set.
  int CreatePictureState();
  DrawSurface* WorkSurface() const { return picture_.work(); }
  DrawSurface* SceneCopy() const { return picture_.scene_copy(); }
  DrawSurface* BackgroundSurface() const { return picture_.background(); }
  const char* BackgroundName() const { return picture_.background_name(); }
  // Null outside 0 to 19, without surfaces, or while the layer has no picture.
  Surface* LayerPicture(int l) const;
  // CG surface i for 1 to 19 when it exists, else the work surface.
  DrawSurface* SurfaceByIndex(int i) const;
  DrawSurface* CgSurface(int i) const { return picture_.Cg(i); }
  TextLayout& FreeTextLayout() { return text_layout_; }

  // The drawing operations the instructions and the rebuild share.
  // 1 when the picture loaded; a failure leaves everything as it was.
  int LoadBackground(const char* name);
  // 1 when the picture loaded and the layer was placed; keep leaves x and y.
  int SetLayer(int l, int32_t x, const char* name, int keep);
  int SetLayerPreset(int l, const char* name);
  void DrawBackground();
  void DrawLayer(int l, int32_t x);
  void ApplyBlendMode(DrawSurface* surface, int mode, uint8_t red, uint8_t green, uint8_t blue);
  void ColorFill(uint8_t red, uint8_t green, uint8_t blue, int fade_ms, int effect);
  void ClearBackground();

 private:
  friend class ScenarioCompiler;
  int LoadTablesFailed();

  // Tables the compiler fills and the interpreter reads.
  BinaryBuffer code_;
  LoadOutcome load_outcome_ = LoadOutcome::kOk;
  std::vector<ScenarioLabel> labels_;
  std::unordered_map<std::string, int> first_label_;
  TextTable texts_;
  AliasEntry aliases_[ALIAS_TABLE_SIZE] = {};
  int alias_count_ = 0;
  NoCaseIndex alias_index_;  // of aliases_, by name
  // After the tables it fills, so they exist when it is made.
  ScenarioCompiler compiler_{*this};
  StreamScrambler scrambler_;

  // ---- Interpreter state and helpers.
  [[noreturn]] static VmHost& MissingHost();
  using Handler = int (ScenarioVM::*)(uint8_t op, int mode);
  struct HandlerRow {
    uint8_t first;
    uint8_t last;
    Handler handler;
  };
  static const HandlerRow kHandlerRows[];
  static Handler HandlerFor(uint8_t op);
  int SkipOperands(uint8_t op, int mode);
  void SkipShape(const char* shape);
  void SkipValue();
  PlayState& Play() const { return vm_host().CurrentRecord().play; }
  SystemDataPayload& System() const { return vm_host().System(); }
  bool AtEnd() const;
  void NoteEndOfCode();
  void JumpTo(int32_t target);
  void ShowDebugLines(int32_t after_opcode);
  void LoadDebugFiles(const std::string& map_path, const std::string& source_path);
  void StepTail(uint8_t op);

  // Flags: checked references into the four flag spaces.
  struct FlagRef {
    int32_t* slot = nullptr;  // null: nothing to read or write
    uint8_t tag = 0;
    int number = 0;
    int32_t literal = 0;  // a literal written where a flag belongs
    int32_t Value() const { return slot ? *slot : literal; }
  };
  FlagRef ReadDestFlag(bool check);
  int32_t FlagValue(uint8_t tag, int number, bool tested);
  char* StringFlag(int n) const;
  void SetStringFlag(int n, const char* text, bool append);
  void NoteFlagChanged(const FlagRef& f);
  void StoreFlag(const FlagRef& f, int32_t v);

  // Handlers by opcode group.
  int OpEndOfCode(uint8_t op, int mode);
  int OpVideoStart(uint8_t op, int mode);
  int OpVideoEnd(uint8_t op, int mode);
  int OpJump(uint8_t op, int mode);
  int OpReturn(uint8_t op, int mode);
  int OpProgram(uint8_t op, int mode);
  int OpFlagArith(uint8_t op, int mode);
  int OpFlagRand(uint8_t op, int mode);
  int OpFlagCg(uint8_t op, int mode);
  int OpFlagCheck(uint8_t op, int mode);
  int OpF2FArith(uint8_t op, int mode);
  int OpF2FRand(uint8_t op, int mode);
  int OpF2FCheck(uint8_t op, int mode);
  int OpString(uint8_t op, int mode);
  int OpAlias(uint8_t op, int mode);
  int OpQuery(uint8_t op, int mode);
  int OpMemoryLoad(uint8_t op, int mode);
  int OpSaveGet(uint8_t op, int mode);
  int OpSleep(uint8_t op, int mode);
  int OpSkipStop(uint8_t op, int mode);
  int OpHandOver(uint8_t op, int mode);
  int OpEventStart(uint8_t op, int mode);
  int OpKeyWait(uint8_t op, int mode);
  int OpEvent(uint8_t op, int mode);
  int OpSaveStatus(uint8_t op, int mode);
  int OpMusic(uint8_t op, int mode);
  int OpSoundEffect(uint8_t op, int mode);
  int OpAmbient(uint8_t op, int mode);
  int OpFaceSwitch(uint8_t op, int mode);
  int OpWeather(uint8_t op, int mode);
  int OpSetMepachiTime(uint8_t op, int mode);
  int OpMessageWindowSet(uint8_t op, int mode);
  int OpCgFull(uint8_t op, int mode);
  int OpCgMid(uint8_t op, int mode);
  int OpCgMidMove(uint8_t op, int mode);
  int OpCgMidClear(uint8_t op, int mode);
  int OpEffect(uint8_t op, int mode);
  int OpEffectParams(uint8_t op, int mode);
  int OpEffectPattern(uint8_t op, int mode);
  int OpColorFill(uint8_t op, int mode);
  int OpColorMode(uint8_t op, int mode);
  int OpCgSlot(uint8_t op, int mode);
  int OpCgDrawInit(uint8_t op, int mode);
  int OpCgRect(uint8_t op, int mode);
  int OpCgBlit(uint8_t op, int mode);
  int OpFont(uint8_t op, int mode);
  int OpAntiAliasSet(uint8_t op, int mode);
  int OpTextInit(uint8_t op, int mode);
  int OpTextOutSet(uint8_t op, int mode);
  int OpTextOut(uint8_t op, int mode);
  int OpTextDraw(uint8_t op, int mode);
  int OpMovie(uint8_t op, int mode);
  int OpMovieControl(uint8_t op, int mode);
  int OpMessageLine(uint8_t op, int mode);
  int OpSelect(uint8_t op, int mode);
  int OpCase(uint8_t op, int mode);
  void Call(int32_t target, int32_t return_position);
  void ReturnFromCall();
  void RecordReplayScene(int n);
  // Picture helpers (scenario_vm_picture.cpp).
  bool PictureReady() const { return picture_.HasSurfaces(); }
  void ClearLayerRecords();
  void ResetDrawOrder();
  void PlaceInDrawOrder(int l);
  void RemoveFromDrawOrder(int l);
  // Background, colour modes and the layers in their draw order on the work surface.
  void ComposeScene();
  // Background and the placed layers by number, without colour modes.
  void DrawLayersPlain();
  int VerticalOffset(const char* name, int32_t picture_height) const;
  // The work surface to the screen by transition e; the weather follows.
  void PlayWork(int effect, const EffectParams* params, const SurfaceRect* rect = nullptr);
  void RebuildPicture();
  void RestoreBackground();
  void RestoreLayers(bool draw);
  void RestoreCgSurfaces();
  void RecordFill(uint8_t red, uint8_t green, uint8_t blue);
  void ShowFreeText(int32_t x, int32_t y, int32_t w, int32_t h, const char* text);
  void PresentClipped(int64_t x, int64_t y, int64_t w, int64_t h);
  DefineTable* Defines() const { return compiler_.define_table(); }
  bool Skipping() { return vm_host().GetSceneMode() == GAME_MODE_SKIP; }

  // Or-ed into a handler's result: the step returns at once, without its tail.
  static constexpr int kNoTail = 0x100;
  static constexpr int kLineMapLimit = 50000;
  static constexpr int kSourceLineLimit = 50000;
  static constexpr int kEventAreaLimit = 20;
  static constexpr int kHitAreaLimit = 550;  // the input state's hit areas
  static constexpr int kDebugLineCount = 26;

  VmHost* vm_host_ = nullptr;
  int32_t code_end_ = 0;
  int debug_mode_ = 0;
  int unread_flag_ = 0;
  uint8_t last_opcode_ = 0;
  uint8_t replay_flag_ = 0;
  int32_t seek_target_ = 0;
  bool end_reported_ = false;
  bool end_reached_ = false;
  bool run_again_ = false;  // Program 1: the run goes on from the first instruction
  int64_t step_limit_ = -1;
  EventArea event_areas_[kEventAreaLimit] = {};
  int event_area_count_ = 0;
  int32_t text_rect_[4] = {};
  PictureState picture_;
  EffectParams effect_params_ = {};
  TextLayout text_layout_;
  TextStyle text_style_ = {};
  std::unordered_map<int32_t, int32_t> line_map_table_;
  std::vector<std::string> source_lines_;
  bool source_limit_shown_ = false;
  std::string resolved_;  // the text ResolveTextReference last built
};
