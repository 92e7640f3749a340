// screen_shot.h: what the real-window checks share: pumping the window's
// messages for a while, and a screenshot of the whole X screen read back.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/window.h"

namespace xvfb_check {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

inline void PumpFor(uint32_t ms) {
  const uint32_t start = platform::TimeGetTime();
  platform::Message msg;
  while (platform::TimeGetTime() - start < ms) {
    while (platform::PeekMessage(&msg, true)) platform::DispatchMessage(msg);
    platform::Sleep(10);
  }
}

// The screen as a PPM at path, read back; false unless it is at least the
// window's size.
inline bool TakeShot(const std::string& path, Shot* shot) {
  const std::string command = "import -window root -depth 8 ppm:" + path;
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> shot->width >> shot->height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || shot->width < platform::kClientWidth || shot->height < platform::kClientHeight)
    return false;
  shot->rgb.resize(static_cast<size_t>(shot->width) * shot->height * 3);
  in.read(reinterpret_cast<char*>(shot->rgb.data()), static_cast<std::streamsize>(shot->rgb.size()));
  return static_cast<bool>(in);
}

}  // namespace xvfb_check
