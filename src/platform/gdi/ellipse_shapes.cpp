#include "platform/gdi/ellipse_shapes.h"

#include <algorithm>
#include <cstdint>

namespace {

// A disc is at most 110 pixels across (the heaviest body at the closest
// zoom); kept are boxes up to this on each side.
constexpr int kKeptSide = 128;
// Three discs, and room for one of them to change size without pushing out
// another's.
constexpr int kKeptSizes = 4;

struct KeptShape {
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
    int count = 0;  // a box of no size has no rows, so the empty slots are right too
    EllipseSpan spans[kKeptSide];
};

KeptShape g_kept[kKeptSizes];
std::uint64_t g_calls = 0;

// Larger boxes, which the program never draws, are worked out every time.
constexpr int kLargeRows = 8192;
EllipseSpan g_large[kLargeRows];

}  // namespace

EllipseShape EllipseShapeOfSize(int width, int height, int rowsWanted) {
    if (width > kKeptSide || height > kKeptSide) {
        const int count =
            EllipseSpans(0, 0, width, height, g_large, std::clamp(rowsWanted, 0, kLargeRows));
        return {g_large, count};
    }
    ++g_calls;
    KeptShape* oldest = &g_kept[0];
    for (KeptShape& kept : g_kept) {
        if (kept.width == width && kept.height == height) {
            kept.lastUsed = g_calls;
            return {kept.spans, kept.count};
        }
        oldest = kept.lastUsed < oldest->lastUsed ? &kept : oldest;
    }
    oldest->width = width;
    oldest->height = height;
    oldest->lastUsed = g_calls;
    oldest->count = EllipseSpans(0, 0, width, height, oldest->spans, kKeptSide);
    return {oldest->spans, oldest->count};
}
