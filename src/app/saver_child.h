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

// Makes a visible child window of class "q-orb" covering the parent's client
// area, and runs the animation in it, as `settings` say, until the child is
// destroyed. Returns
// the exit code: 0, or 1 when no child could be made in `parent` (0 when
// the parent itself went meanwhile).
int RunSaverInside(HINSTANCE instance, HWND parent, const SaverSettings& settings);
