// The pixels of GDI's Ellipse, as rows of outline and fill.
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
// many it wrote, at most maxSpans.
int EllipseSpans(int left, int top, int right, int bottom, EllipseSpan* spans, int maxSpans);
