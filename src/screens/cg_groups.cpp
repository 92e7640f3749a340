// cg_groups.cpp: building the variant groups and finding them by place.
#include "screens/cg_groups.h"

#include <algorithm>

#include "platform/encoding.h"

// Records where each variant group starts while Add walks the list, then answers lookups from
// those ascending starts. A group's end is not stored: it is the next start, or the picture count
// for the last group. Clear has to come before a new list is added.
bool CgGroups::IsGroupStart(const char* name) {
  if (!name) return false;
  char last = 0;
  for (const char* p = name; *p;) {
    if (platform::IsLeadByte(*p) && p[1] != '\0') {
      last = 0;  // a double-byte character is no 'a'
      p += 2;
    } else {
      last = *p++;
    }
  }
  return last == 'a' || last == 'A';
}

void CgGroups::Clear() {
  starts_.clear();
  picture_count_ = 0;
}

void CgGroups::Add(const char* name) {
  if (IsGroupStart(name)) starts_.push_back(picture_count_);
  ++picture_count_;
}

int CgGroups::GroupStart(int g) const { return g >= 0 && g < GroupCount() ? starts_[g] : 0; }

int CgGroups::GroupEnd(int g) const {
  if (g < 0 || g >= GroupCount()) return 0;
  return g + 1 < GroupCount() ? starts_[g + 1] : picture_count_;
}

int CgGroups::GroupAt(int page, int slot) const {
  if (page < 0 || page >= kPageCount || slot < 0 || slot >= kSlotsPerPage) return -1;
  const int g = page * kSlotsPerPage + slot;
  return g < GroupCount() ? g : -1;
}

int CgGroups::GroupOf(int picture) const {
  if (picture < 0 || picture >= picture_count_) return -1;
  // The last start at or before the picture.
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), picture);
  // With starts 0, 3 and 7, picture 4 finds the 7 at position 2, so its group is 1.
  return after == starts_.begin() ? -1 : static_cast<int>(after - starts_.begin()) - 1;
}
