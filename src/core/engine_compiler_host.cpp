// engine_compiler_host.cpp: the compiler host on the Application.
#include "core/engine_compiler_host.h"

#include <cstring>

#include "core/globals.h"
#include "graphics/draw_surface.h"
#include "graphics/renderer.h"
#include "platform/clock.h"
#include "platform/glyphs.h"
#include "text/log_font.h"
#include "text/text_rasterizer.h"

namespace {

// The band the progress line occupies: the window's default text cell is
// opaque, so each new count covers the last one whole.
constexpr SurfaceRect kProgressBand = {0, 0, 320, 18};
constexpr int kProgressFontHeight = 16;

}  // namespace

void EngineCompilerHost::ShowProgress(const char* text) {
  if (!text) return;
  // Read before every statement: the coarse clock is plenty for 50 ms.
  const uint32_t now = platform::TimeGetTimeCoarse();
  if (drawn_ && now - drawn_at_ < kProgressIntervalMs) {
    pending_.assign(text);
    has_pending_ = true;
    return;
  }
  drawn_ = true;
  drawn_at_ = now;
  has_pending_ = false;
  pump_due_ = true;
  DrawProgress(text);
}

void EngineCompilerHost::FlushProgress() {
  if (has_pending_) DrawProgress(pending_.c_str());
  has_pending_ = false;
  drawn_ = false;  // the next compile draws its first line at once
  CompilerHost::PumpMessages();
}

void EngineCompilerHost::PumpMessages() {
  if (!pump_due_) return;
  pump_due_ = false;
  CompilerHost::PumpMessages();
}

void EngineCompilerHost::DrawProgress(const char* text) {
  DrawSurface* screen = g_app.screen();
  Renderer* renderer = g_app.renderer();
  if (!screen || !renderer) return;
  SurfaceRect band = kProgressBand;
  screen->Fill(0xFFFFFF, &band);
  if (DeviceContext* dc = screen->GetHdc()) {
    LogFont font{};
    font.height = kProgressFontHeight;
    font.weight = 400;
    font.char_set = kShiftJisCharset;
    SetLogFontFace(&font, platform::DefaultFaceName());
    CurrentTextRasterizer().TextOut(dc, font, 0x000000, 0, 0, text, std::strlen(text));
    screen->ReleaseHdc();
  }
  renderer->Present(&band);
}

bool EngineCompilerHost::WindowClosed() { return g_app.current_scene() == SCENE_QUIT; }
bool EngineCompilerHost::ImageExists(const char* name) { return g_app.ImageExists(name) == 1; }
bool EngineCompilerHost::LoadVoiceChannel(const char* name) {
  return g_app.LoadVoiceChannel(name) == 1;
}
bool EngineCompilerHost::SoundPackFound() { return g_app.sound_pack_found() == 1; }
bool EngineCompilerHost::IsSystemPartsFile(const char* name) {
  return g_define_table.IsSystemPartsFile(name) != 0;
}
std::string EngineCompilerHost::ProgramFolder() { return g_app.program_folder().CStr(); }

const char* EngineCompilerHost::TitleString() {
  return g_app.title().Length() > 0 ? g_app.title().CStr() : CompilerHost::TitleString();
}
