// engine_compiler_host.h: EngineCompilerHost, the scenario compiler's view of
// the running program: the application's folders, pictures, sound pack and
// window.
#pragma once

#include <cstdint>
#include <string>

#include "script/compiler_host.h"

// The progress line is drawn and presented, and the messages pumped, at most
// every kProgressIntervalMs and when the compile stops: drawing it before
// every statement took far longer than the compile itself.
class EngineCompilerHost : public CompilerHost {
 public:
  static constexpr uint32_t kProgressIntervalMs = 50;

  void ShowProgress(const char* text) override;
  void FlushProgress() override;
  void PumpMessages() override;
  bool WindowClosed() override;
  bool ImageExists(const char* name) override;
  bool LoadVoiceChannel(const char* name) override;
  bool SoundPackFound() override;
  bool IsSystemPartsFile(const char* name) override;
  std::string ProgramFolder() override;
  const char* TitleString() override;

 private:
  void DrawProgress(const char* text);

  bool drawn_ = false;  // a line was drawn in this compile
  uint32_t drawn_at_ = 0;
  bool pump_due_ = true;  // set with each drawing
  std::string pending_;   // the latest text, when not drawn
  bool has_pending_ = false;
};
