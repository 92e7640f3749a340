// scenario_compiler_flow.cpp: the compiler's entry points for the statements
// that build on the base compiler: system labels, aliases, if, the extended
// set and the macro calls of the define table's macros.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/encoding.h"
#include "script/compile_messages.h"
#include "script/define_messages.h"
#include "script/define_table.h"
#include "script/flow_compiler.h"
#include "script/opcodes.h"
#include "script/scenario_compiler.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace msg = define_messages;

// Entry points through which the compiler handles system labels, if, the extended statements,
// aliases and macro calls. The if and statement calls each go to a FlowCompiler made for that one
// call. RegisterAlias fills the alias table in the ScenarioVM, and LookupAlias reads it back, so
// an alias works only for operands compiled after its registration. CompileMacroCall turns a call
// into one set instruction for each usable argument and a gosub to the label that bears the
// macro's name.
const char* ScenarioCompiler::LookupAlias(const char* name) const { return vm_.LookupAlias(name); }

// The name is built in one shared buffer, so the next call overwrites what the last one returned;
// a caller that needs two names at once must copy the first. A counter of 7 gives _SYSLABEL_00007,
// and the counter then moves on to 8.
const char* ScenarioCompiler::NewSysLabel() {
  std::snprintf(flow_.sys_label, sizeof flow_.sys_label, "_SYSLABEL_%05d",
                flow_.sys_label_counter++);
  return flow_.sys_label;
}

int ScenarioCompiler::CompileFlowStatement(const std::string& token) {
  return FlowCompiler(*this).BaseStatement(token);
}

int ScenarioCompiler::CompileExtendedKeyword(std::string* token) {
  return FlowCompiler(*this).ExtendedStatement(*token);
}

int ScenarioCompiler::CompileIf() { return FlowCompiler(*this).If(false); }

int ScenarioCompiler::CompileIfFast() { return FlowCompiler(*this).If(true); }

// Returns 1 when the alias was added. A null argument gives 0 without a message, while a refused
// alias also gets a log line and counts as a compile error.
int ScenarioCompiler::RegisterAlias(const char* name, const char* value) {
  if (!name || !value) return 0;
  const char* refusal = nullptr;
  const char* quoted = name;
  // The >= leaves room for the terminating zero: a name of 39 bytes fits the 40-byte field, one of
  // 40 is refused. Checking here means that an alias is refused and not stored in a shortened
  // form.
  if (std::strlen(name) >= sizeof(AliasEntry::name)) {
    refusal = msg::kAliasNameTooLong;
  } else if (std::strlen(value) >= sizeof(AliasEntry::value)) {
    refusal = msg::kAliasValueTooLong;
    quoted = value;
  } else if (vm_.AliasCount() >= ALIAS_TABLE_SIZE) {
    refusal = msg::kAliasTableFull;
  }
  if (refusal) {
    LogTokenLine(quoted, refusal);
    NoteCompileError();
    return 0;
  }
  vm_.AddAlias(name, value);
  // Must follow AddAlias, because the search for duplicates takes the last entry of the table to
  // be the new one.
  WarnAliasDuplicates(name, value);
  return 1;
}

void ScenarioCompiler::WarnAliasDuplicates(const char* name, const char* value) {
  // The bound leaves out the newest entry, which would otherwise match itself. With three aliases,
  // entries 0 and 1 are compared.
  for (int i = 0; i + 1 < vm_.AliasCount(); ++i) {
    // A repeat is only logged, with no compile error, and the alias stays registered. One older
    // entry can give two lines, one for its value and one for its name.
    if (platform::CompareNoCase(value, vm_.Alias(i).value) == 0) {
      std::string line = std::string(msg::kAliasValueOpen) + value + msg::kAliasValueClose;
      AppendLineSuffix(&line);
      WriteCompileLog(line);
    }
    if (platform::CompareNoCase(name, vm_.Alias(i).name) == 0) {
      std::string line = std::string(msg::kAliasNameOpen) + name + msg::kAliasNameClose;
      AppendLineSuffix(&line);
      WriteCompileLog(line);
    }
  }
}

namespace {

// The tag a macro argument's first character gives, and its number.
struct MacroArgument {
  uint8_t tag;
  // The flag number or the literal's value; 0 for a text, which is written from the argument
  // itself.
  int32_t number;
};

// The first character alone decides the tag. Anything but a flag letter is a literal, so 25
// becomes the number 25, unless the parameter is a string, where it counts as text.
MacroArgument ClassifyArgument(const char* value, int32_t kind) {
  switch (value[0]) {
    case 'g':
    case 'G': return {OPERAND_TAG_GLOBAL_FLAG, script_text::NumberAfterFirst(value)};
    case 'f':
    case 'F': return {OPERAND_TAG_LOCAL_FLAG, script_text::NumberAfterFirst(value)};
    case 's':
    case 'S': return {OPERAND_TAG_STRING_FLAG, script_text::NumberAfterFirst(value)};
    default:
      if (kind == kMacroParamStringFlag) return {OPERAND_TAG_TEXT, 0};
      return {OPERAND_TAG_LITERAL, script_text::DecimalPrefix(value)};
  }
}

}  // namespace

// Returns 0 only when the token names no macro, so that CompileStatement can go on to the message
// line. A matched macro gives 1 even after bad arguments, as the token has been used up.
int ScenarioCompiler::CompileMacroCall(const std::string& token) {
  const MacroRecord* macro = define_table_ ? define_table_->FindMacro(token.c_str()) : nullptr;
  if (!macro) return 0;
  // The list ends at the end marker or, when all slots are in use, at the slot limit. One token is
  // read per parameter before any check, which keeps later arguments lined up with their
  // parameters.
  for (int i = 0; i < kMacroParamSlots && macro->params[i].kind != kMacroParamEnd; ++i) {
    const MacroParam& param = macro->params[i];
    std::string argument;
    ReadToken(&argument);
    const bool flag_param =
        param.kind == kMacroParamLocalFlag || param.kind == kMacroParamGlobalFlag;
    const bool string_param = param.kind == kMacroParamStringFlag;
    if (!flag_param && !string_param) continue;  // consumed, nothing written
    const MacroArgument arg = ClassifyArgument(LookupAlias(argument.c_str()), param.kind);
    const uint16_t target = static_cast<uint16_t>(param.number);

    // The parameter must name a flag of its space, and a flag argument too.
    const bool arg_is_string = arg.tag == OPERAND_TAG_STRING_FLAG;
    // A string parameter takes a string flag or a text; a flag parameter takes a literal or a
    // flag, but no string flag.
    const bool wrong_kind =
        string_param ? (arg.tag != OPERAND_TAG_STRING_FLAG && arg.tag != OPERAND_TAG_TEXT)
                     : arg_is_string;
    if (wrong_kind) {
      LogTokenLine(macro->name, msg::kMacroType);
      NoteCompileError();
      continue;
    }
    const int32_t space = string_param ? kStringFlagCount : FLAG_COUNT;
    const bool arg_is_flag = arg.tag != OPERAND_TAG_LITERAL && arg.tag != OPERAND_TAG_TEXT;
    // A literal argument is a value and not an index, so only the parameter's number is checked
    // for it.
    if (!CheckFlagNumber(param.number, space) ||
        (arg_is_flag && !CheckFlagNumber(arg.number, space))) {
      LogFlagOperandError(argument.c_str());
      NoteCompileError();
      continue;
    }
    if (flag_param && arg.tag == OPERAND_TAG_LITERAL) {
      EmitOp(kOpFlagSet);
      // The parameter's kind is written unchanged where the instruction has its flag tag.
      EmitOp(static_cast<uint8_t>(param.kind));
      PutCode16(target);
      PutCode32(arg.number);
    } else if (flag_param) {
      EmitOp(kOpF2FSet);
      EmitOp(static_cast<uint8_t>(param.kind));
      PutCode16(target);
      EmitOp(arg.tag);
      PutCode16(static_cast<uint16_t>(arg.number));
    } else if (arg.tag == OPERAND_TAG_STRING_FLAG) {
      EmitOp(kOpS2SSet);
      PutCode16(target);
      PutCode16(static_cast<uint16_t>(arg.number));
    } else {
      EmitOp(kOpStringSet);
      PutCode16(target);
      EmitText(argument.c_str(), TEXT_KIND_PLAIN, 1);
    }
  }
  // The gosub comes after the sets, so the parameters hold their values when the macro's code
  // starts.
  EmitOp(kOpGosub);
  if (!AddJumpRef(macro->name)) FailStatement();
  return 1;
}
