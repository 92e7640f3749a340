// cg_gallery_fixture.h: the CG gallery's sheets in flat colours whose pixels
// tell tiles, tabs and digits apart, the define table's picture list as the
// gallery reads it, and readers of the counts and the completion drawn.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "screens/title_menu_fixture.h"
#include "script/define_table.h"

namespace screen_test {
namespace cg {

constexpr uint32_t kBackground = 0x00201000, kTabCurrent = 0x0000C0C0, kTabHover = 0x00C0C000;
constexpr uint32_t kBackLit = 0x000080FF, kMark = 0x00FF8080, kPercent = 0x000000FF;
constexpr uint32_t kCount = 0x0000FF00, kSlash = 0x00FF00FF, kLocked = 0x00505050;
constexpr uint32_t kWhite = 0x00FFFFFF;

constexpr uint32_t Thumb(int slot) { return 0x00400000 + 0x0C00 * slot + 0x40; }
constexpr uint32_t Picture(int n) { return 0x00003000 + 0x100000 * n; }

inline int SlotX(int slot) { return 54 + 232 * (slot % 4); }
inline int SlotY(int slot) { return 131 + 136 * (slot / 4); }

// The picture list of the define table, as tv2_define.dat's records give it.
inline void LoadNames(const std::vector<std::string>& names) {
  std::vector<uint8_t> records;
  const auto put = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) records.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  for (size_t i = 0; i < names.size(); ++i) {
    put(2);
    put(static_cast<int32_t>(i));
    records.insert(records.end(), names[i].begin(), names[i].end());
    records.push_back(0);
  }
  BinaryBuffer& out = g_define_table.Output();
  out.Alloc(static_cast<int>(records.size()));
  if (!records.empty()) std::memcpy(out.Data(), records.data(), records.size());
  g_define_table.Load();
}

}  // namespace cg

class CgGalleryFixture : public TitleMenuTest {
 protected:
  void WriteGallerySheets() {
    std::vector<Patch> p = {
        {{0, 0, 1024, 768}, cg::kBackground},
        {{448, 768, 496, 1048}, cg::kTabCurrent},
        {{400, 768, 448, 1048}, cg::kTabHover},
        {{176, 768, 352, 803}, cg::kBackLit},
        {{848, 768, 992, 812}, cg::kMark},
        {{496, 768, 528, 816}, cg::kPercent},
        {{528, 768, 848, 816}, 0},
        {{496, 816, 656, 843}, cg::kCount},
        {{656, 816, 672, 843}, cg::kSlash},
        {{672, 816, 832, 843}, 0},
        {{832, 816, 848, 843}, cg::kWhite},
        // The frame: white with a clear border four pixels wide, backdrop and mask at once.
        {{712, 843, 928, 965}, 0},
        {{716, 847, 924, 961}, cg::kWhite},
        {{496, 843, 712, 965}, cg::kLocked},
        {{712, 965, 928, 1087}, cg::kWhite},
    };
    // Digit d's mask: one column lit, so the column tells the digit.
    for (int d = 0; d < 10; ++d) {
      p.push_back({{528 + 32 * d + 3 * d, 768, 528 + 32 * d + 3 * d + 1, 816}, cg::kWhite});
      p.push_back({{672 + 16 * d + d, 816, 672 + 16 * d + d + 1, 843}, cg::kWhite});
    }
    Sheet("p_cg", 1024, 1087, 0, p);
    std::vector<Patch> cells;
    for (int s = 0; s < 16; ++s)
      cells.push_back(
          {{216 * (s % 4), 122 * (s / 4), 216 * (s % 4) + 216, 122 * (s / 4) + 122}, cg::Thumb(s)});
    Sheet("p_cgtn01", 864, 488, 0, cells);
    const char* pictures[] = {"op_title", "ev01a", "ev01b", "ev01c", "ev02a", "ev03A", "ev03b"};
    for (int i = 0; i < 7; ++i) Sheet(pictures[i], 1024, 768, cg::Picture(i), {});
  }
  static int32_t (&Seen())[kCgSeenCount] { return g_system_data.payload().cg_seen; }
  // Digits by the lit column of their masks: completion digits are 32 wide
  // with column 3d lit; count digits 16 wide with column d lit.
  int PercentDigitAt(int x) const {
    for (int d = 0; d < 10; ++d)
      if (Shows(x + 3 * d, 51 + 20, cg::kPercent)) return d;
    return -1;
  }
  std::string CountAt(int slot) const {
    std::string out;
    const int y = cg::SlotY(slot) + 94 + 13;
    for (int off = 134; off <= 198; off += 16) {
      char c = ' ';
      if (Shows(cg::SlotX(slot) + off + 8, y, cg::kSlash)) c = '/';
      for (int d = 0; d < 10; ++d)
        if (Shows(cg::SlotX(slot) + off + d, y, cg::kCount)) c = static_cast<char>('0' + d);
      out += c;
    }
    // Trim the unused places at the left.
    return out.substr(out.find_first_not_of(' '));
  }
};

}  // namespace screen_test
