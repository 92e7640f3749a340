// text_records.h: the two chains a message layout produces: text runs (one per
// stretch of equal attributes, rendered once into the glyph surface) and queued
// glyphs (one per character, drawn step by step onto the screen).
#pragma once

#include <cstdint>

#include "text/log_font.h"

constexpr int GLYPH_CODE_PLAIN = 15;
constexpr int GLYPH_CODE_WAIT = 13;

constexpr int kRunTextSize = 120;  // 119 bytes and the NUL

struct TextRun {
  int x;                 // start inside the glyph surface row
  int row;               // y of the row inside the glyph surface
  uint32_t text_colour;  // COLORREF, for the keyed path
  uint32_t shadow_colour;
  char text[kRunTextSize];
  LogFont font;
  int bold;
  int valid;  // the first record with 0 ends the chain
  TextRun* next;
};

struct QueuedGlyph {
  int source_x;  // in the glyph surface
  int source_y;
  int width;   // the character's advance
  int height;  // the size at layout time
  int dest_x;  // relative to the text rectangle
  int dest_y;
  int valid;             // the first record with 0 ends the page
  int instant;           // drawn together with the glyphs that follow
  uint32_t face_colour;  // COLORREF, for the anti-aliased path
  uint32_t shadow_colour;
  int interval;  // ms handed to the game screen when this glyph ends a step
  int code;      // GLYPH_CODE_PLAIN or GLYPH_CODE_WAIT
  QueuedGlyph* next;
};
