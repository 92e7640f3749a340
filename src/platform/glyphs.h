// glyphs.h: fonts in place of GDI's: faces found by name through fontconfig,
// outlines, widths and 65-level coverage from FreeType, and plain coloured text
// drawn into a caller's pixel buffer. Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// The face every lookup falls back to; it always resolves, so it counts as installed.
const char* DefaultFaceName();  // "ＭＳ ゴシック" (CP932)

// A face as GDI describes one.
struct FontRequest {
  std::string face;     // CP932 family name
  int height = 16;      // > 0: cell height (ascent + descent); < 0: em height; 0: 16
  int width = 0;        // > 0: a half-width character advances by it; 0: natural proportions
  int weight = 400;     // 600 and more is bold, synthesised when the family has none
  bool italic = false;  // synthesised when the family has no italic
  bool underline = false;

  bool operator==(const FontRequest&) const = default;
};

// GetCharABCWidths' three parts: the advance is a + b + c, b is at least 1.
struct GlyphAbc {
  int a = 0;
  int b = 1;
  int c = 0;
};

// One character's grey coverage, values 0..64, rows padded to 4 bytes. An empty
// glyph (a space) is 1 x 1 with no coverage.
struct GlyphBitmap {
  int width = 1;  // black box
  int height = 1;
  int pitch = 4;     // bytes per row
  int origin_x = 0;  // pen to the box's left edge
  int origin_y = 0;  // baseline up to the box's top edge
  int advance = 0;
  std::vector<uint8_t> coverage;  // pitch * height

  GlyphAbc Abc() const { return {origin_x, width, advance - origin_x - width}; }
  uint8_t At(int x, int y) const { return coverage[static_cast<size_t>(y) * pitch + x]; }
};

struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int ave_char_width = 0;
  int underline_top = 0;  // rows below the baseline where the underline starts
  int underline_thickness = 1;
};

// A caller's pixels: pitch in pixels; 16 bits are RGB555, 32 bits 0x00RRGGBB.
struct PixelTarget {
  void* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  int bits = 32;
};

// One character code: a single byte, or lead * 256 + trail.
using CharCode = uint16_t;

// Reads the character at text[*i] (never past n) and steps over it.
CharCode NextCharCode(const char* text, size_t n, size_t* i);

class GlyphFont {
 public:
  // The font for a request, shared and cached; never null. With no usable face on
  // the system at all it measures from the request and draws nothing.
  static std::shared_ptr<GlyphFont> Get(const FontRequest& request);

  ~GlyphFont();
  GlyphFont(const GlyphFont&) = delete;
  GlyphFont& operator=(const GlyphFont&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  // Valid until the next Glyph call on this font (the cache is bounded).
  const GlyphBitmap& Glyph(CharCode code);
  GlyphAbc Abc(CharCode code) { return Glyph(code).Abc(); }
  int Advance(CharCode code) { return Glyph(code).advance; }
  int TextWidth(const char* text, size_t n);

  // TextOut with a transparent background and left-top alignment: only glyph
  // pixels are written, bilevel, so a colour-keyed surface stays clean. Returns
  // the pen x after the text.
  int DrawText(const PixelTarget& target, int x, int y, const char* text, size_t n,
               uint32_t colorref);

  bool HasFace() const { return face_ != nullptr; }
  const std::string& FamilyName() const { return family_; }  // UTF-8, as fontconfig names it

  struct Face;  // a shared FreeType face

 private:
  GlyphFont(const FontRequest& request, std::shared_ptr<Face> face, bool embolden, bool oblique,
            std::string family);
  void SetUpScale();
  void LoadGlyph(CharCode code, GlyphBitmap* out);

  FontRequest request_;
  std::shared_ptr<Face> face_;
  void* size_ = nullptr;  // FT_Size of this request on the shared face
  bool embolden_ = false;
  bool oblique_ = false;
  std::string family_;
  FontMetrics metrics_;
  int half_width_ = 0;  // advance of a half-width character when there is no face
  std::unordered_map<CharCode, GlyphBitmap> glyphs_;
  size_t cached_bytes_ = 0;
};

// Installed scalable families: one CP932 name each (the Japanese name when the
// family has one), the default face first, at most 1000; names that do not
// convert or are longer than 31 bytes are left out. Read once.
const std::vector<std::string>& FontFamilies();

// The largest number of names FontFamilies gives.
inline constexpr size_t kMaxFontFamilies = 1000;

}  // namespace platform
