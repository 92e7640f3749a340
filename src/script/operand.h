// operand.h: the operand encodings of the compiled scenario, shared by the
// compiler that writes them and the interpreter that steps over them.
#pragma once

#include <cstdint>

// Tag bytes in front of tagged operands.
inline constexpr uint8_t OPERAND_TAG_LOCAL_FLAG = '>';
inline constexpr uint8_t OPERAND_TAG_GLOBAL_FLAG = '?';
inline constexpr uint8_t OPERAND_TAG_LITERAL = 'A';
inline constexpr uint8_t OPERAND_TAG_CG_FLAG = 'B';
inline constexpr uint8_t OPERAND_TAG_SCENE_FLAG = 'C';
inline constexpr uint8_t OPERAND_TAG_STRING_FLAG = 'D';
inline constexpr uint8_t OPERAND_TAG_TEXT = 'E';

// The eight encodings as they stand in the code.
//   OpByte 1, OpInt16 2, OpInt32 4;
//   OpValue: '>'/'?' + u16 flag number, or 'A' + int32 literal;
//   OpFlag: '?', '>', 'B' or 'C' + u16 number;
//   OpStringRef: 'D' + u16 or 'E' + int32 text index; destination form u16 alone;
//   OpText: int32 text index; OpLabel: int32 payload offset.
enum OperandKind : uint8_t {
  OpByte,
  OpInt16,
  OpInt32,
  OpValue,
  OpFlag,
  OpStringRef,
  OpText,
  OpLabel
};

// What a keyword's operand reads from the source and how it is encoded. kNone
// ends an operand list.
enum class Operand : uint8_t {
  kNone,
  kByte,           // number token, OpByte
  kInt16,          // number token, OpInt16
  kInt32,          // number token, OpInt32
  kValue,          // OpValue
  kValueFlag,      // OpValue whose token must name a local or global flag
  kFlag,           // OpFlag
  kStringRef,      // OpStringRef, source form: string flag or text
  kStringRefDest,  // OpStringRef, destination form: a string flag, no tag
  kTextPlain,      // OpText entering the text table as a plain text
  kTextPicture,    // OpText entering as a picture name
  kTextSound,      // OpText entering as a sound name
  kLabel,          // OpLabel: a label name, resolved at the end
  kIgnoredNumber,  // a number token that is read and not written
};

// The encoding an operand is written in; kIgnoredNumber and kNone write nothing
// and report OpByte with HasEncoding() false.
constexpr bool HasEncoding(Operand op) {
  return op != Operand::kNone && op != Operand::kIgnoredNumber;
}
constexpr OperandKind EncodedKind(Operand op) {
  switch (op) {
    case Operand::kInt16: return OpInt16;
    case Operand::kInt32: return OpInt32;
    case Operand::kValue:
    case Operand::kValueFlag: return OpValue;
    case Operand::kFlag: return OpFlag;
    case Operand::kStringRef: return OpStringRef;
    case Operand::kStringRefDest: return OpInt16;
    case Operand::kTextPlain:
    case Operand::kTextPicture:
    case Operand::kTextSound: return OpText;
    case Operand::kLabel: return OpLabel;
    default: return OpByte;
  }
}

// Kinds with which a text enters the text table. Only the checks and the
// picture and sound lists depend on it; the file does not store it.
inline constexpr int TEXT_KIND_MESSAGE = 0;
inline constexpr int TEXT_KIND_PICTURE = 1;
inline constexpr int TEXT_KIND_SOUND = 2;
inline constexpr int TEXT_KIND_PLAIN = -1;
