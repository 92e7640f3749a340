// compiler_host.h: what the scenario compiler needs from the running program:
// the window (progress text, message pump, whether it was closed), the picture
// and sound lookups, the program folder and message boxes. The engine shell
// supplies the real one; tests supply fakes, so a compile runs without a window.
#pragma once

#include <string>

// Message box styles, with the values of the Windows box styles they stand for.
inline constexpr int kMessageBoxOk = 0x00;
inline constexpr int kMessageBoxIconWarning = 0x30;

class CompilerHost {
 public:
  virtual ~CompilerHost() = default;

  // CP932 text drawn at the top left of the main window's client area, once
  // before every statement; a host may draw only some of them.
  virtual void ShowProgress(const char* text);
  // The compile stopped: a progress text not drawn yet is drawn now.
  virtual void FlushProgress();
  // Takes every queued window message off the queue and dispatches it.
  virtual void PumpMessages();
  // True once the main window was closed (the quit scene became current).
  virtual bool WindowClosed();

  // Whether a picture of that name can be found (nothing is decoded).
  virtual bool ImageExists(const char* name);
  // Whether a sound of that name loads into the voice channel.
  virtual bool LoadVoiceChannel(const char* name);
  // Whether the sound pack was found at start-up.
  virtual bool SoundPackFound();
  // Whether the define table names this file as a system part.
  virtual bool IsSystemPartsFile(const char* name);

  // The folder of the executable, ending in '/' (CP932).
  virtual std::string ProgramFolder();
  // The title string, the caption of most boxes (CP932).
  virtual const char* TitleString();
  // A modal box; owned_by_main_window says whether the main window owns it.
  virtual void ShowMessageBox(const char* text, const char* caption, bool owned_by_main_window,
                              int style);
};
