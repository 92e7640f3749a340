// flow_compiler_extended.cpp: the extended keyword set, switched on by the
// header keyword: short forms, flag operations that take a flag or a number,
// the compact if and the counted Select, and the names it refuses.
#include <iterator>
#include <string>

#include "base/no_case_index.h"
#include "script/define_messages.h"
#include "script/flow_compiler.h"
#include "script/keyword_table.h"
#include "script/opcodes.h"
#include "script/scenario_compiler.h"

namespace msg = define_messages;

namespace {

// Compiles the statements of the extended set by table. ExtendedStatement looks the token up in
// kExtended and picks a handler by the entry's form, which also decides what the entry's two
// numbers mean. Plain rows and step lists go to the compiler as data; the other forms read their
// tokens here and write the instruction themselves, often in another order than the script has
// them. An unlisted token gives 0 and is left to the caller, while a handler's 0 marks the
// statement failed.
constexpr ExpansionStep Op(int32_t opcode) { return {ExpansionStep::kOp, opcode}; }
constexpr ExpansionStep Byte(int32_t v) { return {ExpansionStep::kByte, v}; }
constexpr ExpansionStep I16(int32_t v) { return {ExpansionStep::kInt16, v}; }
constexpr ExpansionStep I32(int32_t v) { return {ExpansionStep::kInt32, v}; }
constexpr ExpansionStep From(Operand op) { return {ExpansionStep::kOperand, 0, nullptr, op}; }
// A step with default values closes a list. The lists are handed on as bare pointers without a
// length, so each one needs it.
constexpr ExpansionStep End() { return {}; }

constexpr Operand kB = Operand::kByte;

// Layers 0 to 4 cleared, then the background.
constexpr ExpansionStep kCgBg[] = {Op(kOpCgMidClear),
                                   Byte(0),
                                   Op(kOpCgMidClear),
                                   Byte(1),
                                   Op(kOpCgMidClear),
                                   Byte(2),
                                   Op(kOpCgMidClear),
                                   Byte(3),
                                   Op(kOpCgMidClear),
                                   Byte(4),
                                   Op(kOpCgFull),
                                   From(Operand::kTextPicture),
                                   End()};
// Both operands are fixed, so the script writes the keyword alone.
constexpr ExpansionStep kReturnTitle[] = {Op(kOpProgram), I32(1), I32(0), End()};
// Three bytes come from the script and the last two numbers are fixed at 0, where the base
// ColorFill row reads all five.
constexpr ExpansionStep kColorFill[] = {Op(kOpColorFill), From(kB), From(kB), From(kB),
                                        I16(0),           I16(0),   End()};
// The base SaveStatus row reads two texts. This form reads one and fills the place of the second
// with a full-width space.
const ExpansionStep kSaveStatus[] = {Op(kOpSaveStatus),
                                     From(Operand::kTextPlain),
                                     {ExpansionStep::kPlainText, 0, msg::kFullWidthSpace},
                                     End()};

constexpr KeywordForm kSeq = KeywordForm::kSequence;
const KeywordSpec kRowCgBg = {"CgBg", {"CB"}, kOpCgMidClear, {}, kSeq, kCgBg};
const KeywordSpec kRowReturnTitle = {"ReturnTitle", {"RT"}, kOpProgram, {}, kSeq, kReturnTitle};
const KeywordSpec kRowRecordStart = {"RecordStart", {"RecS"}, kOpVideoStart, {kB}};
// This writes the same opcode as the base VideoEnd row, which has no operand, but here the script
// puts a number after the keyword.
const KeywordSpec kRowRecordEnd = {"RecordEnd", {"RecE"}, kOpVideoEnd, {Operand::kIgnoredNumber}};
const KeywordSpec kRowColorFill = {"ColorFill", {"CFill", "CFDark"}, kOpColorFill, {},
                                   kSeq,        kColorFill};
const KeywordSpec kRowSaveStatus = {"SaveStatus", {"SS"}, kOpSaveStatus, {}, kSeq, kSaveStatus};
const KeywordSpec kRowSkipStop = {"SkipStop", {"SkSt"}, kOpSkipStop, {}};

// V's numbers that stand for other instructions.
constexpr ExpansionStep kView15[] = {Op(kOpEffectFlash), I16(32), Op(kOpEffect), Byte(23), End()};
constexpr ExpansionStep kView19[] = {Op(kOpEffect), Byte(21), End()};
// View 20 has the same steps as effect 91 of the base set, and view 21 those of effect 92; the two
// differ in which of the first two numbers is 30.
constexpr ExpansionStep kView20[] = {Op(kOpEffectShake), I16(0), I16(30), I16(80), I16(400), End()};
constexpr ExpansionStep kView21[] = {Op(kOpEffectShake), I16(30), I16(0), I16(80), I16(400), End()};
constexpr EffectExpansion kViewExpansions[] = {
    {15, kView15}, {19, kView19}, {20, kView20}, {21, kView21}};

enum class Form : uint8_t {
  kRow,            // a keyword row of the base form
  kIf,             // if (a op b)
  kSelect,         // Select (n)
  kFlagFromValue,  // flag, then a flag or a number
  kFlagConstant,   // flag; a fixed number
  kJump,           // flag, flag or number, label
  kLayerAuto,      // picture, layer
  kLayerAt,        // picture, layer, x, y
  kClearLayer,     // layer counted from 1
  kWait,
  kView,
  kIgnore,  // numbers read, nothing written
  kRefuse,  // refused name: its line, and the compile ends
};

// Unused name slots are null and are skipped when the index is built. With four slots an entry,
// the refused jump names need two entries.
struct ExtendedSpec {
  const char* names[4];
  Form form;
  int a = 0;  // opcode, offset or count by form
  int b = 0;  // second opcode or fixed value
  const KeywordSpec* row = nullptr;
  // Holds the address of the message pointer, which is followed only when the statement is
  // refused, so building the table doesn't read the message.
  const char* const* line = nullptr;
};

// The number of a kJump entry is the relation offset itself: JMI has 2, the offset of "<", and JPZ
// has 5, that of ">=". The one-flag forms reuse the arithmetic opcodes, so FlagInc is FlagAdd with
// a fixed 1 and FlagClear is FlagSet with a fixed 0.
const ExtendedSpec kExtended[] = {
    {{"CgBg", "CB"}, Form::kRow, 0, 0, &kRowCgBg},
    {{"CgMidAuto", "CMA"}, Form::kLayerAuto, kOpLayerAuto},
    {{"V"}, Form::kView},
    {{"CgMid", "CM"}, Form::kLayerAt, kOpLayerAt},
    {{"ReturnTitle", "RT"}, Form::kRow, 0, 0, &kRowReturnTitle},
    {{"CgMidDelete", "CMD"}, Form::kClearLayer},
    {{"RecordStart", "RecS"}, Form::kRow, 0, 0, &kRowRecordStart},
    {{"Wait", "W"}, Form::kWait},
    {{"FlagStand", "FS"}, Form::kFlagConstant, kOpFlagSet, 1},
    {{"FlagSet", "FSet"}, Form::kFlagFromValue, kOpFlagSet, kOpF2FSet},
    {{"FlagAdd", "FAdd"}, Form::kFlagFromValue, kOpFlagAdd, kOpF2FAdd},
    {{"FlagSub", "FSub"}, Form::kFlagFromValue, kOpFlagSub, kOpF2FSub},
    {{"FlagInc", "FInc"}, Form::kFlagConstant, kOpFlagAdd, 1},
    {{"FlagDec", "FDec"}, Form::kFlagConstant, kOpFlagSub, 1},
    {{"FlagClear", "FC"}, Form::kFlagConstant, kOpFlagSet, 0},
    {{"if"}, Form::kIf},
    {{"Select"}, Form::kSelect},
    {{"JZ"}, Form::kJump, 0},
    {{"JNZ"}, Form::kJump, 1},
    {{"JMI"}, Form::kJump, 2},
    {{"JP"}, Form::kJump, 3},
    {{"JMZ"}, Form::kJump, 4},
    {{"JPZ"}, Form::kJump, 5},
    {{"ColorFill", "CFill", "CFDark"}, Form::kRow, 0, 0, &kRowColorFill},
    {{"CgMidCenter", "CMC"}, Form::kIgnore, 2},
    {{"CgMidCenterCancel", "CMCC"}, Form::kIgnore, 1},
    {{"RecordEnd", "RecE"}, Form::kRow, 0, 0, &kRowRecordEnd},
    {{"SaveStatus", "SS"}, Form::kRow, 0, 0, &kRowSaveStatus},
    {{"SkipStop", "SkSt"}, Form::kRow, 0, 0, &kRowSkipStop},
    {{"Flag"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseFlag},
    {{"FlagMul", "FMul"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseFlagMul},
    {{"FlagDiv", "FDiv"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseFlagDiv},
    {{"FlagExc", "FExc"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseFlagExc},
    {{"FlagRnd", "FRnd"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseFlagRnd},
    {{"JSP", "JSPZ", "JSZ", "JSNZ"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseJumpS},
    {{"JSMI", "JSME"}, Form::kRefuse, 0, 0, nullptr, &msg::kRefuseJumpS},
};

// The index is built on the first call and maps each name to its entry's position, so all names of
// an entry lead to the same place.
const ExtendedSpec* FindExtended(const std::string& token) {
  static const NoCaseIndex index = [] {
    NoCaseIndex names;
    for (size_t i = 0; i < std::size(kExtended); ++i)
      for (const char* name : kExtended[i].names)
        if (name) names.Add(name, static_cast<int>(i));
    return names;
  }();
  const int i = index.Find(token);
  return i < 0 ? nullptr : &kExtended[i];
}

}  // namespace

int FlowCompiler::ExtendedStatement(const std::string& token) {
  const ExtendedSpec* spec = FindExtended(token);
  if (!spec) return 0;
  int ok = 1;
  switch (spec->form) {
    case Form::kRow: ok = compiler_.CompileKeyword(*spec->row); break;
    case Form::kIf: ok = compiler_.CompileIfFast(); break;
    // Select marks its own failures and returns 1 in every case, so it bypasses the test after the
    // switch.
    case Form::kSelect: return Select(token, true);
    case Form::kFlagFromValue: ok = FlagFromValue(spec->a, spec->b); break;
    case Form::kFlagConstant: ok = FlagConstant(spec->a, spec->b); break;
    case Form::kJump: ok = RelationJump(spec->a); break;
    case Form::kLayerAuto: ok = LayerPicture(spec->a, 0); break;
    case Form::kLayerAt: ok = LayerPicture(spec->a, 2); break;
    case Form::kClearLayer: ok = ClearLayerFromOne(); break;
    case Form::kWait: ok = Wait(); break;
    case Form::kView: ok = ViewEffect(); break;
    // The first name is passed whichever one was written, so "CMC" is reported as CgMidCenter.
    case Form::kIgnore: ok = IgnoreNumbers(spec->names[0], spec->a); break;
    case Form::kRefuse: ok = Refuse(*spec->line); break;
  }
  // A failure here ends the compile; the token is not offered to the base set.
  if (!ok) compiler_.FailStatement();
  return 1;
}

// Both tokens are read before anything is written, because the opcode comes first in the code but
// depends on the second token. "FlagSet a 5" uses kOpFlagSet; with a flag in place of the 5 it
// uses kOpF2FSet.
int FlowCompiler::FlagFromValue(int literal_op, int flag_op) {
  std::string flag, value;
  compiler_.ReadToken(&flag);
  compiler_.ReadToken(&value);
  const bool is_flag = compiler_.IsFlagToken(value.c_str(), 0) == 1;
  compiler_.EmitOp(static_cast<uint8_t>(is_flag ? flag_op : literal_op));
  compiler_.EmitFlagOperand(flag.c_str(), 1);
  EmitSourceOperand(value, is_flag);
  return 1;
}

// The script names only the flag. For FlagDec the call has kOpFlagSub and 1, so the code is that
// of a subtraction of 1.
int FlowCompiler::FlagConstant(int op, int value) {
  std::string flag;
  compiler_.ReadToken(&flag);
  compiler_.EmitOp(static_cast<uint8_t>(op));
  compiler_.EmitFlagOperand(flag.c_str(), 1);
  compiler_.PutCode32(value);
  return 1;
}

// The offset is added as it stands, without the inversion that If makes, because this jump is
// taken when the relation holds. JMI adds 2 and so jumps when the flag is less than the value.
int FlowCompiler::RelationJump(int offset) {
  std::string flag, value;
  compiler_.ReadToken(&flag);
  compiler_.ReadToken(&value);
  const bool is_flag = compiler_.IsFlagToken(value.c_str(), 0) == 1;
  compiler_.EmitOp(static_cast<uint8_t>((is_flag ? kOpF2FCheck : kOpFlagCheck) + offset));
  compiler_.EmitFlagOperand(flag.c_str(), 1);
  EmitSourceOperand(value, is_flag);
  // No label name is given, unlike in If: the label is the one token of this form that hasn't been
  // read here.
  return compiler_.AddJumpRef(nullptr);
}

// Returning 0 is what ends the compile, since ExtendedStatement turns it into a failed statement.
int FlowCompiler::Refuse(const char* line) {
  compiler_.WriteCompileLog(line);
  return 0;
}

int FlowCompiler::IgnoreNumbers(const char* name, int count) {
  // No instruction centres a layer: the numbers are read and nothing is
  // written, so the code holds no operands without their opcode.
  for (int i = 0; i < count; ++i) compiler_.ReadNumber();
  // The notice doesn't stop the compile: the method returns 1 and the statement counts as done.
  std::string line = std::string(msg::kCgMidCenterOpen) + name + msg::kCgMidCenterClose;
  compiler_.AppendLineSuffix(&line);
  compiler_.WriteCompileLog(line);
  return 1;
}

// The script puts the picture first but the instruction has it last, so the token is held while
// the layer and the numbers are written. CgMidAuto passes 0 numbers and CgMid 2, its x and y.
int FlowCompiler::LayerPicture(int op, int numbers) {
  std::string picture;
  compiler_.ReadToken(&picture);
  compiler_.EmitOp(static_cast<uint8_t>(op));
  compiler_.EmitU8();
  for (int i = 0; i < numbers; ++i) compiler_.EmitI32();
  return compiler_.EmitText(picture.c_str(), TEXT_KIND_PICTURE, 1);
}

int FlowCompiler::ClearLayerFromOne() {
  const int32_t layer = compiler_.ReadNumber();
  compiler_.EmitOp(kOpCgMidClear);
  // Scripts count layers from 1 here and the instruction from 0, so layer 3 is written as 2.
  compiler_.PutCode8(static_cast<uint8_t>(layer - 1));
  return 1;
}

// The script's number is multiplied by 100 for the sleep instruction: "Wait 15" writes 1500. The
// product is unsigned, so a large number wraps instead of being undefined.
int FlowCompiler::Wait() {
  std::string number;
  compiler_.ReadToken(&number);
  const uint32_t tenths = static_cast<uint32_t>(ScriptTokenizer::ParseInt(number.c_str()));
  compiler_.EmitOp(kOpSleep);
  // The base Sleep row takes a tagged value, so the literal tag has to stand before the number.
  compiler_.EmitOp(OPERAND_TAG_LITERAL);
  compiler_.PutCode32(static_cast<int32_t>(tenths * 100u));
  return 1;
}

// A number in kViewExpansions writes its step list in place of a plain effect. V 20 writes the
// shake steps, while V 7 isn't listed and writes kOpEffect with 7.
int FlowCompiler::ViewEffect() {
  // The number is cut to a byte before the search, so the number compared and the number written
  // are the same.
  const uint8_t number = static_cast<uint8_t>(compiler_.ReadNumber());
  for (const EffectExpansion& e : kViewExpansions)
    if (e.number == number) return compiler_.CompileSteps(e.steps);
  compiler_.EmitOp(kOpEffect);
  compiler_.PutCode8(number);
  return 1;
}
