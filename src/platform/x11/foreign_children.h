// Windows of other X clients as parents of ours, as the X backend offers them
// (foreign_window.cpp): watching a parent for its size and its end, making a
// child in it, and the parent's end told back to the window part
// (ForeignWindowDestroyed). The table of parents is the window part's.
#pragma once

#include <X11/Xlib.h>

#include <string>

struct X11Window;

// Opens the backend's own X connection (once) and watches the window `id`
// on it; false, with the reason, where there is no display or no such window.
bool WatchForeignWindow(unsigned long id, std::string& error);
// The root window of the screen DISPLAY names.
bool ForeignRootWindow(unsigned long& id, std::string& error);
bool ForeignWindowSize(unsigned long id, int& width, int& height);

// A new X child covering (x, y, width, height) of `parent`, or the root
// itself where `parent` is the root; `ours` says whether it is ours to map
// and destroy.
Window MakeX11Child(unsigned long parent, int x, int y, int width, int height, bool& ours);
// Destroys a child that nothing took up (its making failed further on).
void DropX11Child(Window child, bool ours);
// The X side of a child, once `display` (SDL's connection) took it up: its
// size and exposure come there, its input goes on to the parent's owner.
X11Window* AdoptX11Child(Display* display, Window child, unsigned long parent, bool ours);
// Maps it within its parent, and nothing else: no raising, no keyboard.
void MapX11Child(const X11Window& child);
// The child's end (ReleaseX11Window), once its other users let go of it.
void ForgetX11Child(X11Window& child);

// Takes in what the parents' owners did: resizes and destruction.
void PumpForeignEvents();
