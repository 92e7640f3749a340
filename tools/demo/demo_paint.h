// demo_paint.h: the few drawing helpers the demo sheets share: filled boxes,
// seven-segment digits, framed buttons and labels in the Japanese default face.
#pragma once

#include <cstdint>

class DrawSurface;

// COLORREF 0x00BBGGRR.
namespace demo_colour {
constexpr uint32_t kNavy = 0x00483020;
constexpr uint32_t kSteel = 0x00806050;
constexpr uint32_t kLight = 0x00C0A890;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kGreen = 0x0040D040;
constexpr uint32_t kAmber = 0x0030A0E0;
constexpr uint32_t kGrey = 0x00707070;
constexpr uint32_t kKey = 0x00FF00FF;  // the keyed sheets' transparent colour
}  // namespace demo_colour

// COLORREF from channels, each held to 0..255.
uint32_t Rgb(int r, int g, int b);

void Fill(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t colour);
// A filled ellipse with radii rx, ry about (cx, cy).
void Ellipse(DrawSurface* s, int cx, int cy, int rx, int ry, uint32_t colour);
// Rows y0..y1 of the columns x0..x1 blended from one COLORREF to another.
void VerticalBlend(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t from, uint32_t to);
// A filled box with a one-pixel border.
void Box(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t fill, uint32_t border);
// Rows shading from the top colour to the bottom one.
void Gradient(DrawSurface* s, int x0, int y0, int x1, int y1, uint32_t top, uint32_t bottom);
// A white seven-segment digit on black in a w x h cell: the sheets' digit masks.
void Digit(DrawSurface* s, int x, int y, int w, int h, int d);
// The same from the font's own digit, white on black, as tall as the cell.
void GlyphDigit(DrawSurface* s, int x, int y, int w, int h, int d);
// CP932 text (write it as u8"..."_sj) with its top left at x, y. The surface
// must be of a kind with a device context (the generator's surfaces are).
void Label(DrawSurface* s, int x, int y, int size, uint32_t colour, const char* cp932);
// Text centred in the box x0..x1, y0..y1.
void CentredLabel(DrawSurface* s, int x0, int y0, int x1, int y1, int size, uint32_t colour,
                  const char* cp932);
