// The window cut into panes, each a surface of our own (window_buffers.h):
// a compositor may repaint the bounding box of a surface's damage rather
// than its rectangles (weston does for every surface with a parent), which
// for trails far apart is much of the screen; cut into panes, the box is a
// pane's at most, and a pane with nothing new is not committed at all.
#pragma once

#include <vector>

#include "platform/gdi/pixel_rect.h"

struct PaneGrid {
    int side = 0;                  // a pane's width and height, but at the window's edges
    int across = 0;                // panes to a row
    std::vector<PixelRect> areas;  // in the window's pixels, row by row
};

// Panes of about 512 pixels a side, a whole number of logical pixels (of
// `scale` pixels each), over width x height pixels.
PaneGrid CutIntoPanes(int width, int height, int scale);

// The whole window one pane: where the compositor has no subsurfaces, the
// frames go on SDL's surface.
PaneGrid OnePane(int width, int height);
