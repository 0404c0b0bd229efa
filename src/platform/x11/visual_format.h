// The SDL pixel format in which an X visual keeps its colours, read from
// where its channel masks put red, green and blue: what our 32-bit XRGB
// pixels are converted to for a window of that visual.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

// The format of the visual's pixels at `depth` (as XImages hold them: 32 bits
// a pixel above depth 16, else 16), or SDL_PIXELFORMAT_UNKNOWN where the
// visual is no TrueColor or DirectColor one, or SDL has no name for its
// layout (10-bit channels with blue in the high bits).
std::uint32_t PixelFormatOfVisual(const Visual& visual, int depth);
