// scenario_compiler_statements.cpp: one statement of the source: a base keyword, a
// statement without opcode, a macro call or a message line.
#include <string>

#include "platform/encoding.h"
#include "script/compile_messages.h"
#include "script/opcodes.h"
#include "script/scenario_compiler.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"
#include "script/system_data_layout.h"

namespace msg = compile_messages;

// Compiles one statement whose first token has already been read. The token is tried as a keyword,
// a statement without opcode, a flow statement and a macro, in that order, and whatever is left
// becomes a message line, so an unknown word is no error here. The helpers read the remaining
// tokens from the source and write opcode and operands to the code stream in step with them. A
// result of 0 means that the statement failed.
int ScenarioCompiler::CompileStatement(std::string* token) {
  if (const KeywordSpec* keyword = FindKeyword(*token)) return CompileKeyword(*keyword);
  if (const StatementSpec* statement = FindStatement(*token))
    return CompileSpecialStatement(*statement);
  if (CompileFlowStatement(*token)) return statement_failed_ ? 0 : 1;
  if (CompileMacroCall(*token)) return statement_failed_ ? 0 : 1;
  return CompileMessageLine(*token);
}

// Forms with their own layout are sent to their own methods. A plain keyword writes its opcode and
// then its operands in table order, up to the first kNone.
int ScenarioCompiler::CompileKeyword(const KeywordSpec& spec) {
  switch (spec.form) {
    case KeywordForm::kFlagCheck: return CompileFlagCheck(spec);
    case KeywordForm::kF2FCheck: return CompileF2FCheck(spec);
    case KeywordForm::kEffect: return CompileEffect();
    case KeywordForm::kSequence: return CompileSteps(spec.steps);
    case KeywordForm::kPlain: break;
  }
  EmitOp(spec.opcode);
  for (const Operand op : spec.operands) {
    if (op == Operand::kNone) break;
    if (!CompileOperand(op)) return 0;
  }
  return 1;
}

int ScenarioCompiler::CompileOperand(Operand op) {
  std::string token;
  switch (op) {
    // EmitU8 reads its own token and keeps the low byte, so 300 is stored as 44.
    case Operand::kByte: EmitU8(); return 1;
    case Operand::kInt16: EmitI16(); return 1;
    case Operand::kInt32: EmitI32(); return 1;
    case Operand::kValue:
    case Operand::kValueFlag:
      ReadToken(&token);
      // With kValueFlag a literal is refused, and a placeholder flag is written so that the
      // instruction keeps its length.
      EmitValue(token.c_str(), op == Operand::kValueFlag ? 1 : 0);
      return 1;
    case Operand::kFlag:
      ReadToken(&token);
      EmitFlagOperand(token.c_str(), 1);
      return 1;
    // The source form writes a tag before its operand. The destination form can only be a string
    // flag, so it writes the 16-bit number without a tag.
    case Operand::kStringRef: return EmitStringOperand(0);
    case Operand::kStringRefDest: return EmitStringOperand(1);
    case Operand::kTextPlain: return EmitText(nullptr, TEXT_KIND_PLAIN, 1);
    case Operand::kTextPicture: return EmitText(nullptr, TEXT_KIND_PICTURE, 1);
    case Operand::kTextSound: return EmitText(nullptr, TEXT_KIND_SOUND, 1);
    case Operand::kLabel: return AddJumpRef(nullptr);
    // Writes no code, but the token must be read, or the next operand would take it.
    case Operand::kIgnoredNumber: ReadToken(&token); return 1;
    case Operand::kNone: return 1;
  }
  return 1;
}

// Expands one keyword into a fixed run of instructions. Only kOperand steps read from the source;
// the others write constants from the table. When an operand fails, the bytes written before it
// stay in the code.
int ScenarioCompiler::CompileSteps(const ExpansionStep* steps) {
  for (const ExpansionStep* s = steps; s->kind != ExpansionStep::kEnd; ++s) {
    switch (s->kind) {
      // EmitOp also makes a line map entry for the debug window, which the plain byte step below
      // does not.
      case ExpansionStep::kOp: EmitOp(static_cast<uint8_t>(s->value)); break;
      case ExpansionStep::kByte: PutCode8(static_cast<uint8_t>(s->value)); break;
      case ExpansionStep::kInt16: PutCode16(static_cast<uint16_t>(s->value)); break;
      case ExpansionStep::kInt32: PutCode32(s->value); break;
      case ExpansionStep::kPlainText: EmitText(s->text, TEXT_KIND_PLAIN, 1); break;
      case ExpansionStep::kOperand:
        if (!CompileOperand(s->operand)) return 0;
        break;
      case ExpansionStep::kEnd: break;
    }
  }
  return 1;
}

int ScenarioCompiler::CompileEffect() {
  // The number is cut to a byte before the lookup, so 258 is treated as effect 2. An effect with
  // an expansion is written as its steps, without kOpEffect.
  const uint8_t number = static_cast<uint8_t>(ReadNumber());
  if (const ExpansionStep* steps = FindEffectExpansion(number)) return CompileSteps(steps);
  EmitOp(kOpEffect);
  PutCode8(number);
  return 1;
}

namespace {

// The tag and table size FlagCheck gives a flag token's first character.
struct CheckedFlag {
  uint8_t tag;
  int32_t number;
  // Size of the flag's table; valid numbers end one below it.
  int32_t count;
};
// Any first character other than g, f or c selects the scene flags. The number is not checked
// here; the caller compares it with the count.
CheckedFlag FlagCheckTarget(const char* value) {
  const int32_t number = script_text::NumberAfterFirst(value);
  switch (value[0]) {
    case 'g':
    case 'G': return {OPERAND_TAG_GLOBAL_FLAG, number, FLAG_COUNT};
    case 'f':
    case 'F': return {OPERAND_TAG_LOCAL_FLAG, number, FLAG_COUNT};
    case 'c':
    case 'C': return {OPERAND_TAG_CG_FLAG, number, kCgSeenCount};
    default: return {OPERAND_TAG_SCENE_FLAG, number, kReplaySceneCount};
  }
}

// Only global and local flags are told apart here: whatever does not start with g is taken as a
// local flag.
CheckedFlag F2FCheckTarget(const char* value) {
  const bool global = value[0] == 'g' || value[0] == 'G';
  return {global ? OPERAND_TAG_GLOBAL_FLAG : OPERAND_TAG_LOCAL_FLAG,
          script_text::NumberAfterFirst(value), FLAG_COUNT};
}

}  // namespace

// The source order is flag, relation, number, label. Flag and relation are checked before the
// first byte is written, so a refusal at either leaves no partial instruction. The instruction
// takes 12 bytes: opcode, tag, 16-bit flag, 32-bit number and the 32-bit jump target.
int ScenarioCompiler::CompileFlagCheck(const KeywordSpec& spec) {
  std::string flag, relation;
  ReadToken(&flag);
  const CheckedFlag target = FlagCheckTarget(LookupAlias(flag.c_str()));
  if (!CheckFlagNumber(target.number, target.count)) return 0;
  ReadToken(&relation);
  const int offset = RelationOffset(relation.c_str());
  if (offset < 0) {
    LogTokenLine(relation.c_str(), msg::kBadRelation);
    return 0;
  }
  // The relation picks the opcode by its distance from the keyword's base opcode, so the opcodes
  // of one check must keep the order RelationOffset uses.
  EmitOp(static_cast<uint8_t>(spec.opcode + offset));
  EmitOp(target.tag);
  PutCode16(static_cast<uint16_t>(target.number));
  EmitI32();
  return AddJumpRef(nullptr);
}

// Like CompileFlagCheck, but with a second flag in place of the number, which makes 11 bytes. Both
// flags and the relation are checked before anything is written.
int ScenarioCompiler::CompileF2FCheck(const KeywordSpec& spec) {
  std::string left, relation, right;
  ReadToken(&left);
  const CheckedFlag a = F2FCheckTarget(LookupAlias(left.c_str()));
  if (!CheckFlagNumber(a.number, a.count)) return 0;
  ReadToken(&relation);
  const int offset = RelationOffset(relation.c_str());
  if (offset < 0) {
    LogTokenLine(relation.c_str(), msg::kBadRelation);
    return 0;
  }
  ReadToken(&right);
  const CheckedFlag b = F2FCheckTarget(LookupAlias(right.c_str()));
  if (!CheckFlagNumber(b.number, b.count)) return 0;
  EmitOp(static_cast<uint8_t>(spec.opcode + offset));
  EmitOp(a.tag);
  PutCode16(static_cast<uint16_t>(a.number));
  EmitOp(b.tag);
  PutCode16(static_cast<uint16_t>(b.number));
  return AddJumpRef(nullptr);
}

int ScenarioCompiler::CompileSpecialStatement(const StatementSpec& spec) {
  std::string token;
  switch (spec.kind) {
    case StatementKind::kLabel: return DefineLabel(nullptr);
    case StatementKind::kCompileLevel:
      ReadToken(&token);
      // Writes no code. The level holds for the texts that follow: EmitText looks for new pictures
      // from level 2 and for new sounds from level 4.
      compile_level_ = ScriptTokenizer::ParseInt(token.c_str());
      return 1;
  }
  return 1;
}

// Splits the token into voice, speaker and text, then writes the opcode, the table indices of the
// parts present in that order, and the serial number.
int ScenarioCompiler::CompileMessageLine(const std::string& token) {
  const char* s = token.c_str();
  const size_t n = token.size();
  using script_text::CharBoundaryAtOrBefore;

  // A voice name is the first 8 bytes of a token that starts with w; a shorter
  // token, or one whose 8th byte starts a double-byte character, has none.
  constexpr size_t kVoiceBytes = 8;
  const bool has_voice = (s[0] == 'w' || s[0] == 'W') && n >= kVoiceBytes &&
                         CharBoundaryAtOrBefore(s, n, kVoiceBytes) == kVoiceBytes;
  const size_t rest = has_voice ? kVoiceBytes : 0;

  bool has_speaker = false;
  std::string speaker;
  size_t text_start = rest;
  // The mark @! turns off the speaker search and is dropped itself, so a 「 behind it stays plain
  // text and the line gets no speaker.
  if (n >= rest + 2 && s[rest] == '@' && s[rest + 1] == '!') {
    text_start = rest + 2;
  } else {
    // The speaker ends at the first 「 or （, found character by character.
    for (size_t i = rest; i < n;) {
      // The second byte of a double-byte character can also be 0x81, so a search byte by byte
      // could find a bracket across two characters. A lead byte at the very end counts as a single
      // byte, which keeps s[i + 1] inside the token.
      const bool lead = platform::IsLeadByte(s[i]) && i + 1 < n;
      if (lead && static_cast<uint8_t>(s[i]) == 0x81 &&
          (static_cast<uint8_t>(s[i + 1]) == 0x75 || static_cast<uint8_t>(s[i + 1]) == 0x69)) {
        has_speaker = true;
        speaker.assign(s + rest, i - rest);
        // The bracket stays with the text. When it comes first, the speaker is empty but still
        // present, and the speaker opcode is used.
        text_start = i;
        break;
      }
      i += lead ? 2 : 1;
    }
  }
  if (speaker.size() > static_cast<size_t>(kMaxSpeakerBytes)) {
    LogTokenLine(
        speaker.substr(0, CharBoundaryAtOrBefore(speaker.c_str(), speaker.size(), 30)).c_str(),
        msg::kSpeakerTooLong);
    NoteCompileError();
    // The name is shortened at a character boundary so that the statement can be written in full;
    // the error is already counted.
    speaker.resize(CharBoundaryAtOrBefore(speaker.c_str(), speaker.size(), kMaxSpeakerBytes));
  }

  // Opcode by [speaker][voice].
  static constexpr uint8_t kMessageOps[2][2] = {{kOpMessage, kOpMessageVoice},
                                                {kOpMessageSpeaker, kOpMessageVoiceSpeaker}};
  EmitOp(kMessageOps[has_speaker][has_voice]);
  if (has_voice) EmitText(token.substr(0, kVoiceBytes).c_str(), TEXT_KIND_PLAIN, 1);
  if (has_speaker) EmitText(speaker.c_str(), TEXT_KIND_PLAIN, 1);
  EmitText(s + text_start, TEXT_KIND_MESSAGE, 1);
  // Equal messages share one entry in the text table, but each line still gets its own serial.
  PutCode32(message_serial_++);
  return 1;
}
