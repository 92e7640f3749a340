// script_debug_ini.cpp: random bytes as a debug window's settings file: the
// reader from memory and from the file agree, a position it accepts is
// written back and read again unchanged, and the clamp keeps a window that
// fits on the desktop.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/window.h"
#include "script/debug_window_setting.h"
#include "script_fuzz_support.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

// A private folder, removed at exit.
std::string Folder() {
  static script_fuzz::QuietHost host;
  return host.ProgramFolder();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  platform::Point parsed{-1, -1};
  const bool ok = DebugWindowSetting::Parse(text, size, &parsed);

  const std::string path = Folder() + "FlagDebugWindowSetting.ini";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
    platform::Point read{-1, -1};
    const bool read_ok = DebugWindowSetting::Read(path, &read);
    Require(read_ok == (ok && size > 0));
    if (read_ok) Require(read.x == parsed.x && read.y == parsed.y);
  }
  if (ok) {
    Require(parsed.x >= -DebugWindowSetting::kCoordinateLimit &&
            parsed.x <= DebugWindowSetting::kCoordinateLimit);
    Require(parsed.y >= -DebugWindowSetting::kCoordinateLimit &&
            parsed.y <= DebugWindowSetting::kCoordinateLimit);
    Require(DebugWindowSetting::Write(path, parsed));
    platform::Point again{-1, -1};
    Require(DebugWindowSetting::Read(path, &again) && again.x == parsed.x && again.y == parsed.y);
    const platform::Rect desk{-1280, 0, 1920, 1080};
    const platform::Point at = DebugWindowSetting::Clamp(parsed, 699, 394, desk);
    Require(at.x >= desk.left && at.x + 699 <= desk.right && at.y >= desk.top &&
            at.y + 394 <= desk.bottom);
  }
  std::remove(path.c_str());
  return 0;
}
