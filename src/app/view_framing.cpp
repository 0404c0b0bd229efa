#include "app/view_framing.h"

#include <algorithm>
#include <cmath>

namespace {

// Each body adds a third of its coordinates: the centre of the three bodies,
// with every coordinate divided before it is added, which fixes the last bit.
constexpr double kBodyShare = 3.0;

// The farthest body sits at half the screen's shorter side; the zoom stays
// within these bounds, so a close pair is not blown up and a wide system
// does not shrink to dots.
constexpr double kMinScale = 0.1;
constexpr double kMaxScale = 1.5;

}  // namespace

ViewFraming ComputeViewFrame(const std::vector<Body>& bodies, int width, int height,
                             double discScale) {
    double centerX = 0.0;
    double centerY = 0.0;
    for (const Body& body : bodies) {
        centerX += body.x / kBodyShare;
        centerY += body.y / kBodyShare;
    }

    double spread = 0.0;
    for (const Body& body : bodies) {
        const double distance =
            std::sqrt(std::pow(body.y - centerY, 2.0) + std::pow(body.x - centerX, 2.0));
        spread = std::max(spread, distance);
    }

    // What a larger disc adds to the heaviest body's radius, in world units
    // (PlaceDisc's radius is 1.5 sqrt(mass) of them): none at the program's
    // size, which then frames as it always has.
    double heaviest = 0.0;
    for (const Body& body : bodies) {
        heaviest = std::max(heaviest, body.mass);
    }
    const double discRoom = (discScale - 1.0) * (std::sqrt(heaviest) * 1.5);

    // Bodies all in one point give an infinite zoom, which the upper bound takes.
    double scale = static_cast<double>(std::min(width, height)) * 0.5 / (spread + discRoom);
    if (scale < kMinScale) {
        scale = kMinScale;
    }
    if (scale > kMaxScale) {
        scale = kMaxScale;
    }
    return ViewFraming{ViewFrame{centerX, centerY, scale}, spread};
}

bool HasFlownApart(double spread) {
    return spread > kFlownApartSpread;
}

ViewFrame MiniatureView(const ViewFrame& fullScreen, int screenWidth, int screenHeight,
                        int paneWidth, int paneHeight) {
    const double across = static_cast<double>(paneWidth) / static_cast<double>(screenWidth);
    const double down = static_cast<double>(paneHeight) / static_cast<double>(screenHeight);
    return ViewFrame{fullScreen.centerX, fullScreen.centerY,
                     fullScreen.scale * std::min(across, down)};
}
