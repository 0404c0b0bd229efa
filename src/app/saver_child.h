// The screen saver inside a window someone else owns: the preview pane of
// the Windows settings (quorandel.scr /p), and the XScreenSaver daemon's
// window or its settings' preview on Linux. The same few steps on both.
#pragma once

#include "app/saver_settings.h"
#include "platform/win32.h"

// The procedure of the child: its destruction ends the saver (the parent's
// owner destroyed the parent, or asked the process to end); input is the
// owner's and ends nothing. A repaint or a change of display has the next
// frame copied whole.
LRESULT CALLBACK SaverChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// How a saver's run inside another's window ended.
enum class SaverEnd {
    Ended,       // the child was destroyed, or the parent went before it began
    NoChild,     // no child could be made in the parent
    NoSurfaces,  // nor the drawing surfaces for the child: it would stay black
};

// Makes a visible child window of class "q-orb" covering the parent's client
// area, and runs the animation in it, as `settings` say, until the child is
// destroyed.
SaverEnd RunSaverInside(HINSTANCE instance, HWND parent, const SaverSettings& settings);
