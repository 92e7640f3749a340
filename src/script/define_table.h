// define_table.h: DefineTable, the game's define file (tv2_define). For now
// it loads nothing and answers as it does when no define file exists.
#pragma once

class DefineTable {
 public:
  DefineTable() = default;
  DefineTable(const DefineTable&) = delete;
  DefineTable& operator=(const DefineTable&) = delete;
  virtual ~DefineTable() = default;

  // 1 to go on: a missing define file leaves the tables empty.
  int LoadDefine(const char* /*name*/, int /*type*/) { return 1; }
};
