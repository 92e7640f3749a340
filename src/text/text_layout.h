// text_layout.h: TextLayout renders CP932 text with upper-case @ markup onto a
// surface of its own: line breaks at the right margin with hanging punctuation
// (kinsoku), optional word wrap for single-byte words, style and pen tags, and
// numbered substitutions. Callers blit the surface with the style's key colour.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "text/font.h"
#include "text/text_style.h"

class DrawSurface;
class Renderer;

constexpr uint16_t LAYOUT_FLAG_HANG = 0x0001;  // limit = right margin - 2w; kinsoku characters hang
constexpr uint16_t LAYOUT_FLAG_WORD_WRAP =
    0x0100;  // a single-byte word that would not fit starts a new line
constexpr uint16_t kLayoutFlagsDefault = 0x0101;

constexpr int SUBSTITUTION_COUNT = 100;
// "、。！？）」": double-byte characters that may hang past the limit.
extern const char* const KINSOKU_DEFAULT;

constexpr uint32_t kLayoutKeyColour = 0xFF00FF;
constexpr uint16_t kLayoutLineHeight = 20;
constexpr uint16_t kLayoutLineGap = 4;
constexpr int kLayoutLineCapacity = 300;

class TextLayout {
 public:
  TextLayout();
  virtual ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Copies the text and expands "@z"/"@Z" substitution markers; 0.
  virtual int SetText(const char* text);
  // Fills the line buffer with the next segment: up to the limit, the end or a tag.
  virtual int LayoutLine();
  // One tag at the position; 7 when the position is not at "@".
  virtual int ParseTag();
  // n characters as decimal digits (others count 0), never past the end.
  virtual int ReadDecimal(int n);
  // Six characters RRGGBB as hexadecimal, returned as COLORREF 0x00BBGGRR.
  virtual uint32_t ReadColour();
  // 1 when the single-byte word at the position would not fit on the line.
  virtual int WordOverflows();
  virtual void Restart();
  virtual void BeginLine();
  virtual void NewLine();
  virtual void EndRender() {}
  // Draws the text at the pen and advances the pen by the line buffer's width; 0.
  virtual int DrawLine(const char* text);
  // 3: null renderer; 2: a side below 1; 19: no surface; else the surface's Create.
  virtual int Attach(Renderer* renderer, int width, int height);
  virtual int Release();
  virtual void SetFlags(uint16_t flags);
  virtual DrawSurface* GetSurface();
  virtual int GetDefaultStyle(TextStyle* style);
  virtual void ResetStyle();
  // 3 for null, 8 when the size field is not 96 (the base style is kept).
  virtual int SetStyle(const TextStyle* style);
  virtual int SetDefaultKinsoku();
  // 3 for null; 2 for an empty text (the list is emptied) or one that is not
  // whole double-byte characters (the list is kept).
  virtual int SetKinsoku(const char* text);
  virtual int ClearAndRender(const char* text);
  // Fills the surface with the base style's key colour; 19 without a surface.
  virtual int Clear();
  virtual int RenderFromTop(const char* text);
  virtual int Render(const char* text);
  virtual int BeginTyping(const char* text);
  // Appends without substitution.
  virtual int AppendText(const char* text);
  // Draws the next character at the pen; 9 when there is no text.
  virtual int TypeNextChar();
  virtual int TypingDone();

  uint16_t Flags() const { return flags_; }
  const TextStyle& BaseStyle() const { return base_; }
  const TextStyle& CurrentStyle() const { return current_; }
  const std::string& Text() const { return text_; }
  const std::string& Line() const { return line_; }
  int Position() const { return position_; }
  bool LineBreakPending() const { return line_break_pending_ != 0; }
  const std::string& Kinsoku() const { return kinsoku_; }

 private:
  // The byte at pos, 0 at and past the end.
  uint8_t At(int pos) const;
  // Moves the position on by n bytes, never past the end.
  void Skip(int n);
  int CharWidth() const { return current_.font.log_font.width; }
  int LineLimit() const;
  bool AtLineStart() const;
  bool InKinsoku(uint8_t lead, uint8_t trail) const;
  int SurfaceWidth() const;
  void ExpandSubstitutions();
  // Tag families; each consumes its letters and arguments.
  void ParseAttributeTag();
  void ParseColourTag();
  void ParseResetTag();
  void ParseLayoutTag();
  void ParseMarginTag();
  void ParseBreakTag();
  void ParsePenTag();
  void ParseSizeTag();
  void ParseSubstitutionTag();
  // The first "@Z"/"@z" + "E"/"e" at a character start from pos; the end when none.
  int FindSubstitutionEnd(int pos) const;
  // The first "@" + marker at a character start from pos; -1 when none.
  int FindMarker(int pos, char marker) const;
  // Reads n bytes as digits of the base (others count 0); a double-byte
  // character cut by the n-th byte is consumed whole.
  uint32_t ReadNumber(int n, int base);

  uint16_t flags_ = kLayoutFlagsDefault;
  std::string kinsoku_;
  int word_end_ = 0;
  int position_ = 0;
  int typing_line_start_ = 0;
  int typing_position_ = 0;
  std::string text_;
  std::string line_;
  int typing_done_ = 0;
  int line_break_pending_ = 0;
  int extra_spacing_ = 0;
  TextStyle base_{};
  TextStyle current_{};
  std::array<std::optional<std::string>, SUBSTITUTION_COUNT> substitutions_;
  Renderer* renderer_ = nullptr;
  DrawSurface* surface_ = nullptr;
  Font font_;
};
