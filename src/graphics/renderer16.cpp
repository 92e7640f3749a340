// renderer16.cpp: RGB555 surfaces, the desktop-depth check and the widening
// present path.
#include "graphics/renderer16.h"

#include <algorithm>
#include <new>

#include "graphics/dib_surface16.h"
#include "graphics/draw_surface.h"
#include "graphics/draw_surface_kinds.h"
#include "graphics/mem_surface16.h"
#include "graphics/rgb555_table.h"
#include "platform/display.h"
#include "platform/window.h"

// Keeps a primary surface of 16-bit pixels and shows it directly or, on a deeper desktop, through
// a 32-bit copy widened by a table. Init stores the descriptor, settles the present mode and then
// makes the primary; Present follows that mode, and OnPaint settles it again before each repaint.
// The present buffer can be made and freed only while the window context is held, so Shutdown
// frees it before releasing the context.
Renderer16::~Renderer16() {
  FreePresentDib();
  DestroyAllSurfaces();
}

// AcceptDesc comes first because CheckDesktopDepth may build the present buffer, which needs the
// stored size and the window context. Mode 16 is a starting value for that check to correct.
StreamError Renderer16::Init(const RendererDesc* desc) {
  if (const StreamError err = AcceptDesc(desc); err != kStreamOk) return err;
  pixel_format_ = (desc->bits == 15 || desc->bits == 16) ? PIXEL_FORMAT_RGB555 : PIXEL_FORMAT_32;
  present_mode_ = PRESENT_MODE_16;
  CheckDesktopDepth();
  primary_ = CreateDrawSurface(SURFACE_KIND_DIB);
  if (!primary_) return kStreamNoPrimary;
  return primary_->Create(desc_.width, desc_.height);
}

StreamError Renderer16::Shutdown() {
  DestroyAllSurfaces();
  FreePresentDib();
  DestroySurface(primary_);  // already gone with the others: 25, nothing to do
  primary_ = nullptr;
  ReleaseWindowDc();
  desc_ = {};
  return kStreamOk;
}

// An unlisted kind leaves the pointer null, which Register refuses, so the caller gets null just
// as when memory runs out.
Surface* Renderer16::CreateSurface(SurfaceKind kind) {
  Surface* surface = nullptr;
  if (kind == SURFACE_KIND_HEAP)
    surface = new (std::nothrow) MemSurface16(this);
  else if (kind == SURFACE_KIND_DIB || kind == SURFACE_KIND_DIB_ALT)
    surface = new (std::nothrow) DibSurface16(this);
  return Register(surface) ? surface : nullptr;
}

DrawSurface* Renderer16::CreateDrawSurface(SurfaceKind kind) {
  DrawSurface* surface = NewDrawSurface16(this, kind);
  return Register(surface) ? surface : nullptr;
}

// A 32-bit desktop in mode 16 switches to 32, while an 8-bit one disagrees too but stays at 16.
// Going back to 16 keeps the buffer and table for a later switch.
void Renderer16::CheckDesktopDepth() {
  const int depth = platform::GetDesktopDepth();
  const bool shallow = depth == 15 || depth == 16;
  const bool disagrees = (present_mode_ == PRESENT_MODE_16 && !shallow) ||
                         (present_mode_ == PRESENT_MODE_32 && shallow);
  if (!disagrees) return;
  if (depth > 16) {
    // Without the buffer or table Present reports 23 and shows nothing.
    CreatePresentDib();
    present_mode_ = PRESENT_MODE_32;
  } else {
    present_mode_ = PRESENT_MODE_16;
  }
}

StreamError Renderer16::CreatePresentDib() {
  if (!window_dc_) return kStreamNoRenderer;
  if (present_bits_ && table_) return kStreamOk;
  if (desc_.width <= 0 || desc_.height <= 0 || desc_.width > kMaxSurfaceSide ||
      desc_.height > kMaxSurfaceSide)
    return kStreamDibSection;
  // A buffer left from a call whose table allocation failed is kept, and only the table is tried
  // again.
  if (!present_bits_) {
    const size_t pixels = static_cast<size_t>(desc_.width) * static_cast<size_t>(desc_.height);
    // The trailing parentheses zero the pixels, so parts not yet converted show as black.
    present_bits_.reset(new (std::nothrow) uint32_t[pixels]());
    if (!present_bits_) return kStreamDibSection;
  }
  table_.reset(new (std::nothrow) uint32_t[kRgb555TableSize]);
  if (!table_) return kStreamOutOfMemory;
  BuildRgb555Table(table_.get(), 0);
  return kStreamOk;
}

StreamError Renderer16::FreePresentDib() {
  if (!window_dc_) return kStreamNoRenderer;
  table_.reset();
  present_bits_.reset();
  return kStreamOk;
}

StreamError Renderer16::Present(const SurfaceRect* rect) {
  if (!window_dc_) return kStreamNoDc;
  if (present_mode_ == PRESENT_MODE_32) return PresentConverted(rect);
  return PresentPrimary(rect, 16);
}

StreamError Renderer16::PresentConverted(const SurfaceRect* rect) {
  if (!present_bits_ || !table_ || !primary_) return kStreamNoDc;
  // Only the part inside both the window area and the primary is converted.
  SurfaceRect area = PresentArea(rect);
  area.x1 = std::min(area.x1, primary_->Width());
  area.y1 = std::min(area.y1, primary_->Height());
  const auto* src = static_cast<const uint16_t*>(primary_->Lock());
  if (!src) return primary_->LastError();
  const int32_t pitch = primary_->Pitch();
  const uint32_t* table = table_.get();
  for (int32_t y = area.y0; y < area.y1; ++y) {
    const uint16_t* s = src + static_cast<size_t>(y) * pitch;
    uint32_t* d = present_bits_.get() + static_cast<size_t>(y) * desc_.width;
    // Bit 15 carries no colour and would index past the 32768 entries: 0xFC00 is looked up as
    // 0x7C00 and gives 0x00FF0000.
    for (int32_t x = area.x0; x < area.x1; ++x) d[x] = table[s[x] & 0x7FFF];
  }
  if (const StreamError err = primary_->Unlock(); err != kStreamOk) return err;
  // The buffer's pitch is the descriptor width, unlike the primary's own. Pixels outside the
  // converted area keep what earlier calls wrote.
  return PresentBuffer(present_bits_.get(), desc_.width, desc_.height, desc_.width, 32, rect);
}

// Checking the depth first lets a changed desktop mode take effect with this very repaint.
StreamError Renderer16::OnPaint() {
  CheckDesktopDepth();
  const platform::Rect paint = platform::BeginPaint(desc_.window);
  const SurfaceRect rect{paint.left, paint.top, paint.right, paint.bottom};
  const StreamError result = Present(&rect);
  platform::EndPaint(desc_.window);
  return result;
}
