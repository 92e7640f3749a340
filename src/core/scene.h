// scene.h: Scene, the base of every screen in the application's scene table,
// and the game HUD drawn from the sheet "p_message".
#pragma once

#include <cstdint>

#include "graphics/surface_rect.h"
#include "text/text_layout.h"

class DrawSurface;

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  virtual ~Scene();

  // The slots every screen has, in their order.
  virtual void Enter() = 0;
  virtual void Unload() = 0;
  // One frame; non-zero to be called again in the same tick, 0 to yield.
  virtual int Run() = 0;
  virtual int GetMode() { return -1; }
  virtual void SetMode(int mode) { NoOpArg(mode); }
  virtual void SetPhase(int phase) { NoOpArg(phase); }
  virtual void SetReturnScene(int index) { NoOpArg(index); }
  virtual void ClearHover() { NoOp(); }
  virtual int GetHover() { return -1; }
  virtual void SetWaitOverride(int value) { NoOpArg(value); }
  virtual void SetToggle(int value) { NoOpArg(value); }
  virtual void SetSaveLoadMode(int mode) { NoOpArg(mode); }
  virtual void SetParam(int value) { param_ = value; }
  virtual void Begin() { NoOp(); }
  virtual void RestoreSnapshot(int value) { NoOpArg(value); }
  virtual void TakeSnapshot() { NoOp(); }

  // The shared empty bodies.
  static void NoOp() {}
  static void NoOpArg(int) {}

  // Creates the sheet when it has none and loads "p_message" into it.
  void LoadHudSheet();
  void DrawStatusBar(int ignored, DrawSurface* target);
  void DrawMenuButtons(DrawSurface* target, int hovered, int ignored, uint8_t toggle0_on,
                       uint8_t toggle1_on);
  void SetHudHitAreas();
  void DrawPanelBackground(DrawSurface* target);
  void DrawBottomPanel(int mode, const SurfaceRect* rect, DrawSurface* target, int background_kind);

  DrawSurface* hud_sheet() const { return hud_sheet_; }
  int param() const { return param_; }
  void SetStatusBarShown(uint8_t shown) { status_bar_shown_ = shown; }
  uint8_t status_bar_shown() const { return status_bar_shown_; }
  TextLayout& text_layout() { return text_layout_; }

 protected:
  // Copies a sheet rectangle to (x, y) of the target (the screen when null).
  // Rectangles are clipped to the sheet first, so values that come from flags
  // never read outside it.
  void Copy(DrawSurface* target, int x, int y, SurfaceRect r);
  void CopyMasked(DrawSurface* target, int x, int y, SurfaceRect r, int mx, int my);

  DrawSurface* hud_sheet_ = nullptr;  // owned by the renderer
  int param_ = 0;
  uint8_t status_bar_shown_ = 1;
  TextLayout text_layout_;

 private:
  bool ClipToSheet(SurfaceRect* r) const;
  void DrawStatusDate(DrawSurface* target, const int32_t* local);
  void DrawCounter(DrawSurface* target, int32_t n);
};
