// text_globals.h: the text layer's engine objects that live for the whole run;
// the entry defines them with the other globals, in their order.
#pragma once

#include "graphics/graphics_globals.h"
#include "text/font_faces.h"
#include "text/text_system.h"

extern TextSystem g_text_system;
