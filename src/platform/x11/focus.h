// The keyboard focus on X, given back (focus.cpp).
#pragma once

struct X11Window;

// Notes where the keyboard focus is before the window takes it, and hands it
// back from there when the window goes (or the process ends) with the focus
// still on it: without a window manager nobody else would, and the keyboard
// would go nowhere.
void RememberFocus(X11Window& window);
void HandBackFocus(X11Window& window);
