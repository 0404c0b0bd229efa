/*
 * Gives the frame-loop tests a window with drawing surfaces and a known start, and reads results
 * back from pixels and from the message queue. SetUp brings the surfaces, the run flag and the
 * three bodies to the same state before each test. A test can take the expected bodies from
 * AfterSteps before it runs the loop, then hand them to ShowsDiscsOf, which works out where a
 * frame puts each disc and looks at that pixel. The bodies and the run flag are globals shared
 * with the program.
 */
#include "app_test_window.h"

#include <cstdio>
#include <string>

#include "app/frame_loop.h"
#include "app/view_framing.h"
#include "app/window_proc.h"
#include "harness/sim_expect.h"
#include "render/disc_placement.h"

namespace {

// Whether a disc drawn after body i's covers the centre of body i's disc.
bool CoveredByLaterDisc(const std::vector<Body>& bodies, std::size_t i, const ViewFrame& view,
                        const DiscPlacement& disc) {
    // Takes the bodies as drawn in index order, so that only a later one can hide this centre.
    // Squares are compared, which needs no root: centres 3 and 4 pixels apart with a radius of 5
    // give 25 <= 25, covered, as the rim counts.
    for (std::size_t later = i + 1; later < bodies.size(); ++later) {
        const DiscPlacement over =
            PlaceDisc(bodies[later], view, AppWindowTest::kWidth, AppWindowTest::kHeight);
        const int dx = disc.screenX - over.screenX;
        const int dy = disc.screenY - over.screenY;
        if (dx * dx + dy * dy <= over.radius * over.radius) {
            return true;
        }
    }
    return false;
}

}  // namespace

AppWindowTest::AppWindowTest() : WindowTest(kWidth, kHeight, WndProc, WS_POPUP) {}

HWND AppWindowTest::MakeWindow() {
    return CreateTestWindow(kWidth, kHeight, WS_POPUP);
}

void AppWindowTest::SetUp() {
    WindowTest::SetUp();
    ASSERT_NE(window_, nullptr);
    surfaces = CreateRenderSurfaces(window_, kWidth, kHeight);
    // What the window's creation queued or sent must go first, or a test would find those messages
    // among its own in g_procedureCalls.
    DrainMessages();
    g_procedureCalls.clear();
    g_running = true;
    const RECT whole = {0, 0, kWidth, kHeight};
    FillRect(surfaces.backDC, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    PlaceBodies({{300.0, -100.0, 0.0, 0.0, 0.0},
                 {300.0, 100.0, 0.0, 0.0, 0.0},
                 {300.0, 0.0, 100.0, 0.0, 0.0}});
}

std::vector<Body> AppWindowTest::AfterSteps(int steps) {
    const std::vector<Body> saved = g_bodies;
    for (int i = 0; i < steps; ++i) {
        StepSimulation();
    }
    std::vector<Body> stepped = g_bodies;
    g_bodies = saved;
    return stepped;
}

void AppWindowTest::TearDown() {
    // The surfaces were made for this window, so they go before the base class ends it.
    ReleaseRenderSurfaces(surfaces);
    WindowTest::TearDown();
    // The window's end cleared it: the flag as the program's start finds it,
    // for the tests that follow in this process.
    g_running = true;
}

testing::AssertionResult AppWindowTest::ShowsDiscsOf(const std::vector<Body>& bodies) const {
    const ViewFrame view = ComputeViewFrame(bodies, kWidth, kHeight).view;
    std::string missing;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const Body& body = bodies[i];
        const DiscPlacement disc = PlaceDisc(body, view, kWidth, kHeight);
        if (CoveredByLaterDisc(bodies, i, view, disc)) {
            continue;
        }
        // Outside the bitmap GetPixel gives CLR_INVALID, which is no 0x00BBGGRR colour, so a
        // centre off the buffer counts as missing.
        const COLORREF shown = GetPixel(surfaces.backDC, disc.screenX, disc.screenY);
        if (shown != body.color) {
            char text[96];
            std::snprintf(text, sizeof text, "\n  at (%d, %d): 0x%06lx, expected 0x%06lx",
                          static_cast<int>(disc.screenX), static_cast<int>(disc.screenY),
                          static_cast<unsigned long>(shown),
                          static_cast<unsigned long>(body.color));
            missing += text;
        }
    }
    if (missing.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the back buffer lacks discs:" << missing;
}

testing::AssertionResult AppWindowTest::BackBufferIsBlack() const {
    int drawn = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            drawn += GetPixel(surfaces.backDC, x, y) != 0 ? 1 : 0;
        }
    }
    if (drawn == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << drawn << " pixels of the back buffer are not black";
}

void ExpectRunEnded(bool ends) {
    EXPECT_EQ(g_running, !ends);
    MSG msg;
    // The filter lets only WM_QUIT through, and taking it off the queue keeps it from the next
    // test on this thread.
    const bool quitPosted = PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    EXPECT_EQ(quitPosted, ends);
    if (quitPosted) {
        EXPECT_EQ(msg.wParam, 0u) << "the exit code";
    }
}
