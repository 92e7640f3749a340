// scenario_compiler.h: ScenarioCompiler, the scenario compiler that ScenarioVM
// owns: it reads the source loaded into its tokenizer and writes tv2_sce.dat and
// modebug.bin, filling the code buffer, text and label tables of its
// interpreter, which reads them back later.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/binary_buffer.h"
#include "base/script_tokenizer.h"
#include "base/stream_scrambler.h"
#include "base/text_log_file.h"
#include "script/compile_flow_state.h"
#include "script/compiler_host.h"
#include "script/keyword_table.h"
#include "script/operand.h"
#include "script/play_state.h"
#include "script/text_table.h"

inline constexpr int LABEL_TABLE_SIZE = 3000;
inline constexpr int JUMP_REF_TABLE_SIZE = 5000;
inline constexpr int TEXT_TABLE_SIZE = 50000;
inline constexpr int ALIAS_TABLE_SIZE = 200;
inline constexpr int COMPILE_BUFFER_SIZE = 3000000;
// The longest token: statement tokens, text operands, label names.
inline constexpr int kMaxTokenBytes = 999;
// The longest speaker name of a message line.
inline constexpr int kMaxSpeakerBytes = 199;
// The payload header: label-table offset, text-table offset, reserved.
inline constexpr int kPayloadHeaderBytes = 12;

// One record of modebug.bin: the code offset just after an opcode or tag byte
// and the source line at that moment minus one.
struct DebugLineMapEntry {
  int32_t offset;
  int32_t line;
};
static_assert(sizeof(DebugLineMapEntry) == 8);

// A label of the code: its name and the offset it stands for.
struct ScenarioLabel {
  std::string name;
  int32_t offset;
};

class DefineTable;
class ScenarioVM;

class ScenarioCompiler {
 public:
  explicit ScenarioCompiler(ScenarioVM& vm);
  ScenarioCompiler(const ScenarioCompiler&) = delete;
  ScenarioCompiler& operator=(const ScenarioCompiler&) = delete;

  // Compiles the source loaded into SourceTokenizer(). 1 when both files were
  // written and every jump found its label and no operand was in error, else 0.
  // tv2_sce.dat and modebug.bin go to the host's program folder, compile.log to
  // the current folder.
  int Compile();
  // Null restores the default host.
  void SetHost(CompilerHost* host) { host_ = host ? host : &default_host_; }
  CompilerHost* Host() const { return host_; }
  ScriptTokenizer& SourceTokenizer() { return source_; }

  void OpenCompileLog();
  // Appends "(Line:N)" with the current source line.
  void AppendLineSuffix(std::string* message) const;
  // One compile.log line; the first one opens the log with its banner.
  void WriteCompileLog(const std::string& line);
  bool CompileLogOpened() const { return log_opened_ != 0; }
  // The log file itself, which the interpreter's alias list reuses.
  TextLogFile& CompileLog() { return compile_log_; }
  // Marks the compile failed while it goes on, so the writer sees every error.
  void NoteCompileError() { error_count_++; }
  // Marks the statement under way failed; the compile ends after it.
  void FailStatement() { statement_failed_ = 1; }

  // The next source token, at most kMaxTokenBytes; an over-long one is fatal.
  // False (and an empty token) when no token is left.
  bool ReadToken(std::string* token);
  // The same into the token buffer, which the next read overwrites.
  bool ReadTokenInPlace();
  // The next token read as an integer, with the numeric check.
  int32_t ReadNumber();

  // Operand writers at the code position.
  void EmitOp(uint8_t op);
  void EmitU8();
  void EmitI16();
  void EmitI32();
  int CheckNumber(const char* token);
  // flag_only 1: the token must name a local or global flag.
  void EmitValue(const char* token, int flag_only = 0);
  void EmitFlagOperand(const char* token, int is_destination);
  int IsFlagToken(const char* token, int force);
  int EmitStringOperand(int must_be_flag);
  int EmitText(const char* text, int kind, int share);
  int DefineLabel(const char* name);
  int AddJumpRef(const char* name);
  // 1 for 0 <= n < count; else the flag-number line and 0.
  int CheckFlagNumber(int32_t n, int32_t count = FLAG_COUNT);
  // The jump references of the last compile, which the interpreter's release drops.
  void ForgetJumpRefs() { jump_refs_.clear(); }

  int compile_level() const { return compile_level_; }
  int extended_mode() const { return extended_mode_; }
  int message_serial() const { return message_serial_; }
  // Indices of the texts that entered as pictures and as sounds.
  const std::vector<int>& PictureList() const { return picture_list_; }
  const std::vector<int>& SoundList() const { return sound_list_; }

  // ---- Aliases, conditionals, selections, macros and the extended set
  // (scenario_compiler_flow.cpp, flow_compiler*.cpp).
  // The next "_SYSLABEL_%05d" name, in a buffer the next call reuses.
  const char* NewSysLabel();
  // AddAlias with the duplicate warnings; a name of 40 bytes or more, a value
  // of 10 or more and a full table are refused with their line (0).
  int RegisterAlias(const char* name, const char* value);
  void WarnAliasDuplicates(const char* name, const char* value);
  // The condition of a base or compact if; 1, or 0 when the compile must end.
  int CompileIf();
  int CompileIfFast();
  // The define table whose macros the compiler calls; null: no macros.
  void SetDefineTable(DefineTable* table) { define_table_ = table; }
  DefineTable* define_table() const { return define_table_; }
  // The interpreter's alias table: the value of the first alias named so, else the name.
  const char* LookupAlias(const char* name) const;

 private:
  struct JumpRef {
    std::string name;
    int32_t hole;
  };

  // Statements.
  int CompileStatement(std::string* token);
  int CompileKeyword(const KeywordSpec& spec);
  int CompileOperand(Operand op);
  int CompileSteps(const ExpansionStep* steps);
  int CompileFlagCheck(const KeywordSpec& spec);
  int CompileF2FCheck(const KeywordSpec& spec);
  int CompileEffect();
  int CompileSpecialStatement(const StatementSpec& spec);
  int CompileMessageLine(const std::string& token);
  // Extension points of the extended set and the macro calls: 1 when the token
  // was compiled, 0 when it is not theirs (FailStatement for a failure).
  int CompileExtendedKeyword(std::string* token);
  int CompileMacroCall(const std::string& token);
  // Alias, if, else, endif and the selections of the base set.
  int CompileFlowStatement(const std::string& token);
  friend class FlowCompiler;

  // The end of the source.
  int FinishCode();
  int ResolveJumps();
  int WriteOutputFiles();
  void ListUnnamedPictures();
  void ListUnnamedVoices();
  void ReportProgress();

  // Code buffer writes; one that does not fit sets the buffer's error flag.
  void PutCode8(uint8_t v) {
    MakeRoom(&code_, 1);
    code_.PutUInt8(v);
  }
  void PutCode16(uint16_t v) {
    MakeRoom(&code_, 2);
    code_.PutUInt16(v);
  }
  void PutCode32(int32_t v) {
    MakeRoom(&code_, 4);
    code_.PutInt32(v);
  }
  // The compile buffers start small and grow, zero-filled, up to
  // COMPILE_BUFFER_SIZE: true when n more bytes fit at the position.
  bool MakeRoom(BinaryBuffer* buffer, int n) {
    return int64_t{buffer->Tell()} + n <= buffer->Length() || GrowRoom(buffer, n);
  }
  bool GrowRoom(BinaryBuffer* buffer, int n);
  int TextCount() const { return texts_.Count(); }
  int LabelCount() const { return static_cast<int>(labels_.size()); }
  // A flag number after the tag: the checked number, or a placeholder 0 with
  // the flag-operand line when it was rejected.
  void EmitFlagNumber(int32_t number, int32_t count, const char* token);
  void LogTokenLine(const char* token, const char* explanation);
  void LogFlagOperandError(const char* token);

  ScenarioVM& vm_;
  // The interpreter's tables that a compile fills.
  BinaryBuffer& code_;
  TextTable& texts_;
  std::vector<ScenarioLabel>& labels_;
  std::unordered_map<std::string, int>& first_label_;

  CompilerHost default_host_;
  CompilerHost* host_ = &default_host_;

  ScriptTokenizer source_;
  BinaryBuffer line_map_;
  StreamScrambler scrambler_;
  TextLogFile compile_log_;
  int log_opened_ = 0;

  std::vector<JumpRef> jump_refs_;
  std::vector<int> picture_list_;
  std::vector<int> sound_list_;

  int compile_level_ = 3;
  int extended_mode_ = 0;
  int message_serial_ = 0;
  int line_map_full_ = 0;
  int error_count_ = 0;
  int statement_failed_ = 0;
  char token_buffer_[kMaxTokenBytes + 1] = {};
  char progress_text_[64] = {};
  CompileFlowState flow_;
  DefineTable* define_table_ = nullptr;
};
