// save_load_scene.h: SaveLoadScene, scene 13: ten pages of ten save slots
// (slots 0..99 of the store's 300) with the date of every used slot and, for
// the slot under the mouse, its number, thumbnail and comment. In save mode a
// slot click saves the current game there, in load mode it loads the slot;
// slots are deleted one by one or all at once.
//
// Callers open it as every screen is opened: SetScene (13), SetReturnScene
// (their own index) and SetSaveLoadMode (SAVELOAD_MODE_SAVE or
// SAVELOAD_MODE_LOAD), the last two in either order, after
// Application::SnapshotScreen when the game's frame is to be saved. With the
// title as return scene the screen only loads: the title opens it with
// HandOver (SCENE_SAVE_LOAD, false, SAVELOAD_MODE_LOAD).
#pragma once

#include <memory>
#include <string>

#include "base/scene_index.h"

#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Renderer;
class TextLayout;

constexpr int SAVELOAD_MODE_SAVE = 0;
constexpr int SAVELOAD_MODE_LOAD = 1;
constexpr int SAVE_SLOTS_SHOWN = 100;

enum SaveLoadPhase : int {
  SAVELOAD_PHASE_LOAD = 0,
  SAVELOAD_PHASE_DRAW = 1,
  SAVELOAD_PHASE_INPUT = 3,
  SAVELOAD_PHASE_OVERWRITE_BOX = 4,
  SAVELOAD_PHASE_DELETE_ALL_BOX = 5,
  SAVELOAD_PHASE_DELETE_BOX = 6,
};

// Hit areas: delete box and row of row r, page tab t, then the buttons.
enum SaveLoadHit : int {
  SAVELOAD_HIT_DELETE = 0,
  SAVELOAD_HIT_ROW = 10,
  SAVELOAD_HIT_TAB = 20,
  SAVELOAD_HIT_TO_LOAD = 30,
  SAVELOAD_HIT_TO_SAVE = 31,
  SAVELOAD_HIT_DELETE_ALL = 32,
  SAVELOAD_HIT_BACK = 33,
  SAVELOAD_HIT_NO = 34,
  SAVELOAD_HIT_YES = 35,
};

class SaveLoadScene : public ScreenScene {
 public:
  static constexpr int kPages = 10;
  static constexpr int kRows = 10;
  static_assert(kPages * kRows == SAVE_SLOTS_SHOWN);

  SaveLoadScene();
  explicit SaveLoadScene(ScreenHosts hosts);
  ~SaveLoadScene() override;

  void Unload() override;
  int Run() override;
  void SetSaveLoadMode(int mode) override;
  void Input() override;

  // The picture name of a slot's thumbnail, "p_SaveThumb" and the slot's
  // three digits, and its file: program folder + "cg\" + name + ".vxp".
  static std::string ThumbnailName(int slot);
  static std::string ThumbnailPath(int slot);

  int page() const { return page_; }
  int row() const { return row_; }
  int mode() const { return mode_; }
  int pending_delete() const { return pending_delete_; }

 private:
  bool FromTitle() const { return return_scene_ == SCENE_TITLE; }
  int SlotOfRow(int r) const { return page_ * kRows + r; }
  static bool SlotUsed(int slot);

  // Phases and input (save_load_scene.cpp).
  void Load();
  void SetupHitAreas();
  void ShowPage();
  bool OwnKey(int key);
  void MoveFocus(int key);
  // Acts on the hover; true when the page is to be drawn again.
  bool Activate();
  void SelectSlot();
  void SwitchMode(int mode);
  void OpenBox(ConfirmRow row, int phase);
  void BoxYes();
  void BoxNo();
  void DeleteConfirmed(bool all);
  // Closes a box, or ends a save or a deletion: the thumbnail of the slot
  // is written first when it is given (a slot that was just saved).
  void WriteThumbnail(int saved_slot);

  // Saving and loading (save_load_scene_files.cpp).
  void Save(int slot);
  void LoadGame(int slot);
  void Return(bool loaded);
  void MakeSlotThumbnail();
  static void SaveThumbnailFile(DrawSurface* thumbnail, int slot);
  static void ReportFailure(const char* text);

  // Drawing (save_load_scene_draw.cpp).
  void AttachCommentLayout();
  void ReleaseCommentLayout();
  void DrawSlotDetail(DrawSurface* target, int hover);
  void DrawSlotList(DrawSurface* target);
  void DrawDetail(DrawSurface* target, int slot);
  void DrawThumbnail(DrawSurface* target, int slot);
  void DrawComment(DrawSurface* target, int slot);
  void DrawButtonHighlight(DrawSurface* target, int hover);

  int page_ = 0;
  int row_ = -1;
  int mode_ = SAVELOAD_MODE_SAVE;
  int pending_delete_ = -1;
  ScreenSurface source_;  // the transition's source
  ScreenSurface compose_;
  ScreenSurface sheet_;       // "p_save" or "p_load"
  ScreenSurface thumbnail_;   // 768 x 576
  ScreenSurface frame_copy_;  // the caller's frame, scaled into the thumbnail
  ScreenSurface scaled_;
  std::unique_ptr<TextLayout> comment_layout_;
  Renderer* layout_owner_ = nullptr;
};

// The scene table's entry for scene 13.
Scene* NewSaveLoadScene();
