#include "platform/wayland/pane_pieces.h"

#include <algorithm>
#include <cstddef>

#include "platform/gdi/tile_map.h"

namespace {

// Calls `each(pane index, piece)` for every piece of `rects` within a pane.
template <typename Each>
void ForEachPiece(const PaneGrid& grid, const PixelRect* rects, int count, Each each) {
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[i];
        if (IsEmpty(r)) {
            continue;
        }
        for (int row = r.top / grid.side; row <= (r.bottom - 1) / grid.side; ++row) {
            for (int column = r.left / grid.side; column <= (r.right - 1) / grid.side; ++column) {
                const int index = row * grid.across + column;
                const PixelRect piece =
                    Intersection(r, grid.areas[static_cast<std::size_t>(index)]);
                if (!IsEmpty(piece)) {
                    each(index, piece);
                }
            }
        }
    }
}

}  // namespace

void SizePanePieces(PanePieces& gathered, const PaneGrid& grid, int width, int height) {
    // A present sends at most one rectangle per run of tiles in a band, a
    // run that goes on from the band above joining that band's rectangle:
    // cut at the panes' edges, no more pieces than its bands' would make, no
    // more than two a tile.
    gathered.pieces.resize(2 * MostCopiedRects(width, height));
    gathered.first.resize(grid.areas.size() + 1);
}

bool GatherPieces(PanePieces& gathered, const PaneGrid& grid, const PixelRect* rects, int count) {
    std::vector<int>& first = gathered.first;
    std::fill(first.begin(), first.end(), 0);
    ForEachPiece(grid, rects, count, [&](int index, const PixelRect&) { ++first[index + 1]; });
    for (std::size_t i = 1; i < first.size(); ++i) {
        first[i] += first[i - 1];
    }
    if (first.back() > static_cast<int>(gathered.pieces.size())) {
        return false;
    }
    // Each pane's next free place, counted down from the start of the next.
    ForEachPiece(grid, rects, count, [&](int index, const PixelRect& piece) {
        gathered.pieces[static_cast<std::size_t>(first[index]++)] = piece;
    });
    // Every start moved on by its own count: put them back.
    for (std::size_t i = first.size() - 1; i > 0; --i) {
        first[i] = first[i - 1];
    }
    first[0] = 0;
    return true;
}
