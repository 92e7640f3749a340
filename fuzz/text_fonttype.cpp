// text_fonttype.cpp: fonttype.txt as any bytes: the settings read from it are
// always within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "text/font_type_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FontTypeSettings s = FontTypeSettings::Parse(reinterpret_cast<const char*>(data), size);
  const bool bounded = s.face.size() <= static_cast<size_t>(kFontTypeFaceMaxBytes) &&
                       s.anti_alias >= 0 && s.anti_alias <= 255 && s.size >= 0 && s.size <= 255 &&
                       s.font_list >= 0 && s.font_list <= 255;
  if (!bounded) std::abort();
  return 0;
}
