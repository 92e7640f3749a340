// effect_player.cpp: the calling contract, the mode remapping and the frame clock.
#include "graphics/effect_player.h"

#include "graphics/draw_surface.h"
#include "graphics/effect_families.h"
#include "graphics/effect_host.h"
#include "graphics/effect_run.h"
#include "graphics/effect_table.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/window.h"

int EffectPlayer::Init() {
  frame_interval_ = 100;
  Renderer* renderer = host_ ? host_->EffectRenderer() : nullptr;
  if (!renderer) return 0;
  work_ = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
  return work_ ? 1 : 0;
}

int EffectPlayer::Play(DrawSurface* source, int effect, const EffectParams* params,
                       const SurfaceRect* source_rect, const SurfaceRect* dest_rect) {
  if (!source) return 0;
  source_ = source;
  effect_ = effect;
  if (source_rect) {
    source_rect_ = *source_rect;
    // Without a destination the rectangle lands where it is in the source.
    const SurfaceRect& dest = dest_rect ? *dest_rect : *source_rect;
    return Run(dest.x0, dest.y0, params, dest_rect);
  }
  source_rect_ = kEffectDefaultRect;
  return Run(kEffectDefaultRect.x0, kEffectDefaultRect.y0, params, nullptr);
}

int EffectPlayer::Run(int dest_x, int dest_y, const EffectParams* params,
                      const SurfaceRect* present) {
  if (!source_) return 0;
  DrawSurface* screen = host_ ? host_->Screen() : nullptr;
  if (!screen) return 0;
  busy_ = 1;
  const int played = PlayedEffect(effect_, host_->EffectMode());
  if (played != kEffectSkipped) {
    const EffectCase& c = EffectCaseFor(played);
    const EffectFamilySpec& family = kEffectFamilies[c.family];
    EffectRun run(*this, *host_, *screen, *source_, work_, source_rect_, dest_x, dest_y, present,
                  params);
    const int32_t found_interval = frame_interval_;
    family.play(run, c);
    if (family.restores_interval) frame_interval_ = found_interval;
    platform::Sleep(0);
  }
  busy_ = 0;
  return 1;
}

void EffectPlayer::BeginFrames() {
  frame_start_ = platform::TimeGetTime();
  next_frame_ = frame_start_ + static_cast<uint32_t>(frame_interval_);
}

void EffectPlayer::WaitFrame() {
  if (host_) host_->UpdateBgmStream();
  KeepWindowAnswering();
  const uint32_t now = platform::TimeGetTime();
  if (static_cast<int32_t>(next_frame_ - now) > 0) {
    platform::Sleep(next_frame_ - now);
    next_frame_ += static_cast<uint32_t>(frame_interval_);
  } else {
    next_frame_ = now + static_cast<uint32_t>(frame_interval_);
  }
  if (host_) host_->UpdateBgmStream();
}

void EffectPlayer::KeepWindowAnswering() {
  // Takes native events into the queue without removing anything: input and
  // timers wait there for the main loop, an uncovered window is drawn again
  // from its picture, and the window system sees the window answer.
  platform::Message ignored;
  platform::PeekMessage(&ignored, false);
}
