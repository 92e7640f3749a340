// define_records.h: compiled define records written by hand and loaded into
// the engine's define table, as its start-up load would.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "script/define_table.h"

namespace screen_test {

class DefineRecords {
 public:
  DefineRecords& MemoryText(int n, const std::string& title, const std::string& text) {
    Int(DEFINE_MEMORY_TEXT);
    Int(n);
    Text(title);
    Text(text);
    return *this;
  }
  DefineRecords& FlowXY(int node, int flag, int x, int y) {
    Int(DEFINE_FLOW_XY);
    for (const int v : {node, flag, x, y}) Int(v);
    return *this;
  }
  // Replaces what the table held; an empty set empties its tables.
  void LoadInto(DefineTable* table) const {
    table->Output().Alloc(static_cast<int>(bytes_.size()));
    if (!bytes_.empty()) std::memcpy(table->Output().Data(), bytes_.data(), bytes_.size());
    table->Load();
  }

 private:
  void Int(int32_t v) {
    for (int i = 0; i < 4; ++i)
      bytes_.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void Text(const std::string& t) {
    bytes_.insert(bytes_.end(), t.c_str(), t.c_str() + t.size() + 1);
  }
  std::vector<uint8_t> bytes_;
};

}  // namespace screen_test
