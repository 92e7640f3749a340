// dialog.h: modeless dialogs: extra top-level windows made of a few controls
// (static texts, bordered static texts, group frames, push buttons and
// one-line edits) addressed by control id, shaped like the Windows dialog
// calls. The dialog draws its controls with the glyph piece into a 32-bit
// picture of its own and presents it; its messages come through the one
// message queue to its dialog procedure, never to another window's.
//
// The dialog procedure sees the messages the dialog does not keep for itself:
// kWmInitDialog once its controls exist, kWmCommand for a clicked button,
// kWmCtlColorStatic while a static text is drawn, kWmLButtonDown over
// anything but a button or an edit (static texts let clicks through), key
// messages when no edit has the focus, kWmClose and kWmDestroy. It returns
// non-zero for a message it handled. Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace platform {

constexpr uint32_t kWmInitDialog = 0x0110;      // lParam: the creation parameter
constexpr uint32_t kWmCommand = 0x0111;         // wParam: the control id (notification 0 above it)
constexpr uint32_t kWmCtlColorStatic = 0x0138;  // lParam: the control id; result: a brush or 0

constexpr int kIdCancel = 2;
constexpr int kNoControlId = -1;  // a control nobody addresses

enum class ControlKind : uint8_t {
  kStatic,          // text, left and top aligned, on the dialog's face
  kBorderedStatic,  // text inside a sunken frame, vertically centred
  kGroupBox,        // an etched frame with its caption in the top edge
  kButton,          // push button, text centred
  kEdit,            // one-line edit in a sunken frame, white
};

constexpr uint32_t kControlHidden = 0x0001;  // starts hidden

struct ControlTemplate {
  ControlKind kind;
  int id;
  Rect rect;         // client pixels
  const char* text;  // CP932
  uint32_t style = 0;
};

struct DialogTemplate {
  const char* caption;  // CP932
  int width;            // client area
  int height;
  const char* face;  // CP932 font face
  int font_height;   // as FontRequest::height: < 0 an em height in pixels
  const ControlTemplate* controls;
  size_t control_count;
};

using DialogProc = intptr_t (*)(WindowHandle dialog, uint32_t message, uintptr_t wparam,
                                intptr_t lparam);

// Makes the dialog's window (hidden, owned by owner, which may be 0), its
// controls, and sends kWmInitDialog with param. 0 on failure.
WindowHandle CreateDialog(const DialogTemplate& dialog, DialogProc proc, WindowHandle owner,
                          intptr_t param);
// Ends a modeless dialog: its window is destroyed (kWmDestroy reaches the
// procedure). Harmless for a dialog that is gone.
void EndDialog(WindowHandle dialog);
bool IsDialog(WindowHandle dialog);
// The parameter the dialog was made with; 0 for an unknown dialog.
intptr_t DialogParam(WindowHandle dialog);

// Every call below is false (or empty) for an unknown dialog or control id.
// A control that changes is drawn again lazily, at most once per
// kDialogPaintPeriodMs, so many changes in a row cost one picture.
constexpr uint32_t kDialogPaintPeriodMs = 16;

bool SetDlgItemText(WindowHandle dialog, int id, const char* text);
// At most size - 1 bytes and a NUL (never half a character); the length copied.
int GetDlgItemText(WindowHandle dialog, int id, char* out, int size);
std::string DlgItemText(WindowHandle dialog, int id);
bool ShowDlgItem(WindowHandle dialog, int id, bool shown);
bool IsDlgItemVisible(WindowHandle dialog, int id);
bool DlgItemRect(WindowHandle dialog, int id, Rect* rect);
// Gives an edit the keyboard focus within its dialog (the dialog's window
// keeps or lacks the input focus as it had it).
bool SetDlgItemFocus(WindowHandle dialog, int id);
// The control id with the focus, kNoControlId for none.
int DlgItemFocus(WindowHandle dialog);
// An edit's selection from first to last (-1: the end); EM_SETSEL.
bool SelectDlgItemText(WindowHandle dialog, int id, int first, int last);
// Draws the control again (its brush may have changed) with the next paint.
bool RedrawDlgItem(WindowHandle dialog, int id);
// Draws what changed now and presents it, instead of waiting for the paint timer.
void UpdateDialog(WindowHandle dialog);

// Brushes: a colour (COLORREF, 0x00BBGGRR) behind a handle, for kWmCtlColorStatic.
using BrushHandle = uint32_t;  // 0 is no brush
BrushHandle CreateSolidBrush(uint32_t colorref);
bool DeleteObject(BrushHandle brush);
// The brush's colour as 0x00RRGGBB; false for no such brush.
bool BrushColour(BrushHandle brush, uint32_t* xrgb);

}  // namespace platform
