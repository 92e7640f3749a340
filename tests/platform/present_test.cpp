// present_test.cpp: presenting rectangles of RGB555 and XRGB buffers into the
// window's persistent picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless.h"
#include "platform/present.h"
#include "platform/present_convert.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Checks how RGB555 pixels widen to 32-bit XRGB and how Present copies part of a caller's buffer
// into a headless window's picture. The converter tests call the conversion functions directly.
// The PresentTest cases get a fresh client-sized window, present buffers into it and read the
// picture back through Pixel. Proc just forwards to the default procedure, because these tests
// look at pixels and not at messages.
intptr_t Proc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return DefWindowProc(w, m, wp, lp);
}

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Install();
    RegisterWindowClass("present", Proc);
    window_ = CreateWindow("present", "p", kClientWidth, kClientHeight);
    ASSERT_NE(window_, 0u);
    ShowWindow(window_);
  }
  void TearDown() override { ShutdownWindowSystem(); }
  // Steps rows by the width WindowImage reports and checks no bounds, so x and y must lie inside
  // the picture.
  uint32_t Pixel(int x, int y) const {
    int w = 0, h = 0;
    const uint32_t* image = WindowImage(window_, &w, &h);
    return image[static_cast<size_t>(y) * w + x];
  }
  WindowHandle window_ = 0;
};

TEST(Rgb555, ChannelsWidenByRepeatingTheirTopBits) {
  // Channel value 16 is 10000 in binary; its top three bits, 100, are appended to give 10000100,
  // so 0x4210 becomes 0x848484. Bit 15 belongs to no channel, so 0x8000 is black.
  struct Case {
    uint16_t in;
    uint32_t out;
  } cases[] = {
      {0x7FFF, 0xFFFFFF}, {0x0421, 0x080808}, {0x0000, 0x000000}, {0x7C00, 0xFF0000},
      {0x03E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x8000, 0x000000}, {0x4210, 0x848484},
  };
  for (const auto& c : cases) EXPECT_EQ(Rgb555ToXrgb(c.in), c.out) << std::hex << c.in;
}

// Every value, bit 15 set or not, at every start within a register and with
// every tail length.
TEST(Rgb555, TheWideCopyWidensAsThePlainLoop) {
  std::vector<uint16_t> in(65536 + 32);  // an odd step visits every value
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint16_t>(i * 40503u);
  std::vector<uint32_t> wide(in.size()), plain(in.size());
  for (size_t start = 0; start < 16; ++start) {
    // Start and trim together drop at most 24 elements, so at least 65544 consecutive ones remain
    // and each 16-bit value is still met.
    const size_t n = in.size() - start - (start * 7) % 16;
    WidenRgb555(in.data() + start, wide.data(), n);
    WidenRgb555Plain(in.data() + start, plain.data(), n);
    for (size_t i = 0; i < n; ++i) {
      ASSERT_EQ(plain[i], Rgb555ToXrgb(in[start + i]));
      ASSERT_EQ(wide[i], plain[i]) << "start " << start << " pixel " << std::hex << in[start + i];
    }
  }
}

TEST_F(PresentTest, OnlyTheRectangleChanges) {
  constexpr int kPitch = kClientWidth + 16;  // rows wider than the picture
  std::vector<uint16_t> rgb555(static_cast<size_t>(kPitch) * kClientHeight, 0x7C00);
  std::vector<uint32_t> xrgb(static_cast<size_t>(kPitch) * kClientHeight, 0x123456);
  // A null rectangle presents the whole picture; the red it leaves is the ground on which the
  // second call must show.
  ASSERT_TRUE(Present(window_, rgb555.data(), kClientWidth, kClientHeight, kPitch, 16, nullptr));
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(1023, 767), 0xFF0000u);

  // Right and bottom are exclusive: pixel 299,59 is the last one changed, while column 300 and row
  // 60 stay red.
  const Rect r{100, 50, 300, 60};
  ASSERT_TRUE(Present(window_, xrgb.data(), kClientWidth, kClientHeight, kPitch, 32, &r));
  struct Probe {
    int x, y;
    uint32_t expected;
  } probes[] = {
      {100, 50, 0x123456}, {299, 59, 0x123456}, {99, 50, 0xFF0000}, {300, 50, 0xFF0000},
      {100, 49, 0xFF0000}, {100, 60, 0xFF0000}, {0, 0, 0xFF0000},
  };
  for (const auto& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  const Rect shown = headless::LastShown(window_);
  EXPECT_EQ(shown.left, 100);
  EXPECT_EQ(shown.bottom, 60);
}

TEST_F(PresentTest, RowsFollowThePitch) {
  // The pitch counts pixels, not bytes. Stepping by the picture width instead would shift the
  // marked column further with each row.
  constexpr int kPitch = 1100;
  std::vector<uint16_t> buf(static_cast<size_t>(kPitch) * kClientHeight, 0);
  for (int y = 0; y < kClientHeight; ++y)
    buf[static_cast<size_t>(y) * kPitch + 5] = static_cast<uint16_t>(y & 31);
  ASSERT_TRUE(Present(window_, buf.data(), kClientWidth, kClientHeight, kPitch, 16, nullptr));
  for (int y : {0, 1, 31, 700})
    EXPECT_EQ(Pixel(5, y), Rgb555ToXrgb(static_cast<uint16_t>(y & 31))) << y;
  EXPECT_EQ(Pixel(6, 1), 0u);
}

TEST_F(PresentTest, RectanglesAreClampedAndBadBuffersRefused) {
  std::vector<uint32_t> small(64 * 32, 0xABCDEF);
  // Clamped to the buffer, this becomes 0,0 to 64,32, so 63,31 is the last pixel written.
  const Rect past{-10, -10, 5000, 5000};
  ASSERT_TRUE(
      Present(window_, small.data(), 64, 32, 64, 32, &past));  // only the buffer's 64x32 is read
  EXPECT_EQ(Pixel(63, 31), 0xABCDEFu);
  EXPECT_EQ(Pixel(64, 0), 0u);
  EXPECT_EQ(Pixel(0, 32), 0u);
  // Nothing is left after clamping, which counts as success and not as a refusal.
  const Rect outside{2000, 2000, 3000, 3000};
  EXPECT_TRUE(Present(window_, small.data(), 64, 32, 64, 32, &outside));

  // Each row breaks one condition: null pixels, an unsupported depth of 24, a pitch of 63 below
  // the width of 64, a zero width, and a handle that is no window.
  struct Bad {
    const void* pixels;
    int w, h, pitch, bits;
    WindowHandle window;
  } bad[] = {
      {nullptr, 64, 32, 64, 32, window_},          {small.data(), 64, 32, 64, 24, window_},
      {small.data(), 64, 32, 63, 32, window_},     {small.data(), 0, 32, 64, 32, window_},
      {small.data(), 64, 32, 64, 32, window_ + 9},
  };
  for (const auto& b : bad)
    EXPECT_FALSE(Present(b.window, b.pixels, b.w, b.h, b.pitch, b.bits, nullptr));
}

}  // namespace
