// choice_menu.h: ChoiceMenu, the scenario's choices. For now it knows only
// whether it is open.
#pragma once

class DrawSurface;

class ChoiceMenu {
 public:
  ChoiceMenu() = default;
  ChoiceMenu(const ChoiceMenu&) = delete;
  ChoiceMenu& operator=(const ChoiceMenu&) = delete;
  virtual ~ChoiceMenu() = default;

  // Harmless when already closed.
  void Close() { open_ = 0; }
  int IsOpen() const { return open_; }
  void Draw(DrawSurface* /*target*/) {}

 private:
  int open_ = 0;
};
