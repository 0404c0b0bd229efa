#include "render/disc_placement.h"

#include <cmath>

// Each line is one rounded double operation, in the order that fixes the last
// bit; the conversions truncate towards zero, so -0.5 lands in column 0.
DiscPlacement PlaceDisc(const Body& body, const ViewFrame& view, std::int32_t width,
                        std::int32_t height, double discScale) {
    const double halfWidth = static_cast<double>(width) * 0.5;
    const double halfHeight = static_cast<double>(height) * 0.5;

    const double offsetX = (body.x - view.centerX) * view.scale;
    const double offsetY = (body.y - view.centerY) * view.scale;

    // The radius grows with the square root of the mass: the disc's area with
    // the mass. Scale first, then 1.5; the other order can round differently.
    // The chosen size multiplies last: by 1.0 it changes no bit.
    const double radius = ((std::sqrt(body.mass) * view.scale) * 1.5) * discScale;
    std::int32_t whole = static_cast<std::int32_t>(radius);
    if (whole < 2) {
        whole = 2;
    }
    return DiscPlacement{static_cast<std::int32_t>(offsetX + halfWidth),
                         static_cast<std::int32_t>(offsetY + halfHeight), whole};
}
