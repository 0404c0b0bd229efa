// The constant-alpha blend of AlphaBlend, over runs of neighbouring tiles of
// one row: every channel becomes (source * alpha + dest * (255 - alpha)) / 255,
// truncated. Truncation rather than rounding to nearest lets the faintest
// remains of a trail reach exact black (a level of 3 faded by 220/255 becomes
// 2, then 1, then 0).
#pragma once

#include <cstdint>

// The most tiles one run may cross: one bit each in what the runs return.
inline constexpr int kMaxRunTiles = 64;

// The vector steps a run goes by: the widest this processor has (AVX2, eight
// pixels a step, where it has it), or SSE2's four. Both give the same bits;
// the choice is there so that each can be tested on one machine.
enum class BlendKernel : std::uint8_t { Widest, Sse2 };

// Blends `count` pixels of `src` over `dest`, a run across neighbouring tiles
// of the change map: its first `firstPiece` pixels lie in the first tile, the
// rest kTileWidth to a tile. Returns one bit per tile, bit 0 the first, set
// where the tile's piece still holds a pixel that is not black, so the caller
// learns which of them became wholly black.
std::uint64_t BlendRun(std::uint32_t* dest, const std::uint32_t* src, int count, int firstPiece,
                       unsigned alpha, BlendKernel kernel = BlendKernel::Widest);

// The same with a black source: a fade of `dest` towards black.
std::uint64_t FadeRun(std::uint32_t* dest, int count, int firstPiece, unsigned alpha,
                      BlendKernel kernel = BlendKernel::Widest);

// One channel, the definition the runs follow.
inline unsigned BlendChannel(unsigned src, unsigned dest, unsigned alpha) {
    return (src * alpha + dest * (255u - alpha)) / 255u;
}
