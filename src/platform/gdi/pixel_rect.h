// A rectangle of a surface's pixels, as the drawing, the map of changes and
// the presents pass them.
#pragma once

#include <algorithm>

struct PixelRect {
    int left;
    int top;
    int right;   // exclusive
    int bottom;  // exclusive
};

inline bool IsEmpty(const PixelRect& rect) {
    return rect.left >= rect.right || rect.top >= rect.bottom;
}
// The part two rectangles share; empty when they share none.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
