// log_font.cpp: the face-name copy and the record's glyph request.
#include "text/log_font.h"

#include <cstring>

#include "text/character_cut.h"

// Fills the fixed face-name field, zeroing its unused tail, and converts the record into a glyph
// request.
void SetLogFontFace(LogFont* font, const char* name) {
  if (!font || !name) return;
  const size_t n = CharacterCut(name, std::strlen(name), kFaceNameMaxBytes);
  std::memcpy(font->face_name, name, n);
  std::memset(font->face_name + n, 0, sizeof font->face_name - n);
}

platform::FontRequest ToFontRequest(const LogFont& font) {
  platform::FontRequest r;
  // The bounded length keeps the read inside the field even if all 32 bytes are used without a
  // NUL.
  r.face.assign(font.face_name, strnlen(font.face_name, sizeof font.face_name));
  r.height = font.height;
  r.width = font.width;
  r.weight = font.weight;
  r.italic = font.italic != 0;
  r.underline = font.underline != 0;
  return r;
}
