// compiler_host.cpp: the host used when the engine shell installed none: no
// progress text, the platform's message queue, file lookups in the program
// folder, and no define table to name system parts.
#include "script/compiler_host.h"

#include "platform/files.h"
#include "platform/sj_literal.h"
#include "platform/window.h"
#include "script/fatal_exit.h"

void CompilerHost::ShowProgress(const char*) {}

void CompilerHost::FlushProgress() {}

void CompilerHost::PumpMessages() {
  platform::Message msg;
  while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
}

bool CompilerHost::WindowClosed() { return false; }

bool CompilerHost::ImageExists(const char* name) {
  if (!name) return false;
  const std::string base = ProgramFolder() + "cg/" + name;
  return platform::FileExists((base + ".bmp").c_str()) ||
         platform::FileExists((base + ".vxp").c_str());
}

bool CompilerHost::LoadVoiceChannel(const char* name) {
  if (!name) return false;
  const std::string base = ProgramFolder() + "voice/" + name;
  return platform::FileExists((base + ".eog").c_str()) ||
         platform::FileExists((base + ".wav").c_str());
}

bool CompilerHost::SoundPackFound() { return false; }

bool CompilerHost::IsSystemPartsFile(const char*) { return false; }

std::string CompilerHost::ProgramFolder() { return platform::ProgramFolder(); }

const char* CompilerHost::TitleString() { return u8"ＱＵＩＬＶＥ　Ver 1.00"_sj; }

void CompilerHost::ShowMessageBox(const char* text, const char* caption, bool, int style) {
  ShowEngineMessageBox(text, caption, style);
}
