// scenario_vm_flags.cpp: the flag and string instructions and the operand
// readers they share: values, destination flags, tested flags in the four flag
// spaces, string flags and text references, and the queries into flags.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/random.h"
#include "script/opcodes.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace {

// One byte of each string flag stays free for the terminating zero.
constexpr int kMaxStringFlagBytes = kStringFlagSize - 1;
// An alias name inside @{...} is cut to this many bytes before it is looked up.
constexpr int kMaxAliasNameBytes = 39;
constexpr int kMemoryLoadFlag = 289;
constexpr int kKeyControl = 17;

// Keeps the low 32 bits of a 64-bit result, going through unsigned types so the cut is well
// defined: 2147483647 + 1 becomes -2147483648.
int32_t Wrap(int64_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// The arithmetic of 25 to 29 and 49 to 53, by the opcode's place in its group;
// division by 0 leaves the flag as it was.
int32_t Arith(int place, int32_t a, int32_t b) {
  // Sums, differences and products are formed in 64 bits, where two 32-bit operands cannot
  // overflow, and only then wrapped. Division and remainder need guards of their own.
  switch (place) {
    case 0: return Wrap(static_cast<int64_t>(a) + b);
    case 1: return Wrap(static_cast<int64_t>(a) - b);
    case 2: return Wrap(static_cast<int64_t>(a) * b);
    case 3:
      if (b == 0) return a;
      // INT_MIN / -1 does not fit in 32 bits and is undefined in C++, so it is answered without
      // dividing.
      return (a == INT_MIN && b == -1) ? INT_MIN : a / b;
    case 4:
      if (b == 0) return a;
      // The remainder by -1 is 0 for every a; computing INT_MIN % -1 would be undefined as well.
      return b == -1 ? 0 : a % b;
    // Any other place yields the operand itself, which turns the instruction into a plain
    // assignment.
    default: return b;
  }
}

// =, !=, <, >, <=, >= by the opcode's place in its group of six.
bool Holds(int place, int32_t a, int32_t b) {
  switch (place) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a < b;
    case 3: return a > b;
    case 4: return a <= b;
    default: return a >= b;
  }
}

// (rand() modulo range) + base, the range made at least 1.
int32_t RandomIn(int32_t base, int64_t range) {
  // Also keeps the modulo below from dividing by 0. With range 1 the remainder is 0 and the result
  // is base; with base 5, range 3 and a draw of 10 it is 5 + 1 = 6.
  if (range <= 0) range = 1;
  return Wrap(static_cast<int64_t>(platform::Random()) % range + base);
}

}  // namespace

// ---- Readers.

int32_t ScenarioVM::ReadValue() {
  // The tag decides the operand's width: two bytes for a flag number, four for a plain value. A
  // flag number out of range reads as 0, but its bytes are consumed, so the next operand is still
  // read from the right place.
  const uint8_t tag = ReadU8();
  if (tag == OPERAND_TAG_LOCAL_FLAG || tag == OPERAND_TAG_GLOBAL_FLAG) {
    const int n = ReadU16();
    if (n >= FLAG_COUNT) return 0;
    return tag == OPERAND_TAG_GLOBAL_FLAG ? System().global_flags[n] : Play().local_flags[n];
  }
  return static_cast<int32_t>(ReadU32());
}

// '?' is a global flag and every other tag a local one. The compiler lets a
// literal stand as the source of 49 to 54: it is read whole, names no flag and
// is read as its own value.
ScenarioVM::FlagRef ScenarioVM::ReadDestFlag(bool check) {
  FlagRef f;
  f.tag = ReadU8();
  if (f.tag == OPERAND_TAG_LITERAL) {
    f.literal = static_cast<int32_t>(ReadU32());
    return f;
  }
  f.number = ReadU16();
  // With check set, CheckFlagNumber decides; otherwise the number is just compared with
  // FLAG_COUNT. A refused number returns before a slot is assigned, and callers test the slot
  // before they write.
  if (check ? !CheckFlagNumber(f.number) : f.number >= FLAG_COUNT) return f;
  if (f.tag == OPERAND_TAG_GLOBAL_FLAG) {
    f.slot = &System().global_flags[f.number];
  } else {
    // The tag is normalised here, so StoreFlag and NoteFlagChanged see one local tag whatever byte
    // the scenario held.
    f.tag = OPERAND_TAG_LOCAL_FLAG;
    f.slot = &Play().local_flags[f.number];
  }
  return f;
}

// The tested flag of 37 to 48: all four spaces when tested is set (37 to 42),
// global or local otherwise (43 to 48). Indexes past a table read as 0.
int32_t ScenarioVM::FlagValue(uint8_t tag, int number, bool tested) {
  if (tag == OPERAND_TAG_GLOBAL_FLAG)
    return number < FLAG_COUNT ? System().global_flags[number] : 0;
  if (!tested || tag == OPERAND_TAG_LOCAL_FLAG)
    return number < FLAG_COUNT ? Play().local_flags[number] : 0;
  // Reached only when tested is set: any tag that is not global, local or CG reads the seen
  // scenes.
  if (tag == OPERAND_TAG_CG_FLAG) return number < kCgSeenCount ? System().cg_seen[number] : 0;
  return number < kReplaySceneCount ? System().scene_seen[number] : 0;
}

void ScenarioVM::NoteFlagChanged(const FlagRef& f) {
  if (debug_mode_) vm_host().OnFlagChanged(f.tag, f.number);
}

void ScenarioVM::StoreFlag(const FlagRef& f, int32_t v) {
  if (!f.slot) return;
  *f.slot = v;
  // Global flags belong to the system data, which is saved on each store; local flags live in the
  // play state and cause no save here.
  if (f.tag == OPERAND_TAG_GLOBAL_FLAG) vm_host().SaveSystemData();
}

char* ScenarioVM::StringFlag(int n) const {
  // Null for a number outside the table; callers rely on this instead of checking the range
  // themselves.
  return (n >= 0 && n < kStringFlagCount) ? Play().string_flags[n] : nullptr;
}

// Copies (or appends) at most 100 bytes in all, never cutting a character.
void ScenarioVM::SetStringFlag(int n, const char* text, bool append) {
  char* flag = StringFlag(n);
  if (!flag) return;
  // Copying first lets a flag be appended to itself: "ab" becomes "abab", with no overlap in the
  // memcpy.
  const std::string source = text ? text : "";  // text may be this very flag
  const size_t start = append ? strnlen(flag, kMaxStringFlagBytes) : 0;
  const size_t room = kMaxStringFlagBytes - start;
  // With 98 bytes in the flag, room is 2. If the new text is a one-byte character followed by a
  // two-byte one, only the first is added. len never exceeds room, so the terminator below stays
  // inside the field.
  const size_t len = script_text::CharBoundaryAtOrBefore(source.c_str(), source.size(), room);
  std::memcpy(flag + start, source.data(), len);
  flag[start + len] = 0;
}

const char* ScenarioVM::ResolveTextReference(const char* text) {
  // Text without a leading '@' comes back as the same pointer. A resolved reference such as "@s12"
  // points into resolved_ instead, and holds only until the next reference is resolved.
  if (!text || text[0] != '@') return text ? text : "";
  int n = 0;
  if (text[1] == 's') {
    n = script_text::DecimalPrefix(text + 2);
  } else if (text[1] == '{') {
    // The name ends at '}' or the end; '}' can be a trail byte, so walk characters.
    const char* p = text + 2;
    const char* end = p;
    while (*end && *end != '}') end += (platform::IsLeadByte(*end) && end[1]) ? 2 : 1;
    const size_t len =
        script_text::CharBoundaryAtOrBefore(p, static_cast<size_t>(end - p), kMaxAliasNameBytes);
    // The lookup takes a zero-terminated string, while the name in the text ends at a brace or at
    // the length limit.
    const std::string name(p, len);
    n = script_text::NumberAfterFirst(LookupAlias(name.c_str()));
  } else {
    return text;
  }
  const char* flag = StringFlag(n);
  if (!flag) return "";
  resolved_.assign(flag, strnlen(flag, kMaxStringFlagBytes));
  return resolved_.c_str();
}

// ---- Flag arithmetic.

int ScenarioVM::OpFlagArith(uint8_t op, int mode) {
  // Outside run mode SkipOperands takes over before any operand is read, and no flag is touched.
  // The other operand-taking handlers below start the same way.
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef f = ReadDestFlag(true);
  const int32_t k = static_cast<int32_t>(ReadU32());
  // Tested only after both operands are read, so a refused flag still leaves the position at the
  // next instruction.
  if (!f.slot) return op;
  StoreFlag(f, Arith(op - kOpFlagAdd, *f.slot, k));
  NoteFlagChanged(f);
  return op;
}

int ScenarioVM::OpFlagRand(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef f = ReadDestFlag(true);
  const int32_t min = static_cast<int32_t>(ReadU32());
  const int32_t max = static_cast<int32_t>(ReadU32());
  if (!f.slot) return op;
  // The + 1 makes max a possible result: 1 and 6 give range 6, so 1 to 6. A max below min always
  // gives min. The subtraction is done in 64 bits because the span can exceed 32.
  StoreFlag(f, RandomIn(min, static_cast<int64_t>(max) - min + 1));
  NoteFlagChanged(f);
  return op;
}

int ScenarioVM::OpFlagCg(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef f = ReadDestFlag(true);
  // A replay marks no CG as seen. The flag's value, not its number, names the CG.
  if (replay_flag_ != 0 || !f.slot) return op;
  const int32_t v = *f.slot;
  // The system data is saved only the first time a CG is marked.
  if (v >= 0 && v < kCgSeenCount && System().cg_seen[v] == 0) {
    System().cg_seen[v] = 1;
    vm_host().SaveSystemData();
  }
  NoteFlagChanged(f);
  return op;
}

int ScenarioVM::OpFlagCheck(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const bool gosub = op >= kOpFlagCheckGosub;
  const uint8_t tag = ReadU8();
  const int number = ReadU16();
  const int32_t k = static_cast<int32_t>(ReadU32());
  const int32_t target = static_cast<int32_t>(ReadU32());
  if (!CheckFlagNumber(number)) return op;
  // The opcodes form two groups of six, jumps first and then calls, so the remainder picks the
  // relation: the ninth opcode has place 8, and 8 % 6 = 2 is "<". Only the jump group may test the
  // CG and scene spaces.
  if (!Holds((op - kOpFlagCheck) % kRelationCount, FlagValue(tag, number, !gosub), k)) return op;
  // All operands have been read by now, so Tell() is the next instruction, where the call must
  // return.
  if (gosub)
    Call(target, code_.Tell());
  else
    JumpTo(target);
  return op;
}

// ---- Flag to flag.

int ScenarioVM::OpF2FArith(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef d = ReadDestFlag(false);
  const FlagRef s = ReadDestFlag(false);
  // A literal in the destination's place has no slot, so nothing is stored.
  if (!d.slot) return op;
  StoreFlag(d, Arith(op - kOpF2FAdd, *d.slot, s.Value()));
  NoteFlagChanged(d);
  return op;
}

int ScenarioVM::OpF2FRand(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef d = ReadDestFlag(false);
  const int32_t min = static_cast<int32_t>(ReadU32());
  const FlagRef m = ReadDestFlag(false);
  if (!d.slot) return op;
  // No + 1 here, unlike OpFlagRand, so the limit itself is never drawn: 1 and a limit of 6 give 1
  // to 5.
  StoreFlag(d, RandomIn(min, static_cast<int64_t>(m.Value()) - min));
  NoteFlagChanged(d);
  return op;
}

int ScenarioVM::OpF2FCheck(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef a = ReadDestFlag(false);
  const FlagRef b = ReadDestFlag(false);
  const int32_t target = static_cast<int32_t>(ReadU32());
  if (Holds(op - kOpF2FCheck, a.Value(), b.Value())) JumpTo(target);
  return op;
}

// ---- Strings and aliases.

int ScenarioVM::OpString(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const int d = ReadU16();
  const bool from_text = op == kOpStringSet || op == kOpS2TextConnect;
  // A text operand takes four bytes and a string flag number two, so the opcode must be sorted
  // before reading.
  const char* text = from_text ? Text(static_cast<int>(ReadU32())) : StringFlag(ReadU16());
  // A source flag outside the table leaves the destination as it was, rather than emptying it.
  if (!text) return op;
  SetStringFlag(d, text, op == kOpS2SConnect || op == kOpS2TextConnect);
  return op;
}

int ScenarioVM::OpAlias(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  // Read into variables first, because C++ does not fix the order in which call arguments are
  // evaluated; name and value could otherwise change places.
  const int name = static_cast<int>(ReadU32());
  const int value = static_cast<int>(ReadU32());
  AddAlias(Text(name), Text(value));
  return op;
}

// ---- Queries.

int ScenarioVM::OpQuery(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const FlagRef f = ReadDestFlag(true);
  if (!f.slot) return op;
  VmHost& host = vm_host();
  // Results go straight into the slot, not through StoreFlag, so a query neither saves the system
  // data nor calls NoteFlagChanged.
  switch (op) {
    // The tick count is unsigned; from 2147483648 milliseconds on, about 24.8 days, the flag holds
    // a negative number.
    case kOpTimeGetTime: *f.slot = static_cast<int32_t>(platform::TimeGetTime()); break;
    case kOpGetSEPPlayNow: *f.slot = host.IsSoundEffectPlaying() ? 1 : 0; break;
    case kOpConfigGetEffect: *f.slot = System().effect_mode; break;
    case kOpCtrlGet: *f.slot = host.GetKey() == kKeyControl ? 1 : 0; break;
    default: *f.slot = host.GetSceneMode() == GAME_MODE_SKIP ? 1 : 0; break;
  }
  return op;
}

// Takes no operands and ignores the mode, so the flag is cleared while seeking too.
int ScenarioVM::OpMemoryLoad(uint8_t op, int) {
  Play().local_flags[kMemoryLoadFlag] = 0;
  return op;
}

int ScenarioVM::OpSaveGet(uint8_t op, int mode) {
  if (mode != STEP_MODE_RUN) return SkipOperands(op, mode);
  const int d = ReadU16();
  const int index = static_cast<int>(ReadU32());
  const SaveRecord* slot = vm_host().Slot(index);
  // A slot number outside the store reads as an empty slot.
  if (op == kOpSaveGetDate) {
    // An unused or absent slot gives "0000/00/00 00:00", so the text keeps its shape.
    const bool used = slot && slot->used;
    const int year = used ? slot->year : 0;
    char date[32];
    // The year is printed digit by digit and the other fields are taken modulo 100, which holds
    // each to its width: a year of 12024 prints as 2024.
    std::snprintf(date, sizeof date, "%d%d%d%d/%02d/%02d %02d:%02d", year / 1000 % 10,
                  year / 100 % 10, year / 10 % 10, year % 10, used ? slot->month % 100 : 0,
                  used ? slot->day % 100 : 0, used ? slot->hour % 100 : 0,
                  used ? slot->minute % 100 : 0);
    SetStringFlag(d, date, false);
  } else if (!slot) {
    SetStringFlag(d, "", false);
  } else if (op == kOpSaveGetTitle) {
    // strnlen stops at the field's size, so a title that fills its field without a terminating
    // zero is not read past its end; the string then supplies the zero.
    SetStringFlag(d, std::string(slot->title, strnlen(slot->title, kSaveTitleSize)).c_str(), false);
  } else {
    SetStringFlag(d, std::string(slot->memo, strnlen(slot->memo, kSaveMemoSize)).c_str(), false);
  }
  return op;
}
