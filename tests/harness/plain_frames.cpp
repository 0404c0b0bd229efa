/*
 * Draws the expected picture in ordinary memory and checks a renderer's device contexts against
 * it, pixel by pixel. Each frame fades the back buffer, fills the discs row by row and copies the
 * whole buffer to the window picture. The back buffer carries over from frame to frame, which is
 * how trails build up, so the plain side has to advance once for each frame the tested side draws.
 */
#include "harness/plain_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/view_framing.h"

#include "platform/gdi/blend.h"
#include "platform/gdi/ellipse_raster.h"
#include "render/disc_placement.h"

PlainRenderer::PlainRenderer(int w, int h)
    : width(w), height(h), back(static_cast<std::size_t>(w) * h, 0), window(back) {}

// Clips columns only: y must already lie inside the picture, which Frame checks for each span.
void PlainRenderer::Fill(int y, int left, int right, std::uint32_t color) {
    for (int x = std::max(left, 0); x < std::min(right, width); ++x) {
        back[static_cast<std::size_t>(y) * width + x] = color;
    }
}

void PlainRenderer::Frame(const std::vector<Body>& bodies, const ViewFrame& view) {
    for (std::uint32_t& pixel : back) {
        std::uint32_t faded = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            faded |= BlendChannel(0, (pixel >> shift) & 0xFFu, fadeBlend.SourceConstantAlpha)
                     << shift;
        }
        pixel = faded;
    }
    EllipseSpan spans[128];
    for (const Body& body : bodies) {
        const DiscPlacement disc = PlaceDisc(body, view, width, height);
        const int count =
            EllipseSpans(disc.screenX - disc.radius, disc.screenY - disc.radius,
                         disc.screenX + disc.radius, disc.screenY + disc.radius, spans, 128);
        for (int i = 0; i < count; ++i) {
            const EllipseSpan& span = spans[i];
            if (span.y < 0 || span.y >= height) {
                continue;
            }
            // The strips between the outer and inner edges are painted black rather than skipped,
            // so a disc cuts its outline out of trails and of discs drawn before it.
            Fill(span.y, span.outerLeft, span.innerLeft, 0);
            Fill(span.y, span.innerLeft, span.innerRight, body.color);
            Fill(span.y, span.innerRight, span.outerRight, 0);
        }
    }
    window = back;
}

long FirstDifference(HDC dc, const std::vector<std::uint32_t>& expected, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetPixel(dc, x, y) != expected[static_cast<std::size_t>(y) * width + x]) {
                // A row-major index: at width 333, pixel (34, 2) gives 700, which the failure
                // messages split again with % and /.
                return static_cast<long>(y) * width + x;
            }
        }
    }
    return -1;
}

void PrintTo(const IdentityCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << " seed " << c.seed;
}

void ExpectPlainFrames(const IdentityCase& c, const RenderSurfaces& surfaces,
                       PassEnd (*pass)(const RenderSurfaces&)) {
    std::srand(c.seed);
    ResetBodies();
    PlainRenderer plain(c.width, c.height);
    int drawn = 0;
    int restarts = 0;
    for (int i = 0; i < 2500; ++i) {
        if (pass(surfaces) == PassEnd::Restarted) {
            ++restarts;
            // The plain picture advances only with drawn frames, so a restart leaves it as it was.
            continue;
        }
        ++drawn;
        // g_bodies is read after the pass, so the plain frame uses the positions the pass left
        // behind.
        plain.Frame(g_bodies, ComputeViewFrame(g_bodies, c.width, c.height).view);
        const long back = FirstDifference(surfaces.backDC, plain.back, c.width, c.height);
        ASSERT_EQ(back, -1) << "back buffer differs after pass " << i << " at (" << back % c.width
                            << ", " << back / c.width << ")";
        const long shown = FirstDifference(surfaces.windowDC, plain.window, c.width, c.height);
        ASSERT_EQ(shown, -1) << "window differs after pass " << i << " at (" << shown % c.width
                             << ", " << shown / c.width << ")";
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_GT(restarts, 0);
}
