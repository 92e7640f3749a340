// hover_effect.cpp: HoverEffect's release at exit.
#include "core/hover_effect.h"

#include "core/globals.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"

// Destroys the surface only while a renderer exists, then forgets it, so repeated calls do
// nothing.
void HoverEffect::Release() {
  if (surface_ && g_app.renderer()) g_app.renderer()->DestroySurface(surface_);
  surface_ = nullptr;
}
