// movie_clip.h: the generated test clip (1024x768, two seconds of MPEG-4 and
// Vorbis), written once into the build folder and shared by every test that
// plays a real movie.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/movie_encoder.h"

namespace movie_test {

inline constexpr int kClipMs = 2000;

inline platform::TestClipSpec ClipSpec() { return platform::TestClipSpec{}; }

// Test processes run side by side: each writes its own file and renames it
// into place, so a reader never sees half a clip.
inline const std::string& ClipPath() {
  static const std::string path = [] {
    const std::filesystem::path folder = std::filesystem::path(QUILVE_BUILD_DIR) / "movie_clip";
    const std::filesystem::path final_path = folder / "clip.mkv";
    std::error_code ec;
    if (std::filesystem::exists(final_path, ec)) return final_path.string();
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path temp = folder / ("clip." + std::to_string(getpid()) + ".tmp");
    if (platform::EncodeTestClip(temp.string().c_str(), ClipSpec()))
      std::filesystem::rename(temp, final_path, ec);
    std::filesystem::remove(temp, ec);
    return final_path.string();
  }();
  return path;
}

// Channels within `tolerance` of each other: compression moves colours a little.
inline bool Near(uint32_t a, uint32_t b, int tolerance = 28) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(d) > tolerance) return false;
  }
  return true;
}

}  // namespace movie_test
