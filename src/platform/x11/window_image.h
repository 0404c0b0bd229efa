// The pixels of an X window, presented by us rather than by SDL: an image of
// the window's size in the window's own visual (any TrueColor or DirectColor
// layout), shared with the X server (MIT-SHM, a segment only this user may
// touch) where the server allows it, sent in the requests where it does not.
//
// A frame goes as one put per changed rectangle and no round trip: the last
// put of a present asks the server for a completion event, and the image is
// written again only once that came back, so the server never reads a frame
// half overwritten and the pass never waits for the server. The puts and
// their completions travel on a connection of the image's own, since SDL's
// event pump would take and drop completion events on SDL's.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/gdi/pixel_layout.h"
#include "platform/gdi/surface.h"

struct X11WindowImage;

// Where the image keeps its pixels, in what layout.
struct ImagePixels {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;  // bytes from one row to the next
    PixelLayout layout;
};

// An image as large as the window `window` of `display`, or nullptr where
// its visual is none this can fill.
X11WindowImage* CreateX11WindowImage(Display* display, Window window, int width, int height);
void DestroyX11WindowImage(X11WindowImage* image);

ImagePixels PixelsOf(const X11WindowImage& image);

// Whether the image may be written: the server has finished reading what the
// last present put. Takes in what the server sent, without waiting for it.
bool X11WindowImageWritable(X11WindowImage& image);

// Shows those rectangles of the image on its window.
void PutX11WindowImage(X11WindowImage& image, const PixelRect* rects, int count);
