// text_system.h: TextSystem, the message window: message fonts and
// fonttype.txt, the lower-case "@" layout of a message into text runs and
// queued glyphs, their rendering and step-by-step drawing, the 51-line message
// history with variable expansion, and the message log view.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/string.h"
#include "graphics/surface_rect.h"
#include "platform/glyphs.h"
#include "text/log_font.h"
#include "text/text_records.h"

class DrawSurface;
class TextHost;

constexpr int MESSAGE_WIDTH = 860;
constexpr int HISTORY_SIZE = 51;
constexpr int FONT_LIST_SIZE = 100;
constexpr int kTextModeLimit = 4;
constexpr int kDefaultMessageSize = 24;
constexpr int kMaxMessageSize = 255;
constexpr SurfaceRect kMessageArea{0, 636, 1024, 768};
constexpr SurfaceRect kDefaultTextRect{10, 636, 1024, 768};

class TextSystem {
 public:
  TextSystem();
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;
  virtual ~TextSystem();

  // Wired at start-up; without a host nothing is drawn, expanded or played.
  void SetHost(TextHost* host) { host_ = host; }

  // ---- Start-up, fonts and modes (text_system.cpp).
  // Surfaces, the first chain records, the face list and fonttype.txt; 1, or 0 without a host.
  int Init();
  void ReleaseSurfaces();
  void FreeRunList();
  void FreeGlyphList();
  // Text mode := m for 0..4; returns m.
  int SetMode(int m);
  void ResetLine();
  void SetString(const char* text);
  void UseFontNumber(int i);
  void AddFontFace(const char* name);
  int FontInstalled(const char* name) const;
  void SetFace(const char* name);
  // The interpreter's font size (kept within 1..255); ResetLine makes the template follow.
  void SetSize(int size);

  // ---- Layout (text_system_layout.cpp).
  // Lays out the text from the given records on, one line after another.
  void LayoutText(const char* text, TextRun* run, QueuedGlyph* glyph, int indent_flag);
  // Renders every valid run into the glyph surface; index 0 keeps the run colours.
  void RenderLayout(int index);

  // ---- Glyphs and pages (text_system_render.cpp).
  // Coverage of the text as opaque grey pixels into a 32-bit surface, the top
  // of the cell at (x, y); pixels outside the surface are not written.
  int DrawGlyphString(const LogFont& font, int x, int y, const char* text, DrawSurface* surface);
  // The advance of the character at ch (a lead byte takes its trail byte).
  int GlyphAdvance(const LogFont& font, const char* ch, platform::GlyphAbc* abc = nullptr,
                   int single_byte = 0);
  void BeginPage(DrawSurface* target = nullptr, int style = 0);
  // The next step of the page: 1 while glyphs remain. Index -1: the last laid out.
  int DrawQueuedGlyphs(DrawSurface* target, int index = -1, int ignored = 0);
  static void DrawNothing(int, int, int, int, int, int) {}

  // ---- History and expansion (text_system_history.cpp, text_system_expand.cpp).
  void PushMessage(const char* voice, const char* speaker, const char* text, std::string* name_out);
  void ReplaceNewestEntry(const char* voice, const char* speaker, const char* text);
  void FreeLines();
  void PlayLineVoice(int i);
  void ExpandVariables(const char* text, String* out);
  // 1 when laid out, -1 for an index outside 0..50 or an empty entry.
  int RenderHistoryLine(int index);

  // ---- The message log (text_system_log.cpp).
  void InitLogScreen();
  void DrawLogPage(int ignored = 0);
  void DrawLogFrame(DrawSurface* target, int highlighted, int ignored1 = 0, int ignored2 = 0);
  void DragLogScrollbar();
  void PlayLogVoiceForKey(int index);
  void SetDefaultWindowRect() { text_rect_ = kDefaultTextRect; }
  static void LogCallbackNop(int, int, int, int) {}
  void LogScrollToFirst() { log_scroll_ = 0; }
  void LogScrollStep();
  void LogScrollToLast();
  // Kept within 0..LogScrollMax().
  void SetLogScroll(int scroll);
  // The largest log scroll: the oldest page fills the four rows.
  int LogScrollMax() const;

  // ---- State the screens read.
  int page_ready() const { return page_ready_; }
  // The output switch: 0 while a loaded game rebuilds its page.
  void SetPageReady(int ready) { page_ready_ = ready; }
  const SurfaceRect& message_area() const { return message_area_; }
  const SurfaceRect& text_rect() const { return text_rect_; }
  int text_mode() const { return text_mode_; }
  int size() const { return size_; }
  int base_size() const { return base_size_; }
  int last_index() const { return last_index_; }
  int log_scroll() const { return log_scroll_; }
  int log_count() const { return log_count_; }
  const LogFont& font_template() const { return font_template_; }
  const String& message_font(int i) const { return message_fonts_[i]; }
  int message_font_count() const { return message_font_count_; }
  // Null when the entry has none, or the index is outside the history.
  const char* HistoryVoice(int i) const;
  const char* HistorySpeaker(int i) const;
  const char* HistoryText(int i) const;
  const TextRun* run_list() const { return run_list_; }
  const QueuedGlyph* glyph_list() const { return glyph_list_; }
  const QueuedGlyph* glyph_cursor() const { return glyph_cursor_; }
  DrawSurface* glyph_surface() const { return glyph_surface_; }
  DrawSurface* log_background() const { return log_background_; }
  // 1 when glyphs go by coverage masks: the full-colour flag on a 32-bit glyph surface.
  int AntiAliased() const;

 private:
  friend struct LayoutCodes;
  struct HistoryEntry {
    std::optional<std::string> voice;
    std::optional<std::string> speaker;
    std::optional<std::string> text;
  };
  // How a line break sets the indent of the next line.
  enum class Indent { kKeep, kBySpeaker };

  // text_system.cpp
  void CreateSurfaces();
  void ReadFontType();
  void EnumerateFonts();
  TextRun* NewRun();
  QueuedGlyph* NewGlyph();
  template <class T>
  T* Allocate();

  // text_system_layout.cpp
  void StartLayout();
  LogFont BuildLogFont() const;
  void SelectFont();
  void ReselectFont();
  void UnselectFont();
  // One line from position i; false when the text ended.
  bool LayoutLine(size_t* i);
  // One "@" code at i (the "@" itself); true when it broke the line.
  bool LayoutCode(size_t* i);
  // The single-byte word at i; false when it moved to the next line.
  bool LayoutWord(size_t* i);
  void PlaceCharacter(const char* bytes, int n, bool align);
  void CloseRun();
  void LineBreak(int advance, Indent indent);
  int ReadNumber(size_t* i, int digits) const;
  uint32_t ReadColour(size_t* i) const;
  void InsertAt(size_t at, const std::string& value);
  int IndentWidth();

  // text_system_render.cpp
  void DrawGlyph(DrawSurface* target, const QueuedGlyph& g);
  void RenderRunKeyed(const TextRun& run, int index);

  // text_system_history.cpp
  void StoreSaveComment(const char* speaker, const std::string& text);
  void ShowTooLongBox(const std::string& text);
  void FlagReference(char kind, int number, std::string* out);

  // text_system_log.cpp
  void DrawLogSprite(DrawSurface* screen, int index, bool lit);
  void DrawVoiceButton(DrawSurface* screen, int row, bool lit);

  TextHost* host_ = nullptr;
  int last_index_ = 0;
  LogFont font_template_{};
  int base_size_ = kDefaultMessageSize;
  SurfaceRect message_area_ = kMessageArea;
  SurfaceRect text_rect_ = kDefaultTextRect;
  DrawSurface* log_sheet_ = nullptr;
  DrawSurface* log_background_ = nullptr;
  DrawSurface* glyph_surface_ = nullptr;
  DrawSurface* face_surface_ = nullptr;
  DrawSurface* shadow_surface_ = nullptr;
  int page_ready_ = 1;
  int text_mode_ = 0;
  int glyph_interval_ = 0;
  HistoryEntry history_[HISTORY_SIZE];
  TextRun* run_list_ = nullptr;
  QueuedGlyph* glyph_list_ = nullptr;
  QueuedGlyph* glyph_cursor_ = nullptr;
  int run_start_x_ = 0;
  int glyph_row_ = 0;
  int line_x_ = 0;
  int line_y_ = 0;
  int indent_ = 0;
  int size_ = kDefaultMessageSize;
  int bold_ = 0;
  uint8_t italic_ = 0;
  int instant_ = 0;
  uint32_t text_colour_ = 0xFFFFFF;
  uint32_t shadow_colour_ = 0x888888;
  uint32_t default_text_colour_ = 0xFFFFFF;
  uint32_t default_shadow_colour_ = 0x444444;
  int size_changed_ = 0;
  int wait_code_ = GLYPH_CODE_PLAIN;
  String message_fonts_[FONT_LIST_SIZE];
  int message_font_count_ = 1;
  int current_font_ = 0;
  LogFont measure_font_{};  // the font "selected" for measuring
  uint32_t glyph_clear_colour_ = 0xFFFF00FF;
  uint32_t shadow_fill_cache_ = 0x444444;
  uint32_t face_fill_cache_ = 0xFFFFFF;
  int colour_surface_side_ = 0;
  int log_scroll_ = 0;
  int log_count_ = 0;

  // The layout under way.
  std::string layout_text_;
  TextRun* run_ = nullptr;
  QueuedGlyph* glyph_ = nullptr;
  int run_bytes_ = 0;
  int indent_flag_ = 0;
  int insertions_ = 0;
};
