// The pixels of GDI's Ellipse, as rows of outline and fill.
//
// Circles (square boxes) come out pixel for pixel as GDI draws them; the
// differential test around tests/platform/gdi/ellipse_probe.cpp holds us to that.
// Boxes that are not square get the same construction stretched to the box: a
// sensible inscribed ellipse, close to GDI's but not always the same pixels.
#pragma once

// One row of an Ellipse, in surface coordinates, unclipped. The pen's outline
// covers [outerLeft, innerLeft) and [innerRight, outerRight); the brush fills
// [innerLeft, innerRight). Rows of only outline have innerLeft == innerRight.
struct EllipseSpan {
    int y;
    int outerLeft;
    int innerLeft;
    int innerRight;
    int outerRight;
};

// The rows of Ellipse(left, top, right, bottom), top to bottom; returns how
// many it wrote, at most maxSpans. As in GDI, the box leaves out its right
// column and bottom row, and swapped corners are put in order. Boxes wider or
// taller than kEllipseMaxSide pixels draw nothing.
int EllipseSpans(int left, int top, int right, int bottom, EllipseSpan* spans, int maxSpans);

// The widest and tallest box EllipseSpans draws: the products of its exact
// integer test stay within 64 bits up to this size.
inline constexpr int kEllipseMaxSide = 1 << 15;
