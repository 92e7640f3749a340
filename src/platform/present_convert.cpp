// present_convert.cpp: the present's row copies; the RGB555 widening has an
// AVX2 copy chosen at run time, as the drawing loops do.
#include "platform/present_convert.h"

#include <cstring>

#include "platform/present.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILVE_PRESENT_AVX2 1
#else
#define QUILVE_PRESENT_AVX2 0
#endif

namespace platform {

namespace {

#if QUILVE_PRESENT_AVX2
// Sixteen pixels a register. A 5-bit channel c widens to c * 33 / 4 =
// (c << 3) | (c >> 2), each by one multiply in place: blue times 33, then
// shifted; green (c << 5) times 66 holds it at bits 8..15; red (c << 10)
// times 528 holds it in the high half. Blue and green pair in 16-bit lanes,
// red with a zero byte, and two interleaves of those lanes give the 32-bit
// pixels; the quadwords are put in order first because the interleaves work
// within each 128-bit half.
__attribute__((target("avx2"))) void WidenRgb555Avx2(const uint16_t* in, uint32_t* out, size_t n) {
  const __m256i blue = _mm256_set1_epi16(0x001F), green = _mm256_set1_epi16(0x03E0),
                red = _mm256_set1_epi16(0x7C00);
  const __m256i times33 = _mm256_set1_epi16(33), green_mul = _mm256_set1_epi16(66),
                red_mul = _mm256_set1_epi16(528);
  const __m256i high = _mm256_set1_epi16(static_cast<int16_t>(0xFF00));
  size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256i p = _mm256_permute4x64_epi64(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), 0xD8);
    const __m256i b = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, blue), times33), 2);
    const __m256i g =
        _mm256_and_si256(_mm256_mullo_epi16(_mm256_and_si256(p, green), green_mul), high);
    const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, red), red_mul);
    const __m256i bg = _mm256_or_si256(b, g);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_unpacklo_epi16(bg, r));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), _mm256_unpackhi_epi16(bg, r));
  }
  WidenRgb555Plain(in + i, out + i, n - i);
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void WidenRgb555Plain(const uint16_t* in, uint32_t* out, size_t n) {
  for (size_t x = 0; x < n; ++x) out[x] = Rgb555ToXrgb(in[x]);
}

void WidenRgb555(const uint16_t* in, uint32_t* out, size_t n) {
#if QUILVE_PRESENT_AVX2
  if (HasAvx2()) return WidenRgb555Avx2(in, out, n);
#endif
  WidenRgb555Plain(in, out, n);
}

void ConvertToPicture(const void* pixels, int pitch, int bits, const Rect& r, uint32_t* out,
                      ptrdiff_t out_pitch) {
  const size_t cols = static_cast<size_t>(r.right - r.left);
  for (int y = r.top; y < r.bottom; ++y, out += out_pitch) {
    const size_t row =
        static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(r.left);
    if (bits == 32)
      std::memcpy(out, static_cast<const uint32_t*>(pixels) + row, cols * sizeof(uint32_t));
    else
      WidenRgb555(static_cast<const uint16_t*>(pixels) + row, out, cols);
  }
}

}  // namespace platform
