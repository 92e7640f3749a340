// confirm_box.h: ConfirmBox, the yes/no box every screen shares, drawn from
// the sheet "p_MsgBox" over the darkened screen: the frame, one question row
// and the two buttons, in one of two placements.
#pragma once

#include "graphics/surface_rect.h"
#include "screens/screen_surface.h"

class DrawSurface;

// The question rows of the sheet, by the y at which they start.
enum ConfirmRow : int {
  CONFIRM_ROW_INITIALISE = 340,
  CONFIRM_ROW_DEFAULTS = 406,
  CONFIRM_ROW_VOLUME = 472,
  CONFIRM_ROW_OVERWRITE = 538,
  CONFIRM_ROW_DELETE = 604,
  CONFIRM_ROW_DELETE_ALL = 670,
  CONFIRM_ROW_RECOLLECTION = 736,
  CONFIRM_ROW_TITLE = 802,
  CONFIRM_ROW_QUIT = 868,
};

// Upper: the game, the map and the action menu. Lower: the other screens.
enum class ConfirmPlacement { kUpper, kLower };

struct ConfirmLayout {
  int box_x, box_y;
  int row_x, row_y;
  int yes_x, yes_y;
  int no_x, no_y;
};

class ConfirmBox {
 public:
  static constexpr int kButtonWidth = 160;
  static constexpr int kButtonHeight = 50;
  static constexpr int kBoxWidth = 528;
  static constexpr int kBoxHeight = 170;

  ConfirmBox() = default;
  ConfirmBox(const ConfirmBox&) = delete;
  ConfirmBox& operator=(const ConfirmBox&) = delete;

  static const ConfirmLayout& Layout(ConfirmPlacement placement);

  // The sheet and the backup, made and loaded once.
  void Load();
  void Unload();
  bool loaded() const { return static_cast<bool>(sheet_); }

  // Darkens the screen, draws frame and question over it, keeps the result
  // as the backup and draws both buttons unlit; then only the two buttons
  // are hit areas. The caller sets its confirm phase.
  void Open(DrawSurface* screen, ConfirmRow row, ConfirmPlacement placement, int yes_index,
            int no_index);
  // The box back from the backup, then the buttons, the one whose hit index
  // is hover lit.
  void DrawConfirmButtons(DrawSurface* target, int hover);
  // Arrow keys: the first press takes yes, each further one the other button.
  int Toggle(int focus) const { return focus == yes_index_ ? no_index_ : yes_index_; }

  int yes_index() const { return yes_index_; }
  int no_index() const { return no_index_; }
  DrawSurface* backup() const { return backup_.get(); }

 private:
  ScreenSurface sheet_;
  ScreenSurface backup_;
  ConfirmPlacement placement_ = ConfirmPlacement::kUpper;
  int yes_index_ = -1;
  int no_index_ = -1;
};
