// script_define_compile.cpp: random define text compiled into tv2_define.dat
// and read back as the game reads it: whatever the compiler accepts it must
// write records that load, and every table stays within its bounds.
#include <cstdint>
#include <cstring>
#include <memory>

#include "script/define_table.h"
#include "script/scenario_vm.h"
#include "script_fuzz_support.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// Counts may equal their limit, since a full table is valid, while text lengths must stay below
// theirs to leave a byte for the terminator.
void CheckTables(const DefineTable& t) {
  Require(t.PictureNameCount() <= kPictureNameCount && t.MepachiCount() <= kFaceRecordCount);
  Require(t.KutiCount() <= kFaceRecordCount && t.FullAnimeCount() <= kFaceRecordCount);
  Require(t.MemoryTextCount() <= kMemoryTextCount && t.FlowRowCount() <= kFlowRowCount);
  Require(t.SystemPartsCount() <= kSystemPartsCount && t.MacroCount() <= kMacroCount);
  // Walks the whole capacity, not PictureNameCount(), so unused slots must hold terminated strings
  // too.
  for (int i = 0; i < kPictureNameCount; ++i)
    Require(std::strlen(t.PictureName(i)) < kMemberNameBytes);
  for (int i = 0; i < kMemoryTextCount; ++i)
    Require(std::strlen(t.MemoryTitle(i)) < kMemoryTextBytes &&
            std::strlen(t.MemoryText(i)) < kMemoryTextBytes);
  for (int g = 0; g < kMouthGroupCount; ++g)
    Require(t.MouthGroupMemberCount(g) <= kGroupMemberCount);
  for (int g = 0; g < kFullGroupCount; ++g) Require(t.FullGroupMemberCount(g) <= kGroupMemberCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // Static, so one private folder serves every input and is removed at exit.
  static script_fuzz::QuietHost host;
  auto vm = std::make_unique<ScenarioVM>();
  vm->SetCompilerHost(&host);
  auto table = std::make_unique<DefineTable>();
  table->SetScenarioVM(vm.get());
  vm->SetDefineTable(table.get());
  table->SourceTokenizer().LoadFromMemory(data, static_cast<int>(size));
  int compiled = 0;
  // When the folder can't be entered, compiled stays 0; a rejected text ends here as well, as
  // there is no output to read back.
  if (!host.InFolder([&] { compiled = table->Compile(); }) || compiled != 1) return 0;
  CheckTables(*table);

  // A second VM and table start empty, so what CheckTables sees next was read from the file and
  // not left over from the compile.
  auto reader_vm = std::make_unique<ScenarioVM>();
  reader_vm->SetCompilerHost(&host);
  auto loaded = std::make_unique<DefineTable>();
  loaded->SetScenarioVM(reader_vm.get());
  Require(loaded->LoadDefine("tv2_define", 0) == 1);
  CheckTables(*loaded);
  // Aliases are kept in the VM rather than the table, so CheckTables can't cover them.
  Require(reader_vm->AliasCount() <= ALIAS_TABLE_SIZE);
  return 0;
}
