// flag_debug_window.h: FlagDebugWindow, the FLAG WINDOW of the debug modes.
// For now it keeps the dialog it is given.
#pragma once

#include "platform/window.h"

class FlagDebugWindow {
 public:
  FlagDebugWindow() = default;
  FlagDebugWindow(const FlagDebugWindow&) = delete;
  FlagDebugWindow& operator=(const FlagDebugWindow&) = delete;
  virtual ~FlagDebugWindow() = default;

  void Init(platform::WindowHandle dialog) { dialog_ = dialog; }
  void Refresh() {}
  void DeleteBrush() {}
  platform::WindowHandle dialog() const { return dialog_; }

 private:
  platform::WindowHandle dialog_ = 0;
};
