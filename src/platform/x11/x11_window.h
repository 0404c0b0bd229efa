// The X backend's side of a window of the layer that is on X, behind a
// pointer of its own: made on whatever connection made the X window (SDL's),
// handed back when the window goes.
#pragma once

#include <X11/Xlib.h>

#include <string>

struct X11Window;

// A top-level window of ours, made on `display`.
X11Window* AdoptX11Window(Display* display, Window window);
// Forgets it; a child's X window of ours is destroyed, unless its parent
// went with it already.
void ReleaseX11Window(X11Window* window);

// Window managers and desktops know a window by its X11 class: `className`
// serves as both its instance and class names.
void SetX11Class(X11Window& window, const std::string& className);

// What the window shows where none of the program's pixels are: black, as
// the program's own background is, never the server's default of whatever
// was on the screen there (a white desktop, say) when the window grows past
// the picture the program draws or the server repaints it.
void GiveBlackBackground(X11Window& window);
