// One pass of the frames, apart from the messages: ten simulation steps, the
// framing, then a drawn frame or, for a system that flew apart, a fresh one.
// It draws through GDI alone, so it runs on memory contexts as on a window.
#pragma once

#include <optional>

#include "render/renderer.h"

// The pass's steps of the simulation (0.01 simulated time each).
inline constexpr int kStepsPerPass = 10;

enum class PassEnd {
    Drawn,      // a frame was drawn; the loop pauses before the next pass
    Restarted,  // the system flew apart and was replaced; nothing was drawn
};

// The screen a pass frames the bodies for. Left at zero, it is the surfaces'
// own size: the program, and a saver whose window covers the monitor. A
// screen saver's preview gives the monitor's size, and the pass shows the
// full-screen frame in miniature (MiniatureView).
struct FramedScreen {
    int width = 0;
    int height = 0;
};

// The steps and the framing of one pass on surfaces of width x height: the
// view to draw, or none where the system flew apart and a fresh one replaced
// it. (The benchmarks time the frame that follows on its own.) `discScale`
// is the discs' size against the program's, which the framing leaves room for.
std::optional<ViewFrame> StepAndFrame(int width, int height, FramedScreen screen = {},
                                      double discScale = 1.0);

// The steps, the framing and the frame (or the fresh system) of one pass:
// the program's whole frame, or with `trails` a screen saver's, faded and
// copied only where the trails can still change, in the look its settings
// chose.
PassEnd StepAndDraw(const RenderSurfaces& surfaces, TrailExtent* trails = nullptr,
                    FramedScreen screen = {}, const FrameLook& look = {});
