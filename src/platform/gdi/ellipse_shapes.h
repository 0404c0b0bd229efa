// The rows of the ellipses drawn, kept by the size of their boxes.
//
// An ellipse's rows depend on its box's size alone, not on where the box is
// (ellipse_raster.cpp). The program draws three discs a frame, each at a new
// place but most often at the size it had the frame before, and working out
// a disc's rows (an exact 64-bit test or more for every row) costs more than
// painting them. So the rows of the last few sizes asked for are kept, worked
// out for a box at the origin. Like the rest of the drawing, one thread only.
#pragma once

#include "platform/gdi/ellipse_raster.h"

// Rows of an ellipse in a box at (0, 0); they live until the next call.
struct EllipseShape {
    const EllipseSpan* spans;
    int count;
};

// The rows of Ellipse(0, 0, width, height), top to bottom. Boxes larger than
// any disc the program draws are worked out anew, and only their first
// rowsWanted rows (the rest would lie below the surface), at most 8192.
EllipseShape EllipseShapeOfSize(int width, int height, int rowsWanted);
