/*
 * Tiles a pixel area with squares, clipped at the right and bottom edges.
 */
#include "platform/wayland/pane_grid.h"

#include <algorithm>

PaneGrid CutIntoPanes(int width, int height, int scale) {
    PaneGrid grid;
    // At scale 3, 512 / 3 gives 170 logical pixels, so side is 510; max keeps it above zero for
    // scales over 512.
    grid.side = std::max(1, 512 / scale) * scale;
    grid.across = (width + grid.side - 1) / grid.side;
    for (int y = 0; y < height; y += grid.side) {
        for (int x = 0; x < width; x += grid.side) {
            grid.areas.push_back(
                {x, y, std::min(x + grid.side, width), std::min(y + grid.side, height)});
        }
    }
    return grid;
}

PaneGrid OnePane(int width, int height) {
    return {std::max(width, height), 1, {{0, 0, width, height}}};
}
