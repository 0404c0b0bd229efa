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

// `discScale` is a screen saver's body size against the program's (1.0): the
// zoom leaves room for the heaviest body's larger disc, so that the farthest
// disc reaches out of the screen no farther than at the program's size.
ViewFraming ComputeViewFrame(const std::vector<Body>& bodies, int width, int height,
                             double discScale = 1.0);

bool HasFlownApart(double spread);

// A screen saver's preview shows in miniature what the saver shows full
// screen on the monitor: the same bodies framed for the whole screen, then
// scaled by one factor so that the whole screen's frame fits the pane,
// letterboxed (nothing of the full-screen frame is cut off; the bars are
// black, as the pane around the frame is). Its centre stays the pane's middle,
// and a disc is never drawn smaller than PlaceDisc's least radius of 2, so
// each body stays a visible dot however small the pane.
ViewFrame MiniatureView(const ViewFrame& fullScreen, int screenWidth, int screenHeight,
                        int paneWidth, int paneHeight);
