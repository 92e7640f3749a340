// dialog_record.h: what the dialog piece keeps of each dialog and its
// controls, and the drawing of them. Internal to the platform layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/edit_line.h"
#include "platform/glyphs.h"

namespace platform {

struct ControlRecord {
  ControlKind kind = ControlKind::kStatic;
  int id = kNoControlId;
  Rect rect;
  std::string text;  // every kind but the edit, which keeps its own
  bool visible = true;
  EditLine edit;
  int scroll = 0;  // an edit's text is drawn this many pixels to the left
};

struct DialogRecord {
  WindowHandle window = 0;
  DialogProc proc = nullptr;
  intptr_t param = 0;
  std::vector<ControlRecord> controls;
  std::shared_ptr<GlyphFont> font;
  // At least the window's size; a dialog made smaller keeps its picture.
  std::vector<uint32_t> picture;
  int picture_width = 0;
  int picture_height = 0;
  Rect dirty;  // drawn at the next paint
  bool paint_timer_set = false;
  int focus = -1;    // index of the control with the focus
  int pressed = -1;  // index of the button held down
  bool pressed_inside = false;
  // Shift as the dialog's own key messages left it, so that a key typed
  // with Shift held stays shifted however late it is dispatched.
  bool shift_held = false;
};

// Draws the controls that meet area (client pixels, inside the picture) in
// template order over the dialog's face, asking the procedure for the static
// texts' brushes.
void DrawDialogArea(DialogRecord& dialog, const Rect& area);

// The byte offset in an edit's text nearest to client x.
size_t EditOffsetAt(DialogRecord& dialog, const ControlRecord& edit, int x);

}  // namespace platform
