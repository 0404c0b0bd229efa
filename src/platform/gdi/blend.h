// The constant-alpha blend of AlphaBlend, one row at a time: every channel
// becomes (source * alpha + dest * (255 - alpha)) / 255, truncated. Truncation
// rather than rounding to nearest lets the faintest remains of a trail reach
// exact black (a level of 3 faded by 220/255 becomes 2, then 1, then 0).
#pragma once

#include <cstdint>

// Blends `count` pixels of `src` over `dest`; returns the OR of the results,
// so the caller learns whether the row became wholly black.
std::uint32_t BlendRow(std::uint32_t* dest, const std::uint32_t* src, int count,
                       unsigned alpha);

// The same with a black source: a fade of `dest` towards black.
std::uint32_t FadeRow(std::uint32_t* dest, int count, unsigned alpha);

// One channel, the definition the rows follow.
inline unsigned BlendChannel(unsigned src, unsigned dest, unsigned alpha) {
    return (src * alpha + dest * (255u - alpha)) / 255u;
}
