// The trail renderer on a window: the surfaces it makes, and what a frame does
// to them: the fade, one disc per body where PlaceDisc puts it, later bodies
// over earlier ones, and a window that shows the finished back buffer.
#include "render/renderer.h"

#include "render/disc_placement.h"

#include "harness/test_surface.h"
#include "harness/window_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const ViewFrame kView = {10, -20, 0.75};
const COLORREF kColors[3] = {RGB(255, 100, 50), RGB(50, 150, 255), RGB(255, 255, 200)};
const COLORREF kFadedWhite = Grey(220);

Body BodyAt(double x, double y, double mass, COLORREF color) {
    return Body{mass, x, y, 0.0, 0.0, 0.0, 0.0, color};
}

// Whether two contexts show the same pixels, naming the first that differs.
testing::AssertionResult SamePixels(HDC shown, HDC composed) {
    const std::vector<COLORREF> a = ReadPixels(shown, kWidth, kHeight);
    const std::vector<COLORREF> b = ReadPixels(composed, kWidth, kHeight);
    int differing = 0;
    testing::AssertionResult result = testing::AssertionFailure();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && differing++ == 0) {
            result << "first at (" << i % kWidth << ", " << i / kWidth << "): window " << std::hex
                   << a[i] << ", back buffer " << b[i] << std::dec << "; ";
        }
    }
    if (differing == 0) {
        return testing::AssertionSuccess();
    }
    return result << differing << " pixels differ";
}

// Whether `color` is `original` faded once: each channel within one level of
// c * 220/255 (Wine's GDI rounds, our layer truncates).
bool FadedOnce(COLORREF color, COLORREF original) {
    for (int shift = 0; shift < 24; shift += 8) {
        const double exact = ((original >> shift) & 0xFFu) * 220.0 / 255.0;
        if (std::fabs(static_cast<double>((color >> shift) & 0xFFu) - exact) >= 1.0) {
            return false;
        }
    }
    return true;
}

class RenderFrameTest : public WindowTest {
protected:
    RenderFrameTest() : WindowTest(kWidth, kHeight) {}

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        surfaces_ = CreateRenderSurfaces(window_, kWidth, kHeight);
    }

    // The program keeps its surfaces for its whole life; a test gives them back.
    void TearDown() override {
        for (HDC dc : {surfaces_.backDC, surfaces_.fadeDC}) {
            if (dc == nullptr) {
                continue;
            }
            HBITMAP spare = CreateCompatibleBitmap(dc, 1, 1);
            DeleteObject(SelectObject(dc, spare));
            DeleteDC(dc);
            DeleteObject(spare);
        }
        WindowTest::TearDown();
    }

    // Paints the back buffer white, so that a frame's fade turns it grey and
    // the discs' black outlines stand out against it.
    void WhitenBackBuffer() const {
        FillColor(surfaces_.backDC, {0, 0, kWidth, kHeight}, RGB(255, 255, 255));
    }

    RenderSurfaces surfaces_{};
};

TEST_F(RenderFrameTest, SurfacesAreABlackFadeLayerAndAColourBackBuffer) {
    EXPECT_EQ(surfaces_.width, kWidth);
    EXPECT_EQ(surfaces_.height, kHeight);
    ASSERT_NE(surfaces_.windowDC, nullptr);
    const std::vector<COLORREF> fade = ReadPixels(surfaces_.fadeDC, kWidth, kHeight);
    EXPECT_EQ(std::count(fade.begin(), fade.end(), 0u), static_cast<std::ptrdiff_t>(fade.size()));
    EXPECT_EQ(GetPixel(surfaces_.fadeDC, kWidth - 1, kHeight - 1), 0u);
    EXPECT_EQ(GetPixel(surfaces_.fadeDC, kWidth, 0), CLR_INVALID);

    FillColor(surfaces_.backDC, {0, 0, 4, 4}, RGB(12, 34, 56));
    EXPECT_EQ(GetPixel(surfaces_.backDC, 3, 3), RGB(12, 34, 56));
}

#if defined(_WIN32)
// The program's back buffer is the window's compatible bitmap, in the
// screen's own format; only a saver's is a bitmap whose pixels it reaches.
TEST_F(RenderFrameTest, OnlyASaversBackBufferIsABitmapOfReachablePixels) {
    DIBSECTION section{};
    EXPECT_EQ(GetObject(surfaces_.backBitmap, sizeof(section), &section),
              static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(surfaces_.backPixels, nullptr);

    const RenderSurfaces saver = CreateSaverSurfaces(window_, kWidth, kHeight);
    EXPECT_EQ(GetObject(saver.backBitmap, sizeof(section), &section),
              static_cast<int>(sizeof(DIBSECTION)));
    EXPECT_NE(saver.backPixels, nullptr);
    ReleaseRenderSurfaces(saver);
}
#endif

TEST_F(RenderFrameTest, DrawsEachBodyWhereItIsPlacedInItsColourAndShowsTheFrame) {
    const std::vector<Body> bodies = {BodyAt(-100, 50, 450, kColors[0]),
                                      BodyAt(200, -150, 300, kColors[1]),
                                      BodyAt(-300, -250, 599, kColors[2])};
    // PlaceDisc's boxes for these bodies, worked out by hand: body 0 at
    // (317, 352) radius 23, body 1 at (542, 202) radius 19, body 2 at
    // (167.5, 127.5) truncated, radius 27.
    const RECT boxes[3] = {{294, 329, 340, 375}, {523, 183, 561, 221}, {140, 100, 194, 154}};
    WhitenBackBuffer();
    RenderFrame(surfaces_, bodies, kView);

    EXPECT_EQ(GetPixel(surfaces_.backDC, 700, 550), kFadedWhite) << "the fade";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "body " << i);
        const RECT& box = boxes[i];
        const int cx = (box.left + box.right) / 2;
        const int cy = (box.top + box.bottom) / 2;
        HDC back = surfaces_.backDC;
        EXPECT_EQ(GetPixel(back, cx, cy), kColors[i]);
        // 2 * radius across and down: outline at both ends, faded white beyond.
        EXPECT_EQ(GetPixel(back, box.left, cy), 0u);
        EXPECT_EQ(GetPixel(back, box.right - 1, cy), 0u);
        EXPECT_EQ(GetPixel(back, cx, box.top), 0u);
        EXPECT_EQ(GetPixel(back, cx, box.bottom - 1), 0u);
        EXPECT_EQ(GetPixel(back, box.left - 1, cy), kFadedWhite);
        EXPECT_EQ(GetPixel(back, box.right, cy), kFadedWhite);
        EXPECT_EQ(GetPixel(back, cx, box.top - 1), kFadedWhite);
        EXPECT_EQ(GetPixel(back, cx, box.bottom), kFadedWhite);
    }
    EXPECT_TRUE(SamePixels(surfaces_.windowDC, surfaces_.backDC));
}

TEST_F(RenderFrameTest, LaterBodiesCoverEarlierOnes) {
    // Radius 60 (mass 400 at scale 2), centres 30 pixels apart on row 300.
    const std::vector<Body> bodies = {BodyAt(0, 0, 400, kColors[0]), BodyAt(15, 0, 400, kColors[1]),
                                      BodyAt(30, 0, 400, kColors[2])};
    RenderFrame(surfaces_, bodies, {0, 0, 2.0});
    EXPECT_EQ(GetPixel(surfaces_.backDC, 350, 300), kColors[0]) << "body 0 alone";
    EXPECT_EQ(GetPixel(surfaces_.backDC, 380, 300), kColors[1]) << "bodies 0 and 1";
    EXPECT_EQ(GetPixel(surfaces_.backDC, 405, 300), kColors[2]) << "all three";
    EXPECT_EQ(GetPixel(surfaces_.backDC, 500, 300), kColors[2]) << "body 2 alone";
}

TEST_F(RenderFrameTest, WindowShowsTheBackBufferAfterEveryFrameAndTrailsFade) {
    std::vector<Body> bodies = {BodyAt(-400, -300, 450, kColors[0]),
                                BodyAt(300, -300, 300, kColors[1]),
                                BodyAt(0, 250, 599, kColors[2])};
    POINT previousCentre = {};
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        RenderFrame(surfaces_, bodies, kView);
        ASSERT_TRUE(SamePixels(surfaces_.windowDC, surfaces_.backDC));

        // Body 0 moves more than its disc's width each frame: where it was
        // is its colour faded once.
        const DiscPlacement disc = PlaceDisc(bodies[0], kView, kWidth, kHeight);
        if (frame > 0) {
            EXPECT_TRUE(FadedOnce(GetPixel(surfaces_.backDC, previousCentre.x, previousCentre.y),
                                  kColors[0]));
        }
        previousCentre = {disc.screenX, disc.screenY};

        bodies[0].x += 70;
        bodies[0].y += 45;
        bodies[1].x -= 30;
        bodies[1].y += 50;
        bodies[2].x += 9;
        if (frame == 5) {
            // Something else draws on the window: the next frame must still
            // leave the window showing all of the back buffer.
            FillColor(surfaces_.windowDC, {100, 100, 700, 180}, RGB(9, 99, 199));
        }
    }
}

// Colour that ends exactly on the edges of our layer's tiles (64 x 16) and of
// the screen, faded over frames: every faded pixel must reach the window, the
// last column and row of a tile too.
TEST_F(RenderFrameTest, WindowShowsEveryFadedPixelUpToTheTileEdges) {
    const RECT patches[] = {
        {64, 16, 128, 32},     // one whole tile
        {100, 140, 128, 160},  // ending on a tile's right and bottom edges
        {256, 320, 270, 330},  // beginning on a tile's left and top edges
        {191, 47, 192, 48},    // a tile's last pixel alone
        {780, 580, 800, 600},  // the screen's far corner
        {0, 0, 20, 20},        // the screen's origin
    };
    FillColor(surfaces_.backDC, {0, 0, kWidth, kHeight}, 0);
    for (const RECT& patch : patches) {
        FillColor(surfaces_.backDC, patch, kColors[2]);
    }
    for (int frame = 1; frame <= 4; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        RenderFrame(surfaces_, {}, kView);
        ASSERT_TRUE(SamePixels(surfaces_.windowDC, surfaces_.backDC));
    }
    EXPECT_NE(GetPixel(surfaces_.windowDC, 127, 159), 0u) << "the patches are still visible";
}

TEST_F(RenderFrameTest, FramesWithoutBodiesAreStillFadedAndShown) {
    WhitenBackBuffer();
    RenderFrame(surfaces_, {}, kView);
    EXPECT_EQ(GetPixel(surfaces_.backDC, 0, 0), kFadedWhite);
    EXPECT_EQ(GetPixel(surfaces_.backDC, kWidth - 1, kHeight - 1), kFadedWhite);
    EXPECT_TRUE(SamePixels(surfaces_.windowDC, surfaces_.backDC));

    RenderFrame(surfaces_, {}, kView);
    EXPECT_TRUE(FadedOnce(GetPixel(surfaces_.backDC, 400, 300), kFadedWhite));
    EXPECT_TRUE(SamePixels(surfaces_.windowDC, surfaces_.backDC));
}

// Every disc of every frame makes a brush and releases it. A brush that the
// renderer left selected when releasing it would not be released (GDI deletes
// no selected object): three lost per frame, and a Windows process runs into
// its quota of GDI objects within minutes. Through the real renderer, over as
// many frames as a quarter of an hour's run, what the process holds stays as
// it was and every frame still has its brushes.
class RenderFrameSmallTest : public WindowTest {
protected:
    static constexpr int kSmallWidth = 160;
    static constexpr int kSmallHeight = 60;
    RenderFrameSmallTest() : WindowTest(kSmallWidth, kSmallHeight) {}
};

TEST_F(RenderFrameSmallTest, HoldsNoMoreGdiObjectsAfterAHundredThousandFrames) {
    const RenderSurfaces surfaces = CreateRenderSurfaces(window_, kSmallWidth, kSmallHeight);
    const std::vector<Body> bodies = {BodyAt(-100, 0, 300, kColors[0]),
                                      BodyAt(0, 0, 300, kColors[1]),
                                      BodyAt(100, 0, 300, kColors[2])};
    const ViewFrame view = {0, 0, 0.5};
    const DWORD held = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int frame = 0; frame < 100000; ++frame) {
        RenderFrame(surfaces, bodies, view);
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), held);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const DiscPlacement disc = PlaceDisc(bodies[i], view, kSmallWidth, kSmallHeight);
        EXPECT_EQ(GetPixel(surfaces.backDC, disc.screenX, disc.screenY), kColors[i])
            << "body " << i << " has its brush";
    }
}

// A screen saver's window that its owner resizes gets new surfaces at each
// new size. The old ones give back all they held, the window's context
// among them: over many resizes what the process holds stays as it was, and
// the window still shows every disc.
TEST_F(RenderFrameSmallTest, RemadeTwoHundredTimesHoldsNoMoreAndStillDraws) {
    const std::vector<Body> bodies = {BodyAt(-100, 0, 300, kColors[0]),
                                      BodyAt(0, 0, 300, kColors[1]),
                                      BodyAt(100, 0, 300, kColors[2])};
    const ViewFrame view = {0, 0, 0.5};
    RenderSurfaces surfaces = CreateRenderSurfaces(window_, kSmallWidth, kSmallHeight);
    RenderFrame(surfaces, bodies, view);
    const DWORD held = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    for (int remake = 0; remake < 200; ++remake) {
        ReleaseRenderSurfaces(surfaces);
        surfaces = CreateRenderSurfaces(window_, kSmallWidth - remake % 2, kSmallHeight);
        RenderFrame(surfaces, bodies, view);
    }
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), held);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const DiscPlacement disc = PlaceDisc(bodies[i], view, surfaces.width, surfaces.height);
        EXPECT_EQ(GetPixel(surfaces.windowDC, disc.screenX, disc.screenY), kColors[i])
            << "body " << i << " shown in the window";
    }
    ReleaseRenderSurfaces(surfaces);
}

}  // namespace
