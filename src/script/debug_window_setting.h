// debug_window_setting.h: DebugWindowSetting, the settings file of a debug
// window beside the executable: the window's left and top screen coordinates
// in decimal, separated by CR LF.
#pragma once

#include <cstddef>
#include <string>

#include "platform/window.h"

class DebugWindowSetting {
 public:
  // A longer file, or a coordinate past the limit, is damaged.
  static constexpr int kMaxFileBytes = 64;
  static constexpr int kCoordinateLimit = 100000;

  // Two decimal numbers (a leading '-' allowed) between white space and
  // nothing else; false, leaving *at alone, for anything else.
  static bool Parse(const char* text, size_t n, platform::Point* at);
  // False when the file is missing, unreadable or damaged.
  static bool Read(const std::string& path, platform::Point* at);
  // Replaces the file whole; false when it could not be written.
  static bool Write(const std::string& path, platform::Point at);

  // The file of that name in the executable's folder.
  static std::string PathOf(const char* name);

  // A top-left corner that keeps a width x height window on the desktop:
  // wholly where it fits, else from the desktop's left or top edge.
  static platform::Point Clamp(platform::Point at, int width, int height,
                               const platform::Rect& desktop);

  // Where a width x height window goes: the position in the named file of
  // the executable's folder, or fallback without a usable file, kept on the desktop.
  static platform::Point Position(const char* name, platform::Point fallback, int width,
                                  int height);
  // The window's left and top into the named file; false when the window is
  // gone or the file could not be written.
  static bool SavePosition(platform::WindowHandle window, const char* name);
};
