// The procedure of the full-screen saver's window (quorandel.scr /s): any
// sign of the user ends it, as Windows expects of a screen saver.
#pragma once

#include "platform/win32.h"

// Where the pointer was when the saver started: moves that stay within a
// few pixels of it end nothing (Windows sends WM_MOUSEMOVE without motion).
void WatchPointerFrom(POINT start);

// Ends the saver (the run flag cleared, a quit message posted) on a key
// press, a mouse button, a pointer move away from the start, and the loss of
// activation. Hides the cursor over the window. Swallows SC_SCREENSAVE, so
// that no saver starts over this one. A repaint or a change of display has
// the next frame copied whole.
LRESULT CALLBACK SaverFullScreenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
