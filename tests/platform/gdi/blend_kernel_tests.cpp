// The vector steps of the fade and the blend, each kernel this processor has
// on its own: every pair of channel levels must come out as the definition
// says, in the rows of a block it was given and nowhere else, and each tile's
// mask must tell in which rows its piece of the block kept any colour. A
// kernel that went wrong only past its last whole vector, or in a piece
// narrower than a vector, or a row off, shows here and not in a picture.
#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/blend.h"
#include "platform/gdi/tile_map.h"

namespace {

constexpr BlendKernel kKernels[] = {BlendKernel::Widest, BlendKernel::Sse2};

const char* KernelName(BlendKernel kernel) {
    return kernel == BlendKernel::Widest ? "widest" : "SSE2";
}

std::uint32_t ByDefinition(std::uint32_t src, std::uint32_t dest, unsigned alpha) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        result |= BlendChannel((src >> shift) & 0xFFu, (dest >> shift) & 0xFFu, alpha) << shift;
    }
    return result;
}

// Blocks of the shapes the change map hands over, a band's 16 rows of
// `count` pixels with padding after each, which no kernel may touch.
struct RunShape {
    int count;
    int firstPiece;
};
constexpr RunShape kShapes[] = {{1, 1},  {3, 3},    {7, 7},   {16, 16},
                                {37, 5}, {100, 11}, {257, 1}, {kMaxBlockTiles * kTileWidth, 16}};
constexpr int kPadding = 3;
// Every row, and rows with gaps from a first row below the block's top: a
// kernel that blends rows it was not given, or steps from the wrong one, shows.
constexpr RowMask kBlockRows[] = {0xFFFF, 0b0110'1100'0101'1000};

int PitchOf(const RunShape& shape) {
    return shape.count + kPadding;
}

// The mask each tile of a block should have kept: bit r where its piece of
// row r holds a pixel that is not black.
std::vector<RowMask> KeptPieces(const std::vector<std::uint32_t>& block, const RunShape& shape,
                                RowMask rows) {
    std::vector<RowMask> kept(kMaxBlockTiles + 1);
    for (int row = 0; row < kTileHeight; ++row) {
        if (((rows >> row) & 1u) == 0) {
            continue;
        }
        for (int i = 0; i < shape.count; ++i) {
            const int piece = i < shape.firstPiece ? 0 : 1 + (i - shape.firstPiece) / kTileWidth;
            if (block[static_cast<std::size_t>(row) * PitchOf(shape) + i] != 0) {
                kept[piece] |= static_cast<RowMask>(1u << row);
            }
        }
    }
    return kept;
}

// Pixels of a block that differ from what they should be: `blended(i)` for
// pixel i of a listed row (i counted over the rows' pixels, padding left
// out), as before everywhere else.
template <typename Blended>
int Mismatches(const std::vector<std::uint32_t>& block, const std::vector<std::uint32_t>& before,
               const RunShape& shape, RowMask rows, Blended blended) {
    int mismatches = 0;
    for (int row = 0; row < kTileHeight; ++row) {
        for (int x = 0; x < PitchOf(shape); ++x) {
            const std::size_t at = static_cast<std::size_t>(row) * PitchOf(shape) + x;
            const bool listed = ((rows >> row) & 1u) != 0 && x < shape.count;
            const std::uint32_t wanted =
                listed ? blended(static_cast<std::size_t>(row) * shape.count + x, before[at])
                       : before[at];
            mismatches += block[at] != wanted ? 1 : 0;
        }
    }
    return mismatches;
}

// The pixels of a block in the layout above, the row pixels numbered from
// `start` on and given by `pixel`.
template <typename Pixel>
std::vector<std::uint32_t> BlockOf(const RunShape& shape, std::size_t start, Pixel pixel) {
    std::vector<std::uint32_t> block(static_cast<std::size_t>(kTileHeight) * PitchOf(shape),
                                     0xDEADBEEFu);
    for (int row = 0; row < kTileHeight; ++row) {
        for (int x = 0; x < shape.count; ++x) {
            block[static_cast<std::size_t>(row) * PitchOf(shape) + x] =
                pixel(start + static_cast<std::size_t>(row) * shape.count + x);
        }
    }
    return block;
}

// Where a kernel is pointed for `rows` of a block: at their first row.
std::uint32_t* FirstRow(std::vector<std::uint32_t>& block, const RunShape& shape, RowMask rows) {
    const std::ptrdiff_t first = std::countr_zero(unsigned{rows});
    return block.data() + first * PitchOf(shape);
}

// Every pair of levels, source and destination, in every channel: pixel i
// has destination levels from its low byte and source levels from its high.
TEST(BlendKernel, BlendsEveryPairOfLevelsByTheDefinition) {
    const auto destPixel = [](std::size_t i) {
        const std::uint32_t d = i & 0xFFu;
        const std::uint32_t s = (i >> 8) & 0xFFu;
        return d | (s << 8) | (((d + 99) & 0xFFu) << 16) | (((s * 7) & 0xFFu) << 24);
    };
    const auto srcPixel = [](std::size_t i) {
        const std::uint32_t d = i & 0xFFu;
        const std::uint32_t s = (i >> 8) & 0xFFu;
        return s | (d << 8) | (((s + 13) & 0xFFu) << 16) | (((d * 3) & 0xFFu) << 24);
    };
    for (BlendKernel kernel : kKernels) {
        for (unsigned alpha : {0u, 1u, 35u, 128u, 254u, 255u}) {
            for (const RunShape& shape : kShapes) {
                for (RowMask rows : kBlockRows) {
                    SCOPED_TRACE(testing::Message()
                                 << KernelName(kernel) << ", alpha " << alpha << ", blocks of "
                                 << shape.count << " from a piece of " << shape.firstPiece
                                 << ", rows " << rows);
                    int mismatches = 0;
                    const std::size_t perBlock =
                        static_cast<std::size_t>(kTileHeight) * shape.count;
                    for (std::size_t start = 0; start < 65536; start += perBlock) {
                        const std::vector<std::uint32_t> before = BlockOf(shape, start, destPixel);
                        std::vector<std::uint32_t> src = BlockOf(shape, start, srcPixel);
                        std::vector<std::uint32_t> dest = before;
                        std::vector<RowMask> kept(kMaxBlockTiles + 1);
                        BlendBlock(FirstRow(dest, shape, rows), PitchOf(shape),
                                   FirstRow(src, shape, rows), PitchOf(shape), shape.count,
                                   shape.firstPiece, rows, alpha, kept.data(), kernel);
                        mismatches += Mismatches(
                            dest, before, shape, rows, [&](std::size_t i, std::uint32_t d) {
                                return ByDefinition(srcPixel(start + i), d, alpha);
                            });
                        mismatches += kept != KeptPieces(dest, shape, rows) ? 1 : 0;
                    }
                    EXPECT_EQ(mismatches, 0);
                }
            }
        }
    }
}

// The fade has arithmetic of its own, one multiplication a value: every level
// of every channel, at every alpha, through blocks of every shape.
TEST(BlendKernel, FadesEveryLevelAtEveryAlphaByTheDefinition) {
    const auto pixel = [](std::size_t i) {
        const std::uint32_t level = i & 0xFFu;
        return level | (((level * 7 + 3) & 0xFFu) << 8) | (((255 - level) & 0xFFu) << 16) |
               (((level * 13) & 0xFFu) << 24);
    };
    for (BlendKernel kernel : kKernels) {
        for (unsigned alpha = 0; alpha <= 255; ++alpha) {
            for (const RunShape& shape : kShapes) {
                for (RowMask rows : kBlockRows) {
                    SCOPED_TRACE(testing::Message()
                                 << KernelName(kernel) << ", alpha " << alpha << ", block of "
                                 << shape.count << " from a piece of " << shape.firstPiece
                                 << ", rows " << rows);
                    // Blocks enough that each level comes sixteen times at least.
                    int mismatches = 0;
                    const std::size_t perBlock =
                        static_cast<std::size_t>(kTileHeight) * shape.count;
                    for (std::size_t start = 0; start < 4096; start += perBlock) {
                        const std::vector<std::uint32_t> before = BlockOf(shape, start, pixel);
                        std::vector<std::uint32_t> dest = before;
                        std::vector<RowMask> kept(kMaxBlockTiles + 1);
                        FadeBlock(FirstRow(dest, shape, rows), PitchOf(shape), shape.count,
                                  shape.firstPiece, rows, alpha, kept.data(), kernel);
                        mismatches += Mismatches(dest, before, shape, rows,
                                                 [&](std::size_t, std::uint32_t d) {
                                                     return ByDefinition(0, d, alpha);
                                                 });
                        mismatches += kept != KeptPieces(dest, shape, rows) ? 1 : 0;
                    }
                    ASSERT_EQ(mismatches, 0);
                }
            }
        }
    }
}

// The fade at the trails' alpha, over pieces that go black and pieces that
// keep one coloured pixel, wherever in the piece it lies (within a vector or
// past the last whole one), in some rows of the block and not in others.
TEST(BlendKernel, FadeTellsWhichPiecesKeptColourInWhichRows) {
    constexpr unsigned kAlpha = 35;
    for (BlendKernel kernel : kKernels) {
        for (const RunShape& shape : kShapes) {
            for (int place = 0; place < kTileWidth; ++place) {
                SCOPED_TRACE(testing::Message()
                             << KernelName(kernel) << ", block of " << shape.count
                             << " from a piece of " << shape.firstPiece << ", colour at " << place
                             << " in a piece");
                // Level 1 fades to black; in every third row, every third
                // piece from the row's own keeps a full channel.
                const auto pixel = [&](std::size_t i) {
                    const int row = static_cast<int>(i) / shape.count;
                    const int x = static_cast<int>(i) % shape.count;
                    const int piece =
                        x < shape.firstPiece ? 0 : 1 + (x - shape.firstPiece) / kTileWidth;
                    const int inPiece =
                        x < shape.firstPiece ? x : (x - shape.firstPiece) % kTileWidth;
                    return row % 3 == 0 && (piece + row) % 3 == 0 && inPiece == place ? 0xFF0000u
                                                                                      : 0x010101u;
                };
                const RowMask rows = kBlockRows[1];
                const std::vector<std::uint32_t> before = BlockOf(shape, 0, pixel);
                std::vector<std::uint32_t> dest = before;
                std::vector<RowMask> kept(kMaxBlockTiles + 1);
                FadeBlock(FirstRow(dest, shape, rows), PitchOf(shape), shape.count,
                          shape.firstPiece, rows, kAlpha, kept.data(), kernel);
                EXPECT_EQ(Mismatches(dest, before, shape, rows,
                                     [&](std::size_t, std::uint32_t d) {
                                         return ByDefinition(0, d, kAlpha);
                                     }),
                          0);
                EXPECT_EQ(kept, KeptPieces(dest, shape, rows));
            }
        }
    }
}

}  // namespace
