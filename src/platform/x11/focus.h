// The keyboard focus on X, given back (focus.cpp).
#pragma once

#include "platform/win32.h"

// Notes where the keyboard focus is before the window takes it, and hands it
// back from there when the window goes (or the process ends) with the focus
// still on it: without a window manager nobody else would, and the keyboard
// would go nowhere. Nothing on displays other than X.
void RememberFocus(HWND window);
void HandBackFocus(HWND window);
