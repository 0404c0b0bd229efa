// Windows of other X clients as parents of ours: the one extension of the
// layer beyond Win32, for the Linux screen saver, which draws inside a window
// that the screen saver daemon (or its settings' preview pane) owns.
//
// A wrapped window is a parent HWND and nothing more: CreateWindowExW with
// WS_CHILD and it as the parent makes a child X window covering it, which
// follows its size when its owner resizes it, and is destroyed, with
// WM_DESTROY to its procedure, when the owner destroys it. GetClientRect
// gives its size. Nothing else of the API takes it.
#pragma once

#include <string>

#include "platform/win32.h"

// The window with this X id on the display DISPLAY names, or NULL with the
// reason in `error` (no X display, or no such window there).
HWND WrapForeignWindow(unsigned long xid, std::string& error);

// The root window of the screen DISPLAY names. A child of it covers it by
// drawing on the root itself: a window of our own there would be a top-level
// window, which a screen saver's hack must never map.
HWND WrapRootWindow(std::string& error);
