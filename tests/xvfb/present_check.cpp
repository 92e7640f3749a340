// present_check.cpp: opens the real SDL window (run under Xvfb), presents a
// known RGB555 picture and then a known XRGB rectangle, and checks both on a
// screenshot of the X screen. Usage: present_check <folder for screenshots>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/present.h"
#include "platform/window.h"
#include "xvfb/pump_messages.h"
#include "xvfb/screenshot.h"

namespace {

using namespace platform;
using xvfb_check::PumpFor;

constexpr int kW = kClientWidth;
constexpr int kH = kClientHeight;
// Half-open: column 600 and row 400 lie outside, so SecondPicture still expects the first picture
// there.
constexpr Rect kXrgbRect{200, 100, 600, 400};

intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

// Cells 32 wide and 24 high step red and green, and diagonal bands step blue, each wrapped to 5
// bits. At (40, 50) the parts are 1, 2 and 1, giving 0x0441.
uint16_t Rgb555At(int x, int y) {
  return static_cast<uint16_t>((((x / 32) & 31) << 10) | (((y / 24) & 31) << 5) |
                               (((x + y) / 56) & 31));
}

// Neighbouring pixels differ, so a shift by one pixel shows up. At (200, 100) it gives 0x00782CAC:
// 1400 & 255 = 0x78, 300 & 255 = 0x2C, 200 ^ 100 = 0xAC.
uint32_t XrgbAt(int x, int y) {
  return (static_cast<uint32_t>(x * 7 & 255) << 16) | (static_cast<uint32_t>(y * 3 & 255) << 8) |
         static_cast<uint32_t>((x ^ y) & 255);
}

uint32_t FirstPicture(int x, int y) { return Rgb555ToXrgb(Rgb555At(x, y)); }

// Expects the RGB555 picture to survive around the rectangle, so it holds only if the first
// Present came before the second.
uint32_t SecondPicture(int x, int y) {
  const bool inside =
      x >= kXrgbRect.left && x < kXrgbRect.right && y >= kXrgbRect.top && y < kXrgbRect.bottom;
  return inside ? XrgbAt(x, y) : FirstPicture(x, y);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  if (!RegisterWindowClass("present_check", Proc)) return 2;
  const WindowHandle window = CreateWindow("present_check", "present check", kW, kH);
  if (window == 0) {
    std::printf("no window\n");
    return 2;
  }
  ShowWindow(window);
  CenterWindow(window);
  PumpFor(500);

  // Each row has 8 spare pixels, left at zero, so the stride differs from the width. Reading rows
  // kW apart would slant the picture by 8 pixels a row and fail the comparison.
  std::vector<uint16_t> rgb555(static_cast<size_t>(kW + 8) * kH);
  std::vector<uint32_t> xrgb(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      rgb555[static_cast<size_t>(y) * (kW + 8) + x] = Rgb555At(x, y);
      xrgb[static_cast<size_t>(y) * kW + x] = XrgbAt(x, y);
    }
  }

  int failures = 0;
  screenshot::Shot shot;
  Present(window, rgb555.data(), kW, kH, kW + 8, 16, nullptr);
  PumpFor(300);
  const std::string first = folder + "/present_rgb555.ppm";
  // A failed Take skips the comparison, so Mismatches never searches an unfilled shot. A picture
  // found nowhere counts as kW * kH mismatches and fails too.
  if (!screenshot::Take("", first, &shot) ||
      screenshot::Mismatches(shot, kW, kH, FirstPicture) != 0) {
    std::printf("RGB555 picture wrong; screenshot in %s\n", first.c_str());
    ++failures;
  }

  // The buffer holds XrgbAt over the whole window, so anything drawn outside kXrgbRect shows as a
  // mismatch.
  Present(window, xrgb.data(), kW, kH, kW, 32, &kXrgbRect);
  PumpFor(300);
  const std::string second = folder + "/present_xrgb.ppm";
  if (!screenshot::Take("", second, &shot) ||
      screenshot::Mismatches(shot, kW, kH, SecondPicture) != 0) {
    std::printf("XRGB rectangle wrong; screenshot in %s\n", second.c_str());
    ++failures;
  }

  DestroyWindow(window);
  ShutdownWindowSystem();
  // One failure keeps both screenshots for comparison. Exit code 1 means a wrong picture, 2 that
  // no window could be set up.
  if (failures == 0) {
    std::remove(first.c_str());
    std::remove(second.c_str());
  }
  return failures == 0 ? 0 : 1;
}
