// movie_check.cpp: opens the real SDL window (run under Xvfb), plays the
// generated clip into a rectangle over a plain picture, pauses it, and checks
// on a screenshot of the X screen that the window shows a frame of the clip
// inside the rectangle and the picture untouched around it.
// Usage: movie_check <folder for screenshots>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/movie.h"
#include "platform/movie_encoder.h"
#include "platform/present.h"
#include "platform/window.h"
#include "xvfb/pump_messages.h"
#include "xvfb/screenshot.h"

namespace {

using namespace platform;
using screenshot::Shot;
using xvfb_check::PumpFor;

constexpr int kW = kClientWidth;
constexpr int kH = kClientHeight;
constexpr uint32_t kBackground = 0x00405060;
constexpr Rect kMovie{200, 100, 200 + 512, 100 + 384};

intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > 28 || d < -28) return false;
  }
  return true;
}

// The window's picture as the screen shows it: the first place whose corners
// and the pixel beside the movie's rectangle show the background. The SDL
// window keeps its picture only in its texture, so the screen is the witness.
bool WindowOnScreen(const Shot& shot, std::vector<uint32_t>* image) {
  for (int oy = 0; oy + kH <= shot.height; ++oy) {
    for (int ox = 0; ox + kW <= shot.width; ++ox) {
      if (shot.At(ox, oy) != kBackground || shot.At(ox + kW - 1, oy + kH - 1) != kBackground ||
          shot.At(ox + kMovie.left - 1, oy + kMovie.top) != kBackground)
        continue;
      image->resize(static_cast<size_t>(kW) * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          (*image)[static_cast<size_t>(y) * kW + x] = shot.At(ox + x, oy + y);
      std::printf("window at %d,%d\n", ox, oy);
      return true;
    }
  }
  std::printf("window not found on the screen\n");
  return false;
}

// The clip's bars at the top of the rectangle, the background around it.
int WrongPixels(const uint32_t* image) {
  int wrong = 0;
  const int w = kMovie.right - kMovie.left, h = kMovie.bottom - kMovie.top;
  for (int bar = 0; bar < 8; ++bar) {
    const int x = kMovie.left + (2 * bar + 1) * w / 16, y = kMovie.top + h / 3;
    if (!Near(image[static_cast<size_t>(y) * kW + x], kTestClipBars[bar])) {
      std::printf("bar %d at %d,%d is %06x\n", bar, x, y, image[static_cast<size_t>(y) * kW + x]);
      ++wrong;
    }
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside =
          x >= kMovie.left && x < kMovie.right && y >= kMovie.top && y < kMovie.bottom;
      wrong += !inside && image[static_cast<size_t>(y) * kW + x] != kBackground;
    }
  return wrong;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  const std::string clip = folder + "/movie_check.mkv";
  if (!EncodeTestClip(clip.c_str(), TestClipSpec{})) {
    std::printf("the clip could not be written\n");
    return 2;
  }
  if (!RegisterWindowClass("movie_check", Proc)) return 2;
  const WindowHandle window = CreateWindow("movie_check", "movie check", kW, kH);
  if (window == 0) {
    std::printf("no window\n");
    return 2;
  }
  ShowWindow(window);
  CenterWindow(window);
  PumpFor(500);
  const std::vector<uint32_t> background(static_cast<size_t>(kW) * kH, kBackground);
  Present(window, background.data(), kW, kH, kW, 32, nullptr);

  int failures = 0;
  std::unique_ptr<Movie> movie = CreateMovie(nullptr);
  if (movie->Open(clip.c_str()) != kMovieOk) {
    std::printf("the clip does not open\n");
    return 1;
  }
  movie->Place(window, kMovie.left, kMovie.top, kMovie.right - kMovie.left,
               kMovie.bottom - kMovie.top);
  movie->Run();
  PumpFor(400);
  movie->Pause();
  PumpFor(300);

  Shot shot;
  std::vector<uint32_t> image;
  const std::string path = folder + "/movie_frame.ppm";
  if (!screenshot::Take("", path, &shot) || !WindowOnScreen(shot, &image) ||
      WrongPixels(image.data()) != 0) {
    std::printf("the screen does not show the clip in its rectangle; screenshot in %s\n",
                path.c_str());
    ++failures;
  }

  movie.reset();
  DestroyWindow(window);
  ShutdownWindowSystem();
  std::remove(clip.c_str());
  if (failures == 0) std::remove(path.c_str());
  return failures == 0 ? 0 : 1;
}
