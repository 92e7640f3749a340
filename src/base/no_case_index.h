// no_case_index.h: NoCaseIndex, names looked up as platform::CompareNoCase
// compares them (ASCII letters folded, double-byte characters exact) through
// an open-addressed hash table: one probe per lookup instead of a compare per
// name, for the keyword, statement and macro names every token is tried on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class NoCaseIndex {
 public:
  // Of names that compare equal, the first added keeps its value.
  void Add(std::string_view name, int value);
  // The value of the name equal to text; -1 when there is none.
  int Find(std::string_view text) const;
  int Find(const char* text) const { return text ? Find(std::string_view(text)) : -1; }
  void Clear();

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t value = -1;  // -1: empty
    uint32_t key = 0;    // offset of the folded name in keys_
    uint32_t length = 0;
  };
  // Equal texts hash alike: the hash reads only the length and three bytes
  // with their case bit set, which equal texts hold alike whether a byte is
  // a letter, another ASCII byte or part of a double-byte character.
  static uint32_t Hash(std::string_view text);
  bool SameKey(const Slot& slot, std::string_view text) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::string keys_;
  int count_ = 0;
  size_t longest_ = 0;  // a longer text matches nothing
};
