// character_cut.h: where a CP932 text may be cut to fit a field without
// separating a lead byte from its trail byte.
#pragma once

#include <cstddef>

#include "platform/encoding.h"

// The byte length of the longest head of text[0..n) that holds at most limit
// bytes and ends on a character boundary (a lead byte at the very end counts
// as a character of its own).
inline size_t CharacterCut(const char* text, size_t n, size_t limit) {
  size_t i = 0;
  while (i < n) {
    const size_t step = platform::IsLeadByte(text[i]) && i + 1 < n ? 2 : 1;
    if (i + step > limit) break;
    i += step;
  }
  return i;
}
