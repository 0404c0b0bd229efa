// The frame loop for a window whose size its owner decides: a screen saver's
// child, which the daemon resizes on a screen change.
#pragma once

#include "app/saver_settings.h"
#include "platform/win32.h"

// Runs the frame loop in `window` until g_running is cleared; whenever its
// client area has a new size, the next frames are composed at that size. The
// frames look and follow each other as `settings` say. False, at once, where
// the drawing surfaces for the window cannot be made (a process out of GDI
// objects, a window too large for the memory), at its start or at a new
// size: the window would stay black.
bool RunFramesFollowingSize(HWND window, const SaverSettings& settings);
