// text_system.cpp: TextSystem's start-up (surfaces, face list, fonttype.txt),
// its message fonts and modes, and the two record chains.
#include "text/text_system.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/text_log_file.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/glyphs.h"
#include "text/font_faces.h"
#include "text/font_type_settings.h"
#include "text/text_host.h"

namespace {

constexpr const char* kLogSheetName = "p_message_log";
constexpr const char* kFontTypeName = "fonttype.txt";
constexpr const char* kFontListName = "fontlist.log";
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
// The glyph surface is as wide as the text rectangle and three times as high.
constexpr int kGlyphSurfaceWidth = kDefaultTextRect.x1 - kDefaultTextRect.x0;
// With the default rectangle the surface is 1014 by 396 pixels.
constexpr int kGlyphSurfaceHeight = 3 * (kDefaultTextRect.y1 - kDefaultTextRect.y0);
// Colour surfaces hold the largest glyph: sizes reach 255 (fonttype.txt, the
// interpreter) and a double-byte advance about the size.
constexpr int kColourSurfaceWidth = 512;
constexpr int kColourSurfaceHeight = 256;
// The two first fills have the same RGB values that Init puts in the fill caches, 0xFFFFFF and
// 0x444444; change them together.
constexpr uint32_t kFaceSurfaceFirst = 0xFFFFFFFF;
constexpr uint32_t kShadowSurfaceFirst = 0xFF444444;
constexpr int32_t kNormalWeight = 400;

bool IsSkippedFace(const std::string& name) {
  const char c = name.empty() ? '\0' : name[0];
  // On Windows a leading "@" marks the vertical-writing variant of a face.
  return c == '$' || c == '&' || c == '@' || platform::CompareNoCase(name.c_str(), "Symbol") == 0;
}

// Frees the records from the head along the next links.
template <class T>
void FreeChain(T** head) {
  while (*head) {
    // The link is read before its record is deleted. The head ends as null, so freeing an empty
    // chain does nothing.
    T* next = (*head)->next;
    delete *head;
    *head = next;
  }
}

}  // namespace

TextSystem::TextSystem() {
  // Entry 0 needs a face before ResetLine copies it into the template; message_font_count_ starts
  // at 1 to count it.
  message_fonts_[0].Assign(platform::DefaultFaceName());
  ResetLine();
}

// The surfaces belong to the renderer, which may already be gone at exit; the
// shut-down sequence releases them through ReleaseSurfaces before that.
TextSystem::~TextSystem() {
  FreeLines();
  FreeRunList();
  FreeGlyphList();
}

template <class T>
T* TextSystem::Allocate() {
  // The parentheses zero the record: valid is 0 and next is null, so a new record already ends its
  // chain. Callers never get null, since a failed allocation ends the program.
  T* p = new (std::nothrow) T();
  if (!p) {
    if (host_) host_->OutOfMemory();
    std::abort();
  }
  return p;
}

TextRun* TextSystem::NewRun() { return Allocate<TextRun>(); }
QueuedGlyph* TextSystem::NewGlyph() { return Allocate<QueuedGlyph>(); }

// The order matters. Old surfaces and chains go first, so Init can run again; the face list must
// exist before ReadFontType checks its face against it; and ResetLine comes after both because it
// copies the chosen face and size.
int TextSystem::Init() {
  if (!host_) return 0;
  ReleaseSurfaces();
  CreateSurfaces();
  run_list_ = NewRun();
  glyph_list_ = NewGlyph();
  glyph_cursor_ = nullptr;
  italic_ = 0;
  EnumerateFonts();
  ReadFontType();
  ResetLine();
  face_fill_cache_ = 0xFFFFFF;
  shadow_fill_cache_ = 0x444444;
  text_mode_ = 0;
  return 1;
}

void TextSystem::CreateSurfaces() {
  Renderer* r = host_->GetRenderer();
  if (!r) return;
  auto make = [r](SurfaceKind kind, int w, int h) -> DrawSurface* {
    DrawSurface* s = r->CreateDrawSurface(kind);
    // A surface that cannot be created is given back at once, so a member is either null or usable
    // and each user tests for null. A width of 0 skips Create.
    if (s && w > 0 && s->Create(w, h) != kStreamOk) {
      r->DestroySurface(s);
      return nullptr;
    }
    return s;
  };
  // No size is given here; the surface goes to LoadImage without a Create call.
  log_sheet_ = make(SURFACE_KIND_HEAP, 0, 0);
  if (log_sheet_) host_->LoadImage(log_sheet_, kLogSheetName);
  log_background_ = make(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  glyph_surface_ = make(SURFACE_KIND_DIB, kGlyphSurfaceWidth, kGlyphSurfaceHeight);
  face_surface_ = make(SURFACE_KIND_HEAP, kColourSurfaceWidth, kColourSurfaceHeight);
  shadow_surface_ = make(SURFACE_KIND_HEAP, kColourSurfaceWidth, kColourSurfaceHeight);
  if (glyph_surface_) glyph_surface_->Fill(glyph_clear_colour_, nullptr);
  if (face_surface_) face_surface_->Fill(kFaceSurfaceFirst, nullptr);
  if (shadow_surface_) shadow_surface_->Fill(kShadowSurfaceFirst, nullptr);
}

void TextSystem::EnumerateFonts() {
  // Starting from 0 lets a repeated Init replace the list instead of adding to it.
  g_font_face_count = 0;
  for (const std::string& name : platform::FontFamilies()) {
    if (g_font_face_count >= kFontFaceLimit) break;
    if (IsSkippedFace(name)) continue;
    g_font_faces[g_font_face_count++].Assign(name.c_str());
  }
}

void TextSystem::ReadFontType() {
  FontTypeSettings s;
  // If the file cannot be read, face, size and colour mode keep their present values.
  if (!FontTypeSettings::Read((host_->ProgramFolder() + kFontTypeName).c_str(), &s)) return;
  if (!s.face.empty() && FontInstalled(s.face.c_str())) message_fonts_[0].Assign(s.face.c_str());
  Renderer* r = host_->GetRenderer();
  // The anti-aliased path writes 32-bit pixels: a 16-bit display keeps the keyed path.
  if (s.anti_alias == 1 && r && r->GetPixelFormat() == PIXEL_FORMAT_XRGB32) host_->SetFullColour(1);
  // A size of 0 in the file stands for the default of 24.
  base_size_ = size_ = s.size == 0 ? kDefaultMessageSize : s.size;
  if (s.font_list == 1) {
    // Lines are appended to the log, so the old file is removed first to keep earlier lists out.
    platform::DeleteFile(kFontListName);
    TextLogFile log;
    log.SetPath(kFontListName);
    for (int i = 0; i < g_font_face_count; ++i) log.AppendLine(g_font_faces[i].CStr(), 1);
  }
}

void TextSystem::ReleaseSurfaces() {
  Renderer* r = host_ ? host_->GetRenderer() : nullptr;
  for (DrawSurface** s :
       {&log_sheet_, &log_background_, &glyph_surface_, &face_surface_, &shadow_surface_}) {
    // Without a renderer the surfaces are only forgotten, since they belong to it.
    if (*s && r) r->DestroySurface(*s);
    *s = nullptr;
  }
  FreeLines();
  FreeRunList();
  FreeGlyphList();
}

void TextSystem::FreeRunList() {
  FreeChain(&run_list_);
  // run_ points into the chain just freed and must not outlive it; the glyph pointers below are
  // cleared for the same reason.
  run_ = nullptr;
}

void TextSystem::FreeGlyphList() {
  FreeChain(&glyph_list_);
  glyph_ = nullptr;
  glyph_cursor_ = nullptr;
}

// Returns m even when it was refused: SetMode(5) returns 5 and leaves the mode as it was.
int TextSystem::SetMode(int m) {
  if (m >= 0 && m <= kTextModeLimit) text_mode_ = m;
  return m;
}

void TextSystem::SetSize(int size) { size_ = std::clamp(size, 1, kMaxMessageSize); }

void TextSystem::ResetLine() {
  LogFont& f = font_template_;
  // Clears the fields not set below, such as italic and underline, and any rest of a longer face
  // name.
  std::memset(&f, 0, sizeof f);
  f.height = size_;
  // Half the height, rounded down: 24 gives 12 and so does 25.
  f.width = size_ >> 1;
  f.weight = kNormalWeight;
  f.char_set = kShiftJisCharset;
  SetLogFontFace(&f, message_fonts_[current_font_].CStr());
}

void TextSystem::SetString(const char* text) { SetLogFontFace(&font_template_, text); }

void TextSystem::UseFontNumber(int i) {
  // A number outside the list leaves the template's face unchanged.
  if (i >= 0 && i < message_font_count_) SetLogFontFace(&font_template_, message_fonts_[i].CStr());
}

void TextSystem::AddFontFace(const char* name) {
  if (message_font_count_ >= FONT_LIST_SIZE) return;
  const bool installed = name && FontInstalled(name);
  // A face that is not installed still takes an entry, filled with the face of entry 0, so the
  // numbers of fonts added later do not shift. Once the list is full, further names are ignored.
  message_fonts_[message_font_count_++].Assign(installed ? name : message_fonts_[0].CStr());
}

// Looks only in the list EnumerateFonts built, ignoring case; before that call, and for the faces
// it skips, the answer is 0.
int TextSystem::FontInstalled(const char* name) const {
  if (!name) return 0;
  for (int i = 0; i < g_font_face_count; ++i)
    if (platform::CompareNoCase(g_font_faces[i].CStr(), name) == 0) return 1;
  return 0;
}

void TextSystem::SetFace(const char* name) {
  // This also turns away null, for which FontInstalled returns 0.
  if (!FontInstalled(name)) return;
  message_fonts_[0].Assign(name);
  UseFontNumber(0);
}

// The flag alone is not enough: the glyph surface must exist and be 32-bit, otherwise the keyed
// path applies.
int TextSystem::AntiAliased() const {
  return host_ && host_->FullColour() == 1 && glyph_surface_ &&
                 glyph_surface_->PixelFormat() == PIXEL_FORMAT_XRGB32
             ? 1
             : 0;
}
