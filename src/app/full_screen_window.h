// The window of the full-screen forms, the program's and quorandel.scr /s: a
// top-most borderless window of class "q-orb" over the screen, the cursor
// hidden.
#pragma once

#include "platform/win32.h"

// Registers the class with `proc`, opens the window over `area` (screen
// coordinates), shows it with `showCommand` and hides the cursor. When the
// window cannot be made, a message box says so and the result is NULL:
// without its window the program could be neither seen nor ended.
HWND OpenFullScreenWindow(HINSTANCE instance, WNDPROC proc, const RECT& area, int showCommand);
