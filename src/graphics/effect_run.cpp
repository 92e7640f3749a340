// effect_run.cpp: the steps every family shares.
#include "graphics/effect_run.h"

#include <algorithm>

#include "graphics/effect_host.h"
#include "graphics/effect_player.h"

// Carries one effect from its first copy to its last: the source rectangle is paired with a target
// of equal size at the destination, drawing goes to the screen surface, and the host is then asked
// to show the changed part. SaveOld has to run before anything is drawn, because it copies the
// screen as it stands at that moment.
SurfaceRect Intersect(const SurfaceRect& a, const SurfaceRect& b) {
  return SurfaceRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                     std::min(a.y1, b.y1)};
}

EffectRun::EffectRun(EffectPlayer& player, EffectHost& host, DrawSurface& screen,
                     DrawSurface& source, DrawSurface* work, const SurfaceRect& rect, int dest_x,
                     int dest_y, const SurfaceRect* present, const EffectParams* params)
    : player_(player),
      host_(host),
      screen_(screen),
      source_(source),
      work_(work),
      rect_(rect),
      target_{dest_x, dest_y, dest_x + (rect.x1 - rect.x0), dest_y + (rect.y1 - rect.y0)},
      present_(present ? *present : target_),
      dest_x_(dest_x),
      dest_y_(dest_y),
      params_(params) {}

Renderer* EffectRun::renderer() { return host_.EffectRenderer(); }

void EffectRun::Present(const SurfaceRect& r) {
  const SurfaceRect shown = Intersect(r, present_);
  // With r {0, 0, 100, 20} and a present rectangle starting at y 32, the intersection has y0 32
  // and y1 20, so it counts as empty and the host is not called.
  if (!IsEmpty(shown)) host_.Present(shown);
}

void EffectRun::CopySource() { screen_.Blt(dest_x_, dest_y_, &source_, &rect_); }

void EffectRun::Cut() {
  CopySource();
  Present();
}

bool EffectRun::SaveOld() {
  // The null test comes first so that Create is reached only through a real surface; Create
  // returns 0 on success.
  if (!work_ || work_->Create(screen_.Width(), screen_.Height()) != 0) return false;
  work_->Blt(0, 0, &screen_, nullptr);
  return true;
}

void EffectRun::ReleaseWork() {
  if (work_) work_->Destroy();
}

void EffectRun::Finish() {
  CopySource();
  Present();
  ReleaseWork();
}

void EffectRun::SetInterval(int ms) { player_.SetFrameInterval(ms); }
void EffectRun::BeginFrames() { player_.BeginFrames(); }
void EffectRun::Wait() { player_.WaitFrame(); }
