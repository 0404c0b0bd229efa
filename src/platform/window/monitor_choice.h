// Which monitor a window is on, as MonitorFromWindow answers it: the one its
// rectangle overlaps most; where it overlaps none, the nearest one, the
// primary one or none, as the caller asks. Pure arithmetic, free of any
// display.
#pragma once

#include <vector>

#include "platform/win32.h"

enum class NoOverlap { None, Primary, Nearest };

// The index in `monitors` of the monitor for `window`, or -1 for none;
// `primary` is the primary monitor's index. Of monitors that overlap the
// window as much, or lie as near it, the first listed is taken.
int ChooseMonitor(const std::vector<RECT>& monitors, int primary, const RECT& window,
                  NoOverlap fallback);
