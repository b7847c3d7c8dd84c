// Pixel arithmetic of the reference device: one fragment (Shade) and a run of fragments from contiguous texels
// (ShadeSpan), the latter four pixels at a time with SSE2 where the machine has it. Both give the same bits:
// 8 bits per channel, every product and blend rounded to nearest with the exact x / 255 below.
#pragma once
#include <algorithm>
#include <cstdint>

#include "platform/device.h"
#include "platform/soft/soft_pixel_mode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define SOFT_AVX2_DISPATCH 1
#define SOFT_AVX2 __attribute__((target("avx2")))
#endif

namespace soft {

inline uint32_t Div255(uint32_t x) {  // round(x / 255), exact for x <= 255 * 255
  x += 128;
  return (x + (x >> 8)) >> 8;
}

struct FlatColour {
  uint32_t a, r, g, b;
  explicit FlatColour(uint32_t argb) : a(argb >> 24), r((argb >> 16) & 255), g((argb >> 8) & 255), b(argb & 255) {}
};

struct Blend {
  bool modulateAlpha;
  BlendFactor src, dest;
  bool skipZero;  // a fragment of alpha 0 changes nothing with these factors
};

inline bool ZeroAlphaIsNoOp(BlendFactor src, BlendFactor dest) {
  return (src == BLEND_ZERO || src == BLEND_SRCALPHA) && (dest == BLEND_ONE || dest == BLEND_INVSRCALPHA);
}

inline uint32_t FactorValue(BlendFactor f, uint32_t a) {
  switch (f) {
    case BLEND_ZERO:
      return 0;
    case BLEND_ONE:
      return 255;
    case BLEND_SRCALPHA:
      return a;
    case BLEND_INVSRCALPHA:
      return 255 - a;
  }
  return 0;
}

template <PixelMode M>
inline void Shade(uint32_t* d, uint32_t t, const FlatColour& c, const Blend& bl) {
  if constexpr (M == PixelMode::Copy) {
    *d = t | 0xFF000000u;
  } else if constexpr (M == PixelMode::Mask) {
    if (t >> 24) *d = t | 0xFF000000u;
  } else if constexpr (M == PixelMode::Fade) {
    if (!(t >> 24)) return;
    uint32_t a = bl.modulateAlpha ? c.a : 255, ia = 255 - a, p = *d;
    uint32_t r = Div255(((t >> 16) & 255) * a + ((p >> 16) & 255) * ia);
    uint32_t g = Div255(((t >> 8) & 255) * a + ((p >> 8) & 255) * ia);
    uint32_t b = Div255((t & 255) * a + (p & 255) * ia);
    *d = 0xFF000000u | r << 16 | g << 8 | b;
  } else {
    uint32_t r = Div255(((t >> 16) & 255) * c.r);
    uint32_t g = Div255(((t >> 8) & 255) * c.g);
    uint32_t b = Div255((t & 255) * c.b);
    if constexpr (M == PixelMode::Replace) {
      *d = 0xFF000000u | r << 16 | g << 8 | b;
      return;
    }
    uint32_t a = bl.modulateAlpha ? Div255((t >> 24) * c.a) : t >> 24;
    uint32_t p = *d;
    uint32_t dr = (p >> 16) & 255, dg = (p >> 8) & 255, db = p & 255;
    if constexpr (M == PixelMode::Normal) {
      uint32_t ia = 255 - a;
      r = Div255(r * a + dr * ia);
      g = Div255(g * a + dg * ia);
      b = Div255(b * a + db * ia);
    } else if constexpr (M == PixelMode::Add) {
      r = std::min(255u, dr + Div255(r * a));
      g = std::min(255u, dg + Div255(g * a));
      b = std::min(255u, db + Div255(b * a));
    } else {
      if (bl.skipZero && a == 0) return;
      uint32_t fs = FactorValue(bl.src, a), fd = FactorValue(bl.dest, a);
      r = Div255(std::min(r * fs + dr * fd, 65025u));
      g = Div255(std::min(g * fs + dg * fd, 65025u));
      b = Div255(std::min(b * fs + db * fd, 65025u));
    }
    *d = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

#if defined(__SSE2__)
namespace simd {

// Two pixels per register as 16-bit channels b, g, r, a.
inline __m128i Div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i BroadcastAlpha(__m128i x) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Texel times vertex colour; the alpha lane is texel alpha times vertex alpha, or texel alpha alone.
inline __m128i Modulate(__m128i t16, __m128i colour16) { return Div255(_mm_mullo_epi16(t16, colour16)); }

template <PixelMode M>
inline __m128i Pair(__m128i t16, __m128i d16, __m128i colour16) {
  __m128i s = Modulate(t16, colour16);
  if constexpr (M == PixelMode::Replace) return s;
  __m128i a = BroadcastAlpha(s);
  if constexpr (M == PixelMode::Normal) {
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return Div255(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d16, ia)));
  } else {
    return Div255(_mm_mullo_epi16(s, a));  // Add: the premultiplied source, added with saturation later
  }
}

template <PixelMode M>
inline __m128i Four(__m128i t, __m128i d, __m128i colour16) {
  const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xFF000000u));
  if constexpr (M == PixelMode::Copy) {
    return _mm_or_si128(t, opaque);
  } else if constexpr (M == PixelMode::Mask) {
    __m128i keep = _mm_srai_epi32(t, 31);  // binary alpha: the top bit says opaque
    return _mm_or_si128(_mm_and_si128(keep, _mm_or_si128(t, opaque)), _mm_andnot_si128(keep, d));
  } else if constexpr (M == PixelMode::Fade) {
    __m128i a = BroadcastAlpha(colour16), ia = _mm_sub_epi16(_mm_set1_epi16(255), a);
    __m128i lo = Div255(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), a), _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia)));
    __m128i hi = Div255(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), a), _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia)));
    __m128i keep = _mm_srai_epi32(t, 31);
    __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), opaque);
    return _mm_or_si128(_mm_and_si128(keep, blended), _mm_andnot_si128(keep, d));
  } else {
    __m128i lo = Pair<M>(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(d, zero), colour16);
    __m128i hi = Pair<M>(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(d, zero), colour16);
    __m128i out = _mm_packus_epi16(lo, hi);
    if constexpr (M == PixelMode::Add) out = _mm_adds_epu8(out, d);
    return _mm_or_si128(out, opaque);
  }
}

}  // namespace simd
#endif

#if defined(SOFT_AVX2_DISPATCH)
namespace avx2 {

// The same arithmetic as simd:: on eight pixels, for machines that have AVX2 (chosen at run time). Unpacking
// and packing work within 128-bit halves, so pixel order comes back as it went in.
SOFT_AVX2 inline __m256i Div255(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

SOFT_AVX2 inline __m256i BroadcastAlpha(__m256i x) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

template <PixelMode M>
SOFT_AVX2 inline __m256i Pair(__m256i t16, __m256i d16, __m256i colour16) {
  if constexpr (M == PixelMode::Fade) {
    __m256i a = BroadcastAlpha(colour16), ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255(_mm256_add_epi16(_mm256_mullo_epi16(t16, a), _mm256_mullo_epi16(d16, ia)));
  }
  __m256i s = Div255(_mm256_mullo_epi16(t16, colour16));
  if constexpr (M == PixelMode::Replace) return s;
  __m256i a = BroadcastAlpha(s);
  if constexpr (M == PixelMode::Normal) {
    __m256i ia = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return Div255(_mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d16, ia)));
  } else {
    return Div255(_mm256_mullo_epi16(s, a));
  }
}

template <PixelMode M>
SOFT_AVX2 inline __m256i Eight(__m256i t, __m256i d, __m256i colour16) {
  const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(int(0xFF000000u));
  if constexpr (M == PixelMode::Copy) return _mm256_or_si256(t, opaque);
  __m256i keep = _mm256_srai_epi32(t, 31);
  if constexpr (M == PixelMode::Mask)
    return _mm256_or_si256(_mm256_and_si256(keep, _mm256_or_si256(t, opaque)), _mm256_andnot_si256(keep, d));
  __m256i lo = Pair<M>(_mm256_unpacklo_epi8(t, zero), _mm256_unpacklo_epi8(d, zero), colour16);
  __m256i hi = Pair<M>(_mm256_unpackhi_epi8(t, zero), _mm256_unpackhi_epi8(d, zero), colour16);
  __m256i out = _mm256_packus_epi16(lo, hi);
  if constexpr (M == PixelMode::Add) out = _mm256_adds_epu8(out, d);
  out = _mm256_or_si256(out, opaque);
  if constexpr (M == PixelMode::Fade) out = _mm256_or_si256(_mm256_and_si256(keep, out), _mm256_andnot_si256(keep, d));
  return out;
}

// Shades whole groups of eight; returns how many pixels it did.
template <PixelMode M>
SOFT_AVX2 int Span(uint32_t* __restrict d, const uint32_t* __restrict s, int n, uint32_t b, uint32_t g, uint32_t r,
                   uint32_t a) {
  __m256i colour16 = _mm256_setr_epi16(short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a),
                                       short(b), short(g), short(r), short(a), short(b), short(g), short(r), short(a));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    __m256i* p = reinterpret_cast<__m256i*>(d + i);
    _mm256_storeu_si256(p, Eight<M>(t, _mm256_loadu_si256(p), colour16));
  }
  return i;
}

inline bool Detect() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace avx2
#endif

// Whether spans use AVX2; on by default where the processor has it (tests switch it off to check the rest).
inline bool g_SpanAvx2 =
#if defined(SOFT_AVX2_DISPATCH)
    avx2::Detect();
#else
    false;
#endif

// n fragments from n contiguous texels.
template <PixelMode M>
inline void ShadeSpan(uint32_t* __restrict d, const uint32_t* __restrict s, int n, const FlatColour& c,
                      const Blend& bl) {
  int i = 0;
#if defined(SOFT_AVX2_DISPATCH)
  if constexpr (M != PixelMode::Generic) {
    if (g_SpanAvx2) i = avx2::Span<M>(d, s, n, c.b, c.g, c.r, bl.modulateAlpha ? c.a : 255);
  }
#endif
#if defined(__SSE2__)
  if constexpr (M != PixelMode::Generic) {
    uint16_t alpha = uint16_t(bl.modulateAlpha ? c.a : 255);
    __m128i colour16 = _mm_setr_epi16(short(c.b), short(c.g), short(c.r), short(alpha), short(c.b), short(c.g),
                                      short(c.r), short(alpha));
    for (; i + 4 <= n; i += 4) {
      __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i* p = reinterpret_cast<__m128i*>(d + i);
      _mm_storeu_si128(p, simd::Four<M>(t, _mm_loadu_si128(p), colour16));
    }
  }
#endif
  for (; i < n; ++i) Shade<M>(d + i, s[i], c, bl);
}

}  // namespace soft
