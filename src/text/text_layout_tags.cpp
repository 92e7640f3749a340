// text_layout_tags.cpp: TextLayout's upper-case @ tags, their numeric
// arguments and the numbered substitutions.
#include "text/text_layout.h"

#include <algorithm>

#include "graphics/draw_surface.h"
#include "graphics/graphics_error.h"
#include "platform/encoding.h"

namespace {

// Expansion stops here: substitutions may name each other in a cycle.
constexpr int kMaxSubstitutionSteps = 1000;
// Upper limit for text_ in bytes; an insertion that would pass it is not made, and the markers
// still in the text stay there.
constexpr size_t kMaxExpandedBytes = 65536;
constexpr int kMaxDigits = 9;  // the tags read at most three; more would overflow

// Only ASCII letters change; bytes from 0x80 up come back as they are, so a lead byte cannot match
// a tag letter.
uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }
bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// A byte that is no digit of the base counts as 0, so a malformed argument still takes its fixed
// width: "1x3" read as decimal gives 103.
int DigitValue(uint8_t c, int base) {
  if (IsDigit(c)) return c - '0';
  if (base == 16 && Upper(c) >= 'A' && Upper(c) <= 'F') return Upper(c) - 'A' + 10;
  return 0;
}

// The four attributes the "@A" tags switch.
struct AttributeTag {
  uint8_t letter;
  // Returns a reference into the style it is given, so one table serves for setting and clearing
  // an attribute.
  uint8_t& (*field)(TextStyle&);
};

constexpr AttributeTag kAttributeTags[] = {
    {'B', [](TextStyle& s) -> uint8_t& { return s.font.bold; }},
    {'I', [](TextStyle& s) -> uint8_t& { return s.font.log_font.italic; }},
    {'S', [](TextStyle& s) -> uint8_t& { return s.font.shadow; }},
    {'U', [](TextStyle& s) -> uint8_t& { return s.font.log_font.underline; }},
};

}  // namespace

// Null is stored as an empty text, and position_ is not touched. Markers are expanded from
// definitions that ParseSubstitutionTag stored earlier; an "@ZS" inside this text is only stored
// once layout reaches it.
int TextLayout::SetText(const char* text) {
  text_.assign(text ? text : "");
  ExpandSubstitutions();
  return kStreamOk;
}

// Steps by whole characters because 0x40, the code of "@", is also a valid CP932 trail byte, and a
// bytewise search would find markers inside double-byte characters. A lone lead byte at the end
// counts as one byte.
int TextLayout::FindMarker(int pos, char marker) const {
  const int n = static_cast<int>(text_.size());
  for (int i = pos; i < n;) {
    if (text_[i] == '@' && At(i + 1) == static_cast<uint8_t>(marker)) return i;
    i += platform::IsLeadByte(text_[i]) && i + 1 < n ? 2 : 1;
  }
  return -1;
}

void TextLayout::ExpandSubstitutions() {
  int from = 0;
  // Number of the substitution inserted last. It is not inserted twice running, so a text that
  // contains its own marker does not grow into itself; cycles through several numbers are ended by
  // the step limit.
  int remembered = -1;
  for (int steps = 0; steps < kMaxSubstitutionSteps;) {
    int at = FindMarker(from, 'z');
    if (at < 0) at = FindMarker(from, 'Z');
    if (at < 0) return;
    // Only a marker with two digits is a reference, as "@z07" for entry 7; "@ZS" and "@ZE" fail
    // this test and stay for the tag parser.
    if (IsDigit(At(at + 2)) && IsDigit(At(at + 3))) {
      const int d = (At(at + 2) - '0') * 10 + (At(at + 3) - '0');
      const auto& sub = substitutions_[d];
      if (d != remembered && sub) {
        // Tested before the replacement. The four marker bytes were just found in the text, so the
        // unsigned subtraction cannot wrap.
        if (text_.size() - 4 + sub->size() > kMaxExpandedBytes) return;
        text_.replace(static_cast<size_t>(at), 4, *sub);
        remembered = d;
        // The inserted text may hold markers of its own, so the search starts again from the
        // beginning. Only insertions count as steps; the other path always moves from forward.
        from = 0;
        ++steps;
        continue;
      }
    }
    from = at + 2;
  }
}

// Bytes past the end read as 0, so a lone "5" at the end of the text gives 500 for n = 3. If the
// n-th byte is a lead byte, its trail byte is skipped too: "12" and a double-byte character give
// 120 and consume four bytes.
uint32_t TextLayout::ReadNumber(int n, int base) {
  uint32_t value = 0;
  bool in_trail = false;
  for (int k = 0; k < n; ++k) {
    const uint8_t c = At(position_ + k);
    // A trail byte can equal a letter such as "A", which would otherwise count as a hexadecimal
    // digit.
    value = value * static_cast<uint32_t>(base) +
            static_cast<uint32_t>(in_trail ? 0 : DigitValue(c, base));
    in_trail = !in_trail && platform::IsLeadByte(c);
  }
  Skip(n + (in_trail ? 1 : 0));
  return value;
}

// For n of 0 or less nothing is consumed; above kMaxDigits only nine characters are.
int TextLayout::ReadDecimal(int n) {
  return n > 0 ? static_cast<int>(ReadNumber(std::min(n, kMaxDigits), 10)) : 0;
}

// Swaps the red and blue bytes: "FF8000" is read as 0xFF8000 and returned as 0x000080FF.
uint32_t TextLayout::ReadColour() {
  const uint32_t rgb = ReadNumber(6, 16);
  return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Consumes the "@" and leaves the position on the family letter, which each family parser expects
// there. The parsers look ahead with At and skip only what they recognise, so that the rest can be
// drawn.
int TextLayout::ParseTag() {
  if (At(position_) != '@') return kStreamNotApplicable;
  Skip(1);
  struct TagFamily {
    uint8_t letter;
    void (TextLayout::*parse)();
  };
  static constexpr TagFamily kFamilies[] = {
      {'A', &TextLayout::ParseAttributeTag},    {'C', &TextLayout::ParseColourTag},
      {'L', &TextLayout::ParseLayoutTag},       {'M', &TextLayout::ParseMarginTag},
      {'N', &TextLayout::ParseBreakTag},        {'P', &TextLayout::ParsePenTag},
      {'R', &TextLayout::ParseResetTag},        {'S', &TextLayout::ParseSizeTag},
      {'Z', &TextLayout::ParseSubstitutionTag},
  };
  const uint8_t letter = Upper(At(position_));
  for (const auto& family : kFamilies) {
    if (family.letter == letter) {
      (this->*family.parse)();
      break;
    }
  }
  // Any other letter is left to be drawn as text.
  return kStreamOk;
}

// "@AB" switches bold on, "@ABE" switches it off and "@AE" clears all four attributes. An E
// directly after the attribute letter is always read as the off switch. With an unknown second
// letter nothing more is consumed.
void TextLayout::ParseAttributeTag() {
  const uint8_t second = Upper(At(position_ + 1));
  if (second == 'E') {
    for (const auto& tag : kAttributeTags) tag.field(current_) = 0;
    Skip(2);
    return;
  }
  for (const auto& tag : kAttributeTags) {
    if (tag.letter != second) continue;
    const bool off = Upper(At(position_ + 2)) == 'E';
    tag.field(current_) = off ? 0 : 1;
    Skip(off ? 3 : 2);
    return;
  }
}

void TextLayout::ParseColourTag() {
  // S is not a hexadecimal digit, so "@CS" cannot be confused with the first digit of a text
  // colour.
  if (Upper(At(position_ + 1)) == 'S') {
    Skip(2);
    current_.font.shadow_colour = ReadColour();
  } else {
    Skip(1);
    current_.font.text_colour = ReadColour();
  }
}

void TextLayout::ParseLayoutTag() {
  const uint8_t second = Upper(At(position_ + 1));
  if (second != 'C' && second != 'D' && second != 'H') return;
  Skip(2);
  // For C the value is a column in current character widths: "@LC010" with a width of 12 puts x at
  // 120.
  const int v = ReadDecimal(3);
  if (second == 'C')
    current_.x = static_cast<uint16_t>(v * CharWidth());
  else if (second == 'D')
    current_.line_gap = static_cast<uint16_t>(v);
  else
    current_.line_height = static_cast<uint16_t>(v);
}

void TextLayout::ParseMarginTag() {
  const uint8_t second = Upper(At(position_ + 1));
  if (second == 'E') {
    Skip(2);
    current_.left_margin = 0;
    current_.right_margin = static_cast<uint16_t>(SurfaceWidth());
  } else if (second == 'L' || second == 'R') {
    Skip(2);
    const auto v = static_cast<uint16_t>(ReadDecimal(3));
    (second == 'L' ? current_.left_margin : current_.right_margin) = v;
  }
}

void TextLayout::ParseBreakTag() {
  const uint8_t second = Upper(At(position_ + 1));
  // Every "@N" form requests a line break, even one with an unknown second letter, which then
  // stays in the text because only the N is consumed.
  line_break_pending_ = 1;
  const int w = CharWidth();
  // 64 bits: a long appended text times a wide font passes the int range.
  const int64_t text_width = static_cast<int64_t>(text_.size()) * w;
  const int x = current_.x, right = current_.right_margin;
  switch (second) {
    case 'A':
      Skip(2);
      extra_spacing_ = ReadDecimal(3);
      return;
    case 'H':
      Skip(2);
      extra_spacing_ = current_.font.log_font.height / 2;
      return;
    // The alignment tags compute a pen x that the line break then resets.
    case 'C':
      Skip(2);
      current_.x = static_cast<uint16_t>((right + x) / 2 - text_width / 2);
      return;
    case 'M':
      Skip(2);
      current_.x = static_cast<uint16_t>((right - w + x) / 2 - text_width / 2);
      return;
    case 'R':
      Skip(2);
      current_.x = static_cast<uint16_t>(right - text_width);
      return;
    default: Skip(1);
  }
}

void TextLayout::ParsePenTag() {
  const uint8_t second = Upper(At(position_ + 1));
  const bool known = second == 'D' || second == 'U' || second == 'R' || second == 'L';
  if (!known) {
    // Both letters go; a double-byte second character goes whole.
    Skip(1 + (platform::IsLeadByte(At(position_ + 1)) && At(position_ + 2) != 0 ? 2 : 1));
    return;
  }
  Skip(2);
  // The value is 0 to 999 and the pen is 16-bit, so a move past the edge wraps: x = 5 moved left
  // by 10 becomes 65531.
  const int v = ReadDecimal(3);
  if (second == 'D')
    current_.y = static_cast<uint16_t>(current_.y + v);
  else if (second == 'U')
    current_.y = static_cast<uint16_t>(current_.y - v);
  else if (second == 'R')
    current_.x = static_cast<uint16_t>(current_.x + v);
  else
    current_.x = static_cast<uint16_t>(current_.x - v);
}

void TextLayout::ParseResetTag() {
  Skip(1);
  // The pen survives the reset so that text goes on where it was; font, colours, margins and line
  // spacing return to the base style.
  const uint16_t x = current_.x, y = current_.y;
  current_ = base_;
  current_.x = x;
  current_.y = y;
}

void TextLayout::ParseSizeTag() {
  const uint8_t second = Upper(At(position_ + 1));
  LogFont& f = current_.font.log_font;
  if (second == 'H' || second == 'W') {
    Skip(2);
    (second == 'H' ? f.height : f.width) = ReadDecimal(3);
  } else {
    // The short form sets both sides, with the width half the height: "@S024" gives height 24 and
    // width 12.
    Skip(1);
    const int v = ReadDecimal(3);
    f.height = v;
    f.width = v / 2;
  }
}

// Either letter case ends a definition. Returning the text's length when there is no end marker
// makes an open definition run to the end of the text.
int TextLayout::FindSubstitutionEnd(int pos) const {
  const int n = static_cast<int>(text_.size());
  for (int i = pos; i < n;) {
    if (text_[i] == '@' && Upper(At(i + 1)) == 'Z' && Upper(At(i + 2)) == 'E') return i;
    i += platform::IsLeadByte(text_[i]) && i + 1 < n ? 2 : 1;
  }
  return n;
}

// "@ZS05" stores the text up to "@ZE" as entry 5 without drawing it; the entry stays available to
// later SetText calls.
void TextLayout::ParseSubstitutionTag() {
  const uint8_t second = Upper(At(position_ + 1));
  if (second == 'S') {
    Skip(2);
    const int number = ReadDecimal(2);  // two digits: always 0..99
    const int end = FindSubstitutionEnd(position_);
    substitutions_[number] =
        text_.substr(static_cast<size_t>(position_), static_cast<size_t>(end - position_));
    // Stops on the "@" of the end marker, which the next ParseTag call consumes through the E
    // branch below.
    position_ = end;
  } else if (second == 'E') {
    Skip(2);
  } else {
    // A marker whose substitution did not exist: the letter and two characters.
    Skip(1);
    for (int k = 0; k < 2; ++k)
      Skip(platform::IsLeadByte(At(position_)) && At(position_ + 1) != 0 ? 2 : 1);
  }
}
