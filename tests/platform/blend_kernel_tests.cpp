// The vector steps of the fade and the blend, each kernel this processor has
// on its own: every pair of channel levels must come out as the definition
// says, and each tile's bit must tell whether its piece of the run kept any
// colour. A kernel that went wrong only past its last whole step, or in a
// piece narrower than a step, shows here and not in a picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/blend.h"
#include "platform/gdi/change_tracking.h"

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

// The bits a run should return: one per piece, set where the piece kept colour.
std::uint64_t ColouredPieces(const std::uint32_t* pixels, int count, int firstPiece) {
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i) {
        const int piece = i < firstPiece ? 0 : 1 + (i - firstPiece) / kTileWidth;
        bits |= std::uint64_t{pixels[i] != 0} << piece;
    }
    return bits;
}

// Runs of the lengths and first pieces the change map hands over: one pixel,
// pieces narrower than a step, whole tiles, and runs of many tiles whose ends
// lie within tiles.
struct RunShape {
    int count;
    int firstPiece;
};
constexpr RunShape kShapes[] = {{1, 1},   {3, 3},    {7, 7},   {16, 16},
                                {37, 5},  {100, 11}, {257, 1}, {kMaxRunTiles * kTileWidth, 16}};

// Every pair of levels, source and destination, in every channel: pixel i
// has destination levels from its low byte and source levels from its high.
TEST(BlendKernel, BlendsEveryPairOfLevelsByTheDefinition) {
    std::vector<std::uint32_t> src(65536);
    std::vector<std::uint32_t> before(65536);
    for (std::uint32_t i = 0; i < 65536; ++i) {
        const std::uint32_t d = i & 0xFFu;
        const std::uint32_t s = i >> 8;
        before[i] = d | (s << 8) | (((d + 99) & 0xFFu) << 16) | (((s * 7) & 0xFFu) << 24);
        src[i] = s | (d << 8) | (((s + 13) & 0xFFu) << 16) | (((d * 3) & 0xFFu) << 24);
    }
    for (BlendKernel kernel : kKernels) {
        for (unsigned alpha : {0u, 1u, 35u, 128u, 254u, 255u}) {
            for (const RunShape& shape : kShapes) {
                SCOPED_TRACE(testing::Message() << KernelName(kernel) << ", alpha " << alpha
                                                << ", runs of " << shape.count << " from a piece of "
                                                << shape.firstPiece);
                std::vector<std::uint32_t> dest = before;
                int mismatches = 0;
                for (int start = 0; start + shape.count <= 65536; start += shape.count) {
                    const std::uint64_t bits = BlendRun(dest.data() + start, src.data() + start,
                                                        shape.count, shape.firstPiece, alpha, kernel);
                    for (int i = start; i < start + shape.count; ++i) {
                        mismatches += dest[i] != ByDefinition(src[i], before[i], alpha) ? 1 : 0;
                    }
                    mismatches += bits != ColouredPieces(dest.data() + start, shape.count,
                                                         shape.firstPiece)
                                      ? 1
                                      : 0;
                }
                EXPECT_EQ(mismatches, 0);
            }
        }
    }
}

// The fade has arithmetic of its own, one multiplication a step: every level
// of every channel, at every alpha, through runs of every shape.
TEST(BlendKernel, FadesEveryLevelAtEveryAlphaByTheDefinition) {
    std::vector<std::uint32_t> before(kMaxRunTiles * kTileWidth);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const std::uint32_t level = i & 0xFFu;
        before[i] = level | (((level * 7 + 3) & 0xFFu) << 8) | (((255 - level) & 0xFFu) << 16) |
                    (((level * 13) & 0xFFu) << 24);
    }
    for (BlendKernel kernel : kKernels) {
        for (unsigned alpha = 0; alpha <= 255; ++alpha) {
            for (const RunShape& shape : kShapes) {
                SCOPED_TRACE(testing::Message() << KernelName(kernel) << ", alpha " << alpha
                                                << ", run of " << shape.count << " from a piece of "
                                                << shape.firstPiece);
                std::vector<std::uint32_t> dest = before;
                int mismatches = 0;
                for (int start = 0; start + shape.count <= static_cast<int>(dest.size());
                     start += shape.count) {
                    const std::uint64_t bits =
                        FadeRun(dest.data() + start, shape.count, shape.firstPiece, alpha, kernel);
                    for (int i = start; i < start + shape.count; ++i) {
                        mismatches += dest[i] != ByDefinition(0, before[i], alpha) ? 1 : 0;
                    }
                    mismatches += bits != ColouredPieces(dest.data() + start, shape.count,
                                                         shape.firstPiece)
                                      ? 1
                                      : 0;
                }
                ASSERT_EQ(mismatches, 0);
            }
        }
    }
}

// The fade at the trails' alpha, over pieces that go black and pieces that
// keep one coloured pixel, wherever in the piece it lies (within a step or
// past the last whole one).
TEST(BlendKernel, FadeTellsWhichPiecesKeptColour) {
    constexpr unsigned kAlpha = 35;
    for (BlendKernel kernel : kKernels) {
        for (const RunShape& shape : kShapes) {
            const int pieces = 1 + (shape.count - shape.firstPiece + kTileWidth - 1) / kTileWidth;
            for (int place = 0; place < kTileWidth; ++place) {
                SCOPED_TRACE(testing::Message() << KernelName(kernel) << ", run of " << shape.count
                                                << " from a piece of " << shape.firstPiece
                                                << ", colour at " << place << " in a piece");
                // Level 1 fades to black; every third piece keeps a full channel.
                std::vector<std::uint32_t> pixels(static_cast<std::size_t>(shape.count), 0x010101u);
                for (int piece = 0; piece < pieces; piece += 3) {
                    const int first = piece == 0 ? 0 : shape.firstPiece + (piece - 1) * kTileWidth;
                    const int width = piece == 0 ? shape.firstPiece : kTileWidth;
                    if (place < width && first + place < shape.count) {
                        pixels[first + place] = 0xFF0000u;
                    }
                }
                const std::vector<std::uint32_t> before = pixels;
                const std::uint64_t bits =
                    FadeRun(pixels.data(), shape.count, shape.firstPiece, kAlpha, kernel);
                int mismatches = 0;
                for (int i = 0; i < shape.count; ++i) {
                    mismatches += pixels[i] != ByDefinition(0, before[i], kAlpha) ? 1 : 0;
                }
                EXPECT_EQ(mismatches, 0);
                EXPECT_EQ(bits, ColouredPieces(pixels.data(), shape.count, shape.firstPiece));
            }
        }
    }
}

}  // namespace
