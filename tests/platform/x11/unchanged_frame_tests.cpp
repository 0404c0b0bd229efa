// A frame that leaves every pixel as it was sends the X server nothing, even
// where it was drawn: the fade over black, a disc and a block drawn again in
// their own colours. The X server's own account of what was drawn on the
// window (DAMAGE), read by a second client, on a virtual X screen of the
// test's own.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "harness/scene_checks.h"
#include "harness/test_windows.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "platform/win32.h"
#include "render/renderer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

bool SameRect(const XRectangle& a, const RECT& b) {
    return a.x == b.left && a.y == b.top && a.x + a.width == b.right && a.y + a.height == b.bottom;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// What a frame of the trail draws: the fade, a disc and a block.
void DrawFrame(const RenderSurfaces& surfaces) {
    AlphaBlend(surfaces.backDC, 0, 0, kWidth, kHeight, surfaces.fadeDC, 0, 0, kWidth, kHeight,
               fadeBlend);
    HBRUSH brush = CreateSolidBrush(RGB(255, 160, 40));
    HGDIOBJ previous = SelectObject(surfaces.backDC, brush);
    Ellipse(surfaces.backDC, 40, 30, 88, 78);
    SelectObject(surfaces.backDC, previous);
    DeleteObject(brush);
    Fill(surfaces.backDC, {128, 64, 176, 112}, RGB(40, 200, 90));
}

TEST(X11UnchangedFrame, SendsTheServerNothing) {
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(kWidth, kHeight, "x11-unchanged-xvfb")) << screen.Error();
    setenv("DISPLAY", screen.Name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    HWND window = CreatePopupWindow(L"quorandel-unchanged", DefWindowProcW, WS_POPUP | WS_VISIBLE,
                                    kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    Display* x = screen.Connection();
    const Window xWindow = FindViewableWindow(x, "Quorandel test").value_or(0);
    ASSERT_NE(xWindow, 0u);
    int damageEvent = 0;
    int damageError = 0;
    ASSERT_TRUE(XDamageQueryExtension(x, &damageEvent, &damageError));
    XDamageCreate(x, xWindow, XDamageReportRawRectangles);
    XSync(x, False);

    const RenderSurfaces surfaces = CreateRenderSurfaces(window, kWidth, kHeight);
    std::vector<XRectangle> damaged;
    // Copies the frame to the window until the server reports `marker`
    // drawn, gathering what it reports up to then. A present goes from the
    // top of the window down, and the markers lie below all else, so the
    // marker's report comes last of its present's; a copy made while the
    // server still reads the last present waits for the next.
    const auto showUntilDrawn = [&](const RECT& marker) {
        bool drawn = false;
        return PollUntil(std::chrono::seconds(10), [&] {
            BitBlt(surfaces.windowDC, 0, 0, kWidth, kHeight, surfaces.backDC, 0, 0, SRCCOPY);
            pollfd ready = {ConnectionNumber(x), POLLIN, 0};
            poll(&ready, 1, 20);
            while (!drawn && XPending(x) > 0) {
                XEvent event;
                XNextEvent(x, &event);
                if (event.type == damageEvent + XDamageNotify) {
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    damaged.push_back(damage.area);
                    drawn = SameRect(damage.area, marker);
                }
            }
            return drawn;
        });
    };

    // The whole copy that starts the window's mirroring, then a frame.
    BitBlt(surfaces.windowDC, 0, 0, kWidth, kHeight, surfaces.backDC, 0, 0, SRCCOPY);
    DrawFrame(surfaces);
    const RECT first = {0, 224, 16, 240};
    Fill(surfaces.backDC, first, RGB(255, 255, 255));
    ASSERT_TRUE(showUntilDrawn(first)) << "the first frame never reached the server";
    // The same frame drawn again, its marker with it: only the next marker shows.
    damaged.clear();
    DrawFrame(surfaces);
    Fill(surfaces.backDC, first, RGB(255, 255, 255));
    BitBlt(surfaces.windowDC, 0, 0, kWidth, kHeight, surfaces.backDC, 0, 0, SRCCOPY);
    const RECT second = {304, 224, 320, 240};
    Fill(surfaces.backDC, second, RGB(255, 255, 255));
    ASSERT_TRUE(showUntilDrawn(second)) << "the marker never reached the server";
    ASSERT_FALSE(damaged.empty());
    EXPECT_EQ(damaged.size(), 1u) << "a frame that changed nothing sent " << damaged.size() - 1
                                  << " rectangle(s), the first at (" << damaged[0].x << ", "
                                  << damaged[0].y << ") " << damaged[0].width << " x "
                                  << damaged[0].height;
    ReleaseRenderSurfaces(surfaces);
    DestroyWindow(window);
}

}  // namespace
