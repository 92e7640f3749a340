// demo_paint.cpp: drawing helpers for the demo sheets.
#include "demo_paint.h"

#include <cmath>

#include "graphics/draw_surface.h"
#include "graphics/surface_rect.h"
#include "platform/encoding.h"
#include "platform/glyphs.h"
#include "text/font.h"

// Draws the shapes, digits and labels of the demo sheets. Shapes are broken into rectangles,
// mostly one row high, that all pass through Fill, whose right and bottom edges callers treat as
// exclusive. Text takes the other path, through Label and a Font. Colours are COLORREFs with red
// in the low byte, which is why the blends work on shifts of 0, 8 and 16.
uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(r) | c(g) << 8 | c(b) << 16;
}

void Fill(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t colour) {
  const SurfaceRect r{x0, y0, x1, y1};
  s->Fill(colour, &r);
}

// The target colour is approached but not reached: over four rows t is 0, 0.25, 0.5 and 0.75, so a
// channel going from 0 to 200 gives 0, 50, 100, 150. Use Gradient when the last row must match
// exactly. An empty range skips the loop and so the division.
void VerticalBlend(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t from, uint32_t to) {
  auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  for (int y = y0; y < y1; ++y) {
    const double t = static_cast<double>(y - y0) / (y1 - y0);
    auto mix = [&](int shift) {
      return static_cast<int>(channel(from, shift) +
                              (channel(to, shift) - channel(from, shift)) * t);
    };
    Fill(s, x0, y, x1, y + 1, Rgb(mix(0), mix(8), mix(16)));
  }
}

void Box(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t fill, uint32_t border) {
  // The border is painted over the whole box first, and the inset fill then leaves one pixel of it
  // showing.
  Fill(s, x0, y0, x1, y1, border);
  Fill(s, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill);
}

void Gradient(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t top, uint32_t bottom) {
  const int h = y1 - y0;
  for (int y = y0; y < y1; ++y) {
    uint32_t c = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((top >> shift) & 0xFF),
                b = static_cast<int>((bottom >> shift) & 0xFF);
      // Dividing by h - 1 makes the last row the exact bottom colour: four rows from 0 to 200 give
      // 0, 66, 133, 200. A single row would divide by zero, so it uses 1 and keeps the top colour.
      c |= static_cast<uint32_t>(a + (b - a) * (y - y0) / (h > 1 ? h - 1 : 1)) << shift;
    }
    Fill(s, x0, y, x1, y + 1, c);
  }
}

void Ellipse(DrawSurface* s, int cx, int cy, int rx, int ry, uint32_t colour) {
  for (int dy = -ry; dy <= ry; ++dy) {
    // The extra 0.5 avoids a zero divisor when ry is 0 and keeps the end rows wider than a point:
    // with both radii 3, the top row is 3 pixels wide and the middle one 7.
    const double t = 1.0 - static_cast<double>(dy * dy) / (ry * ry + 0.5);
    const int half = t > 0 ? static_cast<int>(rx * std::sqrt(t) + 0.5) : 0;
    Fill(s, cx - half, cy + dy, cx + half + 1, cy + dy + 1, colour);
  }
}

void Digit(DrawSurface* s, int x, int y, int w, int h, int d) {
  using demo_colour::kWhite;
  // Segments a..g as bits: top, upper right, lower right, bottom, lower left, upper left, middle.
  constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // Strokes are 4 pixels thick in cells at least 20 wide, otherwise 2.
  const int t = w >= 20 ? 4 : 2, mid = y + h / 2;
  // d must not be negative, since the remainder is used as an index.
  const uint8_t on = kSegments[d % 10];
  Fill(s, x, y, x + w, y + h, 0);
  if (on & 0x01) Fill(s, x + t, y + 1, x + w - t, y + 1 + t, kWhite);
  if (on & 0x02) Fill(s, x + w - t - 1, y + 1, x + w - 1, mid, kWhite);
  if (on & 0x04) Fill(s, x + w - t - 1, mid, x + w - 1, y + h - 1, kWhite);
  if (on & 0x08) Fill(s, x + t, y + h - 1 - t, x + w - t, y + h - 1, kWhite);
  if (on & 0x10) Fill(s, x + 1, mid, x + 1 + t, y + h - 1, kWhite);
  if (on & 0x20) Fill(s, x + 1, y + 1, x + 1 + t, mid, kWhite);
  if (on & 0x40) Fill(s, x + t, mid - t / 2, x + w - t, mid + t - t / 2, kWhite);
}

void GlyphDigit(DrawSurface* s, int x, int y, int w, int h, int d) {
  const char text[2] = {static_cast<char>('0' + d % 10), '\0'};
  Fill(s, x, y, x + w, y + h, 0);
  CentredLabel(s, x, y, x + w, y + h, h, demo_colour::kWhite, text);
}

void Label(DrawSurface* s, int x, int y, int size, uint32_t colour, const char* cp932) {
  Font font;
  font.SetFace(platform::DefaultFaceName());
  font.SetSize(size);
  font.SetColor(colour);
  font.DrawTextOnSurface(s, x, y, cp932);
}

void CentredLabel(DrawSurface* s, int x0, int y0, int x1, int y1, int size, uint32_t colour,
                  const char* cp932) {
  // Full-width characters are size wide, half-width ones half; good enough to centre a label.
  int width = 0;
  // A lead byte counts as a pair only if another byte follows, so a cut-off character cannot carry
  // p past the terminator.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(cp932); *p; p++) {
    if (platform::IsLeadByte(*p) && p[1]) {
      width += size;
      p++;
    } else {
      width += size / 2;
    }
  }
  // Two full-width and two half-width characters at size 20 measure 60, so a box 100 wide starts
  // them 20 in. Text wider than the box sticks out on both sides.
  Label(s, x0 + (x1 - x0 - width) / 2, y0 + (y1 - y0 - size) / 2, size, colour, cp932);
}
