// memory_scene.h: MemoryScene, scene 9, the recollection screen opened from the
// title: the replay scenes as thumbnails, twelve to a page on nine pages; a
// reached scene shows its thumbnail and, under the mouse, its title and text,
// and a click replays it on the game screen, which comes back here when the
// replayed scene ends.
#pragma once

#include <string>

#include "graphics/surface_rect.h"
#include "screens/screen_hosts.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Scene;

// Hit areas.
constexpr int kMemoryEntries = 12;
constexpr int kMemoryPages = 9;
constexpr int kMemoryFirstTab = 12;
constexpr int kMemoryLastTab = kMemoryFirstTab + kMemoryPages - 1;
constexpr int kMemoryReturn = 21;
constexpr int kMemoryPhaseInput = 7;
// The status bar's place shown over a replay.
constexpr int kReplayPlaceFlag = 414;
constexpr int kReplayPlace = 32;

class MemoryScene : public ScreenScene {
 public:
  MemoryScene();
  explicit MemoryScene(ScreenHosts hosts);
  ~MemoryScene() override;

  void Unload() override;
  int Run() override;
  void Input() override;

  // Replay scene n = 12 page + entry: reached when its start was marked
  // (scene_seen); scenes outside the replay table never are.
  static bool Reached(int n);
  // Has a memory text and so a tile, reached or locked.
  static bool HasEntry(int n);
  // The focus an arrow key gives on a page.
  static int MoveFocus(int key, int focus, int page);
  // The hovered scene's title and text as the layout renders them.
  static std::string EntryText(int n);

  int page() const { return page_; }
  void SetPage(int page) { page_ = page; }
  bool loaded() const { return static_cast<bool>(clean_copy_); }

 private:
  void Load();
  void SetupHitAreas();
  void LoadThumbnailPage();
  void DrawPageTab(DrawSurface* target);
  void DrawThumbnails(DrawSurface* target);
  void DrawEntry(DrawSurface* target, int element);
  void DrawEntryText(DrawSurface* target, int n);
  void WrapPage();
  // Acts on the hover: a replay, a page tab or the way back.
  void StartReplay();
  void ReplayEntry(int n);
  void BackToTitle();
  bool PageKey(int key);
  void Redraw(int hover);
  int EntryAt(int i) const { return kMemoryEntries * page_ + i; }

  int page_ = 0;
  ScreenSurface clean_copy_;
  ScreenSurface sheet_;
  ScreenSurface thumbnails_;
};

// The scene table's entry for scene 9.
Scene* NewMemoryScene();
