// A frame's rectangles cut at the panes' edges and gathered pane by pane, so
// that each pane is committed once, with its own damage.
#pragma once

#include <vector>

#include "platform/gdi/pixel_rect.h"
#include "platform/wayland/pane_grid.h"

// Pane i's pieces are pieces[first[i]] up to pieces[first[i + 1]].
struct PanePieces {
    std::vector<PixelRect> pieces;
    std::vector<int> first;
};

// Room for the pieces of any present to a window of width x height pixels
// cut into `grid`'s panes.
void SizePanePieces(PanePieces& gathered, const PaneGrid& grid, int width, int height);

// Gathers `rects` (in the window's pixels) pane by pane; false where there
// are more pieces than room, when the caller sends whole panes: then
// first[i + 1] > first[i] still says whether anything of pane i changed.
bool GatherPieces(PanePieces& gathered, const PaneGrid& grid, const PixelRect* rects, int count);
