// The constant-alpha blend of AlphaBlend, over blocks of neighbouring tiles
// of one band: every channel becomes
// (source * alpha + dest * (255 - alpha)) / 255, truncated. Truncation rather
// than rounding to nearest lets the faintest remains of a trail reach exact
// black (a level of 3 faded by 220/255 becomes 2, then 1, then 0).
#pragma once

#include <cstdint>

#include "platform/gdi/tile_map.h"

// The most tiles one block may cross.
inline constexpr int kMaxBlockTiles = 64;

// The vector steps a block goes by: the widest this processor has (AVX2,
// eight pixels a step, where it has it), or SSE2's four. Both give the same
// bits; the choice is there so that each can be tested on one machine.
enum class BlendKernel : std::uint8_t { Widest, Sse2 };

// Blends `src` over `dest` in a block of a band of the change map: the rows
// in `rows` (bit r for the block's row r) of a run across neighbouring tiles,
// whose first `firstPiece` pixels lie in the first tile and the rest
// kTileWidth to a tile, `count` pixels a row. `dest` and `src` point at the
// run's start in the block's first row in `rows`, and rows lie a pitch of
// pixels apart. For every tile i of the run, sets bit r of keptColour[i]
// where the tile's piece of row r still holds a pixel that is not black (the
// other bits are left as they are), so that the caller learns which rows of
// each tile became wholly black. One call covers what would be a call a row:
// the trails fill whole tiles, most blocks are a whole tile high.
void BlendBlock(std::uint32_t* dest, int destPitch, const std::uint32_t* src, int srcPitch,
                int count, int firstPiece, RowMask rows, unsigned alpha, RowMask* keptColour,
                BlendKernel kernel = BlendKernel::Widest);

// The same with a black source: a fade of `dest` towards black.
void FadeBlock(std::uint32_t* dest, int pitch, int count, int firstPiece, RowMask rows,
               unsigned alpha, RowMask* keptColour, BlendKernel kernel = BlendKernel::Widest);

// One channel, the definition the blocks follow.
inline unsigned BlendChannel(unsigned src, unsigned dest, unsigned alpha) {
    return (src * alpha + dest * (255u - alpha)) / 255u;
}
