// text_layout.cpp: TextLayout's styles, surface, line breaking and drawing.
#include "text/text_layout.h"

#include <algorithm>
#include <cstring>

#include "graphics/draw_surface.h"
#include "graphics/graphics_error.h"
#include "graphics/renderer.h"
#include "platform/encoding.h"
#include "platform/sj_literal.h"

// Breaks tagged CP932 text into segments and draws them on a surface the layout owns. base_ holds
// the starting style, which Restart copies to current_, the working style and pen position.
// LayoutLine moves position_ past one segment and collects its bytes in line_, leaving the pen
// alone; DrawLine or TypeNextChar then draws them and advances the pen. Render loops over the
// whole text, while BeginTyping and TypeNextChar spread the same work over one character per call.
const char* const KINSOKU_DEFAULT = u8"、。！？）」"_sj;

namespace {

constexpr int kTypingNoText = 9;
constexpr int kNoSurface = kStreamNoPrimary;  // 19: the layout has no surface

bool IsWordChar(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

TextLayout::TextLayout() {
  line_.reserve(kLayoutLineCapacity);
  SetDefaultKinsoku();
  ResetStyle();
  current_ = base_;
}

TextLayout::~TextLayout() { Release(); }

// Positions outside the text read as 0, which callers treat as the end, so they can look one byte
// ahead without a bounds check.
uint8_t TextLayout::At(int pos) const {
  return pos >= 0 && static_cast<size_t>(pos) < text_.size() ? static_cast<uint8_t>(text_[pos]) : 0;
}

void TextLayout::Skip(int n) {
  position_ = std::min(position_ + n, static_cast<int>(text_.size()));
}

int TextLayout::SurfaceWidth() const { return surface_ ? surface_->Width() : 0; }

// Hanging punctuation needs room for one wide character: with a right margin of 400 and a
// character width of 8, the limit is 384.
int TextLayout::LineLimit() const {
  int limit = current_.right_margin;
  if (flags_ & LAYOUT_FLAG_HANG) limit -= 2 * CharWidth();
  return std::max(limit, 0);
}

// Nothing placed on this line yet: a character or word that does not fit here
// never will, so it is placed anyway to keep the layout moving.
bool TextLayout::AtLineStart() const { return line_.empty() && current_.x <= current_.left_margin; }

// Stepping by whole pairs prevents a match made of one character's trail byte and the next one's
// lead byte.
bool TextLayout::InKinsoku(uint8_t lead, uint8_t trail) const {
  for (size_t i = 0; i + 1 < kinsoku_.size(); i += 2)
    if (static_cast<uint8_t>(kinsoku_[i]) == lead && static_cast<uint8_t>(kinsoku_[i + 1]) == trail)
      return true;
  return false;
}

int TextLayout::LayoutLine() {
  uint8_t c = At(position_);
  if (c == 0) return kStreamOk;
  line_.clear();
  // A break found by the previous call is carried out only now, because that call's segment still
  // had to be drawn on the old line.
  if (line_break_pending_) NewLine();
  while (c == '@') {
    ParseTag();
    c = At(position_);
  }
  // Width and limit are taken after the leading tags, so that they reflect any style change those
  // made.
  const int w = CharWidth();
  const int limit = LineLimit();
  int x = current_.x;
  while (!line_break_pending_ && c != 0) {
    if ((flags_ & LAYOUT_FLAG_WORD_WRAP) && WordOverflows() && !AtLineStart()) {
      line_break_pending_ = 1;
      break;
    }
    const bool wide = platform::IsLeadByte(c) && At(position_ + 1) != 0;
    const int len = wide ? 2 : 1;
    const int next = x + (wide ? 2 * w : w);
    // The comparison is strict: with a limit of 384 and a width of 8, a narrow character at x 368
    // fits, but one at 376 would end at 384 and breaks.
    if (next < limit || AtLineStart()) {
      line_.append(text_, position_, len);
      Skip(len);
      x = next;
    } else {
      line_break_pending_ = 1;
      if ((flags_ & LAYOUT_FLAG_HANG) && wide && InKinsoku(c, At(position_ + 1))) {
        line_.append(text_, position_, len);
        Skip(len);
      }
    }
    c = At(position_);
    // A tag ends the segment without a break, so the text before it is drawn in the old style and
    // the next segment continues on the same line.
    if (c == '@') break;
  }
  return kStreamOk;
}

int TextLayout::WordOverflows() {
  // A word is measured once, at its first character; until position_ reaches word_end_ the later
  // characters skip the test.
  if (word_end_ > position_ || !IsWordChar(At(position_))) return 0;
  int end = position_;
  while (IsWordChar(At(end)) || At(end) == '\'' || At(end) == '-') ++end;
  word_end_ = end;
  const int64_t bytes = static_cast<int64_t>(line_.size()) + (end - position_);
  // Each byte counts one pixel more than the character width. Ten bytes on the line plus a
  // five-byte word at width 8 and x 0 give 15 * 9 = 135, which overflows a limit of 135 but not
  // 136.
  return bytes * (CharWidth() + 1) + current_.x >= LineLimit() ? 1 : 0;
}

void TextLayout::Restart() {
  current_ = base_;
  // current_.y is the bottom edge of the text: drawing subtracts the font height again, so
  // different heights on one line share that edge.
  current_.y = static_cast<uint16_t>(current_.y + current_.font.log_font.height);
  position_ = 0;
  word_end_ = 0;
  typing_done_ = 0;
  BeginLine();
}

void TextLayout::BeginLine() {
  current_.x = current_.left_margin;
  current_.line_height = base_.line_height;
  extra_spacing_ = 0;
  line_break_pending_ = 0;
}

// Unlike BeginLine this moves y down and keeps the current line height. Clearing word_end_ lets a
// word pushed to the new line be measured again.
void TextLayout::NewLine() {
  current_.x = current_.left_margin;
  current_.y =
      static_cast<uint16_t>(current_.y + current_.line_gap + current_.line_height + extra_spacing_);
  extra_spacing_ = 0;
  word_end_ = 0;
  line_break_pending_ = 0;
}

int TextLayout::DrawLine(const char* text) {
  font_.SetDesc(&current_.font);
  if (text)
    font_.DrawTextOnSurface(surface_, current_.x, current_.y - current_.font.log_font.height, text);
  // A wide character is two bytes and two cells, so the byte count times the width is the distance
  // drawn.
  current_.x = static_cast<uint16_t>(current_.x + static_cast<int>(line_.size()) * CharWidth());
  return kStreamOk;
}

int TextLayout::Attach(Renderer* renderer, int width, int height) {
  if (!renderer) return kStreamNullArgument;
  if (width < 1 || height < 1) return kStreamOutOfRange;
  // The old surface goes back to the renderer that made it, before renderer_ is replaced.
  if (surface_ && renderer_) renderer_->DestroySurface(surface_);
  surface_ = nullptr;
  renderer_ = renderer;
  DrawSurface* surface = renderer->CreateDrawSurface(SURFACE_KIND_DIB);
  if (!surface) return kNoSurface;
  if (const int err = surface->Create(width, height); err != 0) {
    renderer->DestroySurface(surface);
    return err;
  }
  surface_ = surface;
  // The default right margin is the surface width, so this has to follow the assignment of
  // surface_. It also discards any style set earlier.
  ResetStyle();
  return kStreamOk;
}

int TextLayout::Release() {
  for (auto& s : substitutions_) s.reset();
  if (surface_ && renderer_) renderer_->DestroySurface(surface_);
  surface_ = nullptr;
  return kStreamOk;
}

void TextLayout::SetFlags(uint16_t flags) { flags_ = flags; }

DrawSurface* TextLayout::GetSurface() { return surface_; }

int TextLayout::GetDefaultStyle(TextStyle* style) {
  if (!style) return kStreamNullArgument;
  style->size = kTextStyleSize;
  font_.SetDefaults(&style->font);
  style->key_colour = kLayoutKeyColour;
  style->x = 0;
  style->y = 0;
  style->left_margin = 0;
  style->right_margin = static_cast<uint16_t>(SurfaceWidth());
  style->line_height = kLayoutLineHeight;
  style->line_gap = kLayoutLineGap;
  return kStreamOk;
}

void TextLayout::ResetStyle() { GetDefaultStyle(&base_); }

int TextLayout::SetStyle(const TextStyle* style) {
  if (!style) return kStreamNullArgument;
  if (style->size != kTextStyleSize) return kStreamBadRecordSize;
  // Only base_ changes; current_ takes over the new style at the next Restart.
  base_ = *style;
  return kStreamOk;
}

int TextLayout::SetDefaultKinsoku() { return SetKinsoku(KINSOKU_DEFAULT); }

int TextLayout::SetKinsoku(const char* text) {
  if (!text) return kStreamNullArgument;
  const size_t n = std::strlen(text);
  // An empty text clears the set although it returns an error; the other rejections keep the
  // previous set.
  if (n == 0) {
    kinsoku_.clear();
    return kStreamOutOfRange;
  }
  if (n % 2 != 0) return kStreamOutOfRange;
  for (size_t i = 0; i < n; i += 2)
    if (!platform::IsLeadByte(text[i])) return kStreamOutOfRange;
  kinsoku_.assign(text, n);
  return kStreamOk;
}

int TextLayout::ClearAndRender(const char* text) {
  const int err = Clear();
  if (err != 0) return err;
  return RenderFromTop(text);
}

int TextLayout::Clear() {
  if (!surface_) return kNoSurface;
  return surface_->Fill(base_.key_colour, nullptr);
}

int TextLayout::RenderFromTop(const char* text) {
  if (!text) return kStreamNullArgument;
  Restart();
  return Render(text);
}

int TextLayout::Render(const char* text) {
  if (!text) return kStreamNullArgument;
  SetText(text);
  // Every call either consumes text or leaves a pending break that the next
  // call turns into progress; the bound only guards against a fault in that.
  const size_t bound = 4 * text_.size() + 16;
  for (size_t i = 0; At(position_) != 0 && i < bound; ++i) {
    LayoutLine();
    DrawLine(line_.c_str());
  }
  EndRender();
  return kStreamOk;
}

int TextLayout::BeginTyping(const char* text) {
  if (!text) return kStreamNullArgument;
  Restart();
  SetText(text);
  typing_position_ = 0;
  typing_line_start_ = 0;
  typing_done_ = 0;
  return kStreamOk;
}

int TextLayout::AppendText(const char* text) {
  if (!text) return kStreamNullArgument;
  text_.append(text);
  // position_ still stands at the old end, so typing resumes with the appended text.
  typing_done_ = 0;
  return kStreamOk;
}

int TextLayout::TypeNextChar() {
  if (text_.empty()) return kTypingNoText;
  // A segment's characters are the bytes just before the position; tags and
  // breaks in front of them were taken by LayoutLine.
  const size_t bound = 4 * text_.size() + 16;
  for (size_t i = 0; typing_position_ >= position_ && i < bound; ++i) {
    if (At(position_) == 0) {
      typing_done_ = 1;
      return kStreamOk;
    }
    LayoutLine();
    // If position_ is 14 after a segment of 10 bytes, its first character is at 4. An empty
    // segment leaves both positions equal, and the loop goes on to the next.
    typing_line_start_ = position_ - static_cast<int>(line_.size());
    typing_position_ = typing_line_start_;
  }
  if (typing_position_ >= position_) return kStreamOk;
  const uint8_t c = At(typing_position_);
  const int len = platform::IsLeadByte(c) && typing_position_ + 1 < position_ ? 2 : 1;
  const std::string one = text_.substr(typing_position_, len);
  font_.SetDesc(&current_.font);
  font_.DrawTextOnSurface(surface_, current_.x, current_.y - current_.font.log_font.height,
                          one.c_str());
  current_.x = static_cast<uint16_t>(current_.x + len * CharWidth());
  typing_position_ += len;
  // Finishing is reported together with the last character; if tags still follow it, a later call
  // finds the end.
  if (typing_position_ >= position_ && At(position_) == 0) typing_done_ = 1;
  return kStreamOk;
}

int TextLayout::TypingDone() { return typing_done_; }
