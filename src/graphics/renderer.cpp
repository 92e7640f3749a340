// renderer.cpp: what both renderers share: ids, the surface list, the
// descriptor and the window context.
#include "graphics/renderer.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "graphics/draw_surface.h"
#include "graphics/surface.h"
#include "platform/present.h"

namespace {
std::atomic<int32_t> g_renderer_counter{0};
}  // namespace

Renderer::Renderer() : id_(++g_renderer_counter) {}

Renderer::~Renderer() {
  DestroyAllSurfaces();
  delete[] list_;
}

StreamError Renderer::GrowSurfaceList() {
  if (!list_) {
    list_ = new (std::nothrow) Surface*[kSurfaceListFirst]();
    if (!list_) return kStreamOutOfMemory;
    count_ = 0;
    capacity_ = kSurfaceListFirst;
    return kStreamOk;
  }
  auto* grown = new (std::nothrow) Surface*[capacity_ + kSurfaceListStep]();
  if (!grown) return kStreamOutOfMemory;
  std::copy(list_, list_ + capacity_, grown);
  delete[] list_;
  list_ = grown;
  capacity_ += kSurfaceListStep;
  return kStreamOk;
}

StreamError Renderer::AddSurface(Surface* surface) {
  if (!surface) return kStreamOutOfMemory;
  if (!list_ || count_ >= capacity_) {
    if (const StreamError err = GrowSurfaceList(); err != kStreamOk) return err;
  }
  Surface** free_entry = std::find(list_, list_ + capacity_, nullptr);
  if (free_entry == list_ + capacity_) return kStreamListFull;
  *free_entry = surface;
  ++count_;
  surface->SetRendererId(id_);
  return kStreamOk;
}

bool Renderer::Register(Surface* surface) {
  if (!surface) return false;
  if (AddSurface(surface) != kStreamOk) {
    delete surface;
    return false;
  }
  return true;
}

StreamError Renderer::DestroySurface(Surface* surface) {
  if (!list_) return kStreamNotOwned;
  if (!surface) return kStreamOutOfMemory;  // graphics reports a null surface as 4
  Surface** entry = std::find(list_, list_ + capacity_, surface);
  if (entry == list_ + capacity_) return kStreamNotOwned;
  // The primary is forgotten with it, so nothing presents from freed pixels.
  if (surface == primary_) primary_ = nullptr;
  delete surface;
  *entry = nullptr;
  --count_;
  return kStreamOk;
}

StreamError Renderer::DestroyAllSurfaces() {
  if (!list_) return kStreamNotOwned;
  for (int32_t i = 0; i < capacity_; ++i) {
    if (!list_[i]) continue;
    if (list_[i] == primary_) primary_ = nullptr;
    list_[i]->Destroy();
    delete list_[i];
    list_[i] = nullptr;
  }
  delete[] list_;
  list_ = nullptr;
  // The count and capacity keep their values; the next registration starts a new list.
  return kStreamOk;
}

StreamError Renderer::AcceptDesc(const RendererDesc* desc) {
  if (!desc) return kStreamNullArgument;
  if (desc->size != kRendererDescSize) return kStreamNoRenderer;
  desc_ = *desc;
  window_dc_ = true;
  return kStreamOk;
}

void Renderer::ReleaseWindowDc() { window_dc_ = false; }

SurfaceRect Renderer::PresentArea(const SurfaceRect* rect) const {
  if (!rect) return {0, 0, desc_.width, desc_.height};
  return {std::max(rect->x0, 0), std::max(rect->y0, 0), std::min(rect->x1, desc_.width),
          std::min(rect->y1, desc_.height)};
}

StreamError Renderer::PresentBuffer(const void* pixels, int32_t width, int32_t height,
                                    int32_t pitch, int32_t bits, const SurfaceRect* rect) {
  if (!window_dc_ || !pixels) return kStreamNoDc;
  platform::Rect area;
  if (rect) {
    area = {rect->x0, rect->y0, rect->x1, rect->y1};
    if (area.Empty()) return kStreamOk;  // nothing to copy
  }
  const bool shown =
      platform::Present(desc_.window, pixels, width, height, pitch, bits, rect ? &area : nullptr);
  return shown ? kStreamOk : kStreamNoDc;
}

StreamError Renderer::PresentPrimary(const SurfaceRect* rect, int32_t bits) {
  if (!window_dc_ || !primary_) return kStreamNoDc;
  const DeviceContext* dc = primary_->GetHdc();
  if (!dc || !dc->bits) return kStreamNoDc;
  return PresentBuffer(dc->bits, primary_->Width(), primary_->Height(), primary_->Pitch(), bits,
                       rect);
}
