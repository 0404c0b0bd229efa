// Provisional rasterisation until the measured one lands.
#include "platform/ellipse_raster.h"

#include <cmath>

int EllipseSpans(int left, int top, int right, int bottom, EllipseSpan* spans, int maxSpans) {
    const int width = right - left;
    const int height = bottom - top;
    // An empty or reversed box has no rows; leaving here also keeps ry above zero for the division
    // below.
    if (width <= 0 || height <= 0) {
        return 0;
    }
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    int count = 0;
    for (int row = 0; row < height && count < maxSpans; ++row) {
        const double dy = (row + 0.5 - ry) / ry;
        const double half = rx * std::sqrt(std::fmax(0.0, 1.0 - dy * dy));
        const int outer = static_cast<int>(std::lround(rx - half));
        // In a 4 by 4 box at left 0, row 0 has half 1.32, outer 1 and inner 2: outline on pixels 1
        // and 2, no fill.
        const int inner = row == 0 || row == height - 1 ? width / 2 : outer + 1;
        spans[count++] = {top + row, left + outer, left + inner, right - inner, right - outer};
    }
    return count;
}
