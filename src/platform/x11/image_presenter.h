// A window's pixels on X, presented through an X image of ours
// (window_image.h). Where its layout is our XRGB (24- and 32-bit screens in
// RGB order) the window's surface draws straight into it; otherwise (BGR,
// 16, 15 and 30 bits) our pixels are kept in a shadow and the rows a
// present shows are converted into the image on their way.
#pragma once

#include "platform/window/display_driver.h"

struct X11Window;

// Attaches the window's pixels, width x height; false where its visual is
// none this can fill or the server refuses another connection.
bool AttachX11Image(const X11Window& window, int width, int height, Presentation& presentation);
