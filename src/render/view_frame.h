// Where the view looks and how far it is zoomed, for one frame.
#pragma once

struct ViewFrame {
    double centerX;  // world units
    double centerY;  // world units
    double scale;    // pixels per world unit
};
