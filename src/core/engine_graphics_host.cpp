// engine_graphics_host.cpp: each call of the face animation and the weather
// forwarded to its owner.
#include "core/engine_graphics_host.h"

#include "core/globals.h"
#include "platform/window.h"
#include "script/face_record.h"

namespace {

// Answers the face animation and the weather from the engine's global objects. Pictures, screen
// and window timers come from the application, face records from the define table, the switches
// from the system data and the play state, and the message area from the text system. The Find
// calls look up a record and pass it through Found, which turns it into the caller's FaceValues.
bool Found(const FaceRecord* record, FaceValues* out) {
  if (!record) return false;
  if (out) {
    out->name = record->name;
    // Values are numbered from 1, so value[0] is left as the caller had it.
    for (int n = 1; n <= kFaceValueCount; ++n) out->value[n] = record->GetValue(n);
  }
  return true;
}

}  // namespace

Renderer* EngineGraphicsHost::PictureRenderer() { return g_app.renderer(); }
DrawSurface* EngineGraphicsHost::Screen() { return g_app.screen(); }
int EngineGraphicsHost::LoadPicture(Surface* surface, const char* name) {
  return g_app.LoadImage(surface, name);
}
void EngineGraphicsHost::SetWindowTimer(uint32_t id, uint32_t period_ms) {
  platform::SetTimer(g_app.window(), id, period_ms);
}
void EngineGraphicsHost::KillWindowTimer(uint32_t id) { platform::KillTimer(g_app.window(), id); }

bool EngineGraphicsHost::FindMepachi(const char* name, FaceValues* out) {
  return Found(g_define_table.FindMepachi(name), out);
}
bool EngineGraphicsHost::FindKuti(const char* name, FaceValues* out) {
  return Found(g_define_table.FindKuti(name), out);
}
bool EngineGraphicsHost::FindKutiInGroup(const char* name, const char* group, FaceValues* out) {
  return Found(g_define_table.FindKutiInGroup(name, group), out);
}
bool EngineGraphicsHost::FindFullAnime(int index, const char* group, FaceValues* out) {
  return Found(g_define_table.FindFullAnime(index, group), out);
}
int32_t* EngineGraphicsHost::MepachiTime() { return g_define_table.MepachiTime(); }

int EngineGraphicsHost::PageReady() { return g_text_system.page_ready(); }
int EngineGraphicsHost::MouthAnimationOn() {
  return g_system_data.payload().mouth_animation_on != 0 ? 1 : 0;
}
// Only a stored 1 counts as on here, while the mouth switch takes any value but 0.
int EngineGraphicsHost::FullAnimationOn() {
  return g_system_data.payload().full_face_animation_on == 1 ? 1 : 0;
}
// This switch belongs to the current play in the save store, apart from the player's own setting
// in FullAnimationOn.
int EngineGraphicsHost::PlayFullAnimationOn() {
  return g_save_store.current().play.full_face_animation == 1 ? 1 : 0;
}

SurfaceRect EngineGraphicsHost::MessageArea() { return g_text_system.message_area(); }
