// font_desc.h: FontDesc, the self-describing 76-byte record that is a Font's
// whole state: the log font, the two colours and the shadow and bold switches.
#pragma once

#include <cstdint>

#include "text/log_font.h"

constexpr uint16_t kFontDescSize = 76;

struct FontDesc {
  uint16_t size;
  uint16_t reserved0;
  LogFont log_font;
  uint32_t text_colour;  // COLORREF 0x00BBGGRR
  uint32_t shadow_colour;
  uint8_t shadow;  // only 1 draws the shadow pass
  uint8_t bold;    // only 1 double-strikes
  uint16_t reserved1;
};
static_assert(sizeof(FontDesc) == kFontDescSize, "FontDesc is a fixed 76-byte record");
