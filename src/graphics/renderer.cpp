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
// Incremented before use, so the first renderer gets id 1; being atomic, it gives distinct ids to
// renderers made on different threads.
std::atomic<int32_t> g_renderer_counter{0};
}  // namespace

Renderer::Renderer() : id_(++g_renderer_counter) {}

Renderer::~Renderer() { DestroyAllSurfaces(); }

// Capacity runs 30, 40, 50 and so on. An empty list means a fresh start, even when count_ and
// capacity_ still hold values from before DestroyAllSurfaces.
StreamError Renderer::GrowSurfaceList() {
  const bool first = list_.empty();
  const int32_t capacity = first ? kSurfaceListFirst : capacity_ + kSurfaceListStep;
  try {
    // New entries are null, meaning free. Growth moves the owning pointers but not the surfaces,
    // so primary_ and callers' pointers stay valid.
    list_.resize(static_cast<size_t>(capacity));
  } catch (const std::bad_alloc&) {
    return kStreamOutOfMemory;
  }
  if (first) count_ = 0;
  capacity_ = capacity;
  return kStreamOk;
}

StreamError Renderer::AddSurface(Surface* surface) {
  // Creation uses a non-throwing new, so a null here stands for an allocation that failed.
  if (!surface) return kStreamOutOfMemory;
  if (list_.empty() || count_ >= capacity_) {
    if (const StreamError err = GrowSurfaceList(); err != kStreamOk) return err;
  }
  // Takes the first free entry, so places left by DestroySurface are reused.
  const auto free_entry = std::find(list_.begin(), list_.end(), nullptr);
  if (free_entry == list_.end()) return kStreamListFull;
  free_entry->reset(surface);
  ++count_;
  surface->SetRendererId(id_);
  return kStreamOk;
}

// Takes ownership in either case. AddSurface fails only before the list owns the surface, so the
// delete here cannot free it twice.
bool Renderer::Register(Surface* surface) {
  if (!surface) return false;
  if (AddSurface(surface) != kStreamOk) {
    delete surface;
    return false;
  }
  return true;
}

// Looks the surface up by address without dereferencing it, so one that is not in the list is
// simply refused.
StreamError Renderer::DestroySurface(Surface* surface) {
  if (list_.empty()) return kStreamNotOwned;
  if (!surface) return kStreamOutOfMemory;  // graphics reports a null surface as 4
  const auto entry =
      std::find_if(list_.begin(), list_.end(),
                   [surface](const std::unique_ptr<Surface>& s) { return s.get() == surface; });
  if (entry == list_.end()) return kStreamNotOwned;
  // The primary is forgotten with it, so nothing presents from freed pixels.
  if (surface == primary_) primary_ = nullptr;
  entry->reset();
  --count_;
  return kStreamOk;
}

StreamError Renderer::DestroyAllSurfaces() {
  if (list_.empty()) return kStreamNotOwned;
  for (std::unique_ptr<Surface>& s : list_) {
    if (!s) continue;
    if (s.get() == primary_) primary_ = nullptr;
    s->Destroy();
    s.reset();
  }
  list_.clear();
  list_.shrink_to_fit();
  // The count and capacity keep their values; the next registration starts a new list.
  return kStreamOk;
}

StreamError Renderer::AcceptDesc(const RendererDesc* desc) {
  if (!desc) return kStreamNullArgument;
  // The caller must set size to 28; a refused descriptor leaves desc_ and the window context as
  // they were.
  if (desc->size != kRendererDescSize) return kStreamNoRenderer;
  desc_ = *desc;
  window_dc_ = true;
  return kStreamOk;
}

void Renderer::ReleaseWindowDc() { window_dc_ = false; }

// The result may be inverted: with a width of 640, x0 = 700 and x1 = 800 give 700 to 640, which a
// loop from x0 to x1 skips.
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
    // An empty rectangle counts as success, whereas a null one means the whole buffer.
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
