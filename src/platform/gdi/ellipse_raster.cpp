// Which pixels Ellipse paints, worked out from what GDI paints.
//
// GDI's shape, as measured: a pixel belongs to the ellipse when the midpoint of
// one of its two edges that face the centre lines (the edge towards the
// vertical centre line, or the edge towards the horizontal one) lies strictly
// inside the ellipse through the centres of the box's outermost pixels. For a
// circle of radius r (a box 2r on a side), counting i columns and j rows out
// from the centre (0 for the two middle columns and rows), that is
//     i*i + j*j + min(i, j) < r*(r - 1).
// The pen's outline is every pixel of the shape with a side neighbour outside
// it; the brush fills the rest. Boxes two pixels thin or thinner are all
// outline, except a box of one pixel, which paints nothing, as in GDI.
//
// Everything is exact integer arithmetic in doubled coordinates, where the
// centre of pixel x lies at 2x + 1, so the result does not depend on where
// the box is, only on its size.
#include "platform/gdi/ellipse_raster.h"

#include <algorithm>
#include <cstdint>

namespace {

using Wide = std::int64_t;

struct Box {
    Wide left;
    Wide top;
    Wide right;
    Wide bottom;
};

// The ellipse in doubled coordinates.
struct Shape {
    Box box;
    Wide centreX;       // left + right
    Wide centreY;       // top + bottom
    Wide axisXSquared;  // (width - 1)^2: the doubled horizontal semi-axis, squared
    Wide axisYSquared;  // (height - 1)^2
    bool thin;          // two pixels or fewer across or down: all outline
};

// A run of pixels [left, right) on one row; empty when left >= right.
struct Run {
    Wide left;
    Wide right;
};

// Whether the pixel whose centre lies dx and dy half pixels (both >= 0) from
// the ellipse's centre belongs to it.
bool Covers(const Shape& shape, Wide dx, Wide dy) {
    // The pixel's edges towards the vertical and the horizontal centre line;
    // a pixel on a centre line reaches it.
    const Wide edgeX = std::max<Wide>(dx - 1, 0);
    const Wide edgeY = std::max<Wide>(dy - 1, 0);
    const Wide limit = shape.axisXSquared * shape.axisYSquared;
    return edgeX * edgeX * shape.axisYSquared + dy * dy * shape.axisXSquared < limit ||
           dx * dx * shape.axisYSquared + edgeY * edgeY * shape.axisXSquared < limit;
}

// The shape's pixels on row y, which are one run, symmetric about the centre.
// `edge` is the column just past the run's right end on the row before (a
// column left of the centre counts as the centre): from one row to the next
// the end moves by a few columns, so it is found by stepping from there, and
// left there for the next row.
Run RowRun(const Shape& shape, Wide y, Wide& edge) {
    const Box& box = shape.box;
    if (y < box.top || y >= box.bottom) {
        return {0, 0};
    }
    if (shape.thin) {
        return {box.left, box.right};
    }
    const Wide dy = 2 * y + 1 - shape.centreY;
    const Wide absDy = dy < 0 ? -dy : dy;
    const auto covers = [&](Wide column) {
        return Covers(shape, 2 * column + 1 - shape.centreX, absDy);
    };
    // The first column whose centre is at or right of the ellipse's centre
    // (>> rounds down, also for boxes left of the surface); the shape narrows
    // away from the centre, so it holds the row if any column does.
    const Wide first = shape.centreX >> 1;
    if (!covers(first)) {
        return {0, 0};
    }
    Wide uncovered = std::clamp(edge, first + 1, box.right);
    while (uncovered < box.right && covers(uncovered)) {
        ++uncovered;
    }
    while (uncovered - 1 > first && !covers(uncovered - 1)) {
        --uncovered;
    }
    edge = uncovered;
    // Column x mirrors to column centreX - 1 - x.
    return {shape.centreX - uncovered, uncovered};
}

}  // namespace

int EllipseSpans(int left, int top, int right, int bottom, EllipseSpan* spans, int maxSpans) {
    Box box = {std::min(left, right), std::min(top, bottom), std::max(left, right),
               std::max(top, bottom)};
    const Wide width = box.right - box.left;
    const Wide height = box.bottom - box.top;
    if (spans == nullptr || width == 0 || height == 0 || (width == 1 && height == 1) ||
        width > kEllipseMaxSide || height > kEllipseMaxSide) {
        return 0;
    }
    const Shape shape = {box,
                         box.left + box.right,
                         box.top + box.bottom,
                         (width - 1) * (width - 1),
                         (height - 1) * (height - 1),
                         width <= 2 || height <= 2};

    int count = 0;
    Wide edge = box.left;  // taken as the centre: the top row is the narrowest
    Run above = {0, 0};
    Run here = RowRun(shape, box.top, edge);
    for (Wide y = box.top; y < box.bottom && count < maxSpans; ++y) {
        const Run below = RowRun(shape, y + 1, edge);
        if (here.left < here.right) {
            // Filled are the pixels whose four side neighbours are all in the
            // shape: one step in from the row's ends, and within the rows
            // above and below.
            Wide innerLeft = std::max({here.left + 1, above.left, below.left});
            Wide innerRight = std::min({here.right - 1, above.right, below.right});
            if (innerLeft >= innerRight) {
                innerLeft = here.left + (here.right - here.left) / 2;
                innerRight = innerLeft;
            }
            spans[count++] = {static_cast<int>(y), static_cast<int>(here.left),
                              static_cast<int>(innerLeft), static_cast<int>(innerRight),
                              static_cast<int>(here.right)};
        }
        above = here;
        here = below;
    }
    return count;
}
