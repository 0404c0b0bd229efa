// What a test does on the X display as a user or a window manager would:
// find the program's window, look at the screen and the cursor, press a key,
// ask the window to close.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <vector>

#include "harness/frame_analysis.h"

// The top-level window showing this title (WM_NAME or _NET_WM_NAME) and
// mapped, other than `other`, if there is one.
std::optional<Window> FindViewableWindow(Display* display, const std::string& title,
                                         Window other = None);

struct WindowBox {
    int x;  // on the root window
    int y;
    int width;
    int height;
};

WindowBox BoxOf(Display* display, Window window);

// The one child of `window` (a screen saver's in its host), or 0 when it has
// none or several.
Window OnlyChildOf(Display* display, Window window);

// Whether the window exists and is mapped and shown.
bool IsShown(Display* display, Window window);

// The children of `window` that are mapped and shown, bottom first.
std::vector<Window> ViewableChildrenOf(Display* display, Window window);

// The class of the window's WM_CLASS, by which desktops tie it to its launcher.
std::string ClassOf(Display* display, Window window);

// Whether the window asks for WM_DELETE_WINDOW, so that a window manager
// sends it a close request instead of killing it.
bool TakesCloseRequests(Display* display, Window window);

Screenshot TakeScreenshot(Display* display);

// What the screen shows in `area` (on the root window).
Screenshot TakeScreenshotOf(Display* display, const WindowBox& area);

// Moves the pointer to (x, y) of the window, and tells whether the cursor
// shown there now is fully transparent.
bool CursorHiddenAt(Display* display, Window window, int x, int y);

// Gives the window the keyboard.
void GiveFocus(Display* display, Window window);

// Where the keyboard goes: a window, PointerRoot or None.
Window FocusOf(Display* display);

// Presses and releases Escape.
void PressEscape(Display* display);

// Presses and releases a key, as a user at the keyboard does.
void PressKey(Display* display, KeySym key);

// Moves the pointer to (x, y) of the screen, as the mouse does.
void MovePointerTo(Display* display, int x, int y);

// Presses and releases the left mouse button where the pointer is.
void ClickLeftButton(Display* display);

// Sends the close request a window manager sends when the user closes the window.
void RequestClose(Display* display, Window window);
