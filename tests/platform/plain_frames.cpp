/*
 * Draws frames the direct way, pixel by pixel into plain arrays, as the reference for frames drawn
 * on device contexts. Each frame fades what the last one left in the back array, so both sides
 * must draw the same frames in the same order from black.
 */
#include "plain_frames.h"

#include <algorithm>

#include "platform/gdi/blend.h"
#include "platform/gdi/ellipse_raster.h"
#include "render/disc_placement.h"
#include "render/renderer.h"

PlainRenderer::PlainRenderer(int w, int h)
    : width(w), height(h), back(static_cast<std::size_t>(w) * h, 0), window(back) {}

// Clips columns only, so the caller must pass a row inside the surface. The right end is
// exclusive: -3 to 2 paints columns 0 and 1.
void PlainRenderer::Fill(int y, int left, int right, std::uint32_t color) {
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
        back[static_cast<std::size_t>(y) * width + x] = color;
    }
}

void PlainRenderer::Frame(const std::vector<Body>& bodies, const ViewFrame& view) {
    for (std::uint32_t& pixel : back) {
        std::uint32_t faded = 0;
        // Shifts 0, 8 and 16 fade the three colour channels; the top byte stays zero.
        for (int shift = 0; shift < 24; shift += 8) {
            faded |= BlendChannel(0, (pixel >> shift) & 0xFFu, fadeBlend.SourceConstantAlpha)
                     << shift;
        }
        pixel = faded;
    }
    EllipseSpan spans[128];
    for (const Body& body : bodies) {
        const DiscPlacement disc = PlaceDisc(body, view, width, height);
        const int count = EllipseSpans(disc.screenX - disc.radius, disc.screenY - disc.radius,
                                       disc.screenX + disc.radius, disc.screenY + disc.radius,
                                       spans, 128);
        for (int i = 0; i < count; ++i) {
            const EllipseSpan& span = spans[i];
            // Fill would index outside the array for such a row.
            if (span.y < 0 || span.y >= height) {
                continue;
            }
            Fill(span.y, span.outerLeft, span.innerLeft, 0);
            Fill(span.y, span.innerLeft, span.innerRight, body.color);
            Fill(span.y, span.innerRight, span.outerRight, 0);
        }
    }
    // Copied only once every disc is drawn; back stays for the next fade.
    window = back;
}

// Returns the first mismatch in row order as y * width + x, or -1 if none: at width 320, (5, 2)
// gives 645.
long FirstDifference(HDC dc, const std::vector<std::uint32_t>& expected, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) != expected[static_cast<std::size_t>(y) * width + x]) {
                return static_cast<long>(y) * width + x;
            }
        }
    }
    return -1;
}

void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " seed " << c.seed;
}
