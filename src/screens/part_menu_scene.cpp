// part_menu_scene.cpp: the action menu's phases, which categories and items
// exist, its input, the boxes and the hand-overs.
#include "screens/part_menu_scene.h"

#include <new>

#include "graphics/draw_surface.h"
#include "screens/screens_globals.h"

namespace {

using namespace part_menu_layout;

constexpr int kKeyEsc = 27;
constexpr int kKeyQ = 81;
constexpr const char* kSheetName = "p_tavrin_part";
constexpr SurfaceRect kWholeScreen{0, 0, 1024, 768};
// The top 40 rows belong to the status bar, so the picture below them is copied separately.
constexpr SurfaceRect kBelowStatusBar{0, 40, 1024, 768};

}  // namespace

// Save, load, play data and the flow chart are refused while a recollection
// replays; the flow chart rebuilds on return, the others only redraw.
const ScreenShortcut PartMenuScene::kShortcuts[] = {
    {14, 83, 'S', SCENE_SAVE_LOAD, 0, true},   {15, 76, 'L', SCENE_SAVE_LOAD, 1, true},
    {16, 89, 'Y', SCENE_FLOW_CHART, -1, true}, {17, 68, 'D', SCENE_PLAY_DATA, -1, true},
    {18, 67, 'C', SCENE_CONFIG, -1, false},    {19, 86, 'V', SCENE_VOLUME, -1, false},
};

Scene* NewPartMenuScene() { return new (std::nothrow) PartMenuScene(); }

PartMenuScene::PartMenuScene() : PartMenuScene(EngineScreenHosts()) {}

PartMenuScene::PartMenuScene(ScreenHosts hosts) : ScreenScene(SCENE_PART_MENU, hosts) {}

PartMenuScene::~PartMenuScene() { Unload(); }

void PartMenuScene::Unload() {
  // Load takes an empty compose_ to mean that nothing is loaded, so it must be released together
  // with the others.
  compose_.Release();
  sheet_.Release();
  backdrop_.Release();
  confirm_.Unload();
}

// Row 7 is answered before the table is read, since the table ends at row 6. Category 1, row 2 has
// flag 317 and so gives code 17. A row without a flag gives kPartActionNone.
int PartMenuScene::ActionCode(int category, int row) {
  if (category < 0 || category >= kCategoryCount || row < 0 || row > kBackRow)
    return kPartActionNone;
  if (row == kBackRow) return kPartActionBack;
  const int flag = kRowFlags[category][row];
  return flag != 0 ? flag - FLAG_PART_ACTION : kPartActionNone;
}

void PartMenuScene::Load() {
  // Surfaces and sheets are made once, while the picture below is taken again each time this runs.
  if (!compose_) {
    compose_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    backdrop_.EnsureSized(SURFACE_KIND_HEAP, kScreenWidth, kScreenHeight);
    confirm_.Load();
    if (sheet_.Ensure(SURFACE_KIND_HEAP)) g_app.LoadImage(sheet_.get(), kSheetName);
    if (!hud_sheet_) LoadHudSheet();
  }
  // The game picture as it is now, on every visit. Until the interpreter
  // composes a picture of its own, the screen shows it.
  DrawSurface* picture = hosts_.script->WorkSurface();
  if (!picture) picture = g_app.screen();
  if (!picture) return;
  // The backdrop keeps the full picture, while compose gets only the part below the status bar.
  // Show draws the bar into it.
  if (DrawSurface* backdrop = backdrop_.get()) backdrop->Blt(0, 0, picture, &kWholeScreen);
  if (DrawSurface* compose = compose_.get()) compose->Blt(0, 40, picture, &kBelowStatusBar);
}

// A visit goes from load to enter to main. Coming back from most other screens enters at the back
// phase, which runs Show again without Load and so keeps the earlier picture. The boxes have their
// own phases.
int PartMenuScene::Run() {
  switch (phase_) {
    case PART_PHASE_LOAD:
      Load();
      phase_ = PART_PHASE_ENTER;
      Present();
      return 1;
    case PART_PHASE_ENTER:
    case PART_PHASE_BACK: Show(); break;
    case PART_PHASE_QUIT_BOX:
    case PART_PHASE_TITLE_BOX:
      ConfirmInput([this] { BoxYes(); }, [this] { BoxNo(); });
      // A yes may already have switched to another scene, and then this one must not present over
      // it.
      if (g_app.current_scene() == SCENE_PART_MENU) Present();
      return 0;
    case PART_PHASE_BOX_CLOSED:
      // BoxNo leads here. The menu's own hit areas are set up again before input resumes.
      ResetHover();
      SetupHitAreas();
      phase_ = PART_PHASE_MAIN;
      break;
    case PART_PHASE_MAIN:
      Input();
      // Input may have opened a box or left the menu, so the hover is drawn only if the main phase
      // still holds.
      if (phase_ == PART_PHASE_MAIN) Draw(g_app.screen(), hover_);
      break;
    default: break;
  }
  Present();
  return 0;
}

// The hit areas come first because they rebuild the list of visible categories that OpenCategory
// chooses from. The picture is then composed off the screen and copied over in one go.
void PartMenuScene::Show() {
  ResetHover();
  SetupHitAreas();
  OpenCategory();
  DrawSurface* compose = compose_.get();
  Draw(compose, -1);
  DrawStatusBar(0, compose);
  DrawBottomPanel(0, nullptr, compose, 0);
  if (DrawSurface* screen = g_app.screen(); screen && compose)
    screen->Blt(0, 0, compose, &kWholeScreen);
  phase_ = PART_PHASE_MAIN;
}

bool PartMenuScene::Available(int category, int row) const {
  if (category < 0 || category >= kCategoryCount || row < 0 || row >= kItemRows) return false;
  const int flag = kRowFlags[category][row];
  // Zero marks an empty row, but local flag 0 exists and has another use, so the zero test must
  // come before the flag is read.
  return flag != 0 && LocalFlag(flag) > 0;
}

bool PartMenuScene::BackAvailable() const { return open_ >= 0 && LocalFlag(FLAG_PART_BACK) > 0; }

// Turns a category's hit index into its place in the visible list. The -1 for a category not
// listed also serves as the test of whether it is shown.
int PartMenuScene::Position(int hit) const {
  for (int k = 0; k < visible_count_; ++k)
    if (PART_HIT_CATEGORY_FIRST + visible_[k] == hit) return k;
  return -1;
}

void PartMenuScene::SetupHitAreas() {
  g_input.DisableHitAreas();
  // While a recollection replays, save, load, flow chart and play data are grey.
  const int first_button = Replaying() ? PART_HIT_SAVE + kGreyButtons : PART_HIT_SAVE;
  // Button 14 lies at x 723. During a replay the loop starts at 18, x 891, so the four grey
  // buttons can't be hit.
  for (int t = first_button; t <= PART_HIT_TITLE; ++t)
    g_input.SetHitArea(t, 42 * t + 135, 4, kMenuButtonSize, kMenuButtonSize);
  // The list is rebuilt from the flags on each call, in the order of kWalk. One set flag in a
  // range is enough to show its category.
  visible_count_ = 0;
  for (const WalkStep& step : kWalk) {
    if (step.category < 0) continue;  // the back flag opens no category
    bool any = false;
    for (int flag = step.first; flag <= step.last; ++flag) any = any || LocalFlag(flag) > 0;
    // The Position test keeps a category from being listed twice.
    if (any && Position(PART_HIT_CATEGORY_FIRST + step.category) < 0)
      visible_[visible_count_++] = step.category;
  }
  // Visible categories close up without gaps: if only 1 and 4 are shown, they lie at y 366 and
  // 424. The hit index still names the category, not its place.
  for (int k = 0; k < visible_count_; ++k)
    g_input.SetHitArea(PART_HIT_CATEGORY_FIRST + visible_[k], 0, kCategoryTop + kCategoryPitch * k,
                       kCategoryWidth, kCategoryHeight);
  // With no visible category open, neither item rows nor the back button can be hit.
  if (Position(open_) < 0) return;
  const int category = open_ - PART_HIT_CATEGORY_FIRST;
  for (int row = 0; row < kItemRows; ++row) {
    // Rows keep their fixed places, so a missing item leaves a gap. Row 2 is at y 182 whether or
    // not row 1 is there.
    if (Available(category, row))
      g_input.SetHitArea(row, kItemX, kItemTop + kItemPitch * row, kItemSize, kItemSize);
  }
  if (BackAvailable()) g_input.SetHitArea(PART_HIT_BACK, kItemX, kBackY, kItemSize, kItemSize);
}

void PartMenuScene::OpenCategory() {
  // With nothing to show, nothing is open.
  if (Position(open_) < 0) open_ = visible_count_ > 0 ? PART_HIT_CATEGORY_FIRST + visible_[0] : -1;
  // The second setup is needed because open_ may have changed, and the item rows depend on it.
  SetupHitAreas();
}

// Esc and a right click both arrive as the back action, so the key is read to tell them apart.
void PartMenuScene::Input() {
  InputActions a;
  a.redraw = [](int) {};  // every frame of the main phase draws the hover
  a.activate = [this] { Activate(); };
  a.back = [this] {
    if (g_input.GetKey() == kKeyEsc) {
      OpenQuitBox();
      return;
    }
    // A right click has no meaning here: the keyboard's choice stays, or
    // the mouse is followed.
    if (focus_ >= 0)
      drawn_ = focus_;
    else
      hover_ = focus_ = g_input.HitTest(g_app.window());
  };
  // The arrow keys don't move the choice in this menu.
  a.move_focus = [](int) {};
  a.own_key = [this](int key) { return OwnKey(key); };
  StepInput(a);
}

bool PartMenuScene::OwnKey(int key) {
  if (key == kKeyQ) {
    OpenTitleBox();
    return true;
  }
  // A shortcut key doesn't pass through the hit areas, so leaving out the grey buttons doesn't
  // stop it. That is left to the check in OpenShortcut.
  for (const ScreenShortcut& s : kShortcuts) {
    if (s.key == key) {
      OpenScreen(s);
      return true;
    }
  }
  return false;
}

void PartMenuScene::Activate() {
  if (hover_ >= 0 && hover_ <= kBackRow) {
    // Without an open category the code comes out as kPartActionNone.
    const int category = open_ >= 0 ? open_ - PART_HIT_CATEGORY_FIRST : -1;
    ReturnWithAction(ActionCode(category, hover_));
  } else if (hover_ >= PART_HIT_CATEGORY_FIRST &&
             hover_ < PART_HIT_CATEGORY_FIRST + kCategoryCount) {
    open_ = hover_;
    // The newly opened category has other items, so the hit areas must follow at once.
    SetupHitAreas();
  } else if (hover_ >= PART_HIT_SAVE && hover_ < PART_HIT_TITLE) {
    // The hit index is used directly as a table index: 16 gives entry 2, the flow chart.
    // kShortcuts must therefore stay in the order of the buttons.
    OpenScreen(kShortcuts[hover_ - PART_HIT_SAVE]);
  } else if (hover_ == PART_HIT_TITLE) {
    OpenTitleBox();
  }
}

void PartMenuScene::OpenScreen(const ScreenShortcut& s) {
  const bool saving = s.scene == SCENE_SAVE_LOAD && s.save_load_mode == 0;
  // The phase set here is the one the menu resumes in. If the screen wasn't opened, it stays
  // unchanged and the menu goes on.
  if (OpenShortcut(s, saving))
    phase_ = s.scene == SCENE_FLOW_CHART ? PART_PHASE_LOAD : PART_PHASE_BACK;
}

void PartMenuScene::ReturnWithAction(int code) {
  // The chosen action is passed on through this local flag, set before the scene changes back.
  LocalFlag(FLAG_PART_ACTION) = code;
  DrawBottomPanel(0, nullptr, nullptr, 0);
  g_app.SetScene(return_scene_);
  phase_ = PART_PHASE_LOAD;  // every visit takes the game picture afresh
  ResetHover();
  g_input.ClearKey();
}

// Esc always asks here, whatever the confirmations setting says.
void PartMenuScene::OpenQuitBox() {
  OpenConfirm(CONFIRM_ROW_QUIT, ConfirmPlacement::kUpper, PART_HIT_YES, PART_HIT_NO,
              PART_PHASE_QUIT_BOX, true, false);
}

void PartMenuScene::OpenTitleBox() {
  // BoxYes makes the same test to pick the scene to go to, so the question and the result agree.
  const ConfirmRow row = Replaying() ? CONFIRM_ROW_RECOLLECTION : CONFIRM_ROW_TITLE;
  OpenConfirm(row, ConfirmPlacement::kUpper, PART_HIT_YES, PART_HIT_NO, PART_PHASE_TITLE_BOX, true,
              true);
}

void PartMenuScene::BoxYes() {
  if (phase_ == PART_PHASE_QUIT_BOX) {
    // Quitting needs no reset of the phase or the status bar, unlike the way to the title below.
    g_app.SetScene(SCENE_QUIT);
    return;
  }
  SetStatusBarShown(1);
  // The next visit to the menu must take a new game picture.
  phase_ = PART_PHASE_LOAD;
  g_app.SetScene(Replaying() ? SCENE_MEMORY : SCENE_TITLE);
  g_input.ClearKey();
}

void PartMenuScene::BoxNo() {
  SetStatusBarShown(1);
  // The menu is drawn over a newly rendered game frame, with nothing hovered, so the transition
  // ends on a picture without the box. If there is no frame, only the transition is skipped and
  // the box still closes.
  if (DrawSurface* frame = g_app.RenderGameFrame()) {
    DrawBottomPanel(0, nullptr, frame, 0);
    Draw(frame, -1);
    hosts_.picture->PlayTransition(frame, kTransitionScreen, &kWholeScreen);
  }
  g_input.ClearKey();
  phase_ = PART_PHASE_BOX_CLOSED;
}
