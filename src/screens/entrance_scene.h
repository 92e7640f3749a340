// entrance_scene.h: EntranceScene, scene 1, the title: nine menu items over
// the title picture, the title music, and the quit box. Every menu screen
// comes back here; each visit rebuilds the picture, restores the title music
// and clears the play record.
#pragma once

#include "base/scene_index.h"
#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Scene;

enum EntrancePhase : int {
  TITLE_PHASE_FIRST = 0,   // first entry: load, show, start the music
  TITLE_PHASE_RETURN = 1,  // back from another screen
  TITLE_PHASE_MENU = 2,
  TITLE_PHASE_EXIT_BOX = 3,
};

// Menu items, by hit index.
enum TitleItem : int {
  TITLE_ITEM_NEW_GAME = 0,
  TITLE_ITEM_LOAD = 1,
  TITLE_ITEM_PLAY_DATA = 2,
  TITLE_ITEM_GALLERY = 3,
  TITLE_ITEM_RECOLLECTION = 4,
  TITLE_ITEM_MUSIC_ROOM = 5,
  TITLE_ITEM_CONFIG = 6,
  TITLE_ITEM_VOLUME = 7,
  TITLE_ITEM_EXIT = 8,
  TITLE_BOX_YES = 9,
  TITLE_BOX_NO = 10,
};

constexpr int kTitleMenuItems = 9;
constexpr int kTitleMusic = 15;
constexpr int kTitleMusicLater = 16;  // once half of the CG pictures were seen
// What the title sets for a new game: the status bar's place.
constexpr int kNewGamePlaceFlag = 414;
constexpr int kNewGamePlace = 32;

class EntranceScene : public ScreenScene {
 public:
  EntranceScene();
  explicit EntranceScene(ScreenHosts hosts);
  ~EntranceScene() override;

  void Enter() override { EnterResetPhase(); }
  void Unload() override;
  int Run() override;
  // The title has no return scene of its own.
  void SetReturnScene(int index) override { Scene::SetReturnScene(index); }
  void Input() override;

  // 15, or 16 when at least half of the define table's CG pictures were seen.
  int TitleMusic() const;

  void DrawMenu(DrawSurface* target, int hover);
  void DrawConfirmButtons(DrawSurface* target, int hover) {
    confirm_.DrawConfirmButtons(target, hover);
  }
  void SetupHitAreas();
  void Activate();
  void OpenVolume();
  void OpenConfig();
  void OpenPlayData();
  void OpenLoad();
  void ShowExitConfirm();
  void ConfirmInput();

  DrawSurface* title_sheet() const { return title_.get(); }
  DrawSurface* composition() const { return composition_.get(); }

 private:
  struct KeyAction {
    int key;
    void (EntranceScene::*act)();
  };
  static const KeyAction kMenuKeys[];
  // Activate, by hover.
  static void (EntranceScene::*const kItemActions[])();

  void RunFirst();
  void RunReturn();
  void Load();
  // The title picture brought back with transition 20.
  void ShowTitle();
  void StopSounds();
  void FocusUp();
  void FocusDown();
  void KeyLoad();
  void NewGame();
  void OpenGallery() { OpenEntered(SCENE_CG_GALLERY); }
  void OpenRecollection() { OpenEntered(SCENE_MEMORY); }
  void OpenMusicRoom() { OpenEntered(SCENE_MUSIC_ROOM); }
  // The screens that start afresh on every visit.
  void OpenEntered(int scene);
  // The letter-key screens: refused (nothing happens) where the table has none.
  void OpenWithShortcut(int scene, char letter, int save_load_mode = -1);
  void Quit();
  void CloseBox();

  ScreenSurface title_;
  ScreenSurface composition_;
};

// The scene table's entry for scene 1.
Scene* NewEntranceScene();
