// screenshot.h: the real-window tests' screenshot of an X screen (ImageMagick's
// import, as PPM) and the search for an expected picture on it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace screenshot {

struct Shot {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // 0x00RRGGBB at (x, y).
  uint32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2];
  }
};

// The root window of the display (empty: $DISPLAY), kept in path. False when
// import fails or leaves no readable 8-bit PPM.
inline bool Take(const std::string& display, const std::string& path, Shot* shot) {
  const std::string where = display.empty() ? "" : " -display " + display;
  const std::string command = "import" + where + " -window root -depth 8 ppm:" + path;
  if (std::system(command.c_str()) != 0) return false;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> shot->width >> shot->height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255 || shot->width <= 0 || shot->height <= 0) return false;
  shot->rgb.resize(static_cast<size_t>(shot->width) * shot->height * 3);
  in.read(reinterpret_cast<char*>(shot->rgb.data()),
          static_cast<std::streamsize>(shot->rgb.size()));
  return static_cast<bool>(in);
}

using Expected = std::function<uint32_t(int x, int y)>;

// Finds a width x height picture on the shot (every place that passes a few
// probes is compared in full) and returns the fewest differing pixels;
// width * height when it is nowhere.
inline int Mismatches(const Shot& shot, int width, int height, const Expected& expected) {
  const int probes[][2] = {{0, 0},
                           {width - 1, height - 1},
                           {width / 2, height / 2},
                           {width / 31, height - 1 - height / 11},
                           {width - 1 - width / 41, height / 37}};
  int best = width * height;
  for (int oy = 0; oy + height <= shot.height && best > 0; ++oy) {
    for (int ox = 0; ox + width <= shot.width && best > 0; ++ox) {
      bool match = true;
      for (const auto& p : probes)
        match = match && shot.At(ox + p[0], oy + p[1]) == expected(p[0], p[1]);
      if (!match) continue;
      int bad = 0;
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bad += shot.At(ox + x, oy + y) != expected(x, y);
      std::printf("picture at %d,%d: %d pixels differ\n", ox, oy, bad);
      if (bad < best) best = bad;
    }
  }
  if (best == width * height) std::printf("picture not found on the screen\n");
  return best;
}

}  // namespace screenshot
