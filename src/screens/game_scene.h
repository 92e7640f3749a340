// game_scene.h: GameScene, scene 7, the screen on which the story is read.
// Each frame it runs the interpreter on, types the page, waits for the
// reader, a timer, a movie or a script wait, or hands over to the map, the
// action menu, the message log, a confirm box or a menu screen; it owns the
// reading modes, the HUD's buttons and keys, the choice input, the area
// selection and the lowering of effect channels under a voice.
#pragma once

#include <cstdint>

#include "base/game_mode.h"

#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"

class DrawSurface;
class Scene;

enum GameScenePhase : int {
  GAME_PHASE_SET_UP = 0,
  GAME_PHASE_REGISTER = 1,
  GAME_PHASE_MAIN = 2,
  GAME_PHASE_SCRIPT_WAIT = 3,
  GAME_PHASE_LOG_SET_UP = 7,
  GAME_PHASE_LOG = 8,
  GAME_PHASE_LOG_DRAG = 9,
  GAME_PHASE_QUIT_BOX = 10,
  GAME_PHASE_TITLE_BOX = 11,
  GAME_PHASE_AREA_SELECT = 12,
};

constexpr int kGameBoxYes = 34;
constexpr int kGameBoxNo = 35;

class GameScene : public ScreenScene {
 public:
  GameScene();
  explicit GameScene(ScreenHosts hosts);
  ~GameScene() override;

  void Enter() override;
  void Unload() override;
  int Run() override;
  int GetMode() override { return mode_; }
  void SetMode(int mode) override;
  void SetPhase(int phase) override { StorePhase(phase); }
  void ClearHover() override { ResetHover(); }
  int GetHover() override { return hover_; }
  void SetWaitOverride(int ms) override { step_override_ = ms; }
  void SetToggle(int /*value*/) override {}
  // The input of the reading modes: reading, auto or skip by the mode.
  void Input() override;

  // Whether the menu buttons are drawn after the input.
  int HudAllowed();
  // The game's still frame for the screens that show it behind them:
  // the open choice menu, or the page, the wait cursor, status bar and
  // buttons over the clean picture.
  void ComposeGameFrame(DrawSurface* target);

  int saved_phase() const { return saved_phase_; }
  int saved_mode() const { return saved_mode_; }
  int resume_guard() const { return resume_guard_; }
  uint32_t step_deadline() const { return step_deadline_; }
  int step_override() const { return step_override_; }
  int auto_armed() const { return auto_armed_; }

 private:
  struct KeyAction {
    int key;
    bool when_ready;  // ignored while the text system has no page ready
    void (GameScene::*act)();
  };

  // Reading keys.
  void KeyAdvance();
  void KeyClick();
  void KeyNothing() {}
  void KeyControl();
  void KeyQuitBox();
  void KeyTitleBox();
  void KeyLog();
  void KeyStartAuto() { StartAuto(); }
  void KeyConfig() { OpenConfig(); }
  void KeyPlayData() { OpenPlayData(); }
  void KeyHToggle();
  void KeyLoad();
  void KeySave();
  void KeySkip();
  void KeyVoice();
  void KeyVolume() { OpenVolume(); }
  void KeyFlowChart() { OpenFlowChart(); }
  // Auto keys.
  void AutoClick();
  void AutoStop() { mode_ = GAME_MODE_READ; }
  void AutoConfig();
  void AutoWheel();
  void AutoAdvance();
  // Choice keys.
  void ChoiceClick();
  void ChoiceEnter();
  void ChoiceUp();
  void ChoiceDown();
  void ChoiceQuitBox() { KeyQuitBox(); }
  void ChoiceTitleBox() { KeyTitleBox(); }
  void ChoiceConfig();
  void ChoiceVolume();
  void ChoiceFlowChart();
  // HUD buttons.
  void HudTitleBox();
  void HudConfig();
  void HudFlowChart();
  void HudSkip();
  void HudAuto();
  void HudLog();

  static const KeyAction kReadingKeys[];
  static const KeyAction kAutoKeys[];
  static const KeyAction kChoiceKeys[];
  struct HudAction {
    int index;
    void (GameScene::*act)();
  };
  static const HudAction kHudClicks[];

  // Phases (game_scene.cpp).
  int RunSetUp();
  int RunRegister();
  int RunMain();
  int RunScriptWait();
  int RunLog();
  int RunLogDrag();
  int RunBox();
  int Tail();
  void DuckUnderVoice();
  int EnterScriptWait();
  void DrawChoiceFrame(int skip_lit, int auto_lit);

  // Typing and the reading modes (game_scene_reading.cpp).
  bool WaitElapsed() const;
  void StartWait();
  void Advance();
  void StartAuto();
  void StartAutoTimer();
  bool AutoTimerElapsed();
  void DrawRestOfPage();
  void FollowMouse();
  // Acts on a key of the table (ended by a null action); false when it has none.
  bool DispatchKey(const KeyAction* table, int key);
  int ActiveIndex() const { return hover_ >= 0 ? hover_ : focus_; }
  void ReadingInput();
  void AutoInput();
  void SkipInput();
  void PageWaitInput();
  void ActOnHud(int index);

  // Choices, area selection, the log, the boxes and hand-overs (game_scene_menus.cpp).
  void ChoiceInput();
  void FocusFromHover();
  void PickChoice(int k);
  void AreaSelectInput();
  void AreaClicked();
  void LogInput();
  void LogAct(int index);
  void CloseLog();
  void OpenQuitBox();
  void OpenTitleBox();
  void BoxYes();
  void BoxNo();
  void OpenPlayData();
  void OpenConfig();
  void OpenVolume();
  void OpenSaveLoad(int load);
  void OpenFlowChart();

  DrawSurface* Screen() const;
  void PresentTextRect();
  void RunScript() { hosts_.script->Run(); }

  int saved_phase_ = GAME_PHASE_MAIN;
  int mode_ = GAME_MODE_READ;
  int saved_mode_ = GAME_MODE_READ;
  uint32_t auto_deadline_ = 0;
  int auto_armed_ = 0;
  uint32_t step_deadline_ = 0;
  int step_override_ = 0;
  int resume_guard_ = 0;
};

// The scene table's entry for scene 7; it also makes the application compose
// the game frame through the game screen.
Scene* NewGameScene();
