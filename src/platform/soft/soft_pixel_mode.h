// The pixel modes of the reference device, shared by the rasterizer's set-up and its pixel arithmetic.
#pragma once
#include <cstdint>

namespace soft {

// How fragments reach the back buffer; picked per draw from the state and the texture's flags. Copy, Mask and
// Fade are the common cases of Normal that need less arithmetic: white opaque texels copied, one-bit texels
// masked, one-bit texels blended at the vertex alpha.
enum class PixelMode : uint8_t { Copy, Mask, Fade, Replace, Normal, Add, Generic };

}  // namespace soft
