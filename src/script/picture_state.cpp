// picture_state.cpp: making and giving back the interpreter's surfaces, and
// loading pictures into them without ever losing the one shown.
#include "script/picture_state.h"

#include <utility>

#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "script/script_text.h"
#include "script/vm_host.h"

namespace {

// Makes the interpreter's surfaces through one renderer, replaces the pictures in them and gives
// them back. A load decodes into a spare surface and swaps pointers with the target slot only on
// success, so a failed load leaves the slot as it was. Background and cg slots share one spare,
// layers use the other. Create has to succeed first, since loads return 0 while a slot or spare is
// null.
constexpr uint32_t kBlack = 0;

}  // namespace

int PictureState::Create(Renderer* renderer) {
  Release();
  if (!renderer) return 0;
  renderer_ = renderer;
  bool made = true;
  // A failure is only noted in `made`; the remaining surfaces are still requested, and Release at
  // the end gives back whatever exists.
  auto draw = [&] {
    DrawSurface* s = renderer->CreateDrawSurface(SURFACE_KIND_HEAP);
    made = made && s;
    return s;
  };
  work_ = draw();
  background_ = draw();
  scene_copy_ = draw();
  for (DrawSurface*& cg : cg_) cg = draw();
  spare_draw_ = draw();
  for (Surface*& picture : layer_pictures_) {
    picture = renderer->CreateSurface(SURFACE_KIND_HEAP);
    made = made && picture;
  }
  spare_plain_ = renderer->CreateSurface(SURFACE_KIND_HEAP);
  made = made && spare_plain_;
  for (DrawSurface* s : {work_, background_, scene_copy_}) {
    if (!s || s->Create(kWorkWidth, kWorkHeight) != 0) {
      made = false;
      continue;
    }
    s->Fill(kBlack, nullptr);
  }
  if (!made) Release();
  return made ? 1 : 0;
}

void PictureState::Release() {
  // Taking the pointer by reference nulls the member itself, so a second Release finds nothing to
  // destroy.
  auto give_back = [this](auto*& s) {
    if (s && renderer_) renderer_->DestroySurface(s);
    s = nullptr;
  };
  give_back(work_);
  give_back(scene_copy_);
  give_back(background_);
  for (DrawSurface*& cg : cg_) give_back(cg);
  for (Surface*& picture : layer_pictures_) give_back(picture);
  give_back(spare_draw_);
  give_back(spare_plain_);
  renderer_ = nullptr;
}

void PictureState::SetBackgroundName(const char* name) {
  script_text::CopyToField(background_name_, name);
}

Surface* PictureState::LayerPicture(int l) const {
  return (l >= 0 && l < kLayerCount) ? layer_pictures_[l] : nullptr;
}

DrawSurface* PictureState::Cg(int i) const {
  return (i >= 0 && i < kCgSurfaceCount) ? cg_[i] : nullptr;
}

// Success changes which surface object the slot points to: a pointer fetched earlier through Cg or
// LayerPicture then refers to the emptied spare.
template <class S>
int PictureState::LoadInto(VmPictureHost& host, S** slot, S** spare, const char* name) {
  if (!*slot || !*spare || !name) return 0;
  // A picture without width or height counts as a failed load even when the host reports success.
  if (!host.LoadPicture(*spare, name) || (*spare)->Width() <= 0 || (*spare)->Height() <= 0) {
    (*spare)->Destroy();
    return 0;
  }
  std::swap(*slot, *spare);
  Destroy(host, *spare);
  return 1;
}

int PictureState::LoadLayer(VmPictureHost& host, int l, const char* name) {
  if (l < 0 || l >= kLayerCount) return 0;
  return LoadInto(host, &layer_pictures_[l], &spare_plain_, name);
}

int PictureState::LoadBackground(VmPictureHost& host, const char* name) {
  return LoadInto(host, &background_, &spare_draw_, name);
}

int PictureState::LoadCg(VmPictureHost& host, int i, const char* name) {
  if (i < 0 || i >= kCgSurfaceCount) return 0;
  return LoadInto(host, &cg_[i], &spare_draw_, name);
}

void PictureState::Destroy(VmPictureHost& host, Surface* picture) {
  if (!picture) return;
  // The host drops its sheet for this surface before the pixels go; the surface object itself
  // stays in its slot for reuse.
  host.ReleaseAnimationSheet(picture);
  picture->Destroy();
}

void PictureState::DestroyLayer(VmPictureHost& host, int l) { Destroy(host, LayerPicture(l)); }

void PictureState::DestroyLayers(VmPictureHost& host) {
  for (Surface* picture : layer_pictures_) Destroy(host, picture);
}

void PictureState::DestroyBackground(VmPictureHost& host) { Destroy(host, background_); }

void PictureState::DestroyCg(VmPictureHost& host, int i) { Destroy(host, Cg(i)); }

void PictureState::FillBackground(VmPictureHost& host, uint32_t colour) {
  if (!background_) return;
  host.ReleaseAnimationSheet(background_);
  // A loaded picture may have left another size, so the work size is set again before filling.
  if (background_->Create(kWorkWidth, kWorkHeight) == 0) background_->Fill(colour, nullptr);
}
