// flow_compiler.cpp: the base set's aliases, if/else/endif and selections.
#include "script/flow_compiler.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/no_case_index.h"
#include "platform/encoding.h"
#include "script/compile_messages.h"
#include "script/define_messages.h"
#include "script/keyword_table.h"
#include "script/opcodes.h"
#include "script/scenario_compiler.h"
#include "script/scenario_vm.h"

namespace msg = define_messages;

namespace {

// An if jumps past its then-part when the written relation does not hold: the
// opcode is that of the inverse relation, by relation offset.
constexpr int kInverseRelation[] = {1, 0, 5, 4, 3, 2};
// SelectPrint reads this many choices while looking for "end": one past the
// menu's six, so seven are reported as too many and an eighth as a forgotten end.
constexpr int kSelectPrintTokenLimit = 7;

// Words match whatever their case, so "ENDIF" and "endif" are the same to the scans below.
bool Is(const std::string& token, const char* word) {
  return platform::CompareNoCase(token.c_str(), word) == 0;
}

std::string LineSuffix(int zero_based_line) {
  return "(Line:" + std::to_string(zero_based_line + 1) + ")";
}

// strncpy leaves no terminator when the name fills the space it is given, so the last byte is set
// by hand. A longer name is cut to kSysLabelBytes - 1 characters.
void CopyLabel(char (&field)[kSysLabelBytes], const char* name) {
  std::strncpy(field, name, kSysLabelBytes - 1);
  field[kSysLabelBytes - 1] = 0;
}

}  // namespace

namespace {

// The values pass through the word index as plain ints and are cast back in BaseStatement, so a
// new word needs a row in kFlowWords and a case in the switch there.
enum class FlowWord : uint8_t {
  kAlias,
  kIf,
  kElse,
  kEndif,
  kSelect,
  kCase,
  kBreak,
  kContinue,
  kEndselect,
  kSelectPrint,
  kSelectDefault,
};
struct FlowWordName {
  const char* name;
  FlowWord word;
};
constexpr FlowWordName kFlowWords[] = {
    {"Alias", FlowWord::kAlias},         {"if", FlowWord::kIf},
    {"else", FlowWord::kElse},           {"endif", FlowWord::kEndif},
    {"Select", FlowWord::kSelect},       {"case", FlowWord::kCase},
    {"break", FlowWord::kBreak},         {"continue", FlowWord::kContinue},
    {"endselect", FlowWord::kEndselect}, {"SelectPrint", FlowWord::kSelectPrint},
    {"SP", FlowWord::kSelectPrint},      {"SelectDefault", FlowWord::kSelectDefault},
    {"SD", FlowWord::kSelectDefault},
};

}  // namespace

// A return of 1 says only that the token belonged here, not that the statement compiled: the
// handlers record failures on the compiler themselves. The labels and depths that link an if to
// its endif, or a Select to its endselect, live in the compiler's flow_, so they last from one
// call to the next.
int FlowCompiler::BaseStatement(const std::string& token) {
  static const NoCaseIndex index = [] {
    NoCaseIndex words;
    for (const FlowWordName& w : kFlowWords) words.Add(w.name, static_cast<int>(w.word));
    return words;
  }();
  const int found = index.Find(token);
  if (found < 0) return 0;
  switch (static_cast<FlowWord>(found)) {
    case FlowWord::kAlias: return Alias();
    case FlowWord::kIf:
      // The condition reports failure by its return value, unlike the other handlers, so its 0 is
      // turned into a failed statement here.
      if (!compiler_.CompileIf()) compiler_.FailStatement();
      return 1;
    case FlowWord::kElse: return Else(token);
    case FlowWord::kEndif: return Endif(token);
    case FlowWord::kSelect: return Select(token, false);
    case FlowWord::kCase: return Case(token);
    case FlowWord::kBreak: return JumpOut(token, false);
    case FlowWord::kContinue: return JumpOut(token, true);
    case FlowWord::kEndselect: return Endselect(token);
    case FlowWord::kSelectPrint: return SelectPrint(token);
    case FlowWord::kSelectDefault: return SelectDefault();
  }
  return 0;
}

// The two tokens are taken in script order, the name first and then what it stands for. No code is
// written.
int FlowCompiler::Alias() {
  std::string name, value;
  compiler_.ReadToken(&name);
  compiler_.ReadToken(&value);
  compiler_.RegisterAlias(name.c_str(), value.c_str());
  return 1;
}

// The first letter is tested on the alias's value and not on the written token, so an alias that
// stands for a 'c' or 'v' form is refused too. A token already known to be a flag skips the test.
void FlowCompiler::EmitSourceOperand(const std::string& token, bool is_flag) {
  const char* value = compiler_.LookupAlias(token.c_str());
  if (!is_flag && (value[0] == 'c' || value[0] == 'v')) {
    compiler_.LogTokenLine(token.c_str(), compile_messages::kBadFlag);
    compiler_.NoteCompileError();
    // A zero still fills the operand's place, so what follows in the instruction keeps its
    // position.
    compiler_.PutCode32(0);
    return;
  }
  compiler_.EmitFlagOperand(token.c_str(), 0);
}

// Writes a check instruction that jumps when the condition fails, to the else label if this if has
// an else and to the end label if not. Else and Endif later define those labels, finding them by
// if_depth.
int FlowCompiler::If(bool compact) {
  CompileFlowState& flow = compiler_.flow_;
  // Slot 0 of the label arrays is never used, because depth 0 means that no if is open. A stack of
  // 8 slots would therefore allow 7 nested ifs.
  if (flow.if_depth >= kIfStackSize - 1) {
    compiler_.LogTokenLine("if", msg::kIfTooDeep);
    return 0;
  }
  ++flow.if_depth;
  std::string left, relation, right;
  compiler_.ReadToken(&left);
  compiler_.ReadToken(&relation);
  compiler_.ReadToken(&right);
  if (compact) {
    // The brackets are part of the operand tokens: "(a == 5)" arrives as "(a", "==" and "5)", and
    // is stripped to "a" and "5". The size test refuses a bracket standing alone, which would
    // leave an empty operand.
    if (left.size() < 2 || left[0] != '(' || right.size() < 2 || right.back() != ')') {
      compiler_.LogTokenLine(left.c_str(), msg::kBadIfCondition);
      return 0;
    }
    left.erase(0, 1);
    right.pop_back();
  }
  // The compact form takes only "==" for equality, though RelationOffset accepts "=" as well.
  const int offset = (compact && relation == "=") ? -1 : RelationOffset(relation.c_str());
  if (offset < 0) {
    compiler_.LogTokenLine(relation.c_str(), compile_messages::kBadRelation);
    return 0;
  }
  const bool right_is_flag = compiler_.IsFlagToken(right.c_str(), 0) == 1;
  // For ">" the offset is 3 and the inverse entry is 4, the offset of "<=", so the jump is taken
  // when left <= right and the then-part runs otherwise.
  compiler_.EmitOp(static_cast<uint8_t>((right_is_flag ? kOpF2FCheck : kOpFlagCheck) +
                                        kInverseRelation[offset]));
  compiler_.EmitFlagOperand(left.c_str(), 1);
  EmitSourceOperand(right, right_is_flag);

  // Find the else or endif of this if, passing over nested ifs.
  ScriptTokenizer& source = compiler_.SourceTokenizer();
  // The scan below only looks ahead. Position and line are kept so that the then-part can be read
  // again and compiled as ordinary statements.
  const int position = source.Tell();
  const int line = source.GetLine();
  int nesting = 0;
  bool has_else = false;
  std::string token;
  for (;;) {
    if (!compiler_.ReadToken(&token)) {
      compiler_.WriteCompileLog(msg::kMissingEndif + LineSuffix(line));
      return 0;
    }
    // This is tested before the nesting is counted, so an endif at nesting 0 ends the scan and the
    // count can't go negative. The else of a nested if is passed over because the nesting is then
    // above 0.
    if (nesting == 0 && (Is(token, "else") || Is(token, "endif"))) {
      has_else = Is(token, "else");
      break;
    }
    if (Is(token, "if"))
      ++nesting;
    else if (Is(token, "endif"))
      --nesting;
  }
  // Both labels are made even without an else, since Endif defines the end label in either case.
  // They are stored by depth, so a nested if leaves those of the outer one alone.
  CopyLabel(flow.else_labels[flow.if_depth], compiler_.NewSysLabel());
  CopyLabel(flow.end_labels[flow.if_depth], compiler_.NewSysLabel());
  // The scan wrote no code, so the jump target still comes straight after the two operands.
  const int ok = compiler_.AddJumpRef(has_else ? flow.else_labels[flow.if_depth]
                                               : flow.end_labels[flow.if_depth]);
  source.Seek(static_cast<uint32_t>(position));
  source.SetLine(line);
  return ok;
}

// Closes the then-part with a jump to the end label and starts the else-part at the else label.
int FlowCompiler::Else(const std::string& token) {
  CompileFlowState& flow = compiler_.flow_;
  if (flow.if_depth <= 0) {
    compiler_.LogTokenLine(token.c_str(), msg::kElseWithoutIf);
    compiler_.NoteCompileError();
    return 1;
  }
  // The goto has to come before the else label. The other way round, a failed condition would land
  // on the goto and skip the else-part.
  compiler_.EmitOp(kOpGoto);
  if (!compiler_.AddJumpRef(flow.end_labels[flow.if_depth]) ||
      !compiler_.DefineLabel(flow.else_labels[flow.if_depth]))
    compiler_.FailStatement();
  return 1;
}

int FlowCompiler::Endif(const std::string& token) {
  CompileFlowState& flow = compiler_.flow_;
  if (flow.if_depth <= 0) {
    compiler_.LogTokenLine(token.c_str(), msg::kElseWithoutIf);
    compiler_.NoteCompileError();
    return 1;
  }
  // The label is taken at the current depth before the depth drops; afterwards the index would
  // name the outer if's label.
  if (!compiler_.DefineLabel(flow.end_labels[flow.if_depth])) compiler_.FailStatement();
  --flow.if_depth;
  return 1;
}

// The count is known only after the choices are written, so the byte is filled in afterwards. The
// write position then returns to the end, or the next instruction would overwrite the choice
// texts.
void FlowCompiler::PatchCount(int at, int count) {
  BinaryBuffer& code = compiler_.code_;
  const int end = code.Tell();
  code.Seek(static_cast<uint32_t>(at));
  compiler_.EmitOp(static_cast<uint8_t>(count));
  code.Seek(static_cast<uint32_t>(end));
}

// Writes the opcode, a count byte and all the choice texts in one block, then goes back so that
// the case bodies compile as ordinary statements. Case, JumpOut and Endselect work on the state
// left here.
int FlowCompiler::Select(const std::string& token, bool counted) {
  CompileFlowState& flow = compiler_.flow_;
  ScriptTokenizer& source = compiler_.SourceTokenizer();
  // There is one start label, one break label and one case counter, so a Select inside another
  // would overwrite those of the outer one.
  if (flow.select_open) {
    compiler_.LogTokenLine(token.c_str(), msg::kNestedSelect);
    compiler_.FailStatement();
    return 1;
  }
  const int select_line = source.GetLine();
  flow.case_counter = 0;
  // The start label is defined before the opcode, so a "continue" runs the whole selection again.
  // The break label is only named here; Endselect defines it.
  CopyLabel(flow.select_start, compiler_.NewSysLabel());
  if (!compiler_.DefineLabel(flow.select_start)) {
    compiler_.FailStatement();
    return 1;
  }
  CopyLabel(flow.select_break, compiler_.NewSysLabel());
  compiler_.EmitOp(kOpSelect);
  const int count_at = compiler_.code_.Tell();
  compiler_.PutCode8(0);

  int declared = 0;
  if (counted) {
    std::string count;
    compiler_.ReadToken(&count);
    // Only a bracketed single digit is read: "(3)" gives 3, while "(12)" has four characters and
    // leaves 0. The token is used up in both cases.
    if (count.size() == 3 && count[0] == '(' && count[2] == ')')
      declared = std::atoi(count.substr(1, 1).c_str());
  }

  // The choices are the tokens after each "case" up to endselect.
  const int position = source.Tell();
  const int line = source.GetLine();
  int choices = 0;
  std::string scan;
  for (;;) {
    if (!compiler_.ReadToken(&scan)) {
      compiler_.WriteCompileLog(msg::kMissingEndselect + LineSuffix(select_line));
      compiler_.FailStatement();
      return 1;
    }
    if (Is(scan, "endselect")) break;
    // Body tokens are ignored here. The token after "case" is taken as text without being tested,
    // so a choice spelled "endselect" doesn't end the scan.
    if (!Is(scan, "case")) continue;
    if (!compiler_.ReadToken(&scan)) continue;  // reported as the missing endselect above
    if (++choices > kMaxChoices) {
      // The scan has moved the line on, so it is set back for the message to point at the Select.
      compiler_.SourceTokenizer().SetLine(select_line);
      compiler_.LogTokenLine(token.c_str(), msg::kTooManyChoices);
      compiler_.FailStatement();
      return 1;
    }
    compiler_.EmitText(scan.c_str(), TEXT_KIND_PLAIN, 1);
  }
  PatchCount(count_at, choices);
  source.Seek(static_cast<uint32_t>(position));
  source.SetLine(line);
  // A wrong count is only logged: "Select (3)" with two cases still writes 2.
  if (counted && declared != choices) compiler_.WriteCompileLog(msg::kSelectCount);
  // Set last, so a Select that failed earlier doesn't count as open.
  flow.select_open = true;
  return 1;
}

// Writes the number of the case in script order, from 1, matching the order in which Select wrote
// the texts.
int FlowCompiler::Case(const std::string& token) {
  CompileFlowState& flow = compiler_.flow_;
  std::string choice;
  if (!flow.select_open) {
    compiler_.LogTokenLine(token.c_str(), msg::kOutsideSelect);
    compiler_.NoteCompileError();
    // The choice text is read even outside a Select, so that it isn't taken for the next
    // statement.
    compiler_.ReadToken(&choice);
    return 1;
  }
  ++flow.case_counter;
  compiler_.EmitOp(kOpCase);
  compiler_.PutCode8(static_cast<uint8_t>(flow.case_counter));
  compiler_.ReadToken(&choice);  // written by the Select already
  return 1;
}

// "continue" jumps to the start label and shows the selection again; "break" jumps to the label
// after the last case.
int FlowCompiler::JumpOut(const std::string& token, bool to_start) {
  CompileFlowState& flow = compiler_.flow_;
  if (!flow.select_open) {
    compiler_.LogTokenLine(token.c_str(), msg::kOutsideSelect);
    compiler_.NoteCompileError();
    return 1;
  }
  compiler_.EmitOp(kOpGoto);
  if (!compiler_.AddJumpRef(to_start ? flow.select_start : flow.select_break))
    compiler_.FailStatement();
  return 1;
}

int FlowCompiler::Endselect(const std::string& token) {
  CompileFlowState& flow = compiler_.flow_;
  if (!flow.select_open) {
    compiler_.LogTokenLine(token.c_str(), msg::kOutsideSelect);
    compiler_.NoteCompileError();
    return 1;
  }
  flow.select_open = false;
  if (!compiler_.DefineLabel(flow.select_break)) compiler_.FailStatement();
  return 1;
}

// The choices stand in one row up to "end", with no bodies between them, so nothing is looked up
// ahead and select_open stays as it is. The code written has the same layout as that of Select.
int FlowCompiler::SelectPrint(const std::string& token) {
  compiler_.EmitOp(kOpSelect);
  const int count_at = compiler_.code_.Tell();
  compiler_.PutCode8(0);
  int choices = 0;
  std::string last = token;
  for (;;) {
    std::string next;
    if (!compiler_.ReadToken(&next)) {
      // The script has run out here, so the last token read is named instead of a missing one.
      compiler_.LogTokenLine(last.c_str(), msg::kSelectPrintNoEnd);
      compiler_.FailStatement();
      return 1;
    }
    if (Is(next, "end")) break;
    if (++choices > kSelectPrintTokenLimit) {
      compiler_.LogTokenLine(next.c_str(), msg::kSelectPrintNoEnd);
      compiler_.FailStatement();
      return 1;
    }
    last = next;
    compiler_.EmitText(next.c_str(), TEXT_KIND_PLAIN, 1);
  }
  if (choices > kMaxChoices) {
    compiler_.LogTokenLine(token.c_str(), msg::kTooManyChoices);
    compiler_.FailStatement();
    return 1;
  }
  PatchCount(count_at, choices);
  return 1;
}

// Writes the same opcode as Case, but the number comes from the script through EmitU8 and not from
// the case counter, so no open Select is needed.
int FlowCompiler::SelectDefault() {
  compiler_.EmitOp(kOpCase);
  compiler_.EmitU8();
  return 1;
}
