// engine_compiler_host.h: EngineCompilerHost, the scenario compiler's view of
// the running program: the application's folders, pictures, sound pack and
// window.
#pragma once

#include <string>

#include "script/compiler_host.h"

class EngineCompilerHost : public CompilerHost {
 public:
  void ShowProgress(const char* text) override;
  bool WindowClosed() override;
  bool ImageExists(const char* name) override;
  bool LoadVoiceChannel(const char* name) override;
  bool SoundPackFound() override;
  bool IsSystemPartsFile(const char* name) override;
  std::string ProgramFolder() override;
  const char* TitleString() override;
};
