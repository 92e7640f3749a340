// config_scene.cpp: the configuration screen's phases, its settings, keys,
// font list and the two data resets.
#include "screens/config_scene.h"

#include <array>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "core/display_mode.h"
#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "screens/lit_button.h"
#include "screens/screens_globals.h"
#include "text/log_font.h"
#include "text/text_rasterizer.h"

namespace {

// Shows the configuration page and applies its buttons to the live system settings at once, with
// no pending copy to cancel. Run loads the pictures, starts a visit and handles input on later
// calls; the two resets have box phases of their own. Input hands callbacks to StepInput, which
// lead to Activate for buttons, MoveFocus for arrows and OwnKey for other keys, and the page is
// drawn afresh from the settings. Return and OpenVolume end the visit and set the draw phase, so
// the next one passes through BeginVisit again while the surfaces stay loaded.
constexpr const char* kSheetName = "p_config";
constexpr SurfaceRect kWholeScreen{0, 0, kScreenWidth, kScreenHeight};
constexpr uint32_t kBlack = 0;
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kCoverageClear = 0xFF000000;
constexpr uint32_t kTextKey = 0x00FF00FF;  // the keyed path's background
constexpr int32_t kNormalWeight = 400;

constexpr int kKeyPageUp = 33, kKeyPageDown = 34, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39;
constexpr int kKeyV = 86;

// The settings the rows of buttons edit.
enum class Setting { kDisplay, kEffect, kSkipUnread, kSkipAfter, kTextSpeed, kAutoSpeed };

// One button of a row: where it is, its pictures' row in the sheet (state at
// x 656, hover at x 544), and the value it stands for.
struct Choice {
  int index;
  int x, y;
  int sheet_y;
  Setting setting;
  uint32_t value;
};
constexpr int kChoiceWidth = 112, kChoiceHeight = 34;
constexpr int kStateSheetX = 656, kHoverSheetX = 544;

// Order matters within a setting: RowButtons copies the buttons in table order, and Left and Right
// step through them in that order.
constexpr Choice kChoices[] = {
    {CONFIG_HIT_WINDOW, 40, 187, 768, Setting::kDisplay, 0},
    {CONFIG_HIT_FULL_SCREEN, 160, 187, 802, Setting::kDisplay, 1},
    {CONFIG_HIT_EFFECT_FULL, 40, 262, 836, Setting::kEffect, 0},
    {CONFIG_HIT_EFFECT_NONE, 160, 262, 870, Setting::kEffect, 2},
    {CONFIG_HIT_SKIP_UNREAD_ON, 40, 382, 904, Setting::kSkipUnread, 1},
    {CONFIG_HIT_SKIP_UNREAD_OFF, 160, 382, 938, Setting::kSkipUnread, 0},
    {CONFIG_HIT_SKIP_AFTER_ON, 40, 456, 972, Setting::kSkipAfter, 1},
    {CONFIG_HIT_SKIP_AFTER_OFF, 160, 456, 1006, Setting::kSkipAfter, 0},
    {12, 40, 577, 1040, Setting::kTextSpeed, 200},
    {13, 160, 577, 1074, Setting::kTextSpeed, 100},
    {14, 280, 577, 1108, Setting::kTextSpeed, 10},
    {15, 400, 577, 1142, Setting::kTextSpeed, 1},
    {17, 40, 652, 1176, Setting::kAutoSpeed, 50},
    {18, 160, 652, 1210, Setting::kAutoSpeed, 30},
    {19, 280, 652, 1244, Setting::kAutoSpeed, 10},
    {20, 400, 652, 1278, Setting::kAutoSpeed, 1},
};

// The rows from top to bottom, as the arrow keys walk them.
constexpr Setting kRowOrder[] = {Setting::kDisplay,   Setting::kEffect,    Setting::kSkipUnread,
                                 Setting::kSkipAfter, Setting::kTextSpeed, Setting::kAutoSpeed};

// The other buttons.
constexpr LitButton kButtons[] = {
    {CONFIG_HIT_DEFAULTS, 580, 483, 216, 40, {216, 838, 432, 878}},
    {CONFIG_HIT_INITIALISE, 580, 611, 216, 40, {216, 878, 432, 918}},
    {CONFIG_HIT_RETURN, 829, 715, 176, 35, {176, 768, 352, 803}},
    {CONFIG_HIT_VOLUME, 629, 715, 176, 35, {176, 803, 352, 838}},
    {CONFIG_HIT_LIST_UP, 947, 268, 40, 40, {808, 768, 848, 808}},
    {CONFIG_HIT_LIST_DOWN, 947, 334, 40, 40, {808, 808, 848, 848}},
};

// The font list: rows at 584, 272 + 24 r; each name drawn at 586, 274 + 24 r.
constexpr int kFontRowX = 584, kFontRowY = 272, kFontRowW = 352, kFontRowH = 24;
constexpr int kFontTextX = 586, kFontTextY = 274;
constexpr int kFontTextHeight = 20, kFontClipW = 350, kFontClipH = 24;
constexpr SurfaceRect kFontRowLit{0, 918, 352, 942};
// The mask lies directly below the lit row's picture: 918 + 24 = 942.
constexpr int kFontRowMaskY = 942;
constexpr int kPreviewX = 584, kPreviewY = 192, kPreviewHeight = 30, kPreviewClipW = 398,
              kPreviewClipH = 30;
// One surface serves both sizes of name, so it must cover the larger clip, 398 by 30, as well as
// the list's 350 by 24.
constexpr int kPreviewWidth = 400, kPreviewSurfaceHeight = 60;
constexpr int kListPage = 4;     // the list buttons
constexpr int kListArrow = 5;    // Left and Right on a font row
constexpr int kListKeyPage = 3;  // Page Up and Page Down

bool IsFontRow(int index) {
  return index >= CONFIG_HIT_FONT_ROW_FIRST && index < CONFIG_HIT_FONT_ROW_FIRST + kConfigFontRows;
}

const Choice* FindChoice(int index) {
  for (const Choice& c : kChoices)
    if (c.index == index) return &c;
  return nullptr;
}

SystemDataPayload& System() { return g_system_data.payload(); }

// The setting as its buttons see it: any effect mode but full shows "none".
uint32_t Current(Setting s) {
  const SystemDataPayload& p = System();
  switch (s) {
    case Setting::kDisplay: return p.full_screen;
    // Mode 1 also gives 2 here, so the CONFIG_HIT_EFFECT_NONE button is lit for it and
    // CurrentButton finds a match for whatever mode is stored.
    case Setting::kEffect: return p.effect_mode == 0 ? 0 : 2;
    case Setting::kSkipUnread: return p.skip_unread;
    case Setting::kSkipAfter: return p.skip_after_choice;
    case Setting::kTextSpeed: return p.text_speed;
    case Setting::kAutoSpeed: return p.auto_speed;
  }
  return 0;
}

// Activate sends kDisplay to ApplyDisplay instead, because that byte may change only along with
// the screen mode.
void Store(Setting s, uint32_t v) {
  SystemDataPayload& p = System();
  switch (s) {
    case Setting::kDisplay: p.full_screen = static_cast<uint8_t>(v); break;
    case Setting::kEffect: p.effect_mode = static_cast<uint8_t>(v); break;
    case Setting::kSkipUnread: p.skip_unread = static_cast<uint8_t>(v); break;
    case Setting::kSkipAfter: p.skip_after_choice = static_cast<uint8_t>(v); break;
    case Setting::kTextSpeed: p.text_speed = v; break;
    case Setting::kAutoSpeed: p.auto_speed = v; break;
  }
}

// The button showing the setting's value; -1 when no preset matches.
int CurrentButton(Setting s) {
  // A text speed of 50, say, equals none of 200, 100, 10 and 1 and gives -1, which MoveFocus takes
  // as no place to go.
  const uint32_t v = Current(s);
  for (const Choice& c : kChoices)
    if (c.setting == s && c.value == v) return c.index;
  return -1;
}

// The buttons of the row, left to right, and the position of index in it.
int RowButtons(Setting s, int* out) {
  // There is no bound check, so out must have room for the longest row, which is four buttons for
  // the two speeds.
  int n = 0;
  for (const Choice& c : kChoices)
    if (c.setting == s) out[n++] = c.index;
  return n;
}

int RowOf(Setting s) {
  for (size_t i = 0; i < std::size(kRowOrder); ++i)
    if (kRowOrder[i] == s) return static_cast<int>(i);
  return 0;
}

// The saved face, bounded by its field.
std::string SavedFace() {
  const SystemDataPayload& p = System();
  return std::string(p.font_face, strnlen(p.font_face, sizeof p.font_face));
}

// Clearing first leaves no tail of a longer old name, and copying at most one byte less than the
// field keeps a terminating zero. The argument must not point into the field itself, which is
// wiped before the argument is read.
void StoreFace(const char* face) {
  SystemDataPayload& p = System();
  std::memset(p.font_face, 0, sizeof p.font_face);
  std::memcpy(p.font_face, face, strnlen(face, sizeof p.font_face - 1));
}

LogFont FaceFont(const char* face, int height) {
  LogFont f{};
  f.height = height;
  f.width = height / 2;
  f.weight = kNormalWeight;
  f.char_set = kShiftJisCharset;
  SetLogFontFace(&f, face);
  return f;
}

// Fixed steps of the arrow keys: from, to.
constexpr int kUpSteps[][2] = {{0, CONFIG_HIT_VOLUME},
                               {1, CONFIG_HIT_VOLUME},
                               {44, 43},
                               {45, 44},
                               {46, 45},
                               {49, 46},
                               {50, 49},
                               {36, 50},
                               {37, 36},
                               {38, 37},
                               {39, 37}};
constexpr int kDownSteps[][2] = {{43, 44}, {44, 45}, {45, 46}, {46, 49},
                                 {49, 50}, {50, 36}, {36, 37}, {37, 39}};

int FixedStep(const int (*steps)[2], size_t n, int from) {
  for (size_t i = 0; i < n; ++i)
    if (steps[i][0] == from) return steps[i][1];
  // -2 means no fixed step; MoveFocus keeps -1 for a row whose value matches no button.
  return -2;
}

}  // namespace

Scene* NewConfigScene() { return new (std::nothrow) ConfigScene(); }

ConfigScene::ConfigScene() : ConfigScene(EngineScreenHosts()) {}

ConfigScene::ConfigScene(ScreenHosts hosts) : ScreenScene(SCENE_CONFIG, hosts) {}

ConfigScene::~ConfigScene() { Unload(); }

// Wraps a position into 0 to count - 1, both for drawing rows and for scrolling. With 10 faces,
// top 8 and row 3 give 11 % 10 = 1; a scroll to -2 leaves a remainder of -2 and becomes 8. No
// faces gives -1.
int ConfigScene::FontRowFace(int top, int row, int count) {
  if (count <= 0) return -1;
  const int r = (top % count + row % count) % count;
  return r < 0 ? r + count : r;
}

void ConfigScene::Unload() {
  transition_source_.Release();
  work_.Release();
  sheet_.Release();
  message_scratch_.Release();
  preview_.Release();
  white_.Release();
  confirm_.Unload();
}

void ConfigScene::Load() {
  transition_source_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  work_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  message_scratch_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  if (!preview_ && preview_.EnsureSized(SURFACE_KIND_DIB, kPreviewWidth, kPreviewSurfaceHeight))
    preview_.get()->Fill(kCoverageClear, nullptr);
  if (!white_ && white_.EnsureSized(SURFACE_KIND_HEAP, kPreviewWidth, kPreviewSurfaceHeight))
    white_.get()->Fill(kWhite, nullptr);
  if (!sheet_ && sheet_.Ensure(SURFACE_KIND_HEAP)) {
    g_app.LoadImage(sheet_.get(), kSheetName);
    if (DrawSurface* source = transition_source_.get())
      source->Blt(0, 0, sheet_.get(), &kWholeScreen);
  }
  confirm_.Load();
}

int ConfigScene::Run() {
  switch (phase_) {
    case CONFIG_PHASE_LOAD:
      Load();
      phase_ = CONFIG_PHASE_DRAW;
      [[fallthrough]];
    case CONFIG_PHASE_DRAW: BeginVisit(); break;
    case CONFIG_PHASE_INPUT: Input(); break;
    case CONFIG_PHASE_DEFAULTS_BOX:
      ConfirmInput(
          [this] {
            RestoreDefaults();
            CloseBox();
          },
          [this] { CloseBox(); });
      break;
    case CONFIG_PHASE_INITIALISE_BOX:
      ConfirmInput(
          [this] {
            InitialiseAll();
            CloseBox();
          },
          [this] { CloseBox(); });
      break;
    default: break;
  }
  Present();
  return 0;
}

void ConfigScene::BeginVisit() {
  // Once per visit: a second snapshot (after the defaults, or a box) would
  // find the music number already cleared by the first.
  if (!snapshot_taken_) {
    if (Scene* volume = g_app.GetScene(SCENE_VOLUME)) volume->TakeSnapshot();
    snapshot_taken_ = true;
  }
  // The saved face takes the installed face's own spelling, and only when one matched.
  const int i = SavedFaceIndex();
  // A match also moves the saved face to the top of the list. When it is not installed, both the
  // stored name and the list position stay as they are.
  if (i >= 0) {
    font_top_ = i;
    StoreFace(g_font_faces[i].CStr());
  }
  Rebuild();
}

// Builds the page off screen and brings it in with a transition; lacking either surface, it draws
// straight to the screen. Hover is reset because the page was drawn with nothing lit.
void ConfigScene::Rebuild() {
  SetupHitAreas();
  DrawSurface* work = work_.get();
  DrawSurface* source = transition_source_.get();
  if (work && source) {
    DrawPage(work, -1);
    source->Blt(0, 0, work, &kWholeScreen);
    hosts_.picture->PlayTransition(source, kTransitionScreen, &kWholeScreen);
  } else if (DrawSurface* screen = g_app.screen()) {
    DrawPage(screen, -1);
  }
  ResetHover();
  phase_ = CONFIG_PHASE_INPUT;
}

void ConfigScene::Redraw() {
  DrawSurface* screen = g_app.screen();
  if (!screen) return;
  screen->Fill(kBlack, nullptr);
  SetupHitAreas();
  DrawPage(screen, -1);
  // The page has just covered the box and SetupHitAreas has switched off its areas, so the box is
  // opened again with the row and phase it had.
  if (phase_ == CONFIG_PHASE_DEFAULTS_BOX || phase_ == CONFIG_PHASE_INITIALISE_BOX)
    OpenBox(box_row_, phase_);
}

void ConfigScene::SetupHitAreas() {
  // Areas left by another scene or by a box would otherwise still answer at their old places.
  g_input.DisableHitAreas();
  for (const Choice& c : kChoices)
    g_input.SetHitArea(c.index, c.x, c.y, kChoiceWidth, kChoiceHeight);
  for (const LitButton& p : kButtons) g_input.SetHitArea(p.index, p.x, p.y, p.w, p.h);
  for (int r = 0; r < kConfigFontRows; ++r)
    g_input.SetHitArea(CONFIG_HIT_FONT_ROW_FIRST + r, kFontRowX, kFontRowY + kFontRowH * r,
                       kFontRowW, kFontRowH);
}

void ConfigScene::DrawPage(DrawSurface* target, int hover) {
  if (!target) return;
  if (DrawSurface* sheet = sheet_.get()) {
    target->Blt(0, 0, sheet, &kWholeScreen);
    for (const Choice& c : kChoices) {
      // A speed that matches no preset leaves its whole row unlit.
      if (Current(c.setting) != c.value) continue;
      const SurfaceRect state{kStateSheetX, c.sheet_y, kStateSheetX + kChoiceWidth,
                              c.sheet_y + kChoiceHeight};
      target->Blt(c.x, c.y, sheet, &state);
    }
  }
  DrawFontList(target);
  DrawPreview(target);
  DrawHover(target, hover);
}

void ConfigScene::DrawHover(DrawSurface* target, int hover) {
  DrawSurface* sheet = sheet_.get();
  if (!sheet || hover < 0) return;
  if (const Choice* c = FindChoice(hover)) {
    const SurfaceRect lit{kHoverSheetX, c->sheet_y, kHoverSheetX + kChoiceWidth,
                          c->sheet_y + kChoiceHeight};
    target->Blt(c->x, c->y, sheet, &lit);
    return;
  }
  for (const LitButton& p : kButtons) {
    if (p.index == hover) {
      target->Blt(p.x, p.y, sheet, &p.lit);
      return;
    }
  }
  // The y is reckoned from the hit area's own number: 24 * 43 - 760 = 272, the top row, and 44
  // gives 296. Changing the numbering or kFontRowY means changing 760 too.
  if (IsFontRow(hover))
    target->BltMasked(kFontRowX, kFontRowH * hover - 760, sheet, &kFontRowLit, sheet,
                      kFontRowLit.x0, kFontRowMaskY);
}

void ConfigScene::DrawFontList(DrawSurface* target) {
  for (int r = 0; r < kConfigFontRows; ++r) {
    // With fewer faces than rows the names repeat: two faces fill the rows as 0, 1, 0 and so on
    // when the list starts at 0.
    const int face = FontRowFace(font_top_, r, g_font_face_count);
    if (face < 0) return;
    const char* name = g_font_faces[face].CStr();
    DrawFaceName(target, name, kFontTextHeight, kFontTextX, kFontTextY + kFontRowH * r, kFontClipW,
                 kFontClipH);
  }
}

void ConfigScene::DrawPreview(DrawSurface* target) {
  const std::string face = SavedFace();
  DrawFaceName(target, face.c_str(), kPreviewHeight, kPreviewX, kPreviewY, kPreviewClipW,
               kPreviewClipH);
}

// The coverage path needs 32-bit pixels; a 16-bit screen draws the name as
// plain text on a key colour instead, as the choice menu does.
void ConfigScene::DrawFaceName(DrawSurface* target, const char* face, int height, int x, int y,
                               int clip_w, int clip_h) {
  DrawSurface* preview = preview_.get();
  DrawSurface* white = white_.get();
  if (!preview || !white || !face || !*face) return;
  const LogFont font = FaceFont(face, height);
  const SurfaceRect clip{0, 0, clip_w, clip_h};
  if (preview->PixelFormat() == PIXEL_FORMAT_XRGB32) {
    // The name is rendered as coverage and white is drawn through it. The coverage must then be
    // cleared, or the next name would be drawn on top of this one.
    g_text_system.DrawGlyphString(font, 0, 0, face, preview);
    target->BltMasked(x, y, white, &clip, preview, 0, 0);
    preview->Fill(kCoverageClear, nullptr);
    return;
  }
  preview->Fill(kTextKey, nullptr);
  if (DeviceContext* dc = preview->GetDC()) {
    CurrentTextRasterizer().TextOut(dc, font, kWhite, 0, 0, face, std::strlen(face));
    preview->ReleaseDC();
  }
  target->BltKey(x, y, preview, &clip, kTextKey);
}

// Returns true when the caller still has to repaint the page. False covers areas with nothing to
// do, a display switch that changed nothing, and actions that repaint or leave the page
// themselves.
bool ConfigScene::Activate(int index) {
  if (const Choice* c = FindChoice(index)) {
    if (c->setting == Setting::kDisplay) return ApplyDisplay(c->value);
    Store(c->setting, c->value);
    return true;
  }
  if (IsFontRow(index)) {
    ChooseFace(index - CONFIG_HIT_FONT_ROW_FIRST);
    return true;
  }
  switch (index) {
    case CONFIG_HIT_LIST_UP: ScrollList(-kListPage); return true;
    case CONFIG_HIT_LIST_DOWN: ScrollList(kListPage); return true;
    case CONFIG_HIT_DEFAULTS:
      // Unless confirmations is 1 the reset runs at once; with 1 it waits for the answer in the
      // box's own phase.
      if (System().confirmations == 1) {
        OpenBox(CONFIRM_ROW_DEFAULTS, CONFIG_PHASE_DEFAULTS_BOX);
      } else {
        RestoreDefaults();
        Rebuild();
      }
      return false;
    case CONFIG_HIT_INITIALISE:
      if (System().confirmations == 1) {
        OpenBox(CONFIRM_ROW_INITIALISE, CONFIG_PHASE_INITIALISE_BOX);
      } else {
        InitialiseAll();
        Rebuild();
      }
      return false;
    case CONFIG_HIT_RETURN: Return(); return false;
    case CONFIG_HIT_VOLUME: OpenVolume(); return false;
    default: return false;
  }
}

// The byte follows the display: a switch that failed stores nothing.
bool ConfigScene::ApplyDisplay(uint32_t full_screen) {
  SystemDataPayload& p = System();
  if (p.full_screen == full_screen) return false;
  if (full_screen == 1) {
    // When full screen is already active only the stored byte has to catch up, so the switch is
    // skipped.
    if (g_full_screen_active != 1 && EnterFullScreen(kScreenWidth, kScreenHeight) != 1)
      return false;
    p.full_screen = 1;
  } else {
    RestoreDisplayMode();
    p.full_screen = 0;
  }
  g_app.CenterWindow();
  return true;
}

void ConfigScene::Input() {
  InputActions actions;
  actions.redraw = [this](int hover) { DrawPage(g_app.screen(), hover); };
  actions.activate = [this] {
    if (Activate(hover_)) DrawPage(g_app.screen(), hover_);
  };
  actions.back = [this] { Return(); };
  actions.move_focus = [this](int key) { MoveFocus(key); };
  actions.own_key = [this](int key) { return OwnKey(key); };
  StepInput(actions);
}

bool ConfigScene::OwnKey(int key) {
  switch (key) {
    case kKeyPageUp: ScrollList(-kListKeyPage); break;
    case kKeyPageDown: ScrollList(kListKeyPage); break;
    case KEY_WHEEL_UP: ScrollList(-1); break;
    case KEY_WHEEL_DOWN: ScrollList(1); break;
    // This key returns early: OpenVolume hands over to another scene, and drawing this page
    // afterwards would put it back on the screen.
    case kKeyV: OpenVolume(); return true;
    default: return false;
  }
  DrawPage(g_app.screen(), hover_);
  g_input.ClearKey();
  return true;
}

// Four up from face 2 of 10 reaches -2, which wraps to 8.
void ConfigScene::ScrollList(int delta) {
  const int count = g_font_face_count;
  font_top_ = count > 0 ? FontRowFace(font_top_ + delta, 0, count) : 0;
}

// Arrow keys start from the hovered area and leave the result in focus_. Left and Right move
// within a row, swap Return and Volume, or scroll the font list; Up and Down try the fixed steps
// first, then go from row to row.
void ConfigScene::MoveFocus(int key) {
  const int from = hover_;
  int to = from;
  const Choice* c = FindChoice(from);
  if (key == kKeyLeft || key == kKeyRight) {
    const int step = key == kKeyLeft ? -1 : 1;
    if (c) {
      int row[kConfigFontRows];
      const int n = RowButtons(c->setting, row);
      int at = 0;
      while (at < n && row[at] != from) ++at;
      // Adding n keeps the sum from going negative: Left from the first of four gives (0 - 1 + 4)
      // % 4 = 3, the last.
      to = row[(at + step + n) % n];
      // Moving along a row also selects the button reached, so the setting changes with the key
      // press, the display mode included.
      Activate(to);
    } else if (from == CONFIG_HIT_RETURN || from == CONFIG_HIT_VOLUME) {
      to = from == CONFIG_HIT_RETURN ? CONFIG_HIT_VOLUME : CONFIG_HIT_RETURN;
    } else if (from == CONFIG_HIT_LIST_UP || from == CONFIG_HIT_LIST_DOWN) {
      to = CONFIG_HIT_FONT_ROW_FIRST;
    } else if (IsFontRow(from)) {
      ScrollList(step * kListArrow);
    }
    if (key == kKeyRight) {
      SystemDataPayload& p = System();
      // No speed button stands for zero, so Right lifts a zero speed to 1, wherever the focus is.
      if (p.text_speed == 0) p.text_speed = 1;
      if (p.auto_speed == 0) p.auto_speed = 1;
    }
  } else {
    const bool up = key == kKeyUp;
    const int fixed = up ? FixedStep(kUpSteps, std::size(kUpSteps), from)
                         : FixedStep(kDownSteps, std::size(kDownSteps), from);
    int next = -1;
    if (fixed != -2) {
      next = fixed;
    } else if (c) {
      // Up from the display row must be caught by kUpSteps, since here it would give row -1. Down
      // from the auto speed row gives 5 + 1 = 6, past the table, and goes to the first font row.
      // Other moves land on the button now selected in the next row, not the one straight above or
      // below.
      const int row = RowOf(c->setting) + (up ? -1 : 1);
      next = row < static_cast<int>(std::size(kRowOrder)) ? CurrentButton(kRowOrder[row])
                                                          : CONFIG_HIT_FONT_ROW_FIRST;
    } else if (up && from == CONFIG_HIT_FONT_ROW_FIRST) {
      next = CurrentButton(Setting::kAutoSpeed);
    } else {
      next = CurrentButton(Setting::kDisplay);
    }
    if (next >= 0) to = next;  // a speed no preset shows keeps the focus
  }
  focus_ = to;
}

int ConfigScene::SavedFaceIndex() const {
  const std::string face = SavedFace();
  for (int i = 0; i < g_font_face_count; ++i)
    if (platform::CompareNoCase(g_font_faces[i].CStr(), face.c_str()) == 0) return i;
  return -1;
}

void ConfigScene::ChooseFace(int row) {
  // The same mapping as DrawFontList uses, so the row picked is the name shown there.
  const int i = FontRowFace(font_top_, row, g_font_face_count);
  if (i < 0) return;
  const std::string face = g_font_faces[i].CStr();
  ApplyFace(face.c_str());
}

void ConfigScene::ApplyFace(const char* face) {
  StoreFace(face);
  hosts_.text->SetFace(face);
  // Only a result of 1 goes on to lay the page out again in the new face, and that goes to the
  // scratch surface rather than the screen.
  if (hosts_.text->RenderHistoryLine(0) != 1) return;
  if (DrawSurface* scratch = message_scratch_.get()) {
    hosts_.text->BeginPage(scratch, 0);
    DrawWholePage(scratch, 1);
  }
}

void ConfigScene::ApplyDefaults(bool keep_progress) {
  SystemDataPayload& p = System();
  // The old values have to be read before SetDefaults, because p refers to the payload it
  // overwrites.
  const uint8_t was_full = p.full_screen;
  const uint32_t seconds = p.play_seconds, count = p.play_count;
  std::array<int32_t, FLAG_COUNT> flags;
  std::memcpy(flags.data(), p.global_flags, sizeof p.global_flags);
  g_system_data.SetDefaults();
  if (keep_progress) {
    p.play_seconds = seconds;
    p.play_count = count;
    std::memcpy(p.global_flags, flags.data(), sizeof p.global_flags);
  }
  // The mode is switched only when the default differs from what was set: going from 1 to 0
  // restores the display, while 0 to 0 leaves the window where it is.
  if (p.full_screen != was_full) {
    if (p.full_screen == 1)
      EnterFullScreen(kScreenWidth, kScreenHeight);
    else
      RestoreDisplayMode();
    g_app.CenterWindow();
  }
  // SavedFace returns a copy, which matters because StoreFace clears the field before it reads its
  // argument.
  ApplyFace(SavedFace().c_str());
  if (const int i = SavedFaceIndex(); i >= 0) font_top_ = i;
}

// Settings only: what the player has reached and how long they played stay.
void ConfigScene::RestoreDefaults() { ApplyDefaults(true); }

// Everything saved goes back to a fresh installation, whether or not a box asked first.
void ConfigScene::InitialiseAll() {
  SystemDataPayload& p = System();
  std::memset(p.global_flags, 0, sizeof p.global_flags);
  std::memset(p.cg_seen, 0, sizeof p.cg_seen);
  std::memset(p.scene_seen, 0, sizeof p.scene_seen);
  std::memset(p.read_marks, 0, sizeof p.read_marks);
  for (int i = 0; i < kSaveSlotCount; ++i) g_save_store.ClearSlot(i);
  // One write after the loop stores all the cleared slots.
  g_save_store.WriteFile();
  // With false the play time, play count and flags are not brought back from before the defaults.
  ApplyDefaults(false);
  *g_app.start_time() = platform::TimeGetTime();
  g_system_data.ApplySoundPreset(0);
}

void ConfigScene::OpenBox(ConfirmRow row, int phase) {
  // Kept so that Redraw can open the same box again.
  box_row_ = row;
  OpenConfirm(row, ConfirmPlacement::kLower, CONFIG_HIT_BOX_YES, CONFIG_HIT_BOX_NO, phase, false,
              false);
}

void ConfigScene::Return() {
  hosts_.text->SetFace(SavedFace().c_str());
  if (Scene* volume = g_app.GetScene(SCENE_VOLUME)) volume->RestoreSnapshot(0);
  ReturnWithSnapshot(work_.get(), transition_source_.get(), false);
  // The next visit must take a snapshot of its own. The phase goes back to drawing, not loading,
  // as the surfaces are still held.
  snapshot_taken_ = false;
  phase_ = CONFIG_PHASE_DRAW;
}

// The volume screen keeps the sounds this visit remembered and silences the
// game itself: restoring them here would restart them for one frame.
void ConfigScene::OpenVolume() {
  Scene* volume = g_app.GetScene(SCENE_VOLUME);
  if (!volume) return;
  hosts_.sound->BgmService(1);
  hosts_.text->SetFace(SavedFace().c_str());
  g_app.SetScene(SCENE_VOLUME);
  volume->SetReturnScene(return_scene_);
  // Phase 1 is chosen only when this visit took a snapshot, so the flag must be read before the
  // next line clears it.
  volume->SetPhase(snapshot_taken_ ? 1 : 0);
  snapshot_taken_ = false;
  phase_ = CONFIG_PHASE_DRAW;
  ResetHover();
  g_input.ClearKey();
}
