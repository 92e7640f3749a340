// font_type_settings.cpp: fonttype.txt through the script tokenizer.
#include "text/font_type_settings.h"

#include <vector>

#include "base/memory_stream.h"
#include "base/script_tokenizer.h"

namespace {

// Reads a face name and then three numbers, in that fixed order, from a small settings text. Read
// checks the size before loading the contents, then hands them to Parse, which returns plain
// defaults if the text is too large or yields no first token.
int LowByte(int v) { return v & 0xFF; }

}  // namespace

FontTypeSettings FontTypeSettings::Parse(const char* data, size_t n) {
  FontTypeSettings s;
  if (!data || n > kFontTypeMaxBytes) return s;
  ScriptTokenizer t;
  if (t.LoadFromMemory(data, static_cast<int>(n)) != kStreamOk) return s;
  // The extra byte leaves room for a terminator after a face name of the maximum length.
  std::vector<char> token(kFontTypeFaceMaxBytes + 1, '\0');
  if (t.NextTokenN(token.data(), kFontTypeFaceMaxBytes) != kStreamOk) return s;
  s.face = token.data();
  char number[64];
  s.anti_alias = LowByte(t.ReadInt(number));
  s.size = LowByte(t.ReadInt(number));
  s.font_list = LowByte(t.ReadInt(number));
  return s;
}

bool FontTypeSettings::Read(const char* path, FontTypeSettings* out) {
  MemoryStream file;
  if (!out || file.OpenRead(path) != kStreamOk) return false;
  const uint32_t size = file.Size();
  file.Close();
  if (size > kFontTypeMaxBytes) return false;
  if (file.LoadFromFile(path, 0) != kStreamOk) return false;
  *out = Parse(reinterpret_cast<const char*>(file.Data()), static_cast<size_t>(file.Length()));
  return true;
}
