// edit_line.cpp: EditLine's keys.
#include "platform/edit_line.h"

#include <algorithm>

#include "platform/encoding.h"

namespace platform {

namespace {

constexpr int kVkBack = 8;
constexpr int kVkEnd = 35;
constexpr int kVkHome = 36;
constexpr int kVkLeft = 37;
constexpr int kVkRight = 39;
constexpr int kVkDelete = 46;

// The keys outside the letter and digit rows that type something.
struct KeyCharacter {
  int vk;
  char plain;
  char shifted;
};
// Codes 96 to 111 are the numeric keypad, which types the same with and without Shift.
constexpr KeyCharacter kKeyCharacters[] = {
    {32, ' ', ' '},  {96, '0', '0'},   {97, '1', '1'},  {98, '2', '2'},  {99, '3', '3'},
    {100, '4', '4'}, {101, '5', '5'},  {102, '6', '6'}, {103, '7', '7'}, {104, '8', '8'},
    {105, '9', '9'}, {106, '*', '*'},  {107, '+', '+'}, {109, '-', '-'}, {110, '.', '.'},
    {111, '/', '/'}, {186, ';', ':'},  {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
    {190, '.', '>'}, {191, '/', '?'},  {192, '`', '~'}, {219, '[', '{'}, {220, '\\', '|'},
    {221, ']', '}'}, {222, '\'', '"'},
};
// Indexed by the digit's value, hence ')' for 0 in front: Shift with '2' reads index 2, '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

}  // namespace

char EditLine::CharacterOf(int vk, bool shift) {
  // Letter key codes equal the capital's ASCII value, so only the unshifted case needs converting:
  // 65 - 65 + 97 gives 'a'. Caps Lock plays no part.
  if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk - 'A' + 'a');
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : static_cast<char>(vk);
  for (const KeyCharacter& k : kKeyCharacters)
    if (k.vk == vk) return shift ? k.shifted : k.plain;
  return 0;
}

// Rounds pos down to the start of a character. The walk begins at 0 because a CP932 trail byte can
// have a lead byte's value, so a byte alone does not tell which it is. With a two-byte character
// first, pos 1 gives 0 and pos 2 stays 2.
size_t EditLine::Boundary(size_t pos) const {
  pos = std::min(pos, text_.size());
  size_t i = 0;
  while (i < pos) {
    const size_t next = Next(i);
    if (next > pos) break;
    i = next;
  }
  return i;
}

size_t EditLine::Next(size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  // A lead byte at the very end counts as one byte, so the result never passes the text's size.
  const size_t step = IsLeadByte(text_[pos]) && pos + 1 < text_.size() ? 2 : 1;
  return pos + step;
}

// Gives the start of the last character that begins before pos, and 0 for pos 0.
size_t EditLine::Previous(size_t pos) const {
  size_t i = 0, last = 0;
  while (i < pos) {
    last = i;
    i = Next(i);
  }
  return last;
}

void EditLine::SetText(const std::string& text) {
  text_ = text.substr(0, kMaxBytes);
  // A lead byte cut from its trail byte would start a broken character.
  text_.resize(Boundary(text_.size()));
  // Previous tells a lone lead byte from a trail byte of the same value. In 0x83 0x83 the last
  // character starts at 0, not 1, so both bytes stay; a single 0x83 is dropped.
  if (!text_.empty() && IsLeadByte(text_.back()) && Previous(text_.size()) == text_.size() - 1)
    text_.pop_back();
  caret_ = anchor_ = text_.size();
}

void EditLine::Select(int first, int last) {
  const size_t end = text_.size();
  // first may lie after last: the caret then stands before the anchor, and SelectionStart and
  // SelectionEnd put them in order.
  anchor_ = Boundary(first < 0 ? 0 : static_cast<size_t>(first));
  caret_ = last < 0 ? end : Boundary(static_cast<size_t>(last));
}

void EditLine::Erase(size_t from, size_t to) {
  text_.erase(from, to - from);
  caret_ = anchor_ = from;
}

bool EditLine::OnKey(int vk, bool shift) {
  const size_t before_caret = caret_, before_anchor = anchor_;
  const std::string before = text_;
  switch (vk) {
    case kVkBack:
      if (HasSelection())
        Erase(SelectionStart(), SelectionEnd());
      else if (caret_ > 0)
        Erase(Previous(caret_), caret_);
      break;
    case kVkDelete:
      if (HasSelection())
        Erase(SelectionStart(), SelectionEnd());
      else if (caret_ < text_.size())
        Erase(caret_, Next(caret_));
      break;
    // With a selection, the arrow only collapses it to that side and does not step a further
    // character.
    case kVkLeft: caret_ = anchor_ = HasSelection() ? SelectionStart() : Previous(caret_); break;
    case kVkRight: caret_ = anchor_ = HasSelection() ? SelectionEnd() : Next(caret_); break;
    case kVkHome: caret_ = anchor_ = 0; break;
    case kVkEnd: caret_ = anchor_ = text_.size(); break;
    default: {
      const char c = CharacterOf(vk, shift);
      if (c == 0) return false;
      const size_t from = SelectionStart(), to = SelectionEnd();
      // The selection's bytes are about to go, so they do not count: a full text of 255 with 3
      // selected still accepts a key, with none selected it refuses.
      if (text_.size() - (to - from) >= kMaxBytes) return false;
      text_.replace(from, to - from, 1, c);
      caret_ = anchor_ = from + 1;
      break;
    }
  }
  // Retyping the selected letter leaves the text equal but drops the selection, so the offsets are
  // compared too. Backspace at the start changes nothing and gives false.
  return text_ != before || caret_ != before_caret || anchor_ != before_anchor;
}

}  // namespace platform
