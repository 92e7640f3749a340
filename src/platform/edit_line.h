// edit_line.h: EditLine, the text, caret and selection of a one-line edit and
// what a key-down does to them. Keys are Windows virtual-key codes; printable
// keys give ASCII as a US keyboard types it. Text is CP932: the caret never
// stands inside a two-byte character.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class EditLine {
 public:
  // Longer texts are cut at a character boundary.
  static constexpr size_t kMaxBytes = 255;

  // Replaces the text; the caret goes to its end with nothing selected.
  void SetText(const std::string& text);
  const std::string& text() const { return text_; }

  // Selects from first to last (last -1: the end), each clamped to the text.
  void Select(int first, int last);
  size_t caret() const { return caret_; }
  size_t SelectionStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t SelectionEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }

  // Typing replaces the selection; Backspace and Delete remove it or one
  // character; Left, Right, Home and End move the caret (and drop the
  // selection). True when the text or the caret changed.
  bool OnKey(int vk, bool shift);

  // The character a key types, 0 for a key that types none.
  static char CharacterOf(int vk, bool shift);

 private:
  // Byte offsets of the character boundaries around pos.
  size_t Previous(size_t pos) const;
  size_t Next(size_t pos) const;
  size_t Boundary(size_t pos) const;
  void Erase(size_t from, size_t to);

  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
};

}  // namespace platform
