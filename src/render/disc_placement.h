// Where a body's disc goes on the screen and how large it is: pure arithmetic,
// free of any platform.
#pragma once

#include <cstdint>

#include "render/view_frame.h"
#include "sim/simulation.h"

struct DiscPlacement {
    std::int32_t screenX;  // column of the disc's centre
    std::int32_t screenY;  // row of the disc's centre
    std::int32_t radius;   // pixels, never below 2
};

// `discScale` enlarges the disc against the program's (1.0), for a screen
// saver's chosen body size.
DiscPlacement PlaceDisc(const Body& body, const ViewFrame& view, std::int32_t width,
                        std::int32_t height, double discScale = 1.0);
