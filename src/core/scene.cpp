// scene.cpp: the base of every screen: its destructor and the HUD sheet.
#include "core/scene.h"

#include "core/globals.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"

// The sheet belongs to the renderer, which frees it at exit.
Scene::~Scene() = default;

void Scene::LoadHudSheet() {
  if (!hud_sheet_) {
    Renderer* r = g_app.renderer();
    if (!r) return;
    hud_sheet_ = r->CreateDrawSurface(SURFACE_KIND_HEAP);
  }
  if (hud_sheet_) g_app.LoadImage(hud_sheet_, "p_message");
}

bool Scene::ClipToSheet(SurfaceRect* r) const {
  if (!hud_sheet_) return false;
  if (r->x0 < 0) r->x0 = 0;
  if (r->y0 < 0) r->y0 = 0;
  if (r->x1 > hud_sheet_->Width()) r->x1 = hud_sheet_->Width();
  if (r->y1 > hud_sheet_->Height()) r->y1 = hud_sheet_->Height();
  return r->x0 < r->x1 && r->y0 < r->y1;
}

void Scene::Copy(DrawSurface* target, int x, int y, SurfaceRect r) {
  if (!target) target = g_app.screen();
  if (!target) return;
  const SurfaceRect wanted = r;
  if (!ClipToSheet(&r)) return;
  target->Blt(x + (r.x0 - wanted.x0), y + (r.y0 - wanted.y0), hud_sheet_, &r);
}

void Scene::CopyMasked(DrawSurface* target, int x, int y, SurfaceRect r, int mx, int my) {
  if (!target) target = g_app.screen();
  if (!target) return;
  const SurfaceRect wanted = r;
  if (!ClipToSheet(&r)) return;
  const int dx = r.x0 - wanted.x0, dy = r.y0 - wanted.y0;
  // The mask rectangle travels with the source and must lie on the sheet too.
  SurfaceRect m{mx + dx, my + dy, mx + dx + (r.x1 - r.x0), my + dy + (r.y1 - r.y0)};
  if (m.x0 < 0 || m.y0 < 0 || m.x1 > hud_sheet_->Width() || m.y1 > hud_sheet_->Height()) return;
  target->BltMasked(x + dx, y + dy, hud_sheet_, &r, hud_sheet_, m.x0, m.y0);
}
