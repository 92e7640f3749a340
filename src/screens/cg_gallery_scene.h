// cg_gallery_scene.h: CgGalleryScene, scene 8: the event pictures the player
// has seen, in variant groups, 16 to a page on 8 pages, each with its
// seen/total count, and the completion percentage. A group with a seen
// picture opens the viewer on it; the viewer steps through every seen
// picture of the list.
#pragma once

#include <cstdint>

#include "screens/cg_groups.h"
#include "screens/screen_scene.h"
#include "screens/screen_surface.h"

class DrawSurface;
class Scene;

// Hit areas.
constexpr int kCgFirstTab = 0;
constexpr int kCgFirstSlot = 8;
constexpr int kCgLastSlot = kCgFirstSlot + CgGroups::kSlotsPerPage - 1;
constexpr int kCgBack = 24;

enum CgGalleryPhase : int {
  CG_PHASE_LOAD = 0,
  CG_PHASE_BUILD = 1,
  CG_PHASE_REBUILD = 2,
  CG_PHASE_SHOW = 3,
  CG_PHASE_VIEWER = 4,
  CG_PHASE_GRID = 7,
};

// One glyph of a group's seen/total count: a digit, or the slash (-1), at an
// x offset from the slot.
struct CgCountGlyph {
  int x;
  int digit;
  friend bool operator==(const CgCountGlyph&, const CgCountGlyph&) = default;
};
constexpr int kCgCountSlash = -1;
constexpr int kCgCountGlyphMax = 5;

class CgGalleryScene : public ScreenScene {
 public:
  CgGalleryScene();
  explicit CgGalleryScene(ScreenHosts hosts);
  ~CgGalleryScene() override;

  void Unload() override;
  int Run() override;
  // The grid's input.
  void Input() override;
  // The grid with no hover straight onto a black screen, with its hit areas.
  void Redraw();

  // Seen pictures among the first n, as a truncated percentage; 0 for n = 0.
  static int CompletionPercent(const int32_t* seen, int n);
  // The glyphs of "s / t", right-aligned; tens are taken mod 10 and hundreds
  // are not drawn. Returns how many it wrote.
  static int CountGlyphs(int seen, int total, CgCountGlyph out[kCgCountGlyphMax]);
  // The next seen picture after current, wrapping to the first seen one;
  // current when none is seen.
  static int NextVariant(const int32_t* seen, int n, int current);
  // The keyboard's focus after an arrow key (37..40) on the grid.
  static int FocusAfter(int key, int focus, int page);
  // Whether a define-table name may be opened as a picture file: no folder
  // separators, no "..".
  static bool IsPlainPictureName(const char* name);

  int page() const { return page_; }
  int current_picture() const { return current_; }
  const CgGroups& groups() const { return groups_; }

 private:
  // Phases and input (cg_gallery_scene.cpp).
  void Load();
  void BuildGroups();
  int PictureCount() const { return groups_.PictureCount(); }
  void SetupHitAreas();
  void LoadThumbnailPage(int k);
  void LoadCurrentPage() { LoadThumbnailPage(page_ + 1); }
  void WrapPage();
  void ShowGrid(bool from_background);
  void ShowCg();
  void Activate();
  void ViewerInput();
  void LeaveToTitle();

  // Drawing (cg_gallery_draw.cpp).
  void DrawHover(DrawSurface* target, int hover);
  void DrawGrid(DrawSurface* target);
  void DrawCompletion(DrawSurface* target);
  void DrawCount(DrawSurface* target, int seen, int total, int x, int y);
  int SeenIn(int group) const;

  int page_ = 0;
  int current_ = -1;
  CgGroups groups_;
  ScreenSurface work_;
  ScreenSurface sheet_;   // "p_cg"
  ScreenSurface thumbs_;  // "p_cgtn" and the page's two digits
  ScreenSurface picture_;
  ScreenSurface canvas_;
};

// The scene table's entry for scene 8.
Scene* NewCgGalleryScene();
