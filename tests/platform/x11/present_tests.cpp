// What a present of our layer hands a real X server: only what the frame
// changed, from shared memory that no other user may touch. On a virtual X
// screen of the test's own, with the X11 video driver, the X server's own
// account of what was drawn on the window (DAMAGE) read by a second client.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "harness/scene_checks.h"
#include "harness/test_windows.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "platform/win32.h"
#include "platform/x11/window_image.h"
#include "render/renderer.h"
#include "sim/simulation.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A window of our layer on a virtual X screen, with the program's surfaces.
class X11Present : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Start(kWidth, kHeight, "x11-present-xvfb")) << screen_.Error();
        setenv("DISPLAY", screen_.Name().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        window_ = CreatePopupWindow(L"quorandel-present", DefWindowProcW, WS_POPUP | WS_VISIBLE,
                                    kWidth, kHeight);
        ASSERT_NE(window_, nullptr);
        xWindow_ = FindViewableWindow(screen_.Connection(), "Quorandel test").value_or(0);
        ASSERT_NE(xWindow_, 0u);
    }
    void TearDown() override {
        if (window_ != nullptr) {
            DestroyWindow(window_);
        }
    }

    VirtualScreen screen_;
    HWND window_ = nullptr;
    Window xWindow_ = 0;
};

// Which pixels of the back buffer are not black.
std::vector<bool> Inked(const RenderSurfaces& surfaces) {
    std::vector<bool> inked(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            inked[static_cast<std::size_t>(y) * kWidth + x] = GetPixel(surfaces.backDC, x, y) != 0;
        }
    }
    return inked;
}

// Adds up the area of every rectangle the server reports drawn on the
// window, until none has come for a while (the program's requests and the
// test's travel on different connections, so nothing else says when the
// server is done with them).
long DamagedArea(Display* x, int damageEvent) {
    long area = 0;
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(300)) {
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                area += static_cast<long>(damage.area.width) * damage.area.height;
                quietSince = std::chrono::steady_clock::now();
            }
        }
        pollfd ready = {ConnectionNumber(x), POLLIN, 0};
        poll(&ready, 1, 20);
    }
    return area;
}

// One frame of a trail, drawn as the renderer draws: the back buffer faded,
// a disc of radius 24 on it, the frame copied to the window. The disc moves
// 3 pixels right and 1 down a frame.
void DrawTrailFrame(const RenderSurfaces& surfaces, int frame) {
    AlphaBlend(surfaces.backDC, 0, 0, kWidth, kHeight, surfaces.fadeDC, 0, 0, kWidth, kHeight,
               fadeBlend);
    HBRUSH brush = CreateSolidBrush(RGB(255, 160, 40));
    HGDIOBJ previous = SelectObject(surfaces.backDC, brush);
    const int x = 60 + 3 * frame;
    const int y = 100 + frame;
    Ellipse(surfaces.backDC, x - 24, y - 24, x + 24, y + 24);
    SelectObject(surfaces.backDC, previous);
    DeleteObject(brush);
    BitBlt(surfaces.windowDC, 0, 0, kWidth, kHeight, surfaces.backDC, 0, 0, SRCCOPY);
}

// Over frames of a trail, the pixels that the presents hand the X server are
// at most twice those the trail covers: every pixel that is not black, or was
// not black before the frame. A present that sent the whole window, or a box
// around all that changed, would send many times more.
TEST_F(X11Present, SendsTheServerAtMostTwiceWhatTheTrailCovers) {
    Display* x = screen_.Connection();
    int damageEvent = 0;
    int damageError = 0;
    ASSERT_TRUE(XDamageQueryExtension(x, &damageEvent, &damageError));
    int major = 1;
    int minor = 1;
    ASSERT_TRUE(XDamageQueryVersion(x, &major, &minor));
    const RenderSurfaces surfaces = CreateRenderSurfaces(window_, kWidth, kHeight);
    // A trail first, and the whole copy that starts the window's mirroring.
    int frame = 0;
    for (; frame < 50; ++frame) {
        DrawTrailFrame(surfaces, frame);
        Sleep(10);
    }
    // Goes with the test's connection.
    XDamageCreate(x, xWindow_, XDamageReportRawRectangles);
    XSync(x, False);
    DamagedArea(x, damageEvent);  // whatever came before counting began

    long covered = 0;
    std::vector<bool> before = Inked(surfaces);
    for (const int last = frame + 40; frame < last; ++frame) {
        DrawTrailFrame(surfaces, frame);
        const std::vector<bool> after = Inked(surfaces);
        for (std::size_t i = 0; i < after.size(); ++i) {
            covered += after[i] || before[i] ? 1 : 0;
        }
        before = after;
        // The program's pause between frames, in which the server reads the frame.
        Sleep(10);
    }
    const long sent = DamagedArea(x, damageEvent);
    EXPECT_GT(covered, 40L * 24 * 24) << "the trail is not what the test draws";
    EXPECT_GT(sent, covered / 2) << "the presents did not reach the server";
    EXPECT_LE(sent, 2 * covered) << "the presents of 40 frames sent " << sent
                                 << " pixels for a trail covering " << covered;
    ReleaseRenderSurfaces(surfaces);
}

// The permissions of the System V shared memory segments this process made
// (from /proc/sysvipc/shm, where its segments show until detached).
std::vector<unsigned> OwnSegmentModes() {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the column names
    std::vector<unsigned> modes;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0;
        long id = 0;
        unsigned perms = 0;
        unsigned long size = 0;
        long creator = 0;
        if (fields >> key >> id >> std::oct >> perms >> std::dec >> size >> creator &&
            creator == getpid()) {
            modes.push_back(perms & 0777u);
        }
    }
    return modes;
}

// Another local user who could attach a segment of ours could read the
// screen or write into the frame.
TEST_F(X11Present, SharesItsPixelsOnlyWithSegmentsNoOtherUserMayTouch) {
    const RenderSurfaces surfaces = CreateRenderSurfaces(window_, kWidth, kHeight);
    ResetBodies();
    for (int pass = 0; pass < 5; ++pass) {
        RunFramePass(surfaces);
    }
    const std::vector<unsigned> modes = OwnSegmentModes();
    EXPECT_FALSE(modes.empty()) << "the window's pixels are not in shared memory";
    for (const unsigned mode : modes) {
        EXPECT_EQ(mode & 0077u, 0u) << "a segment of mode 0" << std::oct << mode;
    }
    ReleaseRenderSurfaces(surfaces);
}

// The image the server reads a present from is not written again before the
// server said it is done with it: a frame written meanwhile would show half
// over the last. Another client holds the server (a grab), so the put cannot
// be read, nor its completion come, until it lets go.
TEST(X11Image, IsNotWritableUntilTheServerHasReadTheLastPresent) {
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(320, 240, "x11-image-xvfb")) << screen.Error();
    Display* x = screen.Connection();
    const Window window = XCreateSimpleWindow(x, screen.Root(), 0, 0, 320, 240, 0, 0, 0);
    XMapWindow(x, window);
    XSync(x, False);
    X11WindowImage* image = CreateX11WindowImage(x, window, 320, 240);
    ASSERT_NE(image, nullptr);
    ASSERT_FALSE(OwnSegmentModes().empty()) << "the image is not in shared memory";
    ASSERT_TRUE(X11WindowImageWritable(*image)) << "a new image waits for a present";

    Display* holder = XOpenDisplay(screen.Name().c_str());
    ASSERT_NE(holder, nullptr);
    XGrabServer(holder);
    XSync(holder, False);
    const PixelRect whole = {0, 0, 320, 240};
    PutX11WindowImage(*image, &whole, 1);
    const bool writableWhileHeld = X11WindowImageWritable(*image);
    XUngrabServer(holder);
    XCloseDisplay(holder);

    EXPECT_FALSE(writableWhileHeld) << "the image may be written while the server has not read it";
    EXPECT_TRUE(PollUntil(std::chrono::seconds(10), [&] { return X11WindowImageWritable(*image); }))
        << "the server's completion never made the image writable again";
    DestroyX11WindowImage(image);
}

// A window of odd width on a 16-bit screen: its rows of 2-byte pixels end
// short of the 4 bytes the server pads each row of an image to. A column
// drawn down the window shows straight, not slanted by what the rows lack.
TEST(X11Image, ShowsAWindowOfOddWidthOnA16BitScreenStraight) {
    constexpr int kOddWidth = 101;
    constexpr int kRows = 61;
    constexpr int kColumn = 50;
    VirtualScreen screen;
    ScreenOptions options;
    options.depth = 16;
    ASSERT_TRUE(screen.Start(320, 240, "x11-image-16bit-xvfb", options)) << screen.Error();
    setenv("DISPLAY", screen.Name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    HWND window = CreatePopupWindow(L"quorandel-odd", DefWindowProcW, WS_POPUP | WS_VISIBLE,
                                    kOddWidth, kRows);
    ASSERT_NE(window, nullptr);
    Display* x = screen.Connection();
    const Window xWindow = FindViewableWindow(x, "Quorandel test").value_or(0);
    ASSERT_NE(xWindow, 0u);
    ASSERT_FALSE(OwnSegmentModes().empty()) << "the window's pixels are not in shared memory";

    const RenderSurfaces surfaces = CreateRenderSurfaces(window, kOddWidth, kRows);
    const RECT column = {kColumn, 0, kColumn + 1, kRows};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(surfaces.backDC, &column, white);
    DeleteObject(white);
    BitBlt(surfaces.windowDC, 0, 0, kOddWidth, kRows, surfaces.backDC, 0, 0, SRCCOPY);

    // Pixels lit where the column is not, or dark where it is.
    int wrong = 0;
    const bool straight = PollUntil(std::chrono::seconds(10), [&] {
        const Screenshot shot = TakeScreenshotOf(x, BoxOf(x, xWindow));
        if (shot.width != kOddWidth || shot.height != kRows) {
            return false;
        }
        wrong = 0;
        for (int y = 0; y < kRows; ++y) {
            for (int px = 0; px < kOddWidth; ++px) {
                const bool lit = shot.pixels[static_cast<std::size_t>(y) * kOddWidth + px] != 0;
                wrong += lit != (px == kColumn) ? 1 : 0;
            }
        }
        return wrong == 0;
    });
    EXPECT_TRUE(straight) << wrong << " pixels of the window are not as drawn";
    ReleaseRenderSurfaces(surfaces);
    DestroyWindow(window);
}

}  // namespace
