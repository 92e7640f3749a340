// glyphs_freetype.cpp: the glyphs piece on FreeType (outlines, metrics, coverage)
// and fontconfig (family list, face lookup by name).
#include "platform/glyphs.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/encoding.h"
#include "platform/sj_literal.h"

namespace platform {

namespace {

// Turns a FontRequest into measured, cached glyphs and draws text with them. GlyphFont::Get bounds
// the request, Resolve asks fontconfig for a face file and the styles to synthesise, OpenFace
// opens or shares that face, and SetUpScale derives size and metrics. Glyph then renders each
// character on first use through LoadGlyph, and TextWidth and DrawText are built on Glyph. Fonts
// can share one FreeType face, so each keeps its own FT_Size and must activate it before using the
// face. The caches are function statics without locks, which is why everything stays on one
// thread.
constexpr size_t kFontCacheSize = 64;
constexpr size_t kFaceCacheSize = 32;
constexpr size_t kResolutionCacheSize = 256;
constexpr int kMaxPixelSize = 1024;    // bounds script-given sizes
constexpr int kBilevelThreshold = 32;  // of 64: a pixel at least half covered is drawn
constexpr size_t kMaxFaceNameBytes = 31;
constexpr size_t kGlyphCacheBytes = 4u << 20;  // per font; huge script sizes must not pile up

// Either half may fail alone. Without fontconfig every name fails to resolve; without FreeType no
// face opens. Both lead to a GlyphFont without a face, not to an error.
struct Library {
  FT_Library ft = nullptr;
  bool fontconfig = false;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    fontconfig = FcInit() == FcTrue;
  }
  // The FreeType handle is deliberately not released here: fonts in the static cache of
  // GlyphFont::Get can be destroyed after this object, and their FT_Done_Size and FT_Done_Face
  // calls still need it.
  ~Library() {
    if (fontconfig) FcFini();
  }
};

Library& Lib() {
  static Library lib;
  return lib;
}

// Decoding a code through iconv is slow; each code is decoded once.
uint32_t CodeToUnicode(CharCode code) {
  // One slot per 16-bit code: 0xFFFFFFFF means not decoded yet, 0 means decoding failed.
  static std::vector<uint32_t> table(0x10000, 0xFFFFFFFFu);
  if (code < 0x80) return code;
  uint32_t& slot = table[code];
  if (slot != 0xFFFFFFFFu) return slot;
  char bytes[2];
  size_t n = 0;
  // Codes above 0xFF are lead and trail byte; the others are one byte, such as half-width
  // katakana.
  if (code > 0xFF) bytes[n++] = static_cast<char>(code >> 8);
  bytes[n++] = static_cast<char>(code & 0xFF);
  std::string utf8;
  // Stored before the conversion, so a code that cannot be decoded is not tried again.
  slot = 0;
  if (!Cp932ToUtf8(std::string_view(bytes, n), &utf8) || utf8.empty()) return slot;
  // Takes the first code point of the UTF-8 text by its length class. Code 0x82A0 converts to E3
  // 81 82, which gives 3 << 12 | 1 << 6 | 2 = 0x3042.
  const auto* u = reinterpret_cast<const uint8_t*>(utf8.data());
  if (u[0] < 0x80)
    slot = u[0];
  else if ((u[0] & 0xE0) == 0xC0 && utf8.size() >= 2)
    slot = ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
  else if ((u[0] & 0xF0) == 0xE0 && utf8.size() >= 3)
    slot = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
  else if ((u[0] & 0xF8) == 0xF0 && utf8.size() >= 4)
    slot = ((u[0] & 0x07u) << 18) | ((u[1] & 0x3Fu) << 12) | ((u[2] & 0x3Fu) << 6) | (u[3] & 0x3Fu);
  return slot;
}

// What a name resolves to: a face file and what must be synthesised.
struct Resolution {
  std::string path;
  int index = 0;
  bool embolden = false;
  bool oblique = false;
  std::string family;
};

// True when one of the pattern's family names is the CP932 name asked for.
bool HasFamily(FcPattern* pattern, const std::string& cp932) {
  FcChar8* value = nullptr;
  // A font can carry its name in several languages, so each one is tried; the Japanese and the
  // Latin name both find it.
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    std::string name;
    if (Utf8ToCp932(reinterpret_cast<const char*>(value), &name) &&
        CompareNoCase(name.c_str(), cp932.c_str()) == 0)
      return true;
  }
  return false;
}

bool IsScalable(FcPattern* pattern) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(pattern, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

bool IsJapanese(FcPattern* pattern) {
  FcLangSet* langs = nullptr;
  // A match in another territory still counts as Japanese. The language set belongs to the pattern
  // and must not be freed here.
  return FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch && langs &&
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) != FcLangDifferentLang;
}

// The best face for a family (empty: any family) with the wanted style.
FcPattern* Match(const char* family, bool japanese, bool bold, bool italic) {
  // The caller owns the returned match and must destroy it. It is the nearest font, not
  // necessarily the one named, so callers have to check what they got.
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  if (*family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  if (japanese) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to run before FcFontMatch: they apply the user's configuration and
  // fill in the properties left unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

// Copies the strings out, because they live inside the match, which the callers destroy right
// after.
bool FillResolution(FcPattern* match, bool bold, bool italic, Resolution* out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
  out->path = reinterpret_cast<const char*>(file);
  // These values stand when the font does not state the property, since the results of the calls
  // below are not checked.
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  out->index = index;
  // Fontconfig's own synthesis rules report the wanted weight and slant for a face
  // that has neither, and mark it with embolden and a shear matrix instead.
  FcBool embolden = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  FcMatrix* matrix = nullptr;
  const bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                       matrix && matrix->xy != 0;
  // Synthesis happens only for a style that was asked for and that the face lacks. A bold request
  // answered by a regular face is emboldened; a regular request never is.
  out->embolden = bold && (embolden || weight < FC_WEIGHT_DEMIBOLD);
  out->oblique = italic && (sheared || slant == FC_SLANT_ROMAN);
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
    out->family = reinterpret_cast<const char*>(family);
  return true;
}

// The face for a name; when the name is not installed, the best Japanese Gothic.
bool ResolveUncached(const std::string& cp932, bool bold, bool italic, Resolution* out) {
  if (!Lib().fontconfig) return false;
  std::string utf8;
  if (!cp932.empty() && Cp932ToUtf8(cp932, &utf8)) {
    FcPattern* match = Match(utf8.c_str(), false, bold, italic);
    // Without the family check, fontconfig's substitute for a missing font would be taken as the
    // font asked for.
    const bool exact = match && IsScalable(match) && HasFamily(match, cp932);
    const bool ok = exact && FillResolution(match, bold, italic, out);
    if (match) FcPatternDestroy(match);
    if (ok) return true;
  }
  // Fontconfig always answers something: take its Gothic for Japanese when that
  // face covers Japanese, else any face that does, else whatever it offers.
  FcPattern* match = Match("sans-serif", true, bold, italic);
  if (match && !IsJapanese(match)) {
    FcPattern* any = Match("", true, bold, italic);
    // The swap leaves the loser in any, so the line below frees the right pattern in both cases.
    // If neither covers Japanese, the sans-serif match is kept.
    if (any && IsJapanese(any)) std::swap(match, any);
    if (any) FcPatternDestroy(any);
  }
  if (!match) return false;
  const bool ok = FillResolution(match, bold, italic, out);
  FcPatternDestroy(match);
  return ok;
}

// Remembers failures as well as successes, so a name that cannot be resolved does not query
// fontconfig on every request.
bool Resolve(const std::string& cp932, bool bold, bool italic, Resolution* out) {
  static std::map<std::string, std::pair<bool, Resolution>> cache;
  std::string key = cp932;
  key.push_back('\0');
  // Style is part of the key: '0' plain, '1' italic, '2' bold, '3' both. The zero byte before it
  // keeps the name and the style apart.
  key.push_back(static_cast<char>('0' + bold * 2 + italic));
  auto it = cache.find(key);
  if (it == cache.end()) {
    // The whole cache is dropped when full; entries are plain copies, so nobody holds a pointer
    // into it.
    if (cache.size() >= kResolutionCacheSize) cache.clear();
    Resolution r;
    const bool ok = ResolveUncached(cp932, bold, italic, &r);
    it = cache.emplace(key, std::make_pair(ok, r)).first;
  }
  *out = it->second.second;
  return it->second.first;
}

}  // namespace

// Owns the FT_Face; it closes when the last shared pointer goes, whether that is held by the face
// cache or by a font.
struct GlyphFont::Face {
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

namespace {

std::shared_ptr<GlyphFont::Face> OpenFace(const std::string& path, int index) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<GlyphFont::Face>> cache;
  const auto key = std::make_pair(path, index);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kFaceCacheSize) {
    // Only faces that nothing but the cache refers to are dropped. Faces in use stay, so the cache
    // can grow past its limit while many fonts are alive.
    for (auto i = cache.begin(); i != cache.end();)
      i = i->second.use_count() == 1 ? cache.erase(i) : std::next(i);
  }
  if (!Lib().ft) return nullptr;
  auto face = std::make_shared<GlyphFont::Face>();
  if (FT_New_Face(Lib().ft, path.c_str(), index, &face->face) != 0) {
    // Keeps the destructor from closing a face that never opened. The failure is not cached, so
    // the next request tries the file again.
    face->face = nullptr;
    return nullptr;
  }
  cache.emplace(key, face);
  return face;
}

// Runs before the cache lookup, so requests that end up equal share a font: heights 0 and 16 are
// the same, and a negative width counts as 0.
FontRequest Bounded(const FontRequest& r) {
  FontRequest b = r;
  b.height = std::clamp(b.height, -kMaxPixelSize, kMaxPixelSize);
  b.width = std::clamp(b.width, 0, kMaxPixelSize);
  if (b.height == 0) b.height = 16;
  return b;
}

}  // namespace

const char* DefaultFaceName() { return u8"ＭＳ ゴシック"_sj; }

CharCode NextCharCode(const char* text, size_t n, size_t* i) {
  const auto c = static_cast<uint8_t>(text[*i]);
  // A lead byte at the end of the text or before a zero byte is returned as a single byte, so the
  // index never steps over the terminator. Bytes 0x82 0xA0 give 0x82A0 and advance the index by
  // two.
  if (IsLeadByte(c) && *i + 1 < n && text[*i + 1] != '\0') {
    const auto t = static_cast<uint8_t>(text[*i + 1]);
    *i += 2;
    return static_cast<CharCode>(c << 8 | t);
  }
  *i += 1;
  return c;
}

std::shared_ptr<GlyphFont> GlyphFont::Get(const FontRequest& request) {
  // A linear search is enough for at most 64 fonts, and keeping them in order of use makes the
  // last one the one to evict.
  static std::vector<std::shared_ptr<GlyphFont>> cache;  // most recently used first
  const FontRequest bounded = Bounded(request);
  for (size_t i = 0; i < cache.size(); ++i) {
    if (cache[i]->request_ == bounded) {
      // Moves the hit to the front and shifts those before it back by one: A B C with a hit on C
      // becomes C A B.
      if (i > 0)
        std::rotate(cache.begin(), cache.begin() + static_cast<long>(i),
                    cache.begin() + static_cast<long>(i) + 1);
      return cache.front();
    }
  }
  const bool bold = bounded.weight >= 600;
  Resolution r;
  std::shared_ptr<Face> face;
  // On failure face stays null and the font is still built, which keeps the promise that Get never
  // returns null.
  if (Resolve(bounded.face, bold, bounded.italic, &r)) face = OpenFace(r.path, r.index);
  std::shared_ptr<GlyphFont> font(new GlyphFont(bounded, face, r.embolden, r.oblique, r.family));
  // Eviction drops only the cache's reference; a caller still holding the font can go on using it.
  if (cache.size() >= kFontCacheSize) cache.pop_back();
  cache.insert(cache.begin(), font);
  return font;
}

GlyphFont::GlyphFont(const FontRequest& request, std::shared_ptr<Face> face, bool embolden,
                     bool oblique, std::string family)
    : request_(request),
      face_(std::move(face)),
      embolden_(embolden),
      oblique_(oblique),
      family_(std::move(family)) {
  // Has to run last, since it may load a glyph and so needs the face, the style flags and the
  // glyph cache set up.
  SetUpScale();
}

GlyphFont::~GlyphFont() {
  // The size belongs to the face, so it goes first; face_ is released only after this body has
  // run.
  if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

void GlyphFont::SetUpScale() {
  const int h = request_.height;
  // A guess used when there is no face, and for glyphs that fail to load: half the height, at
  // least one pixel, unless the request gives a width.
  half_width_ = request_.width > 0 ? request_.width : std::max(1, std::abs(h) / 2);
  FT_Size size = nullptr;
  // A size of its own lets several fonts use one face at different scales.
  if (face_ && FT_New_Size(face_->face, &size) == 0) {
    size_ = size;
    FT_Activate_Size(size);
  } else {
    // Without a size the face is useless to this font, so it is treated as having none.
    face_.reset();
  }
  FT_Face f = face_ ? face_->face : nullptr;
  const double upem = f && f->units_per_EM > 0 ? f->units_per_EM : 1000.0;
  double asc = upem * 0.88, desc = upem * 0.12;
  const auto* os2 = f ? static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2)) : nullptr;
  // The Windows ascent and descent are preferred, as GDI builds its cell height from them. Version
  // 0xFFFF marks a face without the table.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    asc = os2->usWinAscent;
    desc = os2->usWinDescent;
  } else if (f && f->ascender - f->descender > 0) {
    asc = f->ascender;
    desc = -f->descender;
  }
  // A positive height is the whole cell, a negative one the em. With 1000 units per em, ascent
  // 1000 and descent 250, height 16 gives 12.8 pixels per em, and -16 gives 16.
  const double y_ppem = h > 0 ? h * upem / (asc + desc) : -h;
  metrics_.ascent = static_cast<int>(std::lround(asc * y_ppem / upem));
  // For a cell height the descent is the remainder, so rounding cannot change the total: 12.8
  // gives ascent 13 and descent 3, together 16. For an em height of 16 both parts are rounded on
  // their own, giving 16 + 4 = 20.
  metrics_.descent =
      h > 0 ? h - metrics_.ascent : static_cast<int>(std::lround(desc * y_ppem / upem));
  metrics_.height = metrics_.ascent + metrics_.descent;
  metrics_.ave_char_width = half_width_;
  metrics_.underline_top = std::max(1, metrics_.descent / 2);
  metrics_.underline_thickness = std::max(1, static_cast<int>(std::lround(y_ppem / 16)));
  // Without a face the estimates above are the final metrics.
  if (!f) return;

  double x_ppem = y_ppem;
  if (request_.width > 0) {
    // GDI's width is the half-width advance; digits are half-width in nearly every face.
    double ref = 0;
    // FT_LOAD_NO_SCALE returns the advance in font units, which is needed because the scale is
    // only being worked out here.
    if (FT_Load_Char(f, '0', FT_LOAD_NO_SCALE) == 0)
      ref = static_cast<double>(f->glyph->metrics.horiAdvance);
    if (ref <= 0 && os2 && os2->version != 0xFFFF) ref = os2->xAvgCharWidth;
    if (ref <= 0) ref = upem / 2;
    // Scales the digit to the requested width: width 8 with a digit of 500 units in an em of 1000
    // gives 16 pixels per em.
    x_ppem = request_.width * upem / ref;
  }
  // A face with odd metrics must not turn a bounded request into a huge scale.
  x_ppem = std::clamp(x_ppem, 1.0, 2.0 * kMaxPixelSize);
  const double y_set = std::clamp(y_ppem, 1.0, 2.0 * kMaxPixelSize);
  // Acts on the active size, so it depends on the FT_Activate_Size above. At 72 dpi a point is a
  // pixel, and FreeType takes 26.6 fixed point, hence the factor 64.
  FT_Set_Char_Size(f, std::lround(x_ppem * 64), std::lround(y_set * 64), 72, 72);
  // Must follow the scaling, because Advance renders '0' and puts it in the glyph cache at the
  // current size.
  if (request_.width <= 0) metrics_.ave_char_width = Advance('0');
  const double y_scale = y_ppem / upem;
  if (f->underline_thickness > 0) {
    metrics_.underline_thickness =
        std::max(1, static_cast<int>(std::lround(f->underline_thickness * y_scale)));
    // FreeType gives the position of the line's centre, negative below the baseline, while
    // underline_top counts downwards. Position -100 and thickness 50 at 20 pixels per em of 1000
    // units give centre 2, thickness 1 and top 2.
    const int centre = static_cast<int>(std::lround(-f->underline_position * y_scale));
    metrics_.underline_top = std::max(0, centre - metrics_.underline_thickness / 2);
  }
}

const GlyphBitmap& GlyphFont::Glyph(CharCode code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  GlyphBitmap g;
  LoadGlyph(code, &g);
  // All glyphs are dropped at once, which is what ends the life of references returned earlier.
  // The check comes before the insertion, so the new glyph is stored even if it alone exceeds the
  // limit.
  if (cached_bytes_ + g.coverage.size() > kGlyphCacheBytes) {
    glyphs_.clear();
    cached_bytes_ = 0;
  }
  cached_bytes_ += g.coverage.size();
  return glyphs_.emplace(code, std::move(g)).first->second;
}

void GlyphFont::LoadGlyph(CharCode code, GlyphBitmap* out) {
  // Four zero bytes fit the default 1 x 1 box with pitch 4, so each early return below leaves a
  // valid blank glyph.
  out->coverage.assign(4, 0);
  // A double-byte code is taken as full width, twice the half width. The real advance replaces
  // this once the glyph has loaded.
  out->advance = code > 0xFF ? 2 * half_width_ : half_width_;
  if (!face_) return;
  FT_Face f = face_->face;
  // Another font may have used the shared face since the last call and left its own size active.
  FT_Activate_Size(static_cast<FT_Size>(size_));
  const FT_UInt index = FT_Get_Char_Index(f, CodeToUnicode(code));
  FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
  // Scalable faces can embed small bitmaps; refusing them keeps the glyph an outline, which the
  // synthesis below needs.
  if (FT_IS_SCALABLE(f)) flags |= FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(f, index, flags) != 0) return;
  FT_GlyphSlot slot = f->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Both run before the advance is read and the glyph rendered, so the measured width matches
    // the altered shape.
    if (oblique_) FT_GlyphSlot_Oblique(slot);
    if (embolden_) FT_GlyphSlot_Embolden(slot);
  }
  // Rounds 26.6 fixed point to whole pixels: 544, or 8.5 pixels, becomes 576 >> 6 = 9.
  out->advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
    return;
  const FT_Bitmap& bm = slot->bitmap;
  // A space has no pixels but has its advance set by now, so it still moves the pen.
  if (bm.width == 0 || bm.rows == 0 || bm.buffer == nullptr) return;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return;
  out->width = static_cast<int>(bm.width);
  out->height = static_cast<int>(bm.rows);
  // Rounds up to a multiple of four: width 5 gives 8, and width 8 stays 8.
  out->pitch = (out->width + 3) & ~3;
  out->origin_x = slot->bitmap_left;
  out->origin_y = slot->bitmap_top;
  out->coverage.assign(static_cast<size_t>(out->pitch) * out->height, 0);
  // The largest value a pixel can have: 255 for the usual 256 grey levels, 1 for a monochrome
  // bitmap.
  const int grays = bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.num_grays > 1 ? bm.num_grays - 1 : 1;
  for (int y = 0; y < out->height; ++y) {
    const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* dst = out->coverage.data() + static_cast<size_t>(y) * out->pitch;
    for (int x = 0; x < out->width; ++x) {
      // Monochrome rows hold eight pixels per byte, leftmost in the highest bit: x = 10 is read
      // from byte 1, shifted right by 5.
      const int v =
          bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x];
      // Rescales to 0..64 with rounding. With 255 as the maximum, 126 becomes 32 and is drawn by
      // BlitBilevel, while 125 becomes 31 and is not.
      dst[x] = static_cast<uint8_t>((v * 64 + grays / 2) / grays);
    }
  }
}

int GlyphFont::TextWidth(const char* text, size_t n) {
  int w = 0;
  // Stops at n or at a zero byte, whichever comes first, exactly as DrawText does, so both agree
  // on the width.
  for (size_t i = 0; i < n && text[i] != '\0';) w += Advance(NextCharCode(text, n, &i));
  return w;
}

namespace {

// Writes one pixel value over the spans [x0, x1) of rows [y0, y1) where mask allows.
template <typename Pixel>
void FillRect(const PixelTarget& t, int x0, int y0, int x1, int y1, Pixel value) {
  // Clipping to the target makes any rectangle acceptable; one entirely outside leaves an empty
  // range and writes nothing.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, t.width);
  y1 = std::min(y1, t.height);
  auto* base = static_cast<Pixel*>(t.pixels);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) base[static_cast<ptrdiff_t>(y) * t.pitch + x] = value;
}

template <typename Pixel>
void BlitBilevel(const PixelTarget& t, const GlyphBitmap& g, int left, int top, Pixel value) {
  // Clips in glyph coordinates. With left = -3 the first three columns are skipped; with left = 95
  // on a target 100 wide only columns 0 to 4 remain.
  const int x0 = std::max(0, -left), y0 = std::max(0, -top);
  const int x1 = std::min(g.width, t.width - left), y1 = std::min(g.height, t.height - top);
  auto* base = static_cast<Pixel*>(t.pixels);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* src = g.coverage.data() + static_cast<size_t>(y) * g.pitch;
    Pixel* dst = base + static_cast<ptrdiff_t>(top + y) * t.pitch + left;
    // Branch-free so the loop vectorises: uncovered pixels are stored back unchanged.
    for (int x = x0; x < x1; ++x) dst[x] = src[x] >= kBilevelThreshold ? value : dst[x];
  }
}

}  // namespace

int GlyphFont::DrawText(const PixelTarget& target, int x, int y, const char* text, size_t n,
                        uint32_t colorref) {
  // An unusable target turns off writing only. The loop still runs, so the returned pen position
  // is the same as with a real one.
  const bool drawable = target.pixels && target.width > 0 && target.height > 0 &&
                        target.pitch >= target.width && (target.bits == 16 || target.bits == 32);
  // A COLORREF keeps red in the lowest byte, the reverse of the 32-bit pixel. 0x00FF8040 becomes
  // 0x004080FF, and in RGB555 0x221F.
  const uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
  const uint32_t px32 = r << 16 | g << 8 | b;
  const auto px16 = static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
  // y is the top of the text cell, while glyphs are placed from the baseline.
  const int baseline = y + metrics_.ascent;
  int pen = x;
  for (size_t i = 0; i < n && text[i] != '\0';) {
    // The reference is used up before the next Glyph call, which may empty the cache.
    const GlyphBitmap& glyph = Glyph(NextCharCode(text, n, &i));
    if (drawable && !glyph.coverage.empty()) {
      const int left = pen + glyph.origin_x, top = baseline - glyph.origin_y;
      if (target.bits == 32)
        BlitBilevel<uint32_t>(target, glyph, left, top, px32);
      else
        BlitBilevel<uint16_t>(target, glyph, left, top, px16);
    }
    pen += glyph.advance;
  }
  // Drawn once after the loop, so it runs unbroken under spaces and gaps between glyphs.
  if (drawable && request_.underline && pen > x) {
    const int top = baseline + metrics_.underline_top, bottom = top + metrics_.underline_thickness;
    if (target.bits == 32)
      FillRect<uint32_t>(target, x, top, pen, bottom, px32);
    else
      FillRect<uint16_t>(target, x, top, pen, bottom, px16);
  }
  return pen;
}

namespace {

// The family's Japanese name when it has one, else its first name.
bool PreferredName(FcPattern* pattern, std::string* cp932) {
  FcChar8* first = nullptr;
  FcChar8* japanese = nullptr;
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (i == 0) first = value;
    FcChar8* lang = nullptr;
    // Family names and their languages are parallel lists, so index i must be the same in both.
    // The first Japanese name wins.
    if (!japanese && FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
        FcStrCmpIgnoreCase(lang, reinterpret_cast<const FcChar8*>("ja")) == 0)
      japanese = value;
  }
  const FcChar8* chosen = japanese ? japanese : first;
  if (!chosen) return false;
  // The length is checked on the CP932 bytes, where a full-width character counts as two.
  return Utf8ToCp932(reinterpret_cast<const char*>(chosen), cp932) && !cp932->empty() &&
         cp932->size() <= kMaxFaceNameBytes;
}

std::vector<std::string> ListFamilies() {
  std::vector<std::string> names;
  // Goes in before fontconfig is asked, so the list is never empty and the default stays in front
  // of the sorted names.
  names.emplace_back(DefaultFaceName());
  if (!Lib().fontconfig) return names;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SCALABLE, nullptr);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  std::vector<std::string> found;
  for (int i = 0; set && i < set->nfont; ++i) {
    std::string name;
    if (IsScalable(set->fonts[i]) && PreferredName(set->fonts[i], &name))
      found.push_back(std::move(name));
  }
  if (set) FcFontSetDestroy(set);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  // fontconfig promises no order, so sorting makes the list repeatable. It compares CP932 bytes,
  // not dictionary order.
  std::sort(found.begin(), found.end());
  for (auto& name : found) {
    if (names.size() >= kMaxFontFamilies) break;
    // Several faces of one family give the same name, and some differ only in case. Comparing
    // against everything kept so far also prevents a second entry for the default face.
    const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return CompareNoCase(n.c_str(), name.c_str()) == 0;
    });
    if (!seen) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

const std::vector<std::string>& FontFamilies() {
  // Built on the first call and kept, so references to it stay valid, and fonts installed later
  // appear only after a restart.
  static const std::vector<std::string> families = ListFamilies();
  return families;
}

}  // namespace platform
