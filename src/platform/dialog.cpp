// dialog.cpp: the dialogs' records, their window procedure (painting, buttons,
// edits, the rest handed to the dialog procedure) and the control calls.
#include "platform/dialog.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/dialog_record.h"
#include "platform/encoding.h"
#include "platform/message_queue.h"
#include "platform/present.h"

namespace platform {

namespace {

// Keeps one record per dialog window and connects it with the message queue. CreateDialog builds
// the record from a template and files it under the window's handle; the control calls look it up
// there, change it and mark the touched rectangle dirty. The first mark starts a timer, and Flush
// later draws the gathered area into the record's picture and presents it. Mouse and key messages
// are first tried on buttons and edits, and what they don't take goes to the dialog procedure. The
// record is dropped on kWmDestroy.
constexpr char kDialogClass[] = "quilve.dialog";
// DialogWindowProc takes only this timer id for itself; timers with other ids reach the dialog
// procedure.
constexpr uint32_t kPaintTimerId = 0xD1A10001u;
constexpr int kVkShift = 16;

// Shared owners: a procedure may end its dialog while the dialog's window
// procedure still works on the record.
std::map<WindowHandle, std::shared_ptr<DialogRecord>> g_dialogs;
BrushHandle g_next_brush = 1;

// Never destroyed: a global object's destructor may delete its brush after
// this file's statics are gone.
std::map<BrushHandle, uint32_t>& Brushes() {
  static auto* brushes = new std::map<BrushHandle, uint32_t>;
  return *brushes;
}

// Returns a shared owner, not a bare pointer, so the record outlives its removal from g_dialogs
// while a caller holds it.
std::shared_ptr<DialogRecord> Find(WindowHandle dialog) {
  auto it = g_dialogs.find(dialog);
  return it == g_dialogs.end() ? nullptr : it->second;
}

// The first control with the id wins when ids repeat. kNoControlId matches nothing, so controls
// that carry it can't be addressed.
ControlRecord* Control(DialogRecord& d, int id, int* index = nullptr) {
  for (size_t i = 0; i < d.controls.size(); ++i) {
    if (d.controls[i].id == id && id != kNoControlId) {
      if (index) *index = static_cast<int>(i);
      return &d.controls[i];
    }
  }
  return nullptr;
}

// The returned pointer points into the record, so it is good only while the caller holds keep.
ControlRecord* Control(WindowHandle dialog, int id, std::shared_ptr<DialogRecord>* keep,
                       int* index = nullptr) {
  *keep = Find(dialog);
  return *keep ? Control(**keep, id, index) : nullptr;
}

// An empty rectangle is left out rather than merged: joining an empty one at 0,0 with 10,10,20,20
// must give 10,10,20,20, not 0,0,20,20.
Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Right and bottom edges lie outside, so controls that touch don't both claim the shared edge.
bool Contains(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Asks for a paint of rect after the paint period, unless one is asked for already.
void MarkDirty(DialogRecord& d, const Rect& rect) {
  // The area grows even while a timer is pending, so many changes within one period end in a
  // single paint.
  d.dirty = Union(d.dirty, rect);
  if (d.paint_timer_set || d.dirty.Empty()) return;
  // Holds SetTimer's result: if it fails, the flag stays false and the next mark tries again.
  d.paint_timer_set =
      MessageQueue::Instance().SetTimer(d.window, kPaintTimerId, kDialogPaintPeriodMs);
}

// The picture grows with the window; the new part is drawn afresh.
void FitPicture(DialogRecord& d) {
  int width = 0, height = 0;
  if (!MessageQueue::Instance().PictureSize(d.window, &width, &height)) return;
  // The picture never shrinks. A 400x300 picture with a 300x500 window becomes 400x500, each side
  // taking the larger value.
  if (width <= d.picture_width && height <= d.picture_height) return;
  d.picture_width = std::max(width, d.picture_width);
  d.picture_height = std::max(height, d.picture_height);
  // A new width changes where each row starts, so old pixels can't be kept; all is cleared and
  // marked dirty.
  d.picture.assign(static_cast<size_t>(d.picture_width) * static_cast<size_t>(d.picture_height), 0);
  d.dirty = Rect{0, 0, d.picture_width, d.picture_height};
}

// Draws what is dirty and presents it with extra (a rectangle the window lost).
void Flush(DialogRecord& d, const Rect& extra) {
  MessageQueue& q = MessageQueue::Instance();
  if (d.paint_timer_set) {
    q.KillTimer(d.window, kPaintTimerId);
    d.paint_timer_set = false;
  }
  // Must run before the dirty area is taken, because growing the picture marks all of it dirty.
  FitPicture(d);
  const Rect whole{0, 0, d.picture_width, d.picture_height};
  Rect area = d.dirty;
  // Emptied before drawing, so that a mark made during drawing stays for the next paint.
  d.dirty = Rect{};
  // Controls may reach past the picture's edges; the area is cut to it before drawing.
  area = Rect{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, whole.right),
              std::min(area.bottom, whole.bottom)};
  if (!area.Empty()) DrawDialogArea(d, area);
  // The lost part needs no drawing, since the picture still holds its pixels; it is only presented
  // again.
  const Rect shown = Union(area, extra);
  if (!shown.Empty() && !d.picture.empty())
    q.Present(d.window, d.picture.data(), d.picture_width, d.picture_height, d.picture_width, 32,
              &shown);
}

// Repaints both the control losing the focus and the one gaining it; -1 stands for no focus.
void SetFocusIndex(DialogRecord& d, int index) {
  if (d.focus == index) return;
  if (d.focus >= 0) MarkDirty(d, d.controls[d.focus].rect);
  d.focus = index;
  if (index >= 0) MarkDirty(d, d.controls[index].rect);
}

// The button or edit under the point, -1 for none: the other kinds let clicks through.
int ClickableAt(const DialogRecord& d, int x, int y) {
  // Runs from the last control to the first, so where two overlap the later one gets the click.
  for (size_t i = d.controls.size(); i-- > 0;) {
    const ControlRecord& c = d.controls[i];
    if (c.visible && (c.kind == ControlKind::kButton || c.kind == ControlKind::kEdit) &&
        Contains(c.rect, x, y))
      return static_cast<int>(i);
  }
  return -1;
}

// A zero from the dialog procedure means not handled, and the default procedure then gets the
// message.
intptr_t Forward(DialogRecord& d, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  const intptr_t handled = d.proc ? d.proc(d.window, message, wparam, lparam) : 0;
  return handled ? handled : DefWindowProc(d.window, message, wparam, lparam);
}

intptr_t OnButtonDown(DialogRecord& d, uintptr_t wparam, intptr_t lparam) {
  const int x = MouseX(lparam), y = MouseY(lparam);
  const int index = ClickableAt(d, x, y);
  if (index < 0) return Forward(d, kWmLButtonDown, wparam, lparam);
  ControlRecord& c = d.controls[index];
  if (c.kind == ControlKind::kButton) {
    // A press only arms the button, and the command waits for the release in OnButtonUp. The focus
    // stays where it was.
    d.pressed = index;
    d.pressed_inside = true;
  } else {
    const size_t at = EditOffsetAt(d, c, x);
    c.edit.Select(static_cast<int>(at), static_cast<int>(at));
    SetFocusIndex(d, index);
  }
  // Needed for an edit that already has the focus too: SetFocusIndex then returns early, but the
  // selection has moved.
  MarkDirty(d, c.rect);
  return 0;
}

intptr_t OnMouseMove(DialogRecord& d, uintptr_t wparam, intptr_t lparam) {
  if (d.pressed >= 0) {
    const bool inside = Contains(d.controls[d.pressed].rect, MouseX(lparam), MouseY(lparam));
    // Repaints only when the pointer crosses the button's edge, not on each move.
    if (inside != d.pressed_inside) {
      d.pressed_inside = inside;
      MarkDirty(d, d.controls[d.pressed].rect);
    }
  }
  return Forward(d, kWmMouseMove, wparam, lparam);
}

intptr_t OnButtonUp(DialogRecord& d, uintptr_t wparam, intptr_t lparam) {
  if (d.pressed < 0) return Forward(d, kWmLButtonUp, wparam, lparam);
  const ControlRecord& c = d.controls[d.pressed];
  const bool clicked = Contains(c.rect, MouseX(lparam), MouseY(lparam));
  // Cleared before the command is sent, so the procedure finds no press in progress, even if it
  // ends the dialog.
  d.pressed = -1;
  MarkDirty(d, c.rect);
  // Only a release inside the button counts as a click. The command carries the low 16 bits of the
  // id, so an id of 70000 arrives as 4464.
  if (clicked && d.proc) d.proc(d.window, kWmCommand, static_cast<uintptr_t>(c.id & 0xFFFF), 0);
  return 0;
}

intptr_t OnKey(DialogRecord& d, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  // Tracked before the focus is checked, so the shift state stays right when no edit has the
  // focus.
  if (wparam == kVkShift) d.shift_held = message == kWmKeyDown;
  if (d.focus < 0 || d.controls[d.focus].kind != ControlKind::kEdit)
    return Forward(d, message, wparam, lparam);
  ControlRecord& c = d.controls[d.focus];
  if (message == kWmKeyDown && c.edit.OnKey(static_cast<int>(wparam), d.shift_held))
    MarkDirty(d, c.rect);
  // With an edit focused, keys end here whether or not it used them; the dialog procedure doesn't
  // see them.
  return 0;
}

intptr_t DialogWindowProc(WindowHandle window, uint32_t message, uintptr_t wparam,
                          intptr_t lparam) {
  // Holds the record for the whole message, since a handler may destroy the window and have the
  // record erased meanwhile.
  const std::shared_ptr<DialogRecord> keep = Find(window);
  // Messages that come before CreateDialog has filed the record, or after it is erased, get
  // default handling.
  if (!keep) return DefWindowProc(window, message, wparam, lparam);
  DialogRecord& d = *keep;
  switch (message) {
    case kWmPaint: Flush(d, MessageQueue::Instance().BeginPaint(window)); return 0;
    case kWmTimer:
      if (wparam != kPaintTimerId) break;
      Flush(d, Rect{});
      return 0;
    case kWmLButtonDown: return OnButtonDown(d, wparam, lparam);
    case kWmMouseMove: return OnMouseMove(d, wparam, lparam);
    case kWmLButtonUp: return OnButtonUp(d, wparam, lparam);
    case kWmKeyDown:
    case kWmKeyUp: return OnKey(d, message, wparam, lparam);
    case kWmClose:
      // A procedure that keeps the close to itself ends the dialog itself.
      if (!d.proc || d.proc(window, message, wparam, lparam) == 0) DestroyWindow(window);
      return 0;
    case kWmDestroy:
      // The procedure is told first, while the control calls still find the record and can read
      // final texts.
      if (d.proc) d.proc(window, message, wparam, lparam);
      g_dialogs.erase(window);
      return 0;
    default: break;
  }
  return Forward(d, message, wparam, lparam);
}

}  // namespace

// Returns 0 for a template that counts controls but has none, or when no window can be made. The
// window exists before its record is filed, so the steps between work on the record directly.
WindowHandle CreateDialog(const DialogTemplate& t, DialogProc proc, WindowHandle, intptr_t param) {
  if (!t.controls && t.control_count > 0) return 0;
  RegisterWindowClass(kDialogClass, DialogWindowProc);  // false when it is registered already
  const WindowHandle window = CreateWindow(kDialogClass, t.caption, t.width, t.height);
  if (window == 0) return 0;
  auto d = std::make_shared<DialogRecord>();
  d->window = window;
  d->proc = proc;
  d->param = param;
  FontRequest font;
  font.face = t.face ? t.face : DefaultFaceName();
  font.height = t.font_height;
  d->font = GlyphFont::Get(font);
  for (size_t i = 0; i < t.control_count; ++i) {
    const ControlTemplate& c = t.controls[i];
    ControlRecord r;
    r.kind = c.kind;
    r.id = c.id;
    r.rect = c.rect;
    r.visible = (c.style & kControlHidden) == 0;
    // Edits keep their text in their own edit state, the other kinds in text; the text calls below
    // make the same split.
    if (c.kind == ControlKind::kEdit)
      r.edit.SetText(c.text ? c.text : "");
    else
      r.text = c.text ? c.text : "";
    d->controls.push_back(std::move(r));
  }
  FitPicture(*d);
  // Handles are never reused within a queue; a record left by an earlier
  // queue whose windows vanished without a destroy is replaced here.
  g_dialogs[window] = d;
  // Sent only after the record is filed, so the procedure can already use the control calls. Its
  // result is ignored, and the handle is returned even if it ended the dialog.
  if (proc) proc(window, kWmInitDialog, 0, param);
  return window;
}

void EndDialog(WindowHandle dialog) {
  if (Find(dialog)) DestroyWindow(dialog);
}

// Both tests count: a record can remain after its window vanished without a destroy message.
bool IsDialog(WindowHandle dialog) { return Find(dialog) != nullptr && IsWindow(dialog); }

intptr_t DialogParam(WindowHandle dialog) {
  const auto d = Find(dialog);
  return d ? d->param : 0;
}

// A null text clears the control. Setting the text it already has succeeds without a repaint and
// leaves an edit's scroll and selection alone.
bool SetDlgItemText(WindowHandle dialog, int id, const char* text) {
  std::shared_ptr<DialogRecord> d;
  ControlRecord* c = Control(dialog, id, &d);
  if (!c) return false;
  const char* t = text ? text : "";
  if (c->kind == ControlKind::kEdit) {
    if (c->edit.text() == t) return true;
    c->edit.SetText(t);
    c->scroll = 0;
  } else {
    if (c->text == t) return true;
    c->text = t;
  }
  // A hidden control just stores the text; ShowDlgItem marks it when it appears.
  if (c->visible) MarkDirty(*d, c->rect);
  return true;
}

std::string DlgItemText(WindowHandle dialog, int id) {
  std::shared_ptr<DialogRecord> d;
  const ControlRecord* c = Control(dialog, id, &d);
  if (!c) return std::string();
  return c->kind == ControlKind::kEdit ? c->edit.text() : c->text;
}

// Copies whole characters only and always ends with a zero byte, for which size must leave room.
// Returns the bytes copied without that zero, or 0 when there is no buffer.
int GetDlgItemText(WindowHandle dialog, int id, char* out, int size) {
  if (!out || size < 1) return 0;
  const std::string text = DlgItemText(dialog, id);
  size_t n = 0;
  while (n < text.size()) {
    const size_t step = IsLeadByte(text[n]) ? 2 : 1;
    // With size 4 and three double-byte characters, 3 bytes are usable: the first fits, the second
    // would need 4, so 2 bytes are copied. A lead byte cut off at the end of the text is dropped
    // too.
    if (n + step > static_cast<size_t>(size - 1) || n + step > text.size()) break;
    n += step;
  }
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}

bool ShowDlgItem(WindowHandle dialog, int id, bool shown) {
  std::shared_ptr<DialogRecord> d;
  int index = -1;
  ControlRecord* c = Control(dialog, id, &d, &index);
  if (!c) return false;
  if (c->visible == shown) return true;
  c->visible = shown;
  // A hidden control may keep neither focus nor press; otherwise it would still take keys, or send
  // its command on release.
  if (!shown && d->focus == index) d->focus = -1;
  if (!shown && d->pressed == index) d->pressed = -1;
  // Marked when hiding as well, so that whatever lies beneath is drawn again.
  MarkDirty(*d, c->rect);
  return true;
}

bool IsDlgItemVisible(WindowHandle dialog, int id) {
  std::shared_ptr<DialogRecord> d;
  const ControlRecord* c = Control(dialog, id, &d);
  return c && c->visible;
}

bool DlgItemRect(WindowHandle dialog, int id, Rect* rect) {
  std::shared_ptr<DialogRecord> d;
  const ControlRecord* c = Control(dialog, id, &d);
  if (!c || !rect) return false;
  *rect = c->rect;
  return true;
}

bool SetDlgItemFocus(WindowHandle dialog, int id) {
  std::shared_ptr<DialogRecord> d;
  int index = -1;
  const ControlRecord* c = Control(dialog, id, &d, &index);
  // A refusal leaves the present focus unchanged.
  if (!c || !c->visible || (c->kind != ControlKind::kEdit && c->kind != ControlKind::kButton))
    return false;
  SetFocusIndex(*d, index);
  return true;
}

int DlgItemFocus(WindowHandle dialog) {
  const auto d = Find(dialog);
  return d && d->focus >= 0 ? d->controls[d->focus].id : kNoControlId;
}

bool SelectDlgItemText(WindowHandle dialog, int id, int first, int last) {
  std::shared_ptr<DialogRecord> d;
  ControlRecord* c = Control(dialog, id, &d);
  if (!c || c->kind != ControlKind::kEdit) return false;
  c->edit.Select(first, last);
  MarkDirty(*d, c->rect);
  return true;
}

// True means the control exists; a hidden one is found but not marked.
bool RedrawDlgItem(WindowHandle dialog, int id) {
  std::shared_ptr<DialogRecord> d;
  const ControlRecord* c = Control(dialog, id, &d);
  if (!c) return false;
  if (c->visible) MarkDirty(*d, c->rect);
  return true;
}

// Paints at once instead of waiting for the period; Flush also cancels the pending timer.
void UpdateDialog(WindowHandle dialog) {
  if (const auto d = Find(dialog)) Flush(*d, Rect{});
}

BrushHandle CreateSolidBrush(uint32_t colorref) {
  // Red and blue change places, because a colorref keeps red in its low byte: 0x332211 becomes
  // 0x112233.
  const uint32_t xrgb = ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
  const BrushHandle brush = g_next_brush++;
  Brushes()[brush] = xrgb;
  return brush;
}

// False for a handle that is unknown or already deleted.
bool DeleteObject(BrushHandle brush) { return Brushes().erase(brush) != 0; }

bool BrushColour(BrushHandle brush, uint32_t* xrgb) {
  const auto it = Brushes().find(brush);
  if (it == Brushes().end()) return false;
  // A null xrgb just asks whether the brush exists.
  if (xrgb) *xrgb = it->second;
  return true;
}

}  // namespace platform
