// flag_debug_window.cpp: FlagDebugWindow's pages, marks, edit rows and labels.
#include "script/flag_debug_window.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window_placement.h"
#include "script/flag_debug_dialog.h"
#include "script/flag_window_host.h"
#include "script/operand.h"

namespace {

// Shows two independently paged views, local and global, of the flag arrays that the host owns,
// and lets single values be edited. Init must come first, since it stores the dialog handle and
// creates the brush the other methods rely on. Field i of a page stands for flag page *
// kFlagsPerPage + i; ShowPage applies this when drawing and HitTest when a click comes in. A click
// leads through HitTest and OpenEditRow to ApplyEditRow, which writes with SetFlag. OnFlagChanged
// instead records which flag changed, and ShowPage moves the coloured mark to it.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kNameTextMax = 400;
constexpr int kValueTextMax = 20;

// Every tag other than the global one is treated as local throughout these methods.
bool IsGlobal(uint8_t tag) { return tag == OPERAND_TAG_GLOBAL_FLAG; }

// "f" or "g" and the number, as the name texts and the edit rows show it.
std::string FlagName(bool global, int n) {
  // Room for the letter, the 11 characters of the longest 32-bit number and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%c%d", global ? 'g' : 'f', n);
  return text;
}
bool IsFlagNumber(int n) { return n >= 0 && n < FLAG_COUNT; }

// Digits after an optional sign, between optional spaces; false for anything
// else or for a number beyond 32 bits.
bool ParseDecimal(const std::string& text, long long limit_low, long long limit_high,
                  long long* value) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  const char* digits = begin + (*begin == '-' || *begin == '+' ? 1 : 0);
  // Demands a digit right after the sign, so "", "-" and "- 5" fail here. strtoll alone would
  // return 0 for them without setting ERANGE.
  if (*digits < '0' || *digits > '9') return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(begin, &end, 10);
  while (*end == ' ') ++end;
  // "12 " passes and "12x" does not, as end must reach the terminator after trailing spaces. Both
  // limits are inclusive, and the caller's value is left alone on failure.
  if (*end != '\0' || errno == ERANGE || v < limit_low || v > limit_high) return false;
  *value = v;
  return true;
}

}  // namespace

FlagDebugWindow::~FlagDebugWindow() { DeleteBrush(); }

// Resets to page 0 with no mark: -1 is no changed flag, 0 is no marked control. It can run again
// for a new dialog because the previous brush is deleted first. Nothing is drawn here; the fields
// get their texts from the first Show or Refresh call.
void FlagDebugWindow::Init(platform::WindowHandle dialog) {
  dialog_ = dialog;
  local_page_ = global_page_ = 0;
  highlighted_local_ = highlighted_global_ = 0;
  height_switch_ = 0;
  last_local_ = last_global_ = -1;
  DeleteBrush();
  brush_ = platform::CreateSolidBrush(kWhite);
}

void FlagDebugWindow::DeleteBrush() {
  if (brush_ != 0) platform::DeleteObject(brush_);
  // Cleared so that a later Init or the destructor does not delete the same brush twice.
  brush_ = 0;
}

// Returns the host's own array, so writes through it change the live flags; null when no host is
// set.
int32_t* FlagDebugWindow::Flags(uint8_t tag) const {
  if (!host_) return nullptr;
  return IsGlobal(tag) ? host_->GlobalFlags() : host_->LocalFlags();
}

// A missing array or a number out of range reads as 0, which lets ShowPage and OpenEditRow call it
// without checks of their own.
int32_t FlagDebugWindow::GetFlag(uint8_t tag, int number) const {
  const int32_t* flags = Flags(tag);
  return flags && IsFlagNumber(number) ? flags[number] : 0;
}

// Writes the value and redraws the texts of that half. It neither moves the mark nor plays the
// sound; those belong to OnFlagChanged.
bool FlagDebugWindow::SetFlag(uint8_t tag, int number, int32_t value) {
  int32_t* flags = Flags(tag);
  if (!flags || !IsFlagNumber(number)) return false;
  flags[number] = value;
  if (IsGlobal(tag))
    RefreshGlobalPage();
  else
    RefreshLocalPage();
  return true;
}

// The mark follows the last changed flag: on its value text when it is on
// the page, on no text when it is not (the text it was on now shows another flag).
void FlagDebugWindow::ShowPage(bool global, bool mark) {
  const int page = global ? global_page_ : local_page_;
  const uint8_t tag = global ? OPERAND_TAG_GLOBAL_FLAG : OPERAND_TAG_LOCAL_FLAG;
  for (int i = 0; i < kFlagsPerPage; ++i) {
    const int n = page * kFlagsPerPage + i;
    platform::SetDlgItemText(dialog_, global ? FlagGlobalNameId(i) : FlagLocalNameId(i),
                             FlagName(global, n).c_str());
    platform::SetDlgItemText(dialog_, global ? FlagGlobalValueId(i) : FlagLocalValueId(i),
                             std::to_string(GetFlag(tag, n)).c_str());
  }
  // The Refresh methods stop here: new texts, same mark. Page changes and OnFlagChanged go on,
  // since either can alter which field the mark belongs to.
  if (!mark) return;
  const int last = global ? last_global_ : last_local_;
  const int first = page * kFlagsPerPage;
  // With 50 flags to a page, page 2 starts at 100, so last = 123 marks entry 23, control 1048 in
  // the local half. A last of -1 is below every page's first flag and gives 0, no mark.
  const int marked =
      last >= first && last < first + kFlagsPerPage
          ? (global ? FlagGlobalValueId(last - first) : FlagLocalValueId(last - first))
          : 0;
  // A reference, so the assignment at the end updates the member that OnCtlColorStatic compares
  // against.
  int& highlighted = global ? highlighted_global_ : highlighted_local_;
  if (marked == highlighted) return;
  platform::RedrawDlgItem(dialog_, highlighted);
  platform::RedrawDlgItem(dialog_, marked);
  highlighted = marked;
}

void FlagDebugWindow::ShowLocalPage() { ShowPage(false, true); }
void FlagDebugWindow::ShowGlobalPage() { ShowPage(true, true); }
void FlagDebugWindow::RefreshLocalPage() { ShowPage(false, false); }
void FlagDebugWindow::RefreshGlobalPage() { ShowPage(true, false); }

void FlagDebugWindow::Refresh() {
  RefreshLocalPage();
  RefreshGlobalPage();
}

// Records the flag for its own half, so the local and global marks are kept apart. A number out of
// range becomes -1 and removes that half's mark. The pages do not turn to the flag; its mark
// appears when its page is shown.
void FlagDebugWindow::OnFlagChanged(uint8_t tag, int number) {
  if (host_) host_->PlayFlagWindowSound();
  const int16_t last = IsFlagNumber(number) ? static_cast<int16_t>(number) : -1;
  if (IsGlobal(tag))
    last_global_ = last;
  else
    last_local_ = last;
  ShowLocalPage();
  ShowGlobalPage();
}

// An index outside the labels is ignored, and null text leaves just the leading space, which
// clears the label.
void FlagDebugWindow::SetLabel(int index, const char* text) {
  if (index < 0 || index >= kSoundLabelCount) return;
  std::string label = " ";
  label += text ? text : "";
  platform::SetDlgItemText(dialog_, FlagSoundLabelId(index), label.c_str());
}

// Finds the flag under a client point, or -1 with tag untouched. The rectangles exclude their
// right and bottom edges, and the gaps between value columns, where the names are, do not count.
int FlagDebugWindow::HitTest(platform::Point p, uint8_t* tag) const {
  const auto inside = [&](const platform::Rect& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
  };
  for (int c = 0; c < kColumns; ++c) {
    const bool local = inside(FlagLocalColumn(c));
    if (!local && !inside(FlagGlobalColumn(c))) continue;
    const int top = local ? kFlagLocalRowTop : kFlagGlobalRowTop;
    // Truncated toward zero, so the pixel above the first row is row 0 too.
    const int row = std::clamp((p.y - top) / kFlagRowPitch, 0, kRowsPerColumn - 1);
    if (tag) *tag = local ? OPERAND_TAG_LOCAL_FLAG : OPERAND_TAG_GLOBAL_FLAG;
    // Point (200, 60) with local page 1 showing: column 2, row (60 - 5) / 18 = 3, so flag 50 + 20
    // + 3 = 73.
    return (local ? local_page_ : global_page_) * kFlagsPerPage + c * kRowsPerColumn + row;
  }
  return -1;
}

// The four page methods stop at page 0 and kLastPage without wrapping, and redraw with the mark,
// which may leave or return with the new page.
void FlagDebugWindow::LocalPageUp() {
  if (local_page_ <= 0) return;
  --local_page_;
  ShowLocalPage();
}

void FlagDebugWindow::LocalPageDown() {
  if (local_page_ >= kLastPage) return;
  ++local_page_;
  ShowLocalPage();
}

void FlagDebugWindow::GlobalPageUp() {
  if (global_page_ <= 0) return;
  --global_page_;
  ShowGlobalPage();
}

void FlagDebugWindow::GlobalPageDown() {
  if (global_page_ >= kLastPage) return;
  ++global_page_;
  ShowGlobalPage();
}

// 0 stands for "no mark" in both members, so control 0 must be ruled out first or it would match.
// The brush stays owned by this object.
platform::BrushHandle FlagDebugWindow::OnCtlColorStatic(int control) const {
  return control != 0 && (control == highlighted_local_ || control == highlighted_global_) ? brush_
                                                                                           : 0;
}

// The name text written here is more than a caption: ApplyEditRow reads the flag number back from
// it.
void FlagDebugWindow::OpenEditRow(uint8_t tag, int number) {
  const FlagEditRowIds& row = IsGlobal(tag) ? kFlagGlobalRow : kFlagLocalRow;
  for (const int id : {row.name, row.edit, row.set}) platform::ShowDlgItem(dialog_, id, true);
  platform::SetDlgItemText(dialog_, row.name, FlagName(IsGlobal(tag), number).c_str());
  platform::SetDlgItemText(dialog_, row.edit, std::to_string(GetFlag(tag, number)).c_str());
  platform::SetDlgItemFocus(dialog_, row.edit);
  // Selects the whole text (0 to -1), so typing replaces the old value.
  platform::SelectDlgItemText(dialog_, row.edit, 0, -1);
}

bool FlagDebugWindow::ApplyEditRow(uint8_t tag) {
  const FlagEditRowIds& row = IsGlobal(tag) ? kFlagGlobalRow : kFlagLocalRow;
  char name[kNameTextMax + 1];
  char value[kValueTextMax + 1];
  platform::GetDlgItemText(dialog_, row.name, name, sizeof name);
  platform::GetDlgItemText(dialog_, row.edit, value, sizeof value);
  long long number = 0, v = 0;
  // name + 1 skips the letter, so "g12" gives 12; the empty test comes first because name + 1
  // would then lie past the terminator. The tag, not the letter, picks the array. If either text
  // fails to parse, nothing is written and the row stays open for correction.
  if (name[0] == '\0' || !ParseDecimal(name + 1, 0, FLAG_COUNT - 1, &number) ||
      !ParseDecimal(value, INT32_MIN, INT32_MAX, &v))
    return false;
  SetFlag(tag, static_cast<int>(number), static_cast<int32_t>(v));
  for (const int id : {row.name, row.edit, row.set}) platform::ShowDlgItem(dialog_, id, false);
  return true;
}

// Switches between the local half and the full window, 197 to 394 and back. height_switch_ decides
// the direction, not the measured height, so it has to match the size OnInitDialog opens with.
// kSwpNoMove makes the 0, 0 position ignored.
void FlagDebugWindow::ToggleHeight() {
  platform::Rect r;
  if (!platform::GetWindowRect(dialog_, &r)) return;
  const int height = r.bottom - r.top;
  platform::SetWindowPos(dialog_, 0, 0, r.right - r.left,
                         height_switch_ == 1 ? height / 2 : height * 2, platform::kSwpNoMove);
  height_switch_ = height_switch_ != 1 ? 1 : 0;
}
