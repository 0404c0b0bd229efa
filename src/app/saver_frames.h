// The frame loop for a window whose size its owner decides: a screen saver's
// child, which the daemon resizes on a screen change.
#pragma once

#include "app/frame_pass.h"
#include "app/saver_settings.h"
#include "platform/win32.h"

// What a saver's window of `width` x `height` shows on a monitor of
// `monitor`'s size: where it is as large as the monitor both ways, it is
// full screen, framed at its own size as the program frames its window; a
// window smaller either way is a preview, showing the monitor's full-screen
// frame in miniature.
FramedScreen SaverFraming(const FramedScreen& monitor, int width, int height);

// Runs the frame loop in `window` until g_running is cleared; whenever its
// client area has a new size, the next frames are composed at that size,
// framed for the monitor the window is on then (SaverFraming). The frames
// look and follow each other as `settings` say. False, at once, where the
// drawing surfaces for the window cannot be made (a process out of GDI
// objects, a window too large for the memory), at its start or at a new
// size: the window would stay black.
bool RunFramesFollowingSize(HWND window, const SaverSettings& settings);
