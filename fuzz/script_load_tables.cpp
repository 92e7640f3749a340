// script_load_tables.cpp: random bytes as the unscrambled payload of a compiled
// scenario, read back by LoadTables; every text and label it keeps is read.
#include <cstdint>
#include <cstring>
#include <memory>

#include "script/scenario_vm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  auto vm = std::make_unique<ScenarioVM>();
  vm->Code().Alloc(static_cast<int>(size));
  if (size) std::memcpy(vm->Code().Data(), data, size);
  if (vm->LoadTables() != 1) {
    if (vm->TextCount() != 0 || vm->LabelCount() != 0) __builtin_trap();
    return 0;
  }
  size_t total = 0;
  for (int i = 0; i < vm->TextCount(); ++i) total += std::strlen(vm->Text(i));
  for (int i = 0; i < vm->LabelCount(); ++i) {
    total += std::strlen(vm->LabelName(i));
    if (vm->LabelOffset(i) < kPayloadHeaderBytes || static_cast<size_t>(vm->LabelOffset(i)) >= size)
      __builtin_trap();
  }
  if (total > size) __builtin_trap();
  return 0;
}
