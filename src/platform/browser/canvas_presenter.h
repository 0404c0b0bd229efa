// A window's pixels on the page's canvas: the window's surface draws XRGB
// into memory of ours, and a present converts the rows of its rectangles to
// the canvas's RGBA bytes, kept beside them, and puts only those rectangles
// on the canvas.
#pragma once

#include "platform/window/display_driver.h"

// False where a surface of that size cannot be had.
bool AttachCanvas(int width, int height, Presentation& presentation);
