// dialog_test.cpp: headless dialogs: their own procedure, lazy painting,
// buttons, edits taking key-downs, the close path, brushes and placement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/edit_line.h"
#include "platform/headless.h"
#include "platform/present.h"
#include "platform/window.h"
#include "platform/window_placement.h"

namespace {

using namespace platform;

constexpr int kLabel = 100, kField = 101, kButton = 102, kEdit = 103, kWhiteField = 104;

// Rectangles are left, top, right, bottom in dialog coordinates, so the button covers x 100 to 160
// and y 10 to 32. The tests click and read pixels at fixed points inside or outside these, so
// moving a control means changing those points too.
const ControlTemplate kControls[] = {
    {ControlKind::kStatic, kLabel, {10, 10, 90, 26}, "label"},
    {ControlKind::kBorderedStatic, kField, {10, 30, 60, 46}, "0"},
    {ControlKind::kButton, kButton, {100, 10, 160, 32}, "SET"},
    {ControlKind::kEdit, kEdit, {100, 40, 180, 60}, "", kControlHidden},
    {ControlKind::kBorderedStatic, kWhiteField, {10, 60, 60, 76}, ""},
    {ControlKind::kGroupBox, kNoControlId, {200, 4, 300, 90}, "group"},
};
const DialogTemplate kDialog{"test dialog",       320, 100, nullptr, -12, kControls,
                             std::size(kControls)};

struct Seen {
  WindowHandle window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};
// The window procedures are plain functions with no access to the fixture, so they share these
// globals with the tests. SetUp resets them before each test.
std::vector<Seen> g_dialog_seen;
std::vector<uint32_t> g_main_seen;
BrushHandle g_white = 0;
bool g_keep_close = false;

// Records every message before acting on it, so the tests can check both what arrived and in which
// order. The result depends on the message: a brush or 0 for the static colour query, and
// otherwise non-zero for a message the procedure claims as handled.
intptr_t TestDialogProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  g_dialog_seen.push_back({dialog, message, wparam, lparam});
  if (message == kWmCtlColorStatic)
    return lparam == kWhiteField ? static_cast<intptr_t>(g_white) : 0;
  if (message == kWmClose) {
    if (!g_keep_close) EndDialog(dialog);
    // Returned even when the dialog is kept, which tells the caller that the close was dealt with
    // and leaves the window open.
    return 1;
  }
  return message == kWmInitDialog || message == kWmCommand || message == kWmLButtonDown;
}

// Notes what reaches the main window. Tests expect this list to stay empty while the dialog gets
// input, which shows that nothing leaks to the owner.
intptr_t MainProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  g_main_seen.push_back(message);
  return DefWindowProc(window, message, wparam, lparam);
}

// Each test starts with a main window and a visible dialog owned by it. Input injected through the
// headless calls waits in the queue until Drain dispatches it, and lazy painting also needs the
// clock to move, which Pump does.
class HeadlessDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    headless::SetDesktop(DisplayMode{1920, 1080, 32, 60});
    g_dialog_seen.clear();
    g_main_seen.clear();
    g_keep_close = false;
    g_white = CreateSolidBrush(0xFFFFFF);
    ASSERT_TRUE(RegisterWindowClass("main", MainProc));
    main_ = CreateWindow("main", "main", 64, 48);
    ShowWindow(main_);
    dialog_ = CreateDialog(kDialog, TestDialogProc, main_, 1234);
    ASSERT_NE(dialog_, 0u);
    // The no-move and no-size flags make the four zeros meaningless; the call just shows the
    // dialog.
    SetWindowPos(dialog_, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpShowWindow | kSwpNoActivate);
    Drain();
    // Drops the main window's start-up messages so that tests can expect an empty list. The
    // dialog's list is kept, because one test looks for kWmInitDialog at its front.
    g_main_seen.clear();
  }
  void TearDown() override {
    DeleteObject(g_white);
    ShutdownWindowSystem();
  }

  void Drain() {
    Message m;
    while (PeekMessage(&m, true)) DispatchMessage(m);
  }
  // Lets the paint period pass and dispatches what comes.
  void Pump() {
    // The clock is a fake one, so the paint period passes without a real wait.
    clock_->Advance(kDialogPaintPeriodMs);
    Drain();
  }
  void Click(int x, int y) {
    // The button calls take no position, so the pointer has to be moved first.
    headless::MouseMove(dialog_, x, y);
    headless::MouseButton(dialog_, kVkLButton, true);
    headless::MouseButton(dialog_, kVkLButton, false);
    Drain();
  }
  std::vector<Seen> SeenOf(uint32_t message) const {
    std::vector<Seen> out;
    for (const Seen& s : g_dialog_seen)
      if (s.message == message) out.push_back(s);
    return out;
  }
  // Yields 0xDEADBEEF when there is no image or the point lies beyond its right or lower edge.
  // That matches none of the expected colours, even with its top byte masked off, so the
  // comparison fails instead of reading past the image.
  uint32_t Pixel(int x, int y) {
    int w = 0, h = 0;
    const uint32_t* p = WindowImage(dialog_, &w, &h);
    return p && x < w && y < h ? p[y * w + x] : 0xDEADBEEF;
  }

  // The first member, so it exists before the windows are created and is destroyed last.
  ScopedFakeClock clock_{5000};
  WindowHandle main_ = 0;
  WindowHandle dialog_ = 0;
};

TEST_F(HeadlessDialog, InitDialogCarriesTheParameterAndControlsAnswerByTheirIds) {
  ASSERT_FALSE(g_dialog_seen.empty());
  EXPECT_EQ(g_dialog_seen.front().message, kWmInitDialog);
  EXPECT_EQ(g_dialog_seen.front().lparam, 1234);
  EXPECT_EQ(DialogParam(dialog_), 1234);
  EXPECT_EQ(DlgItemText(dialog_, kLabel), "label");
  EXPECT_TRUE(SetDlgItemText(dialog_, kField, "42"));
  EXPECT_EQ(DlgItemText(dialog_, kField), "42");
  EXPECT_FALSE(SetDlgItemText(dialog_, 999, "x"));
  // The main window is a real window but not a dialog, so setting an item's text on it must fail
  // too.
  EXPECT_FALSE(SetDlgItemText(main_, kField, "x"));
  EXPECT_FALSE(IsDlgItemVisible(dialog_, kEdit));
  EXPECT_TRUE(IsDlgItemVisible(dialog_, kButton));
}

TEST_F(HeadlessDialog, GetDlgItemTextNeverCutsATwoByteCharacter) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xa0
  // escape.
  SetDlgItemText(dialog_, kLabel,
                 "a\x82\xa0"
                 "b");
  struct Case {
    int size;
    const char* expected;
  } cases[] = {{1, ""},
               {2, "a"},
               {3, "a"},
               {4, "a\x82\xa0"},
               {9,
                "a\x82\xa0"
                "b"}};
  for (const auto& c : cases) {
    char out[16];
    // The size includes the terminating zero. Size 3 leaves two bytes, enough for the a and half
    // of the next character, so just the a is copied; size 4 fits both. The result is the number
    // of bytes copied without the zero.
    const int n = GetDlgItemText(dialog_, kLabel, out, c.size);
    EXPECT_STREQ(out, c.expected) << c.size;
    EXPECT_EQ(n, static_cast<int>(std::string(c.expected).size())) << c.size;
  }
}

TEST_F(HeadlessDialog, ManyChangesInARowArePaintedOnceAfterThePaintPeriod) {
  const int before = headless::ShowCount(dialog_);
  // The 26 calls leave the text at 25, and one paint at the end of the period has to cover them
  // all.
  for (int i = 0; i < 26; ++i) SetDlgItemText(dialog_, kField, std::to_string(i).c_str());
  Drain();
  EXPECT_EQ(headless::ShowCount(dialog_), before) << "painted before the period passed";
  Pump();
  EXPECT_EQ(headless::ShowCount(dialog_), before + 1);
  Pump();
  EXPECT_EQ(headless::ShowCount(dialog_), before + 1) << "painted again with nothing changed";
  SetDlgItemText(dialog_, kField, "25");  // the same text: nothing to draw
  Pump();
  EXPECT_EQ(headless::ShowCount(dialog_), before + 1);
}

TEST_F(HeadlessDialog, ButtonClickSendsItsIdAndAReleaseOutsideSendsNothing) {
  Click(120, 20);
  auto commands = SeenOf(kWmCommand);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wparam, static_cast<uintptr_t>(kButton));
  // Pressed inside the button, then released at (5, 95), which lies in no control. The list of
  // commands keeps growing through the test, so a count still at 1 means the second press sent
  // nothing.
  headless::MouseMove(dialog_, 120, 20);
  headless::MouseButton(dialog_, kVkLButton, true);
  headless::MouseMove(dialog_, 5, 95);
  headless::MouseButton(dialog_, kVkLButton, false);
  Drain();
  EXPECT_EQ(SeenOf(kWmCommand).size(), 1u);
  EXPECT_TRUE(g_main_seen.empty());
}

TEST_F(HeadlessDialog, ClicksOnStaticTextsReachTheProcedure) {
  // The point lies in the bordered static with the id kField. The position arrives packed into
  // lparam, from which MouseX and MouseY take it apart.
  Click(30, 35);
  const auto downs = SeenOf(kWmLButtonDown);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(MouseX(downs[0].lparam), 30);
  EXPECT_EQ(MouseY(downs[0].lparam), 35);
}

TEST_F(HeadlessDialog, FocusedEditTakesKeyDownsAndTypingReplacesTheSelection) {
  // The template creates the edit hidden, and a hidden edit refuses the focus, so it must be shown
  // first.
  ShowDlgItem(dialog_, kEdit, true);
  SetDlgItemText(dialog_, kEdit, "17");
  ASSERT_TRUE(SetDlgItemFocus(dialog_, kEdit));
  SelectDlgItemText(dialog_, kEdit, 0, -1);
  SetFocus(dialog_);
  // With all of 17 selected, 4 replaces it, 2 makes 42, key 8 (backspace) goes back to 4, and 3
  // makes 43.
  for (int vk : {int{'4'}, int{'2'}, 8, int{'3'}}) {
    headless::KeyDown(dialog_, vk);
    headless::KeyUp(dialog_, vk);
  }
  // Key 16 is Shift. It is held while A is pressed, which is why a capital is added and the text
  // ends as 43A.
  headless::KeyDown(dialog_, 16);
  headless::KeyDown(dialog_, 'A');
  headless::KeyUp(dialog_, 'A');
  headless::KeyUp(dialog_, 16);
  Drain();
  EXPECT_EQ(DlgItemText(dialog_, kEdit), "43A");
  EXPECT_TRUE(SeenOf(kWmKeyDown).empty()) << "keys for the edit reached the procedure";
  EXPECT_TRUE(g_main_seen.empty());
}

TEST_F(HeadlessDialog, HidingTheFocusedEditTakesTheFocusAway) {
  ShowDlgItem(dialog_, kEdit, true);
  SetDlgItemFocus(dialog_, kEdit);
  EXPECT_EQ(DlgItemFocus(dialog_), kEdit);
  ShowDlgItem(dialog_, kEdit, false);
  EXPECT_EQ(DlgItemFocus(dialog_), kNoControlId);
  EXPECT_FALSE(SetDlgItemFocus(dialog_, kEdit)) << "a hidden edit took the focus";
  EXPECT_FALSE(SetDlgItemFocus(dialog_, kLabel)) << "a static text took the focus";
}

TEST_F(HeadlessDialog, StaticTextsAreDrawnOnTheBrushTheProcedureGives) {
  // Paints at once; the clock is not advanced here.
  UpdateDialog(dialog_);
  EXPECT_EQ(Pixel(30, 70), 0xFFFFFFu) << "white field";
  EXPECT_EQ(Pixel(30, 40) & 0xFFFFFF, 0xF0F0F0u) << "plain field";
  EXPECT_EQ(Pixel(5, 95), 0xF0F0F0u) << "dialog face";
  // One black pixel in the label's area is enough, so the test does not depend on the shape of the
  // letters.
  bool dark = false;
  for (int y = 10; y < 26; ++y)
    for (int x = 10; x < 50; ++x) dark = dark || Pixel(x, y) == 0;
  EXPECT_TRUE(dark) << "the label's text drew nothing";
}

TEST_F(HeadlessDialog, CloseReachesOnlyTheDialogAndEndsIt) {
  // The close goes to the dialog's procedure, which calls EndDialog, and that in turn brings
  // kWmDestroy. Afterwards the handle is dead, and the calls below must tolerate it.
  headless::Close(dialog_);
  Drain();
  EXPECT_EQ(SeenOf(kWmClose).size(), 1u);
  EXPECT_EQ(SeenOf(kWmDestroy).size(), 1u);
  EXPECT_FALSE(IsWindow(dialog_));
  EXPECT_FALSE(IsDialog(dialog_));
  EXPECT_TRUE(IsWindow(main_));
  EXPECT_TRUE(g_main_seen.empty());
  EXPECT_FALSE(SetDlgItemText(dialog_, kField, "1"));
  EndDialog(dialog_);  // harmless twice
  SendMessage(dialog_, kWmClose, 0, 0);
}

TEST_F(HeadlessDialog, AProcedureThatKeepsTheCloseKeepsTheWindow) {
  g_keep_close = true;
  headless::Close(dialog_);
  Drain();
  EXPECT_TRUE(IsDialog(dialog_));
}

TEST_F(HeadlessDialog, PlacementMovesAndResizesTheWindow) {
  ASSERT_TRUE(SetWindowPos(dialog_, 800, 10, 0, 0, kSwpNoSize));
  Rect r;
  ASSERT_TRUE(GetWindowRect(dialog_, &r));
  EXPECT_EQ(r.left, 800);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 320);
  EXPECT_EQ(r.bottom - r.top, 100);
  // With the no-move flag the position arguments are ignored and the left edge stays at 800, while
  // the height drops to 50.
  ASSERT_TRUE(SetWindowPos(dialog_, 0, 0, 320, 50, kSwpNoMove));
  ASSERT_TRUE(GetWindowRect(dialog_, &r));
  EXPECT_EQ(r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 50);
  Drain();
  // Row 40 is still inside the 50 rows left. No paint period has passed, so the resize itself must
  // have led to the new painting.
  EXPECT_EQ(Pixel(30, 40) & 0xFFFFFF, 0xF0F0F0u) << "the smaller window was not painted again";
  // Without the no-size flag a width of 0 is taken at its word and refused.
  EXPECT_FALSE(SetWindowPos(dialog_, 0, 0, 0, 50, 0));
  const Rect desk = GetDesktopRect();
  EXPECT_EQ(desk.right - desk.left, 1920);
  EXPECT_EQ(desk.bottom - desk.top, 1080);
}

TEST(EditLine, KeysEditTheText) {
  // Keys are virtual key codes: 8 is backspace, 46 delete, 37 and 39 left and right, 36 and 35
  // home and end, 189 minus. A selection end of -1 means the end of the text. In abc with b
  // selected, right drops the selection and puts the caret after b, so X gives abxc with the caret
  // at 3. Letter codes are capitals, yet type small letters unless Shift is held.
  struct Case {
    const char* start;
    int first, last;
    std::vector<int> keys;
    bool shift;
    const char* expected;
    size_t caret;
  } cases[] = {
      {"", 0, 0, {'1', '2', 189}, false, "12-", 3},
      {"17", 0, -1, {'9'}, false, "9", 1},
      {"abc", 1, 1, {8}, false, "bc", 0},
      {"abc", 1, 1, {46}, false, "ac", 1},
      {"abc", 0, -1, {8}, false, "", 0},
      {"abc", 3, 3, {37, 37, 189}, false, "a-bc", 2},
      {"abc", 1, 2, {39, 'X'}, false, "abxc", 3},
      {"abc", 2, 2, {36, 'X', 35, 'Y'}, false, "xabcy", 5},
      {"\x82\xa0"
       "a",
       2,
       2,
       {8},
       false,
       "a",
       0},
      {"", 0, 0, {'A', '1', 187}, true, "A!+", 3},
      {"", 0, 0, {112, 13, 27}, false, "", 0},
  };
  for (const auto& c : cases) {
    EditLine e;
    e.SetText(c.start);
    e.Select(c.first, c.last);
    for (int vk : c.keys) e.OnKey(vk, c.shift);
    EXPECT_EQ(e.text(), c.expected) << c.start;
    EXPECT_EQ(e.caret(), c.caret) << c.start;
  }
}

TEST(EditLine, TextStaysWithinItsLimitAndWholeCharacters) {
  EditLine e;
  // The two-byte character would end one byte over the limit, so it is dropped whole. One byte
  // stays free, which b then fills, and c is refused.
  e.SetText(std::string(EditLine::kMaxBytes - 1, 'a') + "\x82\xa0");
  EXPECT_EQ(e.text().size(), EditLine::kMaxBytes - 1) << "half a character kept";
  EXPECT_TRUE(e.OnKey('b', false));
  EXPECT_EQ(e.text().size(), EditLine::kMaxBytes);
  EXPECT_FALSE(e.OnKey('c', false));
  EXPECT_EQ(e.text().size(), EditLine::kMaxBytes);
  e.SetText("\x82\xa0\x82\xa1");
  // The text is two characters of two bytes, at 0 and 2. Both ends fall inside a character and
  // move back to its start: 1 becomes 0 and 3 becomes 2.
  e.Select(1, 3);
  EXPECT_EQ(e.SelectionStart(), 0u);
  EXPECT_EQ(e.SelectionEnd(), 2u);
}

}  // namespace
