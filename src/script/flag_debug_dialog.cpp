// flag_debug_dialog.cpp: the FLAG WINDOW's controls and FlagDebugDlgProc.
#include "script/flag_debug_dialog.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/sj_literal.h"
#include "platform/window_placement.h"
#include "script/debug_window_setting.h"
#include "script/flag_debug_window.h"
#include "script/operand.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::kControlHidden;
using platform::kNoControlId;
using platform::Rect;

// Builds the dialog template of the flag window once and routes the window's messages to a
// FlagDebugWindow. FlagDebugDialog hands out a template assembled on first use from generated flag
// fields, a fixed table and generated sound labels. FlagDebugDlgProc takes the FlagDebugWindow
// from the dialog's creation parameter, turns clicks into flag numbers and button ids into method
// calls, and passes back the brush for a marked value. Flag values and page state stay in
// FlagDebugWindow; the code here keeps none of them.
constexpr int kNameLeft = 10;  // a flag's name, left of its value field
constexpr int kFieldHeight = 16;

// Everything right of the value columns, in the order it is drawn.
const ControlTemplate kFixedControls[] = {
    {ControlKind::kStatic, kNoControlId, {392, 6, 480, 20}, u8"ローカル"_sj},
    {ControlKind::kButton, kFlagLocalPrevious, {392, 24, 436, 46}, "<<"},
    {ControlKind::kButton, kFlagLocalNext, {440, 24, 484, 46}, ">>"},
    {ControlKind::kStatic, kFlagLocalRow.name, {392, 60, 430, 74}, "", kControlHidden},
    {ControlKind::kEdit, kFlagLocalRow.edit, {432, 56, 496, 76}, "", kControlHidden},
    {ControlKind::kButton, kFlagLocalRow.set, {500, 55, 540, 77}, "SET", kControlHidden},
    {ControlKind::kButton, kFlagHeightToggle, {392, 160, 540, 184}, u8"Global表示/非表示"_sj},
    {ControlKind::kGroupBox, kNoControlId, {550, 2, 694, 192}, "BGM SEPLAD"},
    {ControlKind::kStatic, kNoControlId, {392, 203, 480, 217}, u8"グローバル"_sj},
    {ControlKind::kButton, kFlagGlobalPrevious, {392, 221, 436, 243}, "<<"},
    {ControlKind::kButton, kFlagGlobalNext, {440, 221, 484, 243}, ">>"},
    {ControlKind::kStatic, kFlagGlobalRow.name, {392, 257, 430, 271}, "", kControlHidden},
    {ControlKind::kEdit, kFlagGlobalRow.edit, {432, 253, 496, 273}, "", kControlHidden},
    {ControlKind::kButton, kFlagGlobalRow.set, {500, 252, 540, 274}, "SET", kControlHidden},
};

// The sound labels' captions and labels, one row of 13 pixels each.
constexpr int kSoundCaptionLeft = 558, kSoundLabelLeft = 618, kSoundLabelRight = 690;
// Label row k spans 18 + 13k to 31 + 13k, so each row's bottom is the next one's top.
constexpr int kSoundTop = 18, kSoundPitch = 13;
// The third channel's caption reads "SEPLAD  -" in the layout.
constexpr int kDashedChannel = 3;

// Owns the storage that the finished template points into. The vectors must not change after the
// constructor, and the object must not be copied or moved, or dialog would refer to another
// object's controls.
struct FlagDialog {
  std::vector<std::string> captions;
  std::vector<ControlTemplate> controls;
  platform::DialogTemplate dialog{};

  // The order matters: all captions first, then all controls, then the template. Captions is
  // complete before a c_str() is taken from it, because a later push_back could reallocate the
  // vector and move short strings along with their characters.
  FlagDialog() {
    captions.push_back("BGM");
    for (int k = 1; k < FlagDebugWindow::kSoundLabelCount; ++k) {
      char text[16];
      // Index 0 is BGM, so k is the channel number: k = 2 gives "SEPLAD  2", while k = 3 gets the
      // dash in the same width.
      if (k == kDashedChannel)
        std::snprintf(text, sizeof text, "SEPLAD  -");
      else
        std::snprintf(text, sizeof text, "SEPLAD%3d", k);
      captions.push_back(text);
    }
    for (int i = 0; i < FlagDebugWindow::kFlagsPerPage; ++i) AddFlagEntry(i);
    controls.insert(controls.end(), std::begin(kFixedControls), std::end(kFixedControls));
    for (int k = 0; k < FlagDebugWindow::kSoundLabelCount; ++k) {
      const int top = kSoundTop + kSoundPitch * k, bottom = top + kSoundPitch;
      controls.push_back({ControlKind::kStatic,
                          kNoControlId,
                          {kSoundCaptionLeft, top, kSoundLabelLeft, bottom},
                          captions[k].c_str()});
      controls.push_back({ControlKind::kStatic,
                          FlagSoundLabelId(k),
                          {kSoundLabelLeft, top, kSoundLabelRight, bottom},
                          ""});
    }
    // Assigned last because controls.data() and size() are final only once nothing more is pushed.
    // The height is the full one; OnInitDialog halves it when the window is shown.
    dialog = platform::DialogTemplate{
        "FLAG WINDOW", kFlagWindowWidth, kFlagWindowHeight, u8"ＭＳ ゴシック"_sj,
        -12,           controls.data(),  controls.size()};
  }

  // Adds four controls for entry i: name and value in the local half, then the same in the global
  // half. For i = 23, column 2 and row 3 give x = 41 + 150 = 191 and a local y = 5 + 54 = 59, with
  // value id 1048; the global field is at y = 201 + 54 = 255. HitTest works back from the same
  // constants, so layout and click areas have to change together.
  void AddFlagEntry(int i) {
    const int c = i / FlagDebugWindow::kRowsPerColumn, r = i % FlagDebugWindow::kRowsPerColumn;
    const int x = kFlagValueLeft + kFlagColumnPitch * c;
    for (const bool global : {false, true}) {
      const int y = (global ? kFlagGlobalRowTop : kFlagLocalRowTop) + kFlagRowPitch * r;
      // The name field is inset by a pixel at top, bottom and right, which keeps it clear of the
      // bordered value field beside it.
      controls.push_back(
          {ControlKind::kStatic, global ? FlagGlobalNameId(i) : FlagLocalNameId(i),
           Rect{kNameLeft + kFlagColumnPitch * c, y + 1, x - 1, y + kFieldHeight - 1}, ""});
      controls.push_back({ControlKind::kBorderedStatic,
                          global ? FlagGlobalValueId(i) : FlagLocalValueId(i),
                          Rect{x, y, x + kFlagValueWidth, y + kFieldHeight}, "0"});
    }
  }
};

// The dialog's own position when no settings file says otherwise: the
// desktop's top-left corner.
platform::Point OwnPosition() {
  const Rect desk = platform::GetDesktopRect();
  return platform::Point{desk.left, desk.top};
}

// Opens at half of 394, that is 197, which leaves out the global rows starting at y 201. This
// agrees with height_switch_ = 0 from FlagDebugWindow::Init, the state from which ToggleHeight
// doubles the height.
void OnInitDialog(platform::WindowHandle dialog) {
  const platform::Point at = DebugWindowSetting::Position(kFlagWindowSettingName, OwnPosition(),
                                                          kFlagWindowWidth, kFlagWindowHeight);
  // Shown beside the game, which keeps the input focus.
  platform::SetWindowPos(dialog, at.x, at.y, kFlagWindowWidth, kFlagWindowHeight / 2,
                         platform::kSwpShowWindow | platform::kSwpNoActivate);
  // Both edit rows start hidden; OpenEditRow shows one after a click on a value, and ApplyEditRow
  // hides it again once the value is accepted.
  for (const FlagEditRowIds& row : {kFlagLocalRow, kFlagGlobalRow})
    for (const int id : {row.name, row.edit, row.set}) platform::ShowDlgItem(dialog, id, false);
}

// Pairs a control id with its action. The lambdas in the table capture nothing, which is what lets
// them convert to this plain function pointer.
struct Command {
  int id;
  void (*run)(FlagDebugWindow& w);
};

// Both SET buttons share ApplyEditRow and differ just in the tag, which selects the row to read
// and the flag array to write. An id without an entry here is reported as not handled.
const Command kCommands[] = {
    {kFlagLocalPrevious, [](FlagDebugWindow& w) { w.LocalPageUp(); }},
    {kFlagLocalNext, [](FlagDebugWindow& w) { w.LocalPageDown(); }},
    {kFlagGlobalPrevious, [](FlagDebugWindow& w) { w.GlobalPageUp(); }},
    {kFlagGlobalNext, [](FlagDebugWindow& w) { w.GlobalPageDown(); }},
    {kFlagHeightToggle, [](FlagDebugWindow& w) { w.ToggleHeight(); }},
    {kFlagLocalRow.set, [](FlagDebugWindow& w) { w.ApplyEditRow(OPERAND_TAG_LOCAL_FLAG); }},
    {kFlagGlobalRow.set, [](FlagDebugWindow& w) { w.ApplyEditRow(OPERAND_TAG_GLOBAL_FLAG); }},
    {platform::kIdCancel, [](FlagDebugWindow& w) { platform::EndDialog(w.dialog()); }},
};

}  // namespace

// The static is built on the first call and lives until the program ends, so the returned
// reference and the pointers inside the template stay valid for every later dialog.
const platform::DialogTemplate& FlagDebugDialog() {
  static const FlagDialog dialog;
  return dialog.dialog;
}

intptr_t FlagDebugDlgProc(platform::WindowHandle dialog, uint32_t message, uintptr_t wparam,
                          intptr_t lparam) {
  // Without a FlagDebugWindow behind the dialog there is nothing to work on, so each message is
  // left unhandled (0). The methods called below use the window's own dialog_, which
  // FlagDebugWindow::Init has to have set.
  auto* w = reinterpret_cast<FlagDebugWindow*>(platform::DialogParam(dialog));
  if (!w) return 0;
  switch (message) {
    case platform::kWmInitDialog: OnInitDialog(dialog); return 1;
    case platform::kWmLButtonDown: {
      uint8_t tag = 0;
      // HitTest gives the flag's number in the whole array, not its place on the page, and fills
      // tag on a hit. A click beside the value columns gives -1 and opens no row, but still counts
      // as handled.
      const int n =
          w->HitTest(platform::Point{platform::MouseX(lparam), platform::MouseY(lparam)}, &tag);
      if (n >= 0) w->OpenEditRow(tag, n);
      return 1;
    }
    case platform::kWmCommand:
      for (const Command& c : kCommands) {
        // The control id is in the low 16 bits of wparam; the mask drops whatever the upper bits
        // carry before the comparison.
        if (c.id == static_cast<int>(wparam & 0xFFFF)) {
          c.run(*w);
          return 1;
        }
      }
      return 0;
    case platform::kWmCtlColorStatic:
      // lparam is taken as the control's id here, since OnCtlColorStatic compares it with the ids
      // of the marked value fields. A result of 0 means no brush of our own.
      return static_cast<intptr_t>(w->OnCtlColorStatic(static_cast<int>(lparam)));
    case platform::kWmClose:
    case platform::kWmDestroy:
      // Saved before EndDialog, while the window still has a position to read.
      DebugWindowSetting::SavePosition(dialog, kFlagWindowSettingName);
      platform::EndDialog(dialog);
      return 1;
    default: return 0;
  }
}
