// A VNC desktop (Xvnc) of several monitors, laid out as a viewer asks for
// them, with RandR's outputs showing each and one of them the primary.
#pragma once

#include <gtest/gtest.h>
// After GoogleTest, whose names Xlib's macros (None, Bool) would replace.
#include <X11/extensions/Xrandr.h>

#include <vector>

#include "harness/rfb_client.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

// The RandR output whose CRTC shows `monitor`, or None.
RROutput OutputShowing(Display* display, const WindowBox& monitor);

// Asks, through `viewer` (connected to the screen), for a screen of `width`
// x `height` made of `monitors`, waits until RandR has an output showing
// each, and makes monitors[primary] the primary one (none for -1).
testing::AssertionResult LayOutMonitors(VirtualScreen& screen, RfbClient& viewer, int width,
                                        int height, const std::vector<WindowBox>& monitors,
                                        int primary);
