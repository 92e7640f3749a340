// choice_menu.h: ChoiceMenu, the scenario's choices over the game picture: up
// to six lines of text on bars from the sheet "p_select", the one under the
// mouse or the keyboard focus lit. The interpreter opens and fills it; the
// game screen draws it and turns input into the chosen case.
#pragma once

#include <memory>

#include "graphics/surface_rect.h"
#include "screens/screen_surface.h"
#include "text/text_layout.h"
#include "text/text_style.h"

class DrawSurface;

constexpr int kChoiceLimit = 6;
constexpr int kChoiceHitAreaFirst = 26;  // choice i owns hit area 26 + i
constexpr int kChoiceNothingDrawn = -3;

class ChoiceMenu {
 public:
  ChoiceMenu();
  ChoiceMenu(const ChoiceMenu&) = delete;
  ChoiceMenu& operator=(const ChoiceMenu&) = delete;
  virtual ~ChoiceMenu();

  // Nothing without a screen or a rectangle or for a count below 1; counts
  // above six open six. The fourth value is not read.
  void Open(DrawSurface* screen, const SurfaceRect* rect, int count, int unused);
  // Ignored outside 0..count-1 or without a text.
  void SetChoice(int index, const char* text);
  // The band of the picture under the bars comes back from the copy taken at
  // Open, then every bar; the one whose hit area is highlight is lit. A
  // repeated highlight other than -1 draws nothing.
  void Draw(DrawSurface* target, int highlight);
  void RegisterHitAreas();
  // Harmless when already closed.
  void Close();

  int IsOpen() const { return open_; }
  int count() const { return count_; }
  int last_drawn() const { return last_drawn_; }
  // The text of choice i, "" outside the menu.
  const char* Text(int index) const;
  int ChoiceX(int index) const { return Valid(index) ? entries_[index].x : 0; }
  int ChoiceY(int index) const { return Valid(index) ? entries_[index].y : 0; }

  // The y of choice i of a menu of count choices (count 1..6).
  static int LayoutY(int count, int index);
  // The x at which a text of that many bytes is centred.
  static int LayoutX(int byte_length) { return (1024 - 12 * byte_length) / 2; }
  // The part of the picture that Draw puts back: the band 40..616, widened to
  // every bar of the menu.
  static SurfaceRect RestoreRect(int count);

 private:
  struct Entry {
    int x = 0;
    int y = 0;
    std::unique_ptr<char[]> text;
  };

  bool Valid(int index) const { return index >= 0 && index < count_ && index < kChoiceLimit; }
  bool PrepareSurfaces(DrawSurface* screen);
  void DrawGlyphChoice(DrawSurface* target, const Entry& e, bool lit);
  void DrawLayoutChoice(DrawSurface* target, const Entry& e, bool lit);
  void DisableHitAreas();
  void ReleaseLayout();

  ScreenSurface screen_copy_;
  std::unique_ptr<TextLayout> text_layout_;
  Renderer* layout_owner_ = nullptr;
  ScreenSurface glyphs_;
  ScreenSurface colour_;
  ScreenSurface sheet_;
  TextStyle normal_{};
  TextStyle lit_{};
  Entry entries_[kChoiceLimit];
  int count_ = 0;
  SurfaceRect rect_{};
  int open_ = 0;
  int last_drawn_ = kChoiceNothingDrawn;
};

extern ChoiceMenu g_choice_menu;
