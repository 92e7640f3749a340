// scenario_vm_tables.cpp: the label and text tables read back from the compiled
// payload, and the alias table.
#include <string>

#include "base/little_endian.h"
#include "platform/encoding.h"
#include "script/scenario_vm.h"
#include "script/script_text.h"

namespace {

// The NUL that ends the string at pos, before limit; -1 when there is none.
int FindNul(const uint8_t* data, int pos, int limit) {
  const void* nul = std::memchr(data + pos, 0, static_cast<size_t>(limit - pos));
  return nul ? static_cast<int>(static_cast<const uint8_t*>(nul) - data) : -1;
}

}  // namespace

int ScenarioVM::LoadTables() {
  labels_.clear();
  first_label_.clear();
  texts_.Clear();
  const uint8_t* data = code_.Data();
  const int length = code_.Length();
  // Header, the final opcode 1 and the two closing NULs at the least.
  if (!data || length < kPayloadHeaderBytes + 3) return 0;
  const int32_t label_table = LoadI32Le(data);
  const int32_t text_table = LoadI32Le(data + 4);
  if (label_table <= kPayloadHeaderBytes || label_table >= length || text_table <= label_table ||
      text_table >= length || data[label_table - 1] != 1 || data[text_table - 1] != 0 ||
      data[length - 1] != 0)
    return 0;

  // Both tables are read up to their closing NUL, not to the first empty
  // string, so an empty name or text does not cut them short.
  const int label_end = text_table - 1;
  for (int pos = label_table; pos < label_end;) {
    const int nul = FindNul(data, pos, label_end);
    if (nul < 0 || nul + 1 + 4 > label_end) return LoadTablesFailed();
    const int32_t offset = LoadI32Le(data + nul + 1);
    if (offset < kPayloadHeaderBytes || offset >= label_table) return LoadTablesFailed();
    if (LabelCount() < LABEL_TABLE_SIZE) {
      labels_.push_back(
          {std::string(reinterpret_cast<const char*>(data + pos), nul - pos), offset});
      first_label_.emplace(labels_.back().name, LabelCount() - 1);
    }
    pos = nul + 5;
  }
  const int text_end = length - 1;
  for (int pos = text_table; pos < text_end && TextCount() < TEXT_TABLE_SIZE;) {
    const int nul = FindNul(data, pos, text_end);
    if (nul < 0) return LoadTablesFailed();
    texts_.Append(std::string_view(reinterpret_cast<const char*>(data + pos), nul - pos));
    pos = nul + 1;
  }
  return 1;
}

int ScenarioVM::LoadTablesFailed() {
  labels_.clear();
  first_label_.clear();
  texts_.Clear();
  return 0;
}

const char* ScenarioVM::Text(int index) const {
  return (index >= 0 && index < TextCount()) ? texts_.Text(index) : "";
}

const char* ScenarioVM::LabelName(int index) const {
  return (index >= 0 && index < LabelCount()) ? labels_[index].name.c_str() : "";
}

int32_t ScenarioVM::LabelOffset(int index) const {
  return (index >= 0 && index < LabelCount()) ? labels_[index].offset : -1;
}

int ScenarioVM::AddAlias(const char* name, const char* value) {
  if (alias_count_ >= ALIAS_TABLE_SIZE) return 0;
  AliasEntry& entry = aliases_[alias_count_++];
  script_text::CopyToField(entry.name, name);
  script_text::CopyToField(entry.value, value);
  alias_index_.Add(entry.name, alias_count_ - 1);
  return 1;
}

const char* ScenarioVM::LookupAlias(const char* name) const {
  if (!name) return "";
  const int i = alias_index_.Find(name);
  return i < 0 ? name : aliases_[i].value;
}
