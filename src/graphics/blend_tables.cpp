// blend_tables.cpp: the 5-bit blend tables, from their defining formulas.
#include "graphics/blend_tables.h"

#include <algorithm>

namespace {

// Computes one process-wide set of lookup tables for 5-bit channels; Build must run before the
// tables are used, because Get returns them whether or not they are filled.
BlendTables g_tables;
bool g_ready = false;

}  // namespace

void BlendTables::Build() {
  if (g_ready) return;
  for (int a = 0; a < 32; ++a) {
    for (int b = 0; b < 32; ++b) {
      const int i = a * 32 + b;
      g_tables.add[i] = static_cast<uint8_t>(std::min(a + b, 31));
      g_tables.sub[i] = static_cast<uint8_t>(std::max(a - b, 0));
      g_tables.mul[i] = static_cast<uint8_t>(a * b / 31);
      g_tables.screen[i] = static_cast<uint8_t>(a + b * (31 - a) / 31);
      for (int l = 0; l < 32; ++l) {
        const int j = a * 1024 + b * 32 + l;
        // For a = 10, b = 20, l = 15 this is (160 + 300) / 31 = 14, rounded down.
        g_tables.alpha[j] = static_cast<uint8_t>((a * (31 - l) + b * l) / 31);
        // Each division rounds down on its own, so regrouping the terms would change results.
        g_tables.mix3[j] = static_cast<uint8_t>((a * b / 31) * (31 - l) / 31 + b * l / 31);
      }
    }
  }
  g_ready = true;
}

bool BlendTables::Ready() { return g_ready; }

const BlendTables& BlendTables::Get() { return g_tables; }
