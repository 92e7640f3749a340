// cg_groups.h: CgGroups, the CG gallery's variant groups over the define
// table's list of CG pictures: a name ending in 'a' or 'A' starts a group,
// which runs to the next start or the end of the list. Group g has slot
// g mod 16 of page g / 16; names before the first start have no place.
#pragma once

#include <vector>

class CgGroups {
 public:
  static constexpr int kSlotsPerPage = 16;
  static constexpr int kPageCount = 8;

  // The last character, not the last byte: a double-byte character whose
  // second byte happens to be 'a' starts nothing.
  static bool IsGroupStart(const char* name);

  void Clear();
  // The next picture of the list.
  void Add(const char* name);

  int PictureCount() const { return picture_count_; }
  int GroupCount() const { return static_cast<int>(starts_.size()); }
  // The group's pictures are list indices GroupStart .. GroupEnd - 1.
  int GroupStart(int g) const;
  int GroupEnd(int g) const;
  // The group of the slot of a page, -1 where the page has none.
  int GroupAt(int page, int slot) const;
  // The group that holds a picture, -1 before the first group or outside the list.
  int GroupOf(int picture) const;

 private:
  std::vector<int> starts_;
  int picture_count_ = 0;
};
