// text_globals.h: the text layer's engine objects that live for the whole run;
// the entry defines them with the other globals, in their order.
#pragma once

#include "base/string.h"
#include "graphics/graphics_globals.h"
#include "text/text_system.h"

constexpr int kFontFaceLimit = 1000;

extern String g_font_faces[kFontFaceLimit];
extern TextSystem g_text_system;
