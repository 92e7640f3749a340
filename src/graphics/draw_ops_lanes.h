// draw_ops_lanes.h: the blend loops and the keyed copy written by hand for
// AVX2. The bytes of 32-bit pixels sit in 16-bit lanes (the compiler's own
// vectorisation of the per-pixel functions keeps each channel in a 32-bit
// lane, which leaves the loops compute-bound); RGB555 channels pair up for
// one multiply-add. The baseline copy stays the plain per-pixel loop; each
// AVX2 loop finishes a row with the operation's own per-pixel function, so
// both copies give the same pixels. Used only by the draw_ops_*.cpp files.
#pragma once

#include <cstdint>

#include "graphics/draw_frame.h"

#if QUILVE_HAS_AVX2_COPY
#include <immintrin.h>
#endif

// The levels of a constant blend, each in the format's channel range.
struct ChannelLevels {
  uint32_t r, g, b;
};

namespace lanes {

// Whether a loop that reads `window` bytes of `from` ahead of writing them to
// `to` sees what the per-pixel loop sees: not when `from` trails `to` by less
// than the window (a blit onto itself), where that loop reads pixels it has
// just written.
inline bool Independent(const void* to, const void* from, uintptr_t window) {
  const uintptr_t lag = reinterpret_cast<uintptr_t>(to) - reinterpret_cast<uintptr_t>(from);
  return lag == 0 || lag >= window;
}

#if QUILVE_HAS_AVX2_COPY

#define QUILVE_AVX2_INLINE inline __attribute__((target("avx2"), always_inline))

QUILVE_AVX2_INLINE __m256i Load(const void* p) {
  return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}
QUILVE_AVX2_INLINE void Store(void* p, __m256i v) {
  _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// The byte pair (31 - l, l) in every 16-bit lane.
QUILVE_AVX2_INLINE __m256i Weights555(uint32_t l) {
  return _mm256_set1_epi16(static_cast<int16_t>(l << 8 | (31u - l)));
}

template <class P>
QUILVE_AVX2_INLINE __m256i Splat(P v) {
  if constexpr (sizeof(P) == 2)
    return _mm256_set1_epi16(static_cast<int16_t>(v));
  else
    return _mm256_set1_epi32(static_cast<int32_t>(v));
}

template <class P>
QUILVE_AVX2_INLINE __m256i Equal(__m256i x, __m256i y) {
  if constexpr (sizeof(P) == 2)
    return _mm256_cmpeq_epi16(x, y);
  else
    return _mm256_cmpeq_epi32(x, y);
}

// x / 31 for x <= 31 * 31, as Rgb555Traits::D31 computes it.
constexpr int16_t kDiv31 = 2115;

// Eight 32-bit pixels p and q blended byte by byte as (c * w0 + s * w1 +
// bias) >> 8, w0 + w1 = 255: the bytes of p and q interleave into (c, s)
// pairs that one multiply-add per half weighs by the byte pairs of weights
// (the halves as unpacklo/unpackhi lay them out). The multiply-add takes the
// pixel bytes as signed, so they go in as x - 128; bias gives back the
// 128 * 255 that takes off, and adds the channel's own term. Two multiplies
// for eight pixels, where a multiply per channel pair took four.
QUILVE_AVX2_INLINE __m256i Weighted32(__m256i p, __m256i q, __m256i weights_lo, __m256i weights_hi,
                                      __m256i bias) {
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  const __m256i ps = _mm256_xor_si256(p, flip), qs = _mm256_xor_si256(q, flip);
  const __m256i lo = _mm256_maddubs_epi16(weights_lo, _mm256_unpacklo_epi8(ps, qs));
  const __m256i hi = _mm256_maddubs_epi16(weights_hi, _mm256_unpackhi_epi8(ps, qs));
  return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(lo, bias), 8),
                             _mm256_srli_epi16(_mm256_add_epi16(hi, bias), 8));
}

// What the signed pixel bytes take off a sum weighed 255 in all.
constexpr int16_t kSignedOffset = 128 * 255;

// A blend of one register of pixels: r = block.Of(destination, source, mask).
template <class Block>
concept RegisterBlend = requires(const Block& b, __m256i x) {
  b.Of(x, x, x);
};

// Two registers of a blend, both loaded before either is stored, so that
// their multiplies overlap.
template <class Block, class P>
QUILVE_AVX2_INLINE void TwoRegisters(const Block& block, P* d, const P* s, const P* m) {
  constexpr int32_t kStep = Block::kStep;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i p0 = Load(d), p1 = Load(d + kStep), q0 = Load(s), q1 = Load(s + kStep);
  const __m256i l0 = Block::kMasked ? Load(m) : zero, l1 = Block::kMasked ? Load(m + kStep) : zero;
  Store(d, block.Of(p0, q0, l0));
  Store(d + kStep, block.Of(p1, q1, l1));
}

// The row loop: block blends Block::kStep pixels in place (a register blend
// two registers at a time), f (the operation's per-pixel function) the rest
// of the row; m is null for a block without a mask.
template <class Block, class P, class F>
QUILVE_AVX2_INLINE void BlockRows(const BlitArea<P>& a, const Block& block, const F& f) {
  constexpr int32_t kStep = Block::kStep;
  constexpr int32_t kWide = RegisterBlend<Block> ? 2 * kStep : kStep;
  constexpr uintptr_t kWindow = kWide * sizeof(P);
  for (int32_t j = 0; j < a.h; ++j) {
    P* d = a.DstRow(j);
    const P* s = a.SrcRow(j);
    const P* m = Block::kMasked ? a.MaskRow(j) : nullptr;
    int32_t i = 0;
    if (Independent(d, s, kWindow) && (!Block::kMasked || Independent(d, m, kWindow))) {
      if constexpr (RegisterBlend<Block>) {
        for (; i + kWide <= a.w; i += kWide)
          TwoRegisters(block, d + i, s + i, Block::kMasked ? m + i : nullptr);
        for (; i + kStep <= a.w; i += kStep)
          Store(d + i, block.Of(Load(d + i), Load(s + i),
                                Block::kMasked ? Load(m + i) : _mm256_setzero_si256()));
      } else {
        for (; i + kStep <= a.w; i += kStep) block(d + i, s + i, Block::kMasked ? m + i : nullptr);
      }
    }
    if constexpr (Block::kMasked) {
      for (; i < a.w; ++i) d[i] = f(d[i], s[i], m[i]);
    } else {
      for (; i < a.w; ++i) d[i] = f(d[i], s[i]);
    }
  }
}

// 32-bit pixels weighed 255 - l and l; a level of 0 weighs the destination
// 255 with 255 more in the bias, which gives (255 c + 255) >> 8 = c, as the
// per-pixel function keeps it. The top byte weighs nothing and has no bias,
// so it comes out 0. keyed leaves source pixels equal to key.
template <bool keyed>
struct Alpha32 {
  static constexpr int32_t kStep = 8;
  static constexpr bool kMasked = false;
  static constexpr uint64_t WeightPair(uint32_t l, int byte) {
    return static_cast<uint64_t>((l == 0 ? 255u : 255u - l) | l << 8) << (16 * byte);
  }
  static constexpr uint64_t Bias(uint32_t l, int byte) {
    return static_cast<uint64_t>(kSignedOffset + (l == 0 ? 255 : 0)) << (16 * byte);
  }
  QUILVE_AVX2_INLINE Alpha32(ChannelLevels lv, uint32_t key)
      : weights(_mm256_set1_epi64x(
            static_cast<int64_t>(WeightPair(lv.b, 0) | WeightPair(lv.g, 1) | WeightPair(lv.r, 2)))),
        bias(_mm256_set1_epi64x(
            static_cast<int64_t>(Bias(lv.b, 0) | Bias(lv.g, 1) | Bias(lv.r, 2)))),
        k(_mm256_set1_epi32(static_cast<int32_t>(key))) {}
  QUILVE_AVX2_INLINE __m256i Of(__m256i p, __m256i q, __m256i) const {
    const __m256i r = Weighted32(p, q, weights, weights, bias);
    return keyed ? _mm256_blendv_epi8(r, p, _mm256_cmpeq_epi32(q, k)) : r;
  }
  __m256i weights, bias, k;
};

// The same by a mask pixel's channels (255 - m, m); a mask pixel of 0 keeps
// the destination pixel whole.
struct Masked32 {
  static constexpr int32_t kStep = 8;
  static constexpr bool kMasked = true;
  QUILVE_AVX2_INLINE __m256i Of(__m256i p, __m256i q, __m256i l) const {
    const __m256i ones = _mm256_set1_epi8(-1), colour = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i keep = _mm256_xor_si256(l, ones);
    const __m256i r = Weighted32(p, q, _mm256_unpacklo_epi8(keep, l), _mm256_unpackhi_epi8(keep, l),
                                 _mm256_set1_epi16(kSignedOffset));
    return _mm256_blendv_epi8(_mm256_and_si256(r, colour), p,
                              _mm256_cmpeq_epi32(l, _mm256_setzero_si256()));
  }
};

// Sixteen RGB555 pixels as byte pairs of one channel each, the destination's
// channel in the low byte and the source's in the high one: the high bytes
// come from a shifted copy of the source by a byte blend, so each pair costs
// a shift or two, a blend and a mask. shift_p / shift_q move the channel of
// p to bit 0 and that of q to bit 8 (a negative shift moves left).
template <int shift_p, int shift_q>
QUILVE_AVX2_INLINE __m256i Pairs555(__m256i p, __m256i q) {
  const __m256i high = _mm256_set1_epi16(static_cast<int16_t>(0xFF00)),
                fives = _mm256_set1_epi16(0x1F1F);
  const __m256i low = shift_p > 0 ? _mm256_srli_epi16(p, shift_p) : p;
  const __m256i up = shift_q > 0 ? _mm256_srli_epi16(q, shift_q) : _mm256_slli_epi16(q, -shift_q);
  return _mm256_and_si256(_mm256_blendv_epi8(low, up, high), fives);
}

// RGB555 pixels, sixteen at a time, one channel per 16-bit lane: the
// destination's and the source's channel as a byte pair, weighed by
// (31 - l, l) and summed in one multiply-add; a level of 0 gives 31 c / 31
// = c, so it needs no case of its own.
template <bool keyed>
struct Alpha555 {
  static constexpr int32_t kStep = 16;
  static constexpr bool kMasked = false;
  QUILVE_AVX2_INLINE Alpha555(ChannelLevels lv, uint16_t key)
      : wr(Weights555(lv.r)),
        wg(Weights555(lv.g)),
        wb(Weights555(lv.b)),
        k(_mm256_set1_epi16(static_cast<int16_t>(key))) {}
  QUILVE_AVX2_INLINE __m256i Of(__m256i p, __m256i q, __m256i) const {
    const __m256i div31 = _mm256_set1_epi16(kDiv31);
    const __m256i nb = _mm256_mulhi_epu16(_mm256_maddubs_epi16(Pairs555<0, -8>(p, q), wb), div31);
    const __m256i ng = _mm256_mulhi_epu16(_mm256_maddubs_epi16(Pairs555<5, -3>(p, q), wg), div31);
    const __m256i nr = _mm256_mulhi_epu16(_mm256_maddubs_epi16(Pairs555<10, 2>(p, q), wr), div31);
    const __m256i out =
        _mm256_or_si256(_mm256_or_si256(nb, _mm256_slli_epi16(ng, 5)), _mm256_slli_epi16(nr, 10));
    return keyed ? _mm256_blendv_epi8(out, p, _mm256_cmpeq_epi16(q, k)) : out;
  }
  __m256i wr, wg, wb, k;
};

// By a mask pixel's channels. Green stays in place (bits 5..9): its sums are
// 32 t <= 30752, and the high half of 32 t * 2115 with the low five bits
// cleared is 32 (t / 31).
struct Masked555 {
  static constexpr int32_t kStep = 16;
  static constexpr bool kMasked = true;
  QUILVE_AVX2_INLINE __m256i Of(__m256i p, __m256i q, __m256i l) const {
    const __m256i five = _mm256_set1_epi16(0x1F), green = _mm256_set1_epi16(0x3E0);
    const __m256i div31 = _mm256_set1_epi16(kDiv31);
    const __m256i lb = _mm256_and_si256(l, five);
    const __m256i lg = _mm256_and_si256(_mm256_srli_epi16(l, 5), five);
    const __m256i lr = _mm256_and_si256(_mm256_srli_epi16(l, 10), five);
    const __m256i tb =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, five), _mm256_xor_si256(lb, five)),
                         _mm256_mullo_epi16(_mm256_and_si256(q, five), lb));
    const __m256i tg =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, green), _mm256_xor_si256(lg, five)),
                         _mm256_mullo_epi16(_mm256_and_si256(q, green), lg));
    const __m256i tr =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 10), five),
                                            _mm256_xor_si256(lr, five)),
                         _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(q, 10), five), lr));
    const __m256i nb = _mm256_mulhi_epu16(tb, div31);
    const __m256i ng = _mm256_and_si256(_mm256_mulhi_epu16(tg, div31), green);
    const __m256i nr = _mm256_slli_epi16(_mm256_mulhi_epu16(tr, div31), 10);
    return _mm256_or_si256(_mm256_or_si256(nb, ng), nr);
  }
};

// The keyed copy, four registers at a time (measured best of two, four and
// eight). Where no source pixel of them is the key the destination is not
// read at all, so a sprite's solid parts cost a copy.
template <class P>
struct Keyed {
  static constexpr int kRegisters = 4;
  static constexpr int32_t kStep = kRegisters * 32 / sizeof(P);
  static constexpr bool kMasked = false;
  QUILVE_AVX2_INLINE explicit Keyed(P key) : k(Splat(key)) {}
  QUILVE_AVX2_INLINE void operator()(P* d, const P* s, const P*) const {
    constexpr int32_t kLane = 32 / sizeof(P);
    __m256i q[kRegisters], e[kRegisters];
    __m256i any = _mm256_setzero_si256();
    for (int r = 0; r < kRegisters; ++r) {
      q[r] = Load(s + r * kLane);
      e[r] = Equal<P>(q[r], k);
      any = _mm256_or_si256(any, e[r]);
    }
    if (_mm256_testz_si256(any, any)) {
      for (int r = 0; r < kRegisters; ++r) Store(d + r * kLane, q[r]);
    } else {
      for (int r = 0; r < kRegisters; ++r)
        Store(d + r * kLane, _mm256_blendv_epi8(q[r], Load(d + r * kLane), e[r]));
    }
  }
  __m256i k;
};

template <class Block, class P, class F>
QUILVE_AVX2 void Rows(const BlitArea<P>& area, const Block& block, const F& fn) {
  const BlitArea<P> a = area;
  const Block b = block;
  const F f = fn;
  BlockRows(a, b, f);
}

template <bool keyed, class F>
QUILVE_AVX2 void AlphaRows(const BlitArea<uint32_t>& a, ChannelLevels lv, uint32_t key,
                           const F& f) {
  Rows(a, Alpha32<keyed>(lv, key), f);
}
template <bool keyed, class F>
QUILVE_AVX2 void AlphaRows(const BlitArea<uint16_t>& a, ChannelLevels lv, uint16_t key,
                           const F& f) {
  Rows(a, Alpha555<keyed>(lv, key), f);
}
template <class F>
QUILVE_AVX2 void MaskedRows(const BlitArea<uint32_t>& a, const F& f) {
  Rows(a, Masked32(), f);
}
template <class F>
QUILVE_AVX2 void MaskedRows(const BlitArea<uint16_t>& a, const F& f) {
  Rows(a, Masked555(), f);
}
template <class P, class F>
QUILVE_AVX2 void KeyRows(const BlitArea<P>& a, P key, const F& f) {
  Rows(a, Keyed<P>(key), f);
}

#endif  // QUILVE_HAS_AVX2_COPY

}  // namespace lanes

// The hand-written loops where the processor has AVX2, else the baseline
// copy of the per-pixel loop. f is the operation's per-pixel function.
template <bool keyed, class P, class F>
void ForEachAlpha(const BlitArea<P>& a, ChannelLevels lv, P key, F f) {
#if QUILVE_HAS_AVX2_COPY
  if (CpuHasAvx2()) return lanes::AlphaRows<keyed>(a, lv, key, f);
#endif
  (void)lv;
  (void)key;
  PairRowsBase(a, f);
}

template <class P, class F>
void ForEachMaskedBlend(const BlitArea<P>& a, F f) {
#if QUILVE_HAS_AVX2_COPY
  if (CpuHasAvx2()) return lanes::MaskedRows(a, f);
#endif
  MaskedRowsBase(a, f);
}

template <class P, class F>
void ForEachKeyed(const BlitArea<P>& a, P key, F f) {
#if QUILVE_HAS_AVX2_COPY
  if (CpuHasAvx2()) return lanes::KeyRows(a, key, f);
#endif
  (void)key;
  PairRowsBase(a, f);
}
