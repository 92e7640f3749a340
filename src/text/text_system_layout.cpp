// text_system_layout.cpp: a message laid out line by line into text runs and
// queued glyphs: the lower-case "@" codes, hanging characters, single-byte
// word wrap, the indent under a speaker and the size-change alignment.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/encoding.h"
#include "platform/sj_literal.h"
#include "text/character_cut.h"
#include "text/text_host.h"
#include "text/text_system.h"

namespace {

constexpr int kFirstLineY = 4;
constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;
// Inserted flag texts may themselves hold "@s" codes: the text is bounded and
// so is the number of insertions, so a flag that names itself ends.
constexpr size_t kMaxLayoutBytes = 4096;
constexpr int kMaxInsertions = 64;
// The single-precision value nearest one third, as "@p" scales the size by it.
constexpr float kThird = 0.33333334f;
constexpr int kMaxCodeSize = 99;  // "@wh" has two digits

// Double-byte characters that may still stand at the end of a full line.
constexpr const char* kHanging[] = {
    u8"」"_sj, u8"。"_sj, u8"）"_sj, u8"っ"_sj, u8"ッ"_sj, u8"ゃ"_sj, u8"ャ"_sj, u8"ゅ"_sj,
    u8"ュ"_sj, u8"』"_sj, u8"　"_sj, u8"？"_sj, u8"！"_sj, u8"♪"_sj,  u8"、"_sj,
};
constexpr int kMaxHanging = 2;

bool IsHanging(const char* c) {
  return std::any_of(std::begin(kHanging), std::end(kHanging),
                     [c](const char* h) { return c[0] == h[0] && c[1] == h[1]; });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

void TextSystem::StartLayout() {
  run_start_x_ = glyph_row_ = line_x_ = indent_ = 0;
  line_y_ = kFirstLineY;
  bold_ = 0;
  italic_ = 0;
  current_font_ = 0;
  if (size_changed_ == 1) size_ = base_size_;
  size_changed_ = 0;
  text_colour_ = default_text_colour_;
  shadow_colour_ = default_shadow_colour_;
  glyph_interval_ = 0;
  wait_code_ = GLYPH_CODE_PLAIN;
  SelectFont();
}

// The face of message font 0 is the template's, so the interpreter's face and
// font-number instructions reach the message window; "@l" picks another entry.
// Measuring and rendering use this one font, so advances and pixels agree.
LogFont TextSystem::BuildLogFont() const {
  LogFont f = font_template_;
  f.height = size_;
  f.width = size_ / 2;
  f.italic = italic_;
  f.weight = AntiAliased() == 1 && bold_ == 1 ? kBoldWeight : kNormalWeight;
  if (current_font_ != 0) SetLogFontFace(&f, message_fonts_[current_font_].CStr());
  return f;
}

// No device context holds a font here: the measuring font is a value, and
// selecting it again replaces it.
void TextSystem::SelectFont() { measure_font_ = BuildLogFont(); }
void TextSystem::ReselectFont() { SelectFont(); }
void TextSystem::UnselectFont() {}

void TextSystem::LayoutText(const char* text, TextRun* run, QueuedGlyph* glyph, int indent_flag) {
  if (!run || !glyph) return;
  layout_text_.assign(text ? text : "");
  layout_text_.resize(CharacterCut(layout_text_.data(), layout_text_.size(), kMaxLayoutBytes));
  run_ = run;
  glyph_ = glyph;
  glyph_->valid = 0;
  run_bytes_ = 0;
  run_->text[0] = '\0';
  indent_flag_ = indent_flag;
  insertions_ = 0;
  size_t i = 0;
  while (LayoutLine(&i)) {}
}

bool TextSystem::LayoutLine(size_t* i) {
  line_x_ = 0;
  run_start_x_ = 0;
  const std::string& t = layout_text_;  // NUL-terminated even after insertions
  // A line takes at least one character, however wide the indent, so the layout moves on.
  while (t[*i] != '\0' && (line_x_ == 0 || indent_ + line_x_ < MESSAGE_WIDTH)) {
    const char c = t[*i];
    if (platform::IsLeadByte(c)) {
      if (t[*i + 1] == '\0') {  // a lead byte without its trail byte is dropped
        ++*i;
        continue;
      }
      PlaceCharacter(&t[*i], 2, true);
      *i += 2;
    } else if (c == '@') {
      if (LayoutCode(i)) return true;
    } else if (!LayoutWord(i)) {
      return true;
    }
  }
  if (t[*i] == '\0') {
    CloseRun();
    run_->valid = 0;
    glyph_row_ += size_;
    line_y_ += size_;
    return false;
  }
  for (int k = 0; k < kMaxHanging; ++k) {
    if (!platform::IsLeadByte(t[*i]) || t[*i + 1] == '\0' || !IsHanging(&t[*i])) break;
    PlaceCharacter(&t[*i], 2, false);
    *i += 2;
  }
  LineBreak(size_ + 2, Indent::kBySpeaker);
  return true;
}

bool TextSystem::LayoutWord(size_t* i) {
  const std::string& t = layout_text_;
  size_t end = *i;
  int width = 0;
  while (t[end] != '\0' && t[end] != ' ' && t[end] != '@' && !platform::IsLeadByte(t[end])) {
    width += GlyphAdvance(measure_font_, &t[end], nullptr, 1);
    ++end;
  }
  if (indent_ + line_x_ + width > MESSAGE_WIDTH) {
    if (line_x_ > 0) {
      LineBreak(size_, Indent::kBySpeaker);
      return false;
    }
    // Wider than a whole line: what fits stays here and the rest follows on
    // the next lines, so the layout always moves on.
    do {
      PlaceCharacter(&t[*i], 1, true);
      ++*i;
    } while (*i < end && indent_ + line_x_ < MESSAGE_WIDTH);
    return true;
  }
  for (; *i < end; ++*i) PlaceCharacter(&t[*i], 1, true);
  if (t[*i] == ' ') {
    PlaceCharacter(&t[*i], 1, true);
    ++*i;
  }
  return true;
}

// The codes in the order they are tested after the "@"; each handler runs
// with the position past its letters and answers whether the line broke.
struct LayoutCodes {
  using Handler = bool (*)(TextSystem& t, size_t* i);
  struct Row {
    const char* letters;
    Handler apply;
    bool letter_is_text;  // only the "@" is consumed; the letter is laid out
  };

  static bool Break(TextSystem& t, int advance, TextSystem::Indent indent) {
    t.LineBreak(advance, indent);
    return true;
  }
  static bool NewLine(TextSystem& t, size_t*) {
    return Break(t, t.size_ + 1, TextSystem::Indent::kBySpeaker);
  }
  static bool Interval(TextSystem& t, size_t* i) {
    t.CloseRun();
    t.glyph_interval_ = std::max(0, t.ReadNumber(i, 4));
    return false;
  }
  static bool Typed(TextSystem& t, size_t*) {
    t.instant_ = 0;
    return Break(t, t.size_, TextSystem::Indent::kKeep);
  }
  static bool HalfLine(TextSystem& t, size_t*) {
    return Break(t, t.size_ / 2, TextSystem::Indent::kKeep);
  }
  static bool ThirdLine(TextSystem& t, size_t*) {
    return Break(t, static_cast<int>(static_cast<float>(t.size_) * kThird),
                 TextSystem::Indent::kKeep);
  }
  static bool FontNumber(TextSystem& t, size_t* i) {
    t.CloseRun();
    const int n = t.ReadNumber(i, 2);
    if (n >= 0 && n < t.message_font_count_) t.current_font_ = n;
    t.ReselectFont();
    return false;
  }
  static bool Bold(TextSystem& t, size_t*) {
    t.CloseRun();
    t.bold_ = 1;
    t.ReselectFont();
    return false;
  }
  static bool TextColour(TextSystem& t, size_t* i) {
    t.CloseRun();
    t.text_colour_ = t.ReadColour(i);
    return false;
  }
  static bool ShadowColour(TextSystem& t, size_t* i) {
    t.CloseRun();
    t.shadow_colour_ = t.ReadColour(i);
    return false;
  }
  static bool Close(TextSystem& t, size_t*) {
    t.CloseRun();
    return false;
  }
  static bool Size(TextSystem& t, size_t* i) {
    t.CloseRun();
    t.size_ = std::clamp(t.ReadNumber(i, 2), 1, kMaxCodeSize);
    t.glyph_row_ += t.size_;
    t.size_changed_ = 1;
    t.ReselectFont();
    return false;
  }
  static bool Italic(TextSystem& t, size_t*) {
    t.CloseRun();
    t.italic_ = 1;
    return false;
  }
  template <char kKind>
  static bool Insert(TextSystem& t, size_t* i) {
    t.CloseRun();
    std::string value;
    t.FlagReference(kKind, t.ReadNumber(i, 3), &value);
    t.InsertAt(*i, value);
    return false;
  }
  static bool WaitMark(TextSystem& t, size_t*) {
    t.wait_code_ = GLYPH_CODE_WAIT;
    t.CloseRun();
    return false;
  }
  static bool Reset(TextSystem& t, size_t*) {
    t.CloseRun();
    t.glyph_row_ += t.size_;
    t.text_colour_ = t.default_text_colour_;
    t.shadow_colour_ = t.default_shadow_colour_;
    t.size_ = t.base_size_;
    t.bold_ = t.glyph_interval_ = t.size_changed_ = t.current_font_ = 0;
    t.italic_ = 0;
    t.wait_code_ = GLYPH_CODE_PLAIN;
    t.ReselectFont();
    return false;
  }

  static constexpr Row kRows[] = {
      {"n", NewLine, false},     {"ms", Interval, false},   {"m", Typed, false},
      {"h", HalfLine, false},    {"p", ThirdLine, false},   {"l", FontNumber, false},
      {"b", Bold, false},        {"cc", TextColour, false}, {"cs", ShadowColour, false},
      {"c", Close, true},        {"wh", Size, false},       {"i", Italic, false},
      {"s", Insert<'s'>, false}, {"f", Insert<'f'>, false}, {"g", Insert<'g'>, false},
      {"kw", WaitMark, false},   {"r", Reset, false},
  };
};

bool TextSystem::LayoutCode(size_t* i) {
  const char* at = layout_text_.c_str() + *i + 1;
  for (const LayoutCodes::Row& row : LayoutCodes::kRows) {
    const size_t n = std::strlen(row.letters);
    if (std::strncmp(at, row.letters, n) != 0) continue;
    *i += row.letter_is_text ? 1 : 1 + n;
    return row.apply(*this, i);
  }
  *i += 1;  // not a code: the "@" is dropped and what follows is text
  return false;
}

int TextSystem::ReadNumber(size_t* i, int digits) const {
  char buffer[8] = {};
  for (int k = 0; k < digits && layout_text_[*i] != '\0'; ++k) buffer[k] = layout_text_[(*i)++];
  return std::atoi(buffer);
}

uint32_t TextSystem::ReadColour(size_t* i) const {
  int v[6] = {};
  for (int& d : v)
    if (layout_text_[*i] != '\0') d = HexDigit(layout_text_[(*i)++]);
  const uint32_t r = v[0] * 16 + v[1], g = v[2] * 16 + v[3], b = v[4] * 16 + v[5];
  return r | g << 8 | b << 16;
}

void TextSystem::InsertAt(size_t at, const std::string& value) {
  if (value.empty() || insertions_ >= kMaxInsertions) return;
  if (layout_text_.size() + value.size() > kMaxLayoutBytes) return;
  layout_text_.insert(at, value);
  ++insertions_;
}

void TextSystem::PlaceCharacter(const char* bytes, int n, bool align) {
  // A full run text closes, and the next run starts at this character.
  if (run_bytes_ + n > kRunTextSize - 1) CloseRun();
  std::memcpy(run_->text + run_bytes_, bytes, static_cast<size_t>(n));
  run_bytes_ += n;
  run_->text[run_bytes_] = '\0';
  const int advance = GlyphAdvance(measure_font_, bytes, nullptr, n == 1 ? 1 : 0);
  QueuedGlyph& g = *glyph_;
  g.source_x = line_x_;
  g.source_y = glyph_row_;
  g.width = advance;
  g.height = size_;
  g.dest_x = indent_ + line_x_;
  g.dest_y = line_y_;
  if (align && size_changed_ == 1 && size_ != base_size_) {
    g.dest_y = line_y_ - size_ + base_size_;
    if (size_ > base_size_) g.dest_y += size_ / 10;
  }
  g.valid = 1;
  g.instant = instant_;
  g.face_colour = text_colour_;
  g.shadow_colour = shadow_colour_;
  g.interval = glyph_interval_;
  g.code = wait_code_;
  wait_code_ = GLYPH_CODE_PLAIN;
  if (!g.next) g.next = NewGlyph();
  glyph_ = g.next;
  glyph_->valid = 0;
  line_x_ += advance;
}

void TextSystem::CloseRun() {
  TextRun& r = *run_;
  r.x = run_start_x_;
  run_start_x_ = line_x_;
  r.row = glyph_row_;
  r.bold = bold_;
  r.text_colour = text_colour_;
  r.shadow_colour = shadow_colour_;
  r.font = BuildLogFont();
  r.valid = 1;
  if (!r.next) r.next = NewRun();
  run_ = r.next;
  run_->valid = 0;
  run_->text[0] = '\0';
  run_bytes_ = 0;
}

void TextSystem::LineBreak(int advance, Indent indent) {
  CloseRun();
  glyph_row_ += size_;
  line_y_ += advance;
  line_x_ = 0;
  if (indent == Indent::kBySpeaker) indent_ = indent_flag_ == 1 ? IndentWidth() : 0;
}

int TextSystem::IndentWidth() { return GlyphAdvance(measure_font_, u8"「"_sj); }
