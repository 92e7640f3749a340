// thumbnail_scaler.cpp: FitSize, BoxDownscale and MakeThumbnail.
#include "core/thumbnail_scaler.h"

#include <cstdint>

#include "graphics/pixel_format.h"
#include "graphics/surface.h"

namespace {

// Shrinks a picture to fit a box by averaging blocks of source pixels. MakeThumbnail asks FitSize
// for a size that keeps the proportions, then BoxDownscale creates the target at that size and
// fills it pixel by pixel. Colours pass through 8-bit channels, so source and target may differ in
// format. Pixel positions are counted in pixels, not bytes, and so is the pitch they are built
// from.
struct Rgb {
  uint32_t r, g, b;
};

// One pixel as 8-bit channels, whatever the surface's format.
Rgb ReadPixel(const void* bits, PIXEL_FORMAT format, int64_t at) {
  if (format == PIXEL_FORMAT_RGB555) {
    const uint16_t p = static_cast<const uint16_t*>(bits)[at];
    const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    // The top bits are repeated in the low ones so that full brightness stays full: 31 becomes
    // 255, and 16 becomes 132.
    return {(r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2)};
  }
  const uint32_t p = static_cast<const uint32_t*>(bits)[at];
  return {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
}

void WritePixel(void* bits, PIXEL_FORMAT format, int64_t at, Rgb c) {
  if (format == PIXEL_FORMAT_RGB555) {
    static_cast<uint16_t*>(bits)[at] =
        static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
  } else {
    static_cast<uint32_t*>(bits)[at] = (c.r << 16) | (c.g << 8) | c.b;
  }
}

// ReadPixel and WritePixel treat whatever is not RGB555 as 32-bit, so other formats must be
// refused before they run.
bool Readable(PIXEL_FORMAT f) { return f == PIXEL_FORMAT_RGB555 || f == PIXEL_FORMAT_XRGB32; }

}  // namespace

// The longer side is fitted first, then the other if it is still too large; nothing is enlarged.
// For 1024 x 768 in a 200 x 100 box, the width gives 200 x 150, then the height gives 133 x 100. A
// very thin picture can end with a side of 0, which BoxDownscale refuses.
void FitSize(int width, int height, int* out_width, int* out_height, int box_width,
             int box_height) {
  double w = width, h = height;
  auto fit_width = [&] {
    if (w > box_width) {
      h = static_cast<int>(box_width / w * h);
      w = box_width;
    }
  };
  auto fit_height = [&] {
    if (h > box_height) {
      w = static_cast<int>(box_height / h * w);
      h = box_height;
    }
  };
  if (width >= height) {
    fit_width();
    fit_height();
  } else {
    fit_height();
    fit_width();
  }
  *out_width = static_cast<int>(w);
  *out_height = static_cast<int>(h);
}

int BoxDownscale(int target_width, int target_height, Surface* source, Surface* target) {
  // A width within 7 of the int limit could not be raised to a multiple of 8.
  if (!source || !target || target_width < 1 || target_width > INT32_MAX - 7 || target_height < 1)
    return 0;
  // Rounded up to a multiple of 8, so 133 becomes 136 and the picture is stretched slightly to
  // fill it.
  const int tw = (target_width + 7) & ~7;
  const int th = target_height;
  // The target is recreated before the formats are checked, so its old picture may be gone even
  // when 0 is returned.
  if (target->Create(tw, th) != 0) return 0;
  const int sw = source->Width(), sh = source->Height();
  const PIXEL_FORMAT sf = source->PixelFormat(), tf = target->PixelFormat();
  if (sw < 1 || sh < 1 || !Readable(sf) || !Readable(tf)) return 0;
  const void* src = source->Lock();
  void* dst = target->Lock();
  if (!src || !dst) {
    if (src) source->Unlock();
    if (dst) target->Unlock();
    return 0;
  }
  const float fx = static_cast<float>(sw) / static_cast<float>(tw);
  const float fy = static_cast<float>(sh) / static_cast<float>(th);
  // The step keeps its fraction but the block does not: 1024 to 136 steps by 7.53 with blocks of
  // 7, so some source columns are skipped. When enlarging, a block of 1 repeats pixels.
  const int box_w = fx >= 1.0f ? static_cast<int>(fx) : 1;
  const int box_h = fy >= 1.0f ? static_cast<int>(fy) : 1;
  const uint32_t area = static_cast<uint32_t>(box_w) * static_cast<uint32_t>(box_h);
  for (int i = 0; i < th; i++) {
    const int row0 = static_cast<int>(static_cast<float>(i) * fy);
    for (int j = 0; j < tw; j++) {
      const int col0 = static_cast<int>(static_cast<float>(j) * fx);
      Rgb sum{0, 0, 0};
      for (int k = 0; k < box_h; k++) {
        for (int l = 0; l < box_w; l++) {
          const int y = row0 + k, x = col0 + l;
          // Beyond the last pixel counts as white.
          const Rgb c = x < sw && y < sh
                            ? ReadPixel(src, sf, static_cast<int64_t>(y) * source->Pitch() + x)
                            : Rgb{255, 255, 255};
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      }
      WritePixel(dst, tf, static_cast<int64_t>(i) * target->Pitch() + j,
                 {sum.r / area, sum.g / area, sum.b / area});
    }
  }
  source->Unlock();
  target->Unlock();
  return 1;
}

int MakeThumbnail(Surface* source, Surface* target, int box_width, int box_height) {
  // Checked here because the source's size is read before BoxDownscale makes its own check.
  if (!source) return 0;
  int w = 0, h = 0;
  FitSize(source->Width(), source->Height(), &w, &h, box_width, box_height);
  return BoxDownscale(w, h, source, target);
}
