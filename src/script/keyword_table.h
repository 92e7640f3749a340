// keyword_table.h: the base keyword set of the scenario language as data: every
// keyword with its aliases, opcode and operands, the fixed expansions some of
// them stand for, the relation words, and beside them the statements that write
// no opcode of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/operand.h"

// How a keyword row is compiled.
enum class KeywordForm : uint8_t {
  kPlain,      // the opcode, then the operands in order
  kFlagCheck,  // flag, relation, number, label; opcode + relation offset
  kF2FCheck,   // flag, relation, flag, label; opcode + relation offset
  kEffect,     // a number; some numbers expand (kEffectExpansions)
  kSequence,   // the fixed steps of `steps`
};

// One step of a fixed expansion.
struct ExpansionStep {
  enum Kind : uint8_t {
    kEnd,
    kOp,    // an opcode byte (with its line-map entry)
    kByte,  // constants written directly in their width
    kInt16,
    kInt32,
    kPlainText,  // a fixed text entering the text table as plain
    kOperand,    // an operand read from the source (`operand`)
  };
  Kind kind = kEnd;
  int32_t value = 0;
  const char* text = nullptr;
  Operand operand = Operand::kNone;
};

inline constexpr int kMaxKeywordAliases = 3;
inline constexpr int kMaxKeywordOperands = 9;

struct KeywordSpec {
  const char* name;                         // the primary keyword
  const char* aliases[kMaxKeywordAliases];  // unused entries are null
  uint8_t opcode;                           // the (first) opcode written
  Operand operands[kMaxKeywordOperands];    // in source order; kNone ends the list
  KeywordForm form = KeywordForm::kPlain;
  const ExpansionStep* steps = nullptr;  // kSequence only
};

extern const KeywordSpec kKeywords[];
extern const size_t kKeywordCount;

// The keyword whose name or an alias equals the token, ignoring ASCII case; null
// when none does.
const KeywordSpec* FindKeyword(std::string_view token);
inline const KeywordSpec* FindKeyword(const char* token) {
  return token ? FindKeyword(std::string_view(token)) : nullptr;
}

// The row an instruction with this opcode byte was compiled from, for stepping
// over its operands: a plain row, or the FlagCheck, FlagCheckGosub or F2FCheck
// row for their six relation opcodes. Null for opcodes no base keyword writes
// on its own (1, the message lines, selections, the extended set's 150 and 151).
const KeywordSpec* KeywordForOpcode(uint8_t opcode);

// Effect numbers (low 8 bits) that stand for other instructions.
struct EffectExpansion {
  uint8_t number;
  const ExpansionStep* steps;
};
extern const EffectExpansion kEffectExpansions[];
extern const size_t kEffectExpansionCount;
const ExpansionStep* FindEffectExpansion(uint8_t number);

// Relation words of FlagCheck, FlagCheckGosub and F2FCheck: the offset added to
// the keyword's first opcode. -1 for a word outside the table.
int RelationOffset(const char* word);

// Statements that write no opcode of their own.
enum class StatementKind : uint8_t {
  kLabel,         // Label, Macro, $: define the next token as a label here
  kCompileLevel,  // the next token becomes CompileLevel
};
struct StatementSpec {
  const char* name;
  StatementKind kind;
};
extern const StatementSpec kStatements[];
extern const size_t kStatementCount;
const StatementSpec* FindStatement(std::string_view token);
inline const StatementSpec* FindStatement(const char* token) {
  return token ? FindStatement(std::string_view(token)) : nullptr;
}

// The header keyword that switches the extended set on.
inline constexpr const char kHeaderKeyword[] = "KorvelScript";
