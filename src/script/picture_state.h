// picture_state.h: the interpreter's live picture: the work surface the game
// picture is composed on, the scene copy, the background and its name, the 20
// sprite layers with their pictures and the 20 CG surfaces. A picture is read
// into a spare surface and swapped in only when it loaded, so a missing file
// never costs the picture that was there.
#pragma once

#include <cstdint>

#include "script/play_state.h"

class DrawSurface;
class Renderer;
class Surface;
class VmPictureHost;

inline constexpr int kWorkWidth = 1024;
inline constexpr int kWorkHeight = 768;
inline constexpr int kSceneTop = 40;  // the status strip holds the rows above
inline constexpr int kCgSurfaceCount = 20;

// The live record of one sprite layer.
struct LayerRecord {
  int32_t x;
  int32_t y;
  char name[kPathNameSize];
};

class PictureState {
 public:
  PictureState() = default;
  PictureState(const PictureState&) = delete;
  PictureState& operator=(const PictureState&) = delete;
  // The surfaces belong to the renderer, which frees them itself.
  ~PictureState() = default;

  // Makes every surface through renderer (null: none, and every drawing
  // operation then does nothing); the work, scene-copy and background
  // surfaces at 1024 x 768 in black. Surfaces made before are given back.
  // 1 when all were made.
  int Create(Renderer* renderer);
  // Gives every surface back to its renderer.
  void Release();
  bool HasSurfaces() const { return work_ != nullptr; }

  DrawSurface* work() const { return work_; }
  DrawSurface* scene_copy() const { return scene_copy_; }
  DrawSurface* background() const { return background_; }
  const char* background_name() const { return background_name_; }
  void SetBackgroundName(const char* name);
  LayerRecord& layer(int l) { return layers_[l]; }
  const LayerRecord& layer(int l) const { return layers_[l]; }
  // Layer l's picture, null outside 0 to 19 or without surfaces.
  Surface* LayerPicture(int l) const;
  // CG surface i, null outside 0 to 19.
  DrawSurface* Cg(int i) const;

  // Each load reads name into a spare surface; only when that succeeds is the
  // spare put in place and the old picture (after host.ReleaseAnimationSheet)
  // freed. 1 when loaded.
  int LoadLayer(VmPictureHost& host, int l, const char* name);
  int LoadBackground(VmPictureHost& host, const char* name);
  int LoadCg(VmPictureHost& host, int i, const char* name);
  // Frees a picture's pixels, after the animations let go of it.
  void DestroyLayer(VmPictureHost& host, int l);
  void DestroyLayers(VmPictureHost& host);
  void DestroyBackground(VmPictureHost& host);
  void DestroyCg(VmPictureHost& host, int i);
  // A 1024 x 768 background of one COLORREF colour.
  void FillBackground(VmPictureHost& host, uint32_t colour);

 private:
  template <class S>
  int LoadInto(VmPictureHost& host, S** slot, S** spare, const char* name);
  static void Destroy(VmPictureHost& host, Surface* picture);

  Renderer* renderer_ = nullptr;
  DrawSurface* work_ = nullptr;
  DrawSurface* scene_copy_ = nullptr;
  DrawSurface* background_ = nullptr;
  DrawSurface* cg_[kCgSurfaceCount] = {};
  Surface* layer_pictures_[kLayerCount] = {};
  DrawSurface* spare_draw_ = nullptr;  // the next background or CG picture
  Surface* spare_plain_ = nullptr;     // the next layer picture
  char background_name_[kPathNameSize] = {};
  LayerRecord layers_[kLayerCount] = {};
};
