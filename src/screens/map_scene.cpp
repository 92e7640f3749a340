// map_scene.cpp: the map screen's phases, its input, the 30-second limit and
// its pauses, and the hand-overs.
#include "screens/map_scene.h"

#include <new>

#include "graphics/draw_surface.h"
#include "platform/clock.h"
#include "screens/screens_globals.h"

namespace {

using namespace map_layout;

// Runs the town map as a machine of phases: load the surfaces, build the visit, then take input,
// redraw and advance the gauge each frame until a marker, an exit or the time limit ends it.
// Played time is the clock less start_ and paused_total_, so whatever stops play must open a pause
// and close it exactly once. Opening another screen or the title box sets the phase to BACK or
// TITLE_BOX, and RunBack restores hit areas, mask and clock before play resumes. The ways out
// through Return leave the phase at BUILD, so the next visit starts with a fresh clock.
constexpr int kKeyLeft = 37;
constexpr int kKeySpace = 32;
constexpr int kKeyPageUp = 33;
constexpr int kKeyPageDown = 34;
constexpr const char* kHelpSheetName = "map_help";
constexpr const char* kMaskName = "p_map_area";
constexpr SurfaceRect kWholeScreen{0, 0, 1024, 768};

uint32_t Now() { return platform::TimeGetTime(); }

}  // namespace

// Save and load are refused while a recollection replays; play data and the
// flow chart are not.
const ScreenShortcut MapScene::kShortcuts[] = {
    {16, 83, 'S', SCENE_SAVE_LOAD, 0, true},    {17, 76, 'L', SCENE_SAVE_LOAD, 1, true},
    {18, 89, 'Y', SCENE_FLOW_CHART, -1, false}, {19, 68, 'D', SCENE_PLAY_DATA, -1, false},
    {20, 67, 'C', SCENE_CONFIG, -1, false},     {21, 86, 'V', SCENE_VOLUME, -1, false},
};

Scene* NewMapScene() { return new (std::nothrow) MapScene(); }

MapScene::MapScene() : MapScene(EngineScreenHosts()) {}

MapScene::MapScene(ScreenHosts hosts) : ScreenScene(SCENE_MAP, hosts) {}

MapScene::~MapScene() { Unload(); }

void MapScene::Unload() {
  compose_.Release();
  map_sheet_.Release();
  help_sheet_.Release();
  sheet_name_ = nullptr;
  confirm_.Unload();
}

const char* MapScene::SheetForTime(int32_t time_of_day) {
  switch (time_of_day) {
    case 0:
    case 1:
    case 2: return "map_morning";
    case 3: return "map_evening";
    case 4: return "map_night";
    case 5: return "map_midnight";
    default: return nullptr;
  }
}

SurfaceRect MapScene::GaugeRect(int32_t gauge_base, uint32_t elapsed) {
  // Bases 1 and 2 start at 1024 and 2048; from 3 on the count begins again at 0. Base 4 after
  // 15000 ms gives 1024 + 512 = 1536. The sums are 64-bit because a huge flag value times 1024
  // would overflow 32 bits.
  int64_t base = 0;
  if (gauge_base == 1 || gauge_base == 2) base = int64_t{gauge_base} * kGaugeSpan;
  if (gauge_base >= 3) base = (int64_t{gauge_base} - 3) * kGaugeSpan;
  const uint32_t within = elapsed > kMapTimeLimitMs ? kMapTimeLimitMs : elapsed;
  int64_t right = base + int64_t{within} * kGaugeSpan / kMapTimeLimitMs;
  // Past the HUD sheet the strip is full anyway; the copy clips to the sheet.
  constexpr int64_t kFarRight = 4 * kGaugeSpan;
  if (right > kFarRight) right = kFarRight;
  return {0, kGaugeTop, static_cast<int32_t>(right), kGaugeBottom};
}

// May run again after SetMode(0): surfaces that exist are kept, and the help picture is read only
// when its surface is new. The map picture is left to Build, since it depends on the time of day.
void MapScene::Load() {
  if (!compose_) compose_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
  if (!help_sheet_ && help_sheet_.Ensure(SURFACE_KIND_HEAP))
    g_app.LoadImage(help_sheet_.get(), kHelpSheetName);
  if (!hud_sheet_) LoadHudSheet();
  map_sheet_.Ensure(SURFACE_KIND_HEAP);
  confirm_.Load();
}

int MapScene::Run() {
  switch (phase_) {
    case MAP_PHASE_LOAD:
      Load();
      phase_ = MAP_PHASE_BUILD;
      Present();
      return 1;
    case MAP_PHASE_BUILD:
      Build();
      RunMain();
      break;
    case MAP_PHASE_BACK: RunBack(); break;
    case MAP_PHASE_MAIN: RunMain(); break;
    case MAP_PHASE_TITLE_BOX:
      ConfirmInput([this] { TitleYes(); }, [this] { TitleNo(); });
      // The answer may have changed the scene, and then the map must not present its frame over
      // it.
      if (g_app.current_scene() == SCENE_MAP) Present();
      return 0;
    default: break;
  }
  // Skipped while paused, and also when RunMain has just ended the visit or opened another screen.
  if (phase_ == MAP_PHASE_MAIN && !paused_) DrawBottomPanel(1, &gauge_, nullptr, 0);
  Present();
  return 0;
}

void MapScene::Build() {
  // An unknown time of day gives no name, and the sheet already loaded stays in use.
  if (const char* name = SheetForTime(LocalFlag(FLAG_TIME_OF_DAY));
      name && map_sheet_.Ensure(SURFACE_KIND_HEAP)) {
    g_app.LoadImage(map_sheet_.get(), name);
    sheet_name_ = name;
  }
  if (DrawSurface* compose = compose_.get()) {
    if (DrawSurface* sheet = map_sheet_.get()) compose->Blt(0, 0, sheet, &kPicture);
    DrawStatusBar(0, compose);
  }
  paused_total_ = 0;
  paused_ = 0;
  ResetHover();
  SetupHitAreas();
  // Taken after the sheet is loaded, so loading does not eat into the 30 seconds.
  start_ = Now();
  gauge_base_ = LocalFlag(FLAG_MAP_GAUGE_BASE);
  SwitchMaskOn();
  phase_ = MAP_PHASE_MAIN;
}

void MapScene::SwitchMaskOn() {
  g_input.LoadMask(kMaskName);
  g_input.SetMaskOn(1);
}

void MapScene::RunMain() {
  Input();
  // Input may have ended the visit or opened the help. Drawing on while paused would wipe out the
  // help overlay, which is drawn only once.
  if (phase_ != MAP_PHASE_MAIN || paused_) return;
  DrawSurface* screen = g_app.screen();
  if (screen && compose_) screen->Blt(0, 0, compose_.get(), &kComposedTop);
  Draw(screen, hover_);
  TimeGauge();
}

void MapScene::RunBack() {
  hover_ = -1;
  // Registers the map's own areas afresh, since the title box uses hit areas of its own.
  SetupHitAreas();
  SwitchMaskOn();
  DrawSurface* compose = compose_.get();
  Draw(compose, -1);
  paused_ = 0;
  // Closes the pause opened by BeginPause; it must come before TimeGauge, which would otherwise
  // count the time away as played.
  paused_total_ += Now() - pause_start_;
  // Time that ran out while the other screen was open ends the visit here:
  // nothing of it may linger for the next one.
  if (!TimeGauge()) return;
  DrawBottomPanel(1, &gauge_, compose, 0);
  // pause_start_ is borrowed here to time the transition, while paused_ stays 0.
  pause_start_ = Now();
  if (compose) hosts_.picture->PlayTransition(compose, kTransitionScreen, &kWholeScreen);
  paused_total_ += Now() - pause_start_;  // the transition does not count
  phase_ = MAP_PHASE_MAIN;
}

bool MapScene::TimeGauge() {
  // Start 1000, pauses of 5000 and a clock of 21000 give 15000 ms played. Unsigned arithmetic
  // keeps this right when the clock wraps. Exactly 30000 ms still counts as in time.
  const uint32_t elapsed = Now() - (start_ + paused_total_);
  if (elapsed > kMapTimeLimitMs) {
    Finish(kMapResultLeave);
    return false;
  }
  gauge_ = GaugeRect(gauge_base_, elapsed);
  return true;
}

void MapScene::SetupHitAreas() {
  // Clears the old areas first, so a marker whose flag has gone back to 0 no longer answers.
  g_input.DisableHitAreas();
  // Each area type stacks its own markers; every value outside 1..11 shares one stack.
  int offset[kAreaCount + 1] = {};
  for (int m = 0; m < kMarkerCount; ++m) {
    PlacedMarker& placed = markers_[m];
    placed.visible = false;
    const int32_t type = LocalFlag(FLAG_MAP_MARKER_FIRST + m);
    if (type <= 0) continue;
    const int stack = type <= kAreaCount ? type : 0;
    const Marker& look = kMarkers[m];
    placed.x = kMarkerHome[stack].x + offset[stack];
    placed.y = kMarkerHome[stack].y;
    placed.visible = true;
    // Two markers of type 2 stand side by side: the first at x 218, and the second at 218 + 48 =
    // 266.
    offset[stack] += look.advance;
    g_input.SetHitArea(MAP_HIT_MARKER_FIRST + m, placed.x, placed.y, look.width, look.height);
  }
  g_input.SetHitArea(MAP_HIT_HELP, kHelpButtonX, kHelpButtonY, kWideButtonWidth, kWideButtonHeight);
  g_input.SetHitArea(MAP_HIT_LEAVE, kHelpButtonX, kLeaveButtonY, kWideButtonWidth,
                     kWideButtonHeight);
  g_input.SetHitArea(MAP_HIT_SECOND_EXIT, kSecondExitX, kSecondExitY, kSecondExitSize,
                     kSecondExitSize);
  for (int h = MAP_HIT_SAVE; h <= MAP_HIT_TITLE; ++h)
    g_input.SetHitArea(h, 42 * h + 51, 4, kMenuButtonSize, kMenuButtonSize);
}

int MapScene::Sanitise(int hit) const {
  // Values 1 to 11 come from the mask and pass without a rectangle test. 0 and 12 name nothing,
  // and the upper bound keeps the index into the hit areas valid.
  if (hit >= 1 && hit <= kAreaCount) return hit;
  if (hit < MAP_HIT_HELP || hit >= HIT_AREA_COUNT) return -1;
  // The mask's values share the numbers of the hit areas: a value that is
  // not an area under the cursor is some other colour of the mask.
  const HitArea& a = g_input.area(hit);
  const int x = g_input.last_mouse_x(), y = g_input.last_mouse_y();
  const bool under =
      a.enabled == 1 && x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
  return under ? hit : -1;
}

void MapScene::Input() {
  InputActions a;
  a.redraw = [](int) {};  // every unpaused frame redraws the whole map
  a.activate = [this] { Activate(); };
  // Back only closes the help; it does not leave the map.
  a.back = [this] {
    if (paused_) Unpause();
  };
  a.move_focus = [this](int key) {
    if (key != kKeyLeft) drawn_ = focus_;
  };
  a.own_key = [this](int key) { return OwnKey(key); };
  StepInput(a);
  // StepInput leaves the raw hit values, so they are filtered here before RunMain draws with
  // hover_.
  hover_ = Sanitise(hover_);
  focus_ = Sanitise(focus_);
}

bool MapScene::OwnKey(int key) {
  if (key == kKeySpace) {
    ToggleHelp();
    g_input.ClearKey();
    return true;
  }
  // Taken without any effect, so that StepInput does not act on them.
  if (key == kKeyPageUp || key == kKeyPageDown || key == KEY_WHEEL_UP || key == KEY_WHEEL_DOWN)
    return true;
  for (const ScreenShortcut& s : kShortcuts) {
    if (s.key == key) {
      OpenScreen(s);
      return true;
    }
  }
  return false;
}

void MapScene::Activate() {
  // While the help is up, activating anything but the help button just closes it, so a click meant
  // to dismiss the help cannot also leave the map.
  if (paused_ && hover_ != MAP_HIT_HELP) {
    Unpause();
    return;
  }
  if (hover_ == MAP_HIT_HELP) {
    ToggleHelp();
    g_input.ClearKey();
  } else if (hover_ == MAP_HIT_LEAVE) {
    Finish(kMapResultLeave);
  } else if (hover_ == MAP_HIT_SECOND_EXIT) {
    Finish(kMapResultSecondExit);
  } else if (hover_ == MAP_HIT_TITLE) {
    OpenTitleBox();
  } else if (hover_ >= MAP_HIT_SAVE && hover_ < MAP_HIT_TITLE) {
    // The rows of kShortcuts must stay in the order of hits 16 to 21: hit 18 picks row 2, the flow
    // chart.
    OpenScreen(kShortcuts[hover_ - MAP_HIT_SAVE]);
  } else if (hover_ >= MAP_HIT_MARKER_FIRST && hover_ < MAP_HIT_MARKER_FIRST + kMarkerCount) {
    // Hit 25 is marker 2, which stores result 4 in the flag.
    const int m = hover_ - MAP_HIT_MARKER_FIRST;
    if (!markers_[m].visible) return;
    LocalFlag(FLAG_MAP_RESULT) = kMarkers[m].result;
    hosts_.script->RefreshFlagWindow();
    Return();
  }
}

void MapScene::ToggleHelp() {
  if (paused_) {
    Unpause();
    return;
  }
  paused_ = 1;
  pause_start_ = Now();
  DrawSurface* screen = g_app.screen();
  // Drawn straight onto the screen, where it stays because paused frames are not redrawn. The
  // sheet serves as both picture and mask, with the mask directly below the picture.
  if (DrawSurface* sheet = map_sheet_.get(); screen && sheet)
    screen->BltMasked(0, kHelpOverlayY, sheet, &kHelpOverlay, sheet, 0, kHelpOverlayMaskY);
}

// A pause that begins while the help is up keeps the help's time as paused.
void MapScene::BeginPause() {
  const uint32_t now = Now();
  // Help opened at 10000 and a screen opened at 14000 add 4000 here; the new pause then counts
  // from 14000.
  if (paused_) paused_total_ += now - pause_start_;
  paused_ = 1;
  pause_start_ = now;
}

// Call only while paused: a second call would add the span since pause_start_ again and lengthen
// the visit.
void MapScene::Unpause() {
  paused_ = 0;
  paused_total_ += Now() - pause_start_;
}

void MapScene::OpenScreen(const ScreenShortcut& s) {
  // Only the save and load screen shows the frame as it is now.
  if (!OpenShortcut(s, s.scene == SCENE_SAVE_LOAD)) return;
  // Reached only when the screen really opens; a refused shortcut leaves the clock and the phase
  // alone.
  BeginPause();
  phase_ = MAP_PHASE_BACK;
  g_input.SetMaskOn(0);
}

void MapScene::OpenTitleBox() {
  BeginPause();
  // The areas' mask would answer under the box.
  g_input.SetMaskOn(0);
  const ConfirmRow row = Replaying() ? CONFIRM_ROW_RECOLLECTION : CONFIRM_ROW_TITLE;
  OpenConfirm(row, ConfirmPlacement::kUpper, MAP_HIT_YES, MAP_HIT_NO, MAP_PHASE_TITLE_BOX, true,
              true);
}

void MapScene::TitleYes() {
  // The next visit then rebuilds the map, which also clears the pause opened for the box.
  phase_ = MAP_PHASE_BUILD;
  g_input.SetMaskOn(0);
  g_app.SetScene(Replaying() ? SCENE_MEMORY : SCENE_TITLE);
  SetStatusBarShown(1);
  g_input.ClearKey();
}

void MapScene::TitleNo() {
  // RunBack also brings back the mask and the hit areas.
  phase_ = MAP_PHASE_BACK;  // the redraw also ends the pause
  SetStatusBarShown(1);
  g_input.ClearKey();
}

void MapScene::Finish(int result) {
  LocalFlag(FLAG_MAP_RESULT) = result;
  Return();
}

void MapScene::Return() {
  g_input.SetMaskOn(0);
  g_app.SetScene(return_scene_);
  // The surfaces stay loaded, so the next visit can skip the load phase.
  phase_ = MAP_PHASE_BUILD;
  ResetHover();
  g_input.ClearKey();
}
