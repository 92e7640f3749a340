// font_type_settings.h: FontTypeSettings, the optional fonttype.txt beside the
// executable: a face name, then the anti-aliasing, size and font-list numbers.
#pragma once

#include <cstddef>
#include <string>

// Larger files are not settings files: they are ignored whole.
constexpr size_t kFontTypeMaxBytes = 64 * 1024;
constexpr int kFontTypeFaceMaxBytes = 1000;

struct FontTypeSettings {
  std::string face;    // the first token; empty when none
  int anti_alias = 0;  // the low byte of each number; 0 when missing
  int size = 0;
  int font_list = 0;

  // Reads the tokens of the text (comments and quoted tokens allowed); a number
  // that is missing or unreadable counts as 0.
  static FontTypeSettings Parse(const char* data, size_t n);
  // The file, or nothing when it cannot be read or is larger than the limit.
  static bool Read(const char* path, FontTypeSettings* out);
};
