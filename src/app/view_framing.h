// Where the view looks and how far it zooms: it follows the bodies' mean
// position and zooms out as they spread, in on them as they gather. Pure
// arithmetic, free of any platform.
#pragma once

#include <vector>

#include "render/view_frame.h"
#include "sim/simulation.h"

struct ViewFraming {
    ViewFrame view;
    double spread;  // world units from the centre to the farthest body
};

// A system whose farthest body is more than this far from the centre has
// flown apart and is replaced by a fresh one.
inline constexpr double kFlownApartSpread = 6000.0;

ViewFraming ComputeViewFrame(const std::vector<Body>& bodies, int width, int height);

bool HasFlownApart(double spread);
