// scenario_compiler_operands.cpp: the operand writers and the text, label and
// jump-reference tables they fill.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile_messages.h"
#include "script/fatal_exit.h"
#include "script/scenario_compiler.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"
#include "script/system_data_layout.h"

namespace msg = compile_messages;
using script_text::DecimalPrefix;
using script_text::NumberAfterFirst;

namespace {

// The token's first bytes as the overflow line quotes them, never half a character.
std::string LogPrefix(const char* token, size_t max) {
  const size_t len = std::strlen(token);
  return std::string(token, script_text::CharBoundaryAtOrBefore(token, len, max));
}

// Tag and flag-table size of a flag operand's first character (lower case only).
struct FlagSpace {
  char letter;
  uint8_t tag;
  int32_t count;
  size_t long_form_digits;  // where the digits of global[12] / flag[12] start
};
constexpr FlagSpace kFlagSpaces[] = {
    {'g', OPERAND_TAG_GLOBAL_FLAG, FLAG_COUNT, 7},
    {'f', OPERAND_TAG_LOCAL_FLAG, FLAG_COUNT, 5},
    {'c', OPERAND_TAG_CG_FLAG, kCgSeenCount, 5},
    {'v', OPERAND_TAG_SCENE_FLAG, kReplaySceneCount, 5},
};

// The bracketed number of g[7] or flag[12]: the digits from `start` up to the
// first ']'. False when there is no ']' within 19 characters.
constexpr size_t kMaxBracketChars = 19;
bool BracketNumber(const char* token, size_t start, int32_t* number) {
  const size_t len = std::strlen(token);
  if (start > len) return false;
  const char* close = static_cast<const char*>(std::memchr(token + start, ']', len - start));
  if (!close || static_cast<size_t>(close - (token + start)) > kMaxBracketChars) return false;
  *number = DecimalPrefix(std::string(token + start, close).c_str());
  return true;
}

}  // namespace

bool ScenarioCompiler::ReadToken(std::string* token) {
  if (!ReadTokenInPlace()) {
    token->clear();
    return false;
  }
  token->assign(token_buffer_, static_cast<size_t>(source_.TokenLength()));
  return true;
}

bool ScenarioCompiler::ReadTokenInPlace() {
  token_buffer_[0] = 0;
  if (source_.NextTokenN(token_buffer_, kMaxTokenBytes) != kStreamOk) return false;
  if (source_.TokenTruncated()) {
    // An unclosed double quote is the usual cause: the rest of the source became one token.
    WriteCompileLog(std::string(msg::kOverflowOpen) + LogPrefix(token_buffer_, 30) +
                    msg::kOverflowClose);
    std::fprintf(stderr, "%s\n", msg::kCompileFailedNote);
    FatalExit(nullptr, nullptr, 0);
  }
  return true;
}

int32_t ScenarioCompiler::ReadNumber() {
  std::string token;
  ReadToken(&token);
  const int32_t value = ScriptTokenizer::ParseInt(token.c_str());
  CheckNumber(token.c_str());
  return value;
}

bool ScenarioCompiler::GrowRoom(BinaryBuffer* buffer, int n) {
  const int64_t need = int64_t{buffer->Tell()} + n;
  if (need <= buffer->Length()) return true;
  // Outside a compile there is nothing to grow.
  if (need > COMPILE_BUFFER_SIZE || buffer->Length() <= 0) return false;
  int64_t size = buffer->Length();
  while (size < need) size *= 2;
  size = std::min<int64_t>(size, COMPILE_BUFFER_SIZE);
  if (buffer->Grow(static_cast<int>(size)) != kStreamOk) FatalOutOfMemory(host_->TitleString());
  return true;
}

void ScenarioCompiler::EmitOp(uint8_t op) {
  PutCode8(op);
  // Outside a compile there is no map at all, and nothing to warn about.
  if (line_map_.Length() <= 0) return;
  // The line map only serves the debug window: when it is full the code is
  // still whole, so the compile goes on and later bytes get no entry.
  if (!MakeRoom(&line_map_, static_cast<int>(sizeof(DebugLineMapEntry)))) {
    if (!line_map_full_) WriteCompileLog(msg::kLineMapFull);
    line_map_full_ = 1;
    return;
  }
  line_map_.PutInt32(code_.Tell());
  line_map_.PutInt32(source_.GetLine() - 1);
}

void ScenarioCompiler::EmitU8() { PutCode8(static_cast<uint8_t>(ReadNumber())); }
void ScenarioCompiler::EmitI16() { PutCode16(static_cast<uint16_t>(ReadNumber())); }
void ScenarioCompiler::EmitI32() { PutCode32(ReadNumber()); }

void ScenarioCompiler::EmitFlagNumber(int32_t number, int32_t count, const char* token) {
  if (CheckFlagNumber(number, count)) {
    PutCode16(static_cast<uint16_t>(number));
    return;
  }
  // A placeholder keeps the instruction its full length; the compile is failed.
  LogFlagOperandError(token);
  NoteCompileError();
  PutCode16(0);
}

void ScenarioCompiler::EmitValue(const char* token, int flag_only) {
  const char* value = LookupAlias(token);
  const char c = value[0];
  if (c == 'g' || c == 'G' || c == 'f' || c == 'F') {
    EmitOp(c == 'g' || c == 'G' ? OPERAND_TAG_GLOBAL_FLAG : OPERAND_TAG_LOCAL_FLAG);
    EmitFlagNumber(NumberAfterFirst(value), FLAG_COUNT, token);
    return;
  }
  if (flag_only) {
    // The instruction reads a flag reference here; a literal would put it out of step.
    EmitOp(OPERAND_TAG_LOCAL_FLAG);
    LogFlagOperandError(token);
    NoteCompileError();
    PutCode16(0);
    return;
  }
  EmitOp(OPERAND_TAG_LITERAL);
  PutCode32(DecimalPrefix(value));
}

void ScenarioCompiler::EmitFlagOperand(const char* token, int is_destination) {
  const char* value = LookupAlias(token);
  for (const FlagSpace& space : kFlagSpaces) {
    if (value[0] != space.letter) continue;
    EmitOp(space.tag);
    int32_t number = 0;
    bool readable = true;
    if (value[1] == '[')
      readable = BracketNumber(value, 2, &number);
    else if (value[1] == 'l')
      readable = BracketNumber(value, space.long_form_digits, &number);
    else
      number = NumberAfterFirst(value);
    if (!readable) {
      LogFlagOperandError(token);
      NoteCompileError();
      PutCode16(0);
      return;
    }
    EmitFlagNumber(number, space.count, token);
    return;
  }
  CheckNumber(value);
  if (is_destination) {
    EmitOp(OPERAND_TAG_LOCAL_FLAG);
    EmitFlagNumber(DecimalPrefix(value), FLAG_COUNT, token);
  } else {
    PutCode32(DecimalPrefix(value));
  }
}

int ScenarioCompiler::IsFlagToken(const char* token, int force) {
  const char* value = LookupAlias(token);
  return (force == 1 || value[0] == 'g' || value[0] == 'f') ? 1 : 0;
}

int ScenarioCompiler::EmitStringOperand(int must_be_flag) {
  std::string token;
  ReadToken(&token);
  const char* value = LookupAlias(token.c_str());
  if (value[0] == 's' || value[0] == 'S') {
    const int32_t number = NumberAfterFirst(value);
    if (!CheckFlagNumber(number, kStringFlagCount)) {
      if (must_be_flag) return 0;
      // The source form goes on with a placeholder so the code stays in step.
      EmitOp(OPERAND_TAG_STRING_FLAG);
      LogFlagOperandError(token.c_str());
      NoteCompileError();
      PutCode16(0);
      return 1;
    }
    if (!must_be_flag) EmitOp(OPERAND_TAG_STRING_FLAG);
    PutCode16(static_cast<uint16_t>(number));
    return 1;
  }
  if (must_be_flag) {
    LogTokenLine(token.c_str(), msg::kNotAStringFlag);
    return 0;
  }
  EmitOp(OPERAND_TAG_TEXT);
  return EmitText(value, TEXT_KIND_PLAIN, 1);
}

int ScenarioCompiler::EmitText(const char* text, int kind, int share) {
  // A text read here stays in the token buffer: nothing below reads a token.
  std::string_view view;
  if (text) {
    view = text;
  } else if (ReadTokenInPlace()) {
    text = token_buffer_;
    view = std::string_view(token_buffer_, static_cast<size_t>(source_.TokenLength()));
  } else {
    text = "";
  }
  const int count = TextCount();
  const int index = share ? texts_.Intern(view) : texts_.Append(view);
  PutCode32(index);
  if (TextCount() == count) return 1;
  if (kind == TEXT_KIND_PICTURE) {
    if (compile_level_ >= 2 && !host_->ImageExists(text)) {
      std::string line = std::string(msg::kPictureOpen) + text + msg::kDoesNotExist;
      AppendLineSuffix(&line);
      WriteCompileLog(line);
    }
    picture_list_.push_back(index);
  } else if (kind == TEXT_KIND_SOUND) {
    if (compile_level_ >= 4 && !host_->LoadVoiceChannel(text)) {
      std::string line = std::string(msg::kSoundOpen) + text + msg::kDoesNotExist;
      AppendLineSuffix(&line);
      WriteCompileLog(line);
    }
    sound_list_.push_back(index);
  }
  if (TextCount() >= TEXT_TABLE_SIZE)
    FatalExit(msg::kTextLimit, msg::kScriptCaption, kMessageBoxOk);
  return 1;
}

int ScenarioCompiler::DefineLabel(const char* name) {
  std::string read;
  if (!name) {
    ReadToken(&read);
    name = read.c_str();
  }
  labels_.push_back({name, code_.Tell()});
  first_label_.emplace(name, LabelCount() - 1);
  if (LabelCount() >= LABEL_TABLE_SIZE) {
    host_->ShowMessageBox(msg::kLabelLimit, msg::kScriptCaption, true, kMessageBoxOk);
    return 0;
  }
  return 1;
}

int ScenarioCompiler::AddJumpRef(const char* name) {
  std::string read;
  if (!name) {
    ReadToken(&read);
    name = read.c_str();
  }
  jump_refs_.push_back({name, code_.Tell()});
  // The hole is written as 0 (a checked put) and patched at the end.
  PutCode32(0);
  if (static_cast<int>(jump_refs_.size()) >= JUMP_REF_TABLE_SIZE) {
    host_->ShowMessageBox(msg::kJumpLimit, msg::kScriptCaption, true, kMessageBoxOk);
    return 0;
  }
  return 1;
}
