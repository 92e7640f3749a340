// macro_record.h: MacroRecord, a macro of the scenario compiler declared in the
// define text: its name and the flags its parameters are copied into.
#pragma once

#include <cstdint>

inline constexpr int kMacroNameBytes = 200;
inline constexpr int kMacroParamSlots = 20;
// The define text fills at most this many; the end mark follows.
inline constexpr int kMacroParamMax = 15;
inline constexpr int32_t kMacroParamEnd = -1;

// Kinds are operand tag bytes: what the parameter names.
inline constexpr int32_t kMacroParamLocalFlag = '>';   // 62
inline constexpr int32_t kMacroParamGlobalFlag = '?';  // 63
inline constexpr int32_t kMacroParamNumber = 'A';      // 65
inline constexpr int32_t kMacroParamStringFlag = 'D';  // 68
inline constexpr int32_t kMacroParamText = 'E';        // 69

struct MacroParam {
  int32_t kind;
  int32_t number;  // 16 significant bits
};

struct MacroRecord {
  char name[kMacroNameBytes];
  MacroParam params[kMacroParamSlots];  // ends at kind kMacroParamEnd
};
