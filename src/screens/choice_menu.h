// choice_menu.h: ChoiceMenu, the scenario's choices. For now it knows only
// whether it is open.
#pragma once

#include "graphics/surface_rect.h"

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

  // ---- Stand-in until the choice menu arrives: opening and filling as the
  // interpreter does; nothing is drawn yet.
  void Open(DrawSurface* /*screen*/, const SurfaceRect* /*rect*/, int /*count*/, int /*unused*/) {}
  void SetChoice(int /*index*/, const char* /*text*/) {}
  // ---- End of the stand-in's additions.

 private:
  int open_ = 0;
};
