// text_style.h: TextStyle, the 96-byte record of a TextLayout style: font, key
// colour, pen, margins and line spacing.
#pragma once

#include <cstdint>

#include "text/font_desc.h"

constexpr uint16_t kTextStyleSize = 96;

// Pen, margins, height and gap are 16-bit; arithmetic on them wraps.
struct TextStyle {
  uint16_t size;
  uint16_t reserved;
  FontDesc font;
  uint32_t key_colour;  // COLORREF: Clear's fill and the caller's blit key
  uint16_t x;           // left edge of the next character
  uint16_t y;           // bottom of the current line
  uint16_t left_margin;
  uint16_t right_margin;
  uint16_t line_height;
  uint16_t line_gap;
};
static_assert(sizeof(TextStyle) == kTextStyleSize, "TextStyle is a fixed 96-byte record");
