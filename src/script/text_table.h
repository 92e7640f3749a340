// text_table.h: TextTable, the texts of a compiled scenario by index. The texts
// lie in one block, each with its NUL, in index order: the layout of the
// payload's text table, so writing the table is one copy. A hash index finds
// the first entry equal to a text, so the compiler shares repeated texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TextTable {
 public:
  int Count() const { return static_cast<int>(starts_.size()); }
  // Index 0 to Count() - 1.
  const char* Text(int index) const { return block_.data() + starts_[index]; }
  std::string_view View(int index) const;
  // The texts in index order, each followed by its NUL.
  std::string_view Block() const { return block_; }

  // The index of the first entry equal to text, or -1.
  int Find(std::string_view text) const;
  // The first entry equal to text, else a new entry holding it.
  int Intern(std::string_view text);
  // A new entry even when an equal one exists (which Find keeps finding).
  int Append(std::string_view text);
  void Clear();
  // Room for this many texts of this many bytes in all, so that adding them
  // neither rehashes nor moves the block.
  void Reserve(int texts, int bytes);

 private:
  struct Slot {
    uint32_t hash;
    int32_t index;  // -1: empty
  };
  static uint32_t Hash(std::string_view text);
  // The slot holding the first entry equal to text, else the empty slot
  // where it belongs.
  size_t Probe(std::string_view text, uint32_t hash) const;
  int Store(std::string_view text);
  // Keeps the index at most half full with one entry more.
  void RoomForOne();
  void Rehash(size_t slots);

  std::string block_;
  std::vector<uint32_t> starts_;
  std::vector<Slot> slots_;  // a power of two long, at most half full
};
