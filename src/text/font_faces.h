// font_faces.h: the installed font faces, filled once by TextSystem::Init and
// listed by the configuration screen. Defined with the other engine globals.
#pragma once

#include "base/string.h"

constexpr int kFontFaceLimit = 1000;

extern String g_font_faces[kFontFaceLimit];
extern int g_font_face_count;
