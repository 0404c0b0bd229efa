// The monitors an X window is on, as MonitorFromWindow needs them: RandR's
// monitors of the window's screen, or the X screen itself where the display
// has several screens (each one monitor) or RandR tells none.
#pragma once

#include <vector>

#include "platform/win32.h"

struct X11Window;

// The monitors of the screen `window` is on, the primary one first (without
// one, the first RandR lists), and the window's own rectangle, all from the
// primary monitor's top-left as on Windows; false where the window is gone.
bool X11WindowMonitors(const X11Window& window, std::vector<RECT>& monitors, RECT& where);
