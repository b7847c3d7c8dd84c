// The four-at-a-time pixel arithmetic gives the same bits as the one-pixel formula, in every mode.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/soft/soft_span.h"

namespace {

using soft::Blend;
using soft::FlatColour;
using soft::PixelMode;

template <PixelMode M>
void Compare(const char* name, bool binaryAlphaTexels) {
  std::mt19937 rng(7);
  const uint32_t colours[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x00FFFFFFu, 0xFF80FF00u, 0x7F102030u, 0xFF000000u};
  for (uint32_t colour : colours)
    for (bool modulate : {false, true}) {
      Blend bl{modulate, BLEND_SRCALPHA, M == PixelMode::Add ? BLEND_ONE : BLEND_INVSRCALPHA, true};
      std::vector<uint32_t> texels(37), below(37);
      for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = rng();
        if (binaryAlphaTexels) texels[i] = texels[i] & 0x80000000u ? texels[i] | 0xFF000000u : 0u;
        below[i] = rng() | 0xFF000000u;
      }
      texels[0] = 0xFFFFFFFFu;  // the extremes of every channel
      texels[1] = 0x00000000u;
      texels[2] = 0xFF000000u;
      std::vector<uint32_t> span = below, single = below;
      FlatColour c(colour);
      soft::ShadeSpan<M>(span.data(), texels.data(), int(texels.size()), c, bl);
      for (size_t i = 0; i < texels.size(); ++i) soft::Shade<M>(&single[i], texels[i], c, bl);
      EXPECT_EQ(span, single) << name << " colour " << std::hex << colour << " modulate " << modulate;
      if (M == PixelMode::Mask || M == PixelMode::Fade) {  // shortcuts of normal blending for white vertices
        if ((colour & 0xFFFFFFu) != 0xFFFFFFu || (M == PixelMode::Mask && modulate && colour >> 24 != 255)) continue;
        std::vector<uint32_t> normal = below;
        for (size_t i = 0; i < texels.size(); ++i) soft::Shade<PixelMode::Normal>(&normal[i], texels[i], c, bl);
        EXPECT_EQ(span, normal) << name << " as normal blending, colour " << std::hex << colour;
      }
    }
}

TEST(PixelArithmetic, SpansMatchSinglePixels) {
  const bool avx2 = soft::g_SpanAvx2;
  for (bool wide : {false, true}) {  // four and eight at a time, where the machine has both
    soft::g_SpanAvx2 = wide && avx2;
    Compare<PixelMode::Copy>("copy", false);
    Compare<PixelMode::Mask>("mask", true);
    Compare<PixelMode::Fade>("fade", true);
    Compare<PixelMode::Replace>("replace", false);
    Compare<PixelMode::Normal>("normal", false);
    Compare<PixelMode::Add>("additive", false);
  }
  soft::g_SpanAvx2 = avx2;
}

TEST(PixelArithmetic, RoundingIsToNearest) {
  // Normal blending of every source over every destination at a few alphas, against the exact rounding.
  for (uint32_t a : {1u, 64u, 128u, 200u, 254u})
    for (uint32_t s = 0; s < 256; s += 5)
      for (uint32_t d = 0; d < 256; d += 3) {
        uint32_t out = 0xFF000000u | d;
        soft::Shade<PixelMode::Normal>(&out, a << 24 | s, FlatColour(0xFFFFFFFFu),
                                       Blend{false, BLEND_SRCALPHA, BLEND_INVSRCALPHA, true});
        uint32_t exact = (s * a + d * (255 - a)) * 2 + 255;  // round(x / 255) = floor((2x + 255) / 510)
        ASSERT_EQ(out & 255, exact / 510) << "s " << s << " d " << d << " a " << a;
      }
}

}  // namespace
