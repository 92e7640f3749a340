// engine_compiler_host.cpp: the compiler host on the Application.
#include "core/engine_compiler_host.h"

#include "core/globals.h"

bool EngineCompilerHost::WindowClosed() { return g_app.current_scene() == SCENE_QUIT; }
bool EngineCompilerHost::ImageExists(const char* name) { return g_app.ImageExists(name) == 1; }
bool EngineCompilerHost::SoundPackFound() { return g_app.sound_pack_found() == 1; }
bool EngineCompilerHost::IsSystemPartsFile(const char* name) { return g_define_table.IsSystemPartsFile(name) != 0; }
std::string EngineCompilerHost::ProgramFolder() { return g_app.program_folder().CStr(); }

const char* EngineCompilerHost::TitleString() {
  return g_app.title().Length() > 0 ? g_app.title().CStr() : CompilerHost::TitleString();
}
