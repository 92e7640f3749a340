// part_menu_scene.h: PartMenuScene, scene 16, the action menu over the game
// picture: up to six category buttons on the left and the open category's
// column of up to seven actions on the right, each decided and counted by
// local flags 301..327. A chosen action's code goes into local flag 300 and
// the game screen reads it.
#pragma once

#include <cstdint>

#include "screens/part_menu_layout.h"
#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;

// Local flags of the action menu.
constexpr int FLAG_PART_ACTION = 300;
constexpr int FLAG_PART_ITEM_FIRST = 301;  // 301..326 the items
constexpr int FLAG_PART_BACK = 327;
constexpr int FLAG_PART_STATUS_SHOWN = 0;  // the status panel shows while it is 1
constexpr int FLAG_PART_STATUS_FIRST = 350;
constexpr int FLAG_PART_STATUS_SECOND = 362;
constexpr int kPartActionBack = 27;
constexpr int kPartActionNone = -1;

enum PartMenuPhase : int {
  PART_PHASE_LOAD = 0,
  PART_PHASE_ENTER = 1,
  PART_PHASE_BACK = 2,  // back from another screen
  PART_PHASE_QUIT_BOX = 3,
  PART_PHASE_TITLE_BOX = 4,
  PART_PHASE_BOX_CLOSED = 5,
  PART_PHASE_MAIN = 6,
};

enum PartMenuHit : int {
  PART_HIT_BACK = 7,
  PART_HIT_CATEGORY_FIRST = 8,  // category c is 8 + c
  PART_HIT_SAVE = 14,           // then load, flow chart, play data, configuration, volume
  PART_HIT_TITLE = 20,
  PART_HIT_YES = 21,
  PART_HIT_NO = 22,
};

class PartMenuScene : public ScreenScene {
 public:
  PartMenuScene();
  explicit PartMenuScene(ScreenHosts hosts);
  ~PartMenuScene() override;

  void Unload() override;
  int Run() override;
  // The save screen sets phase 0 this way after a load made from here.
  void SetMode(int phase) override { StorePhase(phase); }
  void Input() override;

  // The action code of a row (0..6, 7 back) of a category (0..5, -1 none).
  static int ActionCode(int category, int row);
  // The count an item shows for its flag's value: two digits.
  static int CountShown(int32_t value);
  int visible_count() const { return visible_count_; }
  int visible(int k) const { return visible_[k]; }
  // The open category as its hit index 8..13, -1 for none.
  int open() const { return open_; }

 private:
  static const ScreenShortcut kShortcuts[];

  void Load();
  void Show();
  void SetupHitAreas();
  void OpenCategory();
  int Position(int hit) const;  // a category's place in the visible list, -1 when not there
  bool Available(int category, int row) const;
  bool BackAvailable() const;
  void Activate();
  bool OwnKey(int key);
  void OpenScreen(const ScreenShortcut& s);
  void ReturnWithAction(int code);
  void OpenQuitBox();
  void OpenTitleBox();
  void BoxYes();
  void BoxNo();

  void Draw(DrawSurface* target, int hover);
  void DrawStatusPanel(DrawSurface* target);
  void DrawItems(DrawSurface* target);
  void DrawCount(DrawSurface* target, int row, int32_t value);
  void DrawCategory(DrawSurface* target, int hit, part_menu_layout::CategoryLook look);
  void DrawHover(DrawSurface* target, int hover);
  void Restore(DrawSurface* target, const SurfaceRect& r);

  ScreenSurface compose_;
  ScreenSurface sheet_;
  // The game picture the menu stands on, for restoring what it draws over.
  ScreenSurface backdrop_;
  int visible_[part_menu_layout::kCategoryCount] = {};
  int visible_count_ = 0;
  int open_ = -1;
};

// The scene table's entry for scene 16.
Scene* NewPartMenuScene();
