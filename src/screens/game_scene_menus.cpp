// game_scene_menus.cpp: the game screen's choice input, area selection,
// message log, quit and title boxes, and the hand-overs to other screens.
#include "graphics/renderer.h"
#include "platform/sj_literal.h"
#include "screens/choice_menu.h"
#include "screens/game_scene.h"
#include "screens/screens_globals.h"

namespace {

constexpr int kKeyEsc = 27;
constexpr int kKeyDigit1 = 49;
constexpr int kKeyDigit9 = 57;
constexpr int kKeyF = 70;
constexpr int kKeyRight = 39;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kAreaSelectFlag = 0;  // FLAG_AREA_SELECT: the area clicked, -1 for none
constexpr int kAreaUnderMouseFlag = 1;
constexpr int kLogSteps = 3;
constexpr const char* kChosenSpeaker = u8"選択"_sj;
constexpr SurfaceRect kWholeScreen{0, 0, 1024, 768};

}  // namespace

// The true rows wait for a ready page. The click row is false because ChoiceClick must refresh the
// hover at once and tests PageReady itself before acting.
const GameScene::KeyAction GameScene::kChoiceKeys[] = {
    {KEY_LBUTTON, false, &GameScene::ChoiceClick},
    {13, true, &GameScene::ChoiceEnter},
    {kKeyUp, false, &GameScene::ChoiceUp},
    {kKeyDown, false, &GameScene::ChoiceDown},
    {kKeyEsc, false, &GameScene::ChoiceQuitBox},
    {81, false, &GameScene::ChoiceTitleBox},
    {82, false, &GameScene::KeyVoice},
    {67, true, &GameScene::ChoiceConfig},
    {86, true, &GameScene::ChoiceVolume},
    {68, false, &GameScene::KeyPlayData},
    {76, true, &GameScene::KeyLoad},
    {83, true, &GameScene::KeySave},
    {89, false, &GameScene::ChoiceFlowChart},
    {0, false, nullptr},
};

// ---- Choices.

void GameScene::FocusFromHover() {
  // Area numbers below kChoiceHitAreaFirst belong to the HUD buttons. With three choices,
  // kChoiceHitAreaFirst + 2 gives focus 2, while a HUD button, empty space or kChoiceHitAreaFirst
  // + 3 gives -1.
  const int k = hover_ - kChoiceHitAreaFirst;
  focus_ = k >= 0 && k < g_choice_menu.count() ? k : -1;
}

// A frame in which the mouse moved updates hover and focus and dispatches no key; otherwise the
// key goes to DisplayKey first and then to the choice table.
void GameScene::ChoiceInput() {
  const platform::WindowHandle window = g_app.window();
  g_input.Update();
  if (g_input.MouseMoved(window)) {
    drawn_ = hover_;
    g_input.Update();
    hover_ = g_input.HitTest(window);
    FocusFromHover();
  } else {
    const int key = g_input.GetKey();
    // The pointer is tested again only when no key was handled and no choice has the focus, so a
    // resting mouse does not take the selection away from the arrow keys.
    if ((key == 0 || (!DisplayKey(key) && !DispatchKey(kChoiceKeys, key))) && focus_ < 0) {
      hover_ = g_input.HitTest(window);
      FocusFromHover();
    }
  }
  hosts_.picture->HideCursor();
}

void GameScene::ChoiceClick() {
  // The arrow keys may have moved hover_ away from the pointer, so the click looks up what lies
  // under the mouse now. The new hover stays even if the page is not ready and nothing is chosen.
  hover_ = g_input.HitTest(g_app.window());
  FocusFromHover();
  if (hosts_.text->PageReady()) ChoiceEnter();
}

void GameScene::ChoiceEnter() {
  // Hover wins over focus, and -1 matches no case below. A focus of 1 alone becomes
  // kChoiceHitAreaFirst + 1, which gives k = 1, the second choice.
  const int target = hover_ >= 0 ? hover_ : focus_ >= 0 ? kChoiceHitAreaFirst + focus_ : -1;
  const int k = target - kChoiceHitAreaFirst;
  if (target >= kChoiceHitAreaFirst && k < g_choice_menu.count()) {
    PickChoice(k);
    return;
  }
  switch (target) {
    case 0: OpenTitleBox(); break;
    case 1:
      // Auto or skip ends before the hand-over, so the game is in the plain reading mode on
      // return.
      mode_ = GAME_MODE_READ;
      OpenVolume();
      break;
    case 2:
      mode_ = GAME_MODE_READ;
      OpenConfig();
      break;
    case 3: OpenPlayData(); break;
    case 4:
      PlayClickSound();
      OpenFlowChart();
      break;
    case 5: KeyLoad(); break;
    case 6: KeySave(); break;
    default: break;
  }
}

void GameScene::ChoiceUp() {
  const int count = g_choice_menu.count();
  drawn_ = focus_;
  // Wraps from the first choice, or from no focus, to the last: with three choices, 0 and -1 both
  // give 2.
  focus_ = focus_ <= 0 ? count - 1 : focus_ - 1;
  // Pulls in a focus left too high for this menu: 6 with three choices becomes 5 above and 2 here.
  if (focus_ >= count) focus_ = count - 1;
  // ChoiceEnter prefers hover_, so it must follow the focus or Enter would pick the choice last
  // under the mouse.
  hover_ = kChoiceHitAreaFirst + focus_;
}

void GameScene::ChoiceDown() {
  const int count = g_choice_menu.count();
  drawn_ = focus_;
  // No focus (-1) goes to the first choice, and the last wraps round: with three choices, 2 gives
  // 0.
  focus_ = focus_ >= count - 1 ? 0 : focus_ + 1;
  hover_ = kChoiceHitAreaFirst + focus_;
}

void GameScene::ChoiceConfig() {
  mode_ = GAME_MODE_READ;
  OpenConfig();
  g_input.ClearKey();
}

void GameScene::ChoiceVolume() {
  mode_ = GAME_MODE_READ;
  OpenVolume();
  g_input.ClearKey();
}

void GameScene::ChoiceFlowChart() {
  OpenFlowChart();
  g_input.ClearKey();
}

void GameScene::PickChoice(int k) {
  const SystemDataPayload& system = g_system_data.payload();
  // Skip and auto survive a choice only if their own setting allows it; this is settled before the
  // script runs on in that mode.
  if (mode_ == GAME_MODE_SKIP && system.skip_after_choice == 0) mode_ = GAME_MODE_READ;
  if (mode_ == GAME_MODE_AUTO && system.auto_after_choice == 0) mode_ = GAME_MODE_READ;
  // The choice's text is read from the menu here, so this must come before Close.
  hosts_.text->ReplaceNewestEntry(nullptr, kChosenSpeaker, g_choice_menu.Text(k));
  // Choices count from 0 and script cases from 1: the first choice, k = 0, seeks case 1.
  hosts_.script->SeekCase(k + 1);
  // Closed before the script runs, so that a menu opened during that run is not closed again.
  g_choice_menu.Close();
  RunScript();
  ResetHover();
  g_input.ClearKey();
}

// ---- Area selection: one frame per area-select instruction.

void GameScene::AreaSelectInput() {
  FollowMouse();
  const int key = g_input.GetKey();
  if (key >= kKeyDigit1 && key <= kKeyDigit9) {
    // Digit 1 gives area 1 and digit 9 gives area 9; area 0 has no digit key.
    hover_ = key - kKeyDigit1 + 1;
    g_input.ClearKey();
    AreaClicked();
  } else if (key == KEY_LBUTTON) {
    // A click outside the areas leaves the phase as it is, so the selection goes on.
    if (hover_ >= 0) AreaClicked();
  } else if (key == kKeyEsc) {
    OpenTitleBox();
    g_input.KeyUp(kKeyEsc);
  } else if (key == kKeyF || key == 87) {
    // Numpad 6 shares the lower-case f's number but is no display key.
    DisplayKey(key);
  } else {
    // With no key handled above, the area under the mouse is reported in its own flag and the
    // script runs on, leaving the clicked-area flag untouched.
    g_save_store.current().play.local_flags[kAreaUnderMouseFlag] = hover_ >= 0 ? hover_ : -1;
    mode_ = GAME_MODE_READ;
    phase_ = GAME_PHASE_REGISTER;
    g_input.ClearKey();
    RunScript();
  }
}

void GameScene::AreaClicked() {
  // Mode and phase are reset before RunScript, because a mode or phase set during the run would
  // otherwise be overwritten.
  g_save_store.current().play.local_flags[kAreaSelectFlag] = hover_;
  phase_ = GAME_PHASE_REGISTER;
  mode_ = GAME_MODE_READ;
  g_input.ClearKey();
  RunScript();
}

// ---- The message log.

void GameScene::LogInput() {
  const platform::WindowHandle window = g_app.window();
  drawn_ = ActiveIndex();
  g_input.Update();
  if (g_input.MouseMoved(window)) {
    drawn_ = hover_;
    hover_ = focus_ = g_input.HitTest(window);
    const int key = g_input.GetKey();
    // A move with the button held starts a drag; RunLogDrag then keeps it until the button is
    // released.
    if (key == KEY_LBUTTON || key == KEY_DRAG) phase_ = GAME_PHASE_LOG_DRAG;
  } else {
    ScreenTextHost& text = *hosts_.text;
    const int key = g_input.GetKey();
    if (key == KEY_LBUTTON) {
      if (text.PageReady()) LogAct(ActiveIndex());
    } else if (key == KEY_RBUTTON || key == kKeyEsc || key == kKeyRight) {
      CloseLog();
      g_input.ClearKey();
    } else if (key == kKeyUp || key == KEY_WHEEL_UP) {
      text.LogScrollStep();
      text.DrawLogPage();
      g_input.ClearKey();
    } else if (key == kKeyDown || key == KEY_WHEEL_DOWN) {
      // Scrolling down stops at 0, but the page is redrawn either way.
      if (text.LogScroll() > 0) text.SetLogScroll(text.LogScroll() - 1);
      text.DrawLogPage();
      g_input.ClearKey();
    } else {
      DisplayKey(key);
    }
  }
  // Lets the highlight follow the focus when the mouse is over nothing.
  if (hover_ < 0 && focus_ >= 0) hover_ = focus_;
}

void GameScene::LogAct(int index) {
  ScreenTextHost& text = *hosts_.text;
  if (index >= 0 && index <= 5) {
    if (index == 0) text.LogScrollToLast();
    if (index == 1)
      for (int i = 0; i < kLogSteps; ++i) text.LogScrollStep();
    if (index == 2) text.LogScrollStep();
    // Index 3 goes down one step and index 4 up to three, stopping at 0: from scroll 2, index 4
    // goes to 1, then 0. Other indexes skip the loop.
    for (int i = 0; i < (index == 3 ? 1 : index == 4 ? kLogSteps : 0) && text.LogScroll() > 0; ++i)
      text.SetLogScroll(text.LogScroll() - 1);
    if (index == 5) text.LogScrollToFirst();
    text.DrawLogPage();
    g_input.ClearKey();
  } else if (index >= 7 && index <= 10) {
    text.PlayLogVoiceForKey(index);
  } else if (index == 11) {
    CloseLog();
  } else {
    phase_ = GAME_PHASE_LOG_DRAG;  // the track between the segments
  }
}

void GameScene::CloseLog() {
  // The window rectangle is restored before RenderGameFrame, since the game frame draws its page
  // through the same text host.
  hosts_.text->SetDefaultWindowRect();
  hosts_.picture->PlayTransition(g_app.RenderGameFrame(), kTransitionScreen, nullptr);
  phase_ = GAME_PHASE_REGISTER;
}

// ---- The quit and title boxes.

void GameScene::OpenQuitBox() {
  // With confirmations off the game quits at once; OpenTitleBox has no such shortcut.
  if (g_system_data.payload().confirmations == 0) {
    g_app.SetScene(SCENE_QUIT);
    return;
  }
  OpenConfirm(CONFIRM_ROW_QUIT, ConfirmPlacement::kUpper, kGameBoxYes, kGameBoxNo,
              GAME_PHASE_QUIT_BOX, true, true);
}

void GameScene::OpenTitleBox() {
  const ConfirmRow row = Replaying() ? CONFIRM_ROW_RECOLLECTION : CONFIRM_ROW_TITLE;
  OpenConfirm(row, ConfirmPlacement::kUpper, kGameBoxYes, kGameBoxNo, GAME_PHASE_TITLE_BOX, true,
              true);
}

void GameScene::BoxYes() {
  // Both boxes share this handler, and the phase tells which one was answered.
  if (phase_ == GAME_PHASE_QUIT_BOX) {
    g_app.SetScene(SCENE_QUIT);
    return;
  }
  SetStatusBarShown(1);
  hosts_.sound->StopMovies(-1);
  hosts_.sound->CloseMovie();
  hosts_.picture->StopMepachi(-1);
  hosts_.picture->StopWeather();
  g_choice_menu.Close();
  // Set-up runs again on the next entry, loading the confirm box and setting the font face anew.
  phase_ = GAME_PHASE_SET_UP;
  if (Replaying()) {
    // RunSetUp keeps a map or action-menu mode, so leaving a replay clears it here.
    mode_ = GAME_MODE_READ;
    g_app.SetScene(SCENE_MEMORY);
  } else {
    g_app.SetScene(SCENE_TITLE);
  }
  g_input.ClearKey();
}

void GameScene::BoxNo() {
  // The bar is switched back on before RenderGameFrame, whose composition draws the status bar.
  SetStatusBarShown(1);
  phase_ = GAME_PHASE_REGISTER;
  hosts_.picture->PlayTransition(g_app.RenderGameFrame(), kTransitionScreen, &kWholeScreen);
  g_input.ClearKey();
}

// ---- Hand-overs. Each leaves phase 1 behind, so the hit areas are
// registered again before any input is read on return.

void GameScene::OpenPlayData() {
  if (Replaying()) {
    ReleaseShortcut('D');
    return;
  }
  // The phase changes only if HandOver accepts; otherwise the game screen goes on in its present
  // phase.
  if (HandOver(SCENE_PLAY_DATA, true)) phase_ = GAME_PHASE_REGISTER;
  g_input.ClearKey();
}

void GameScene::OpenConfig() {
  if (HandOver(SCENE_CONFIG, true)) phase_ = GAME_PHASE_REGISTER;
  g_input.ClearKey();
  ReleaseShortcut('C');
}

void GameScene::OpenVolume() {
  hosts_.sound->BgmService(1);  // a queued track starts before the volumes are shown
  if (HandOver(SCENE_VOLUME, true)) phase_ = GAME_PHASE_REGISTER;
  g_input.ClearKey();
  ReleaseShortcut('V');
}

void GameScene::OpenSaveLoad(int load) {
  // A replay never reaches HandOver, but the shortcut is released in either case: L for load 1, S
  // for load 0.
  if (!Replaying() && HandOver(SCENE_SAVE_LOAD, false, load)) phase_ = GAME_PHASE_REGISTER;
  ReleaseShortcut(load ? 'L' : 'S');
}

// The save screen shows and saves the frame as it was: the snapshot comes first.
void GameScene::KeyLoad() {
  g_app.SnapshotScreen();
  OpenSaveLoad(1);
}

void GameScene::KeySave() {
  g_app.SnapshotScreen();
  OpenSaveLoad(0);
}

void GameScene::OpenFlowChart() {
  if (!Replaying() && HandOver(SCENE_FLOW_CHART, false)) phase_ = GAME_PHASE_REGISTER;
  g_input.ClearKey();
}
