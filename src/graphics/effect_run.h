// effect_run.h: EffectRun, one effect being played: the surfaces and
// rectangles a family works on, and the steps the families share (saving the
// old picture, presenting, the paced frame loop, the finishing copy).
#pragma once

#include <cstdint>

#include "graphics/draw_surface.h"
#include "graphics/surface_rect.h"

class EffectHost;
class EffectPlayer;
class Renderer;
struct EffectParams;

// A step that presents by itself returns this.
constexpr SurfaceRect kPresentNothing{0, 0, 0, 0};

class EffectRun {
 public:
  EffectRun(EffectPlayer& player, EffectHost& host, DrawSurface& screen, DrawSurface& source,
            DrawSurface* work, const SurfaceRect& rect, int dest_x, int dest_y,
            const SurfaceRect* present, const EffectParams* params);

  EffectPlayer& player() { return player_; }
  EffectHost& host() { return host_; }
  Renderer* renderer();
  DrawSurface& screen() { return screen_; }  // S
  DrawSurface& source() { return source_; }  // N, the new picture
  // Holds the old picture at its screen position between SaveOld and ReleaseWork.
  DrawSurface* work() { return work_; }
  const EffectParams* params() const { return params_; }
  bool rgb555() const { return screen_.PixelFormat() == PIXEL_FORMAT_RGB555; }

  const SurfaceRect& rect() const { return rect_; }      // R, in the source
  const SurfaceRect& target() const { return target_; }  // R where it lands on the screen
  int dx() const { return dest_x_; }
  int dy() const { return dest_y_; }
  // What the steps show: the caller's present rectangle, or R at the destination.
  const SurfaceRect& present_rect() const { return present_; }

  // Shows the part of r inside the present rectangle; the status strip below
  // which an effect plays is never repainted by it.
  void Present(const SurfaceRect& r);
  void Present() { Present(present_); }
  // Copies R of the new picture to the destination.
  void CopySource();
  // The plain cut: copy and present.
  void Cut();
  // Gives the work surface pixels and copies the whole screen into them, so
  // that a family reading outside R still reads the old picture. False when
  // there is no work surface or no pixels for it.
  bool SaveOld();
  void ReleaseWork();
  // Copies the new picture, presents, releases the work pixels.
  void Finish();

  void SetInterval(int ms);
  void BeginFrames();
  void Wait();
  // The paced loop: the interval, BeginFrames, then RunFrames.
  template <class Step>
  void PlayFrames(int interval, int frames, Step step) {
    SetInterval(interval);
    BeginFrames();
    RunFrames(frames, step);
  }
  // For each frame k the step draws, what it returns is presented, and the
  // player waits; the pacing goes on from the frames before.
  template <class Step>
  void RunFrames(int frames, Step step) {
    for (int k = 0; k < frames; ++k) {
      const SurfaceRect shown = step(k);
      Present(shown);
      Wait();
    }
  }

 private:
  EffectPlayer& player_;
  EffectHost& host_;
  DrawSurface& screen_;
  DrawSurface& source_;
  DrawSurface* work_;
  SurfaceRect rect_;
  SurfaceRect target_;
  SurfaceRect present_;
  int dest_x_;
  int dest_y_;
  const EffectParams* params_;
};

// The rectangle both a and b cover; empty (x1 <= x0 or y1 <= y0) when none.
SurfaceRect Intersect(const SurfaceRect& a, const SurfaceRect& b);
constexpr bool IsEmpty(const SurfaceRect& r) { return r.x1 <= r.x0 || r.y1 <= r.y0; }
