// log_font.h: the 60-byte font description the text records carry (GDI's
// LOGFONTA layout), and how it becomes a request to the glyphs piece.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/glyphs.h"

struct LogFont {
  int32_t height;
  int32_t width;
  int32_t escapement;
  int32_t orientation;
  int32_t weight;
  uint8_t italic;
  uint8_t underline;
  uint8_t strike_out;
  uint8_t char_set;
  uint8_t out_precision;
  uint8_t clip_precision;
  uint8_t quality;
  uint8_t pitch_and_family;
  char face_name[32];
};
static_assert(sizeof(LogFont) == 60, "LogFont is a fixed 60-byte record");

constexpr size_t kFaceNameMaxBytes = 31;
constexpr uint8_t kShiftJisCharset = 128;

// Copies at most 31 bytes of the name and its NUL, never cutting a double-byte
// character: a longer name keeps its first whole characters.
void SetLogFontFace(LogFont* font, const char* name);

// What the glyphs piece needs of the record.
platform::FontRequest ToFontRequest(const LogFont& font);
