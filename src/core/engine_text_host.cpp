// engine_text_host.cpp: each message-window call forwarded to its owner.
#include "core/engine_text_host.h"

#include <cstring>

#include "core/globals.h"
#include "core/scene.h"
#include "platform/message_box.h"
#include "platform/sj_literal.h"
#include "platform/window.h"
#include "script/fatal_exit.h"

namespace {

// Answers the text code's requests from the engine's global objects and holds no state of its own,
// so an answer reflects the engine at the moment of the call. Flag lookups check the index first
// and leave the output alone when it is out of range. Calls to a scene fetch it afresh and do
// nothing when there is none. String flags, local flags and the save comment live in the current
// save record, which loading a slot replaces; global flags live in the system data, apart from it.
constexpr const char* kOutOfMemoryText = u8"メモリ確保に失敗しました"_sj;

Scene* GameScene() { return g_app.GetScene(SCENE_GAME); }

}  // namespace

Renderer* EngineTextHost::GetRenderer() { return g_app.renderer(); }
int EngineTextHost::LoadImage(Surface* into, const char* name) {
  return g_app.LoadImage(into, name);
}
std::string EngineTextHost::ProgramFolder() { return g_app.program_folder().CStr(); }
int EngineTextHost::FullColour() { return g_app.full_colour(); }
void EngineTextHost::SetFullColour(int on) { g_app.SetFullColour(on); }

// The pointer leads into the live save record, so a later load changes the text behind it; a
// caller that needs the old text must copy it.
const char* EngineTextHost::StringFlag(int n) {
  return n >= 0 && n < kStringFlagCount ? g_save_store.current().play.string_flags[n] : nullptr;
}

bool EngineTextHost::LocalFlag(int n, int32_t* value) {
  if (n < 0 || n >= FLAG_COUNT) return false;
  *value = g_save_store.current().play.local_flags[n];
  return true;
}

bool EngineTextHost::GlobalFlag(int n, int32_t* value) {
  if (n < 0 || n >= FLAG_COUNT) return false;
  *value = g_system_data.payload().global_flags[n];
  return true;
}

// The interpreter answers the name itself when no alias has it.
bool EngineTextHost::LookupAlias(const char* name, std::string* value) {
  const char* found = g_scenario_vm.LookupAlias(name);
  // Compares addresses, not text: an alias whose value spells the same as its own name still
  // counts as found.
  if (found == name) return false;
  *value = found;
  return true;
}

void EngineTextHost::WriteAliasLog() { g_scenario_vm.WriteAliasLog(); }
const char* EngineTextHost::SystemMessage(int i) { return g_define_table.SystemMessage(i); }

void EngineTextHost::SetSaveComment(const char* text) {
  char* comment = g_save_store.current().comment;
  // Stops one byte short of the field, so the zero fill below has at least one byte to write and
  // the comment is always terminated. Filling the whole rest also keeps the tail of a longer
  // earlier comment out of the saved record.
  const size_t n = strnlen(text, kSaveCommentSize - 1);
  std::memcpy(comment, text, n);
  std::memset(comment + n, 0, kSaveCommentSize - n);
}

void EngineTextHost::DrawBottomPanel(DrawSurface* target, int style) {
  if (Scene* game = GameScene()) game->DrawBottomPanel(0, nullptr, target, style);
}

void EngineTextHost::SetSceneMode(int mode) {
  // Goes to whichever scene is current, whereas the panel and wait calls address the game scene
  // even when another is current.
  if (Scene* scene = g_app.GetScene(g_app.current_scene())) scene->SetMode(mode);
}

void EngineTextHost::SetWaitOverride(int ms) {
  if (Scene* game = GameScene()) game->SetWaitOverride(ms);
}

DrawSurface* EngineTextHost::Screen() { return g_app.screen(); }

// The wait cursor's placement and animation arrive with the animation system.
void EngineTextHost::SetCursorPos(int x, int y) { g_anime_system.SetCursorPos(x, y); }
// A wait mark inside a page starts the cursor over, as the page end does.
void EngineTextHost::RestartCursor() { g_anime_system.ShowCursor(nullptr); }
void EngineTextHost::ShowCursor() { g_anime_system.ShowCursor(nullptr); }

void EngineTextHost::PlayVoice(const char* name) { g_app.PlayVoice(name, 0); }
void EngineTextHost::DisableHitAreas() { g_input.DisableHitAreas(); }
void EngineTextHost::SetHitArea(int index, int x, int y, int width, int height) {
  g_input.SetHitArea(index, x, y, width, height);
}
// Reduced to 0 or 1 first because the setter takes a uint8_t: a script value of 256 would
// otherwise narrow to 0 and switch the mask off.
void EngineTextHost::SetHitMask(int on) { g_input.SetMaskOn(on ? 1 : 0); }

bool EngineTextHost::CursorClientPos(int* x, int* y) {
  platform::Point p{};
  // On failure x and y stay unwritten, so the caller must test the result before using them.
  if (!platform::GetCursorPos(g_app.window(), &p)) return false;
  *x = p.x;
  *y = p.y;
  return true;
}

void EngineTextHost::ShowMessageBox(const char* text, const char* caption, uint32_t style) {
  // Only a null caption falls back to the application title; an empty one is passed on as it is.
  platform::MessageBox(g_app.window(), text, caption ? caption : g_app.title().CStr(), style);
}

void EngineTextHost::OutOfMemory() {
  FatalExit(kOutOfMemoryText, g_app.title().CStr(), platform::kMbIconWarning);
}
