// text_globals.cpp: the face list the engine defines with its other globals,
// for the text tests that link the text layer alone.
#include "text/font_faces.h"

String g_font_faces[kFontFaceLimit];
int g_font_face_count = 0;
