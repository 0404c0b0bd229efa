// Once shown, a window allocates nothing per frame on a real X server: not
// the program's own window, not a screen saver's child in a window of another
// X client (the daemon's, the preview pane's), their presents, completions
// and sizes looked up every pass included. What a desktop does to the windows
// now and then (exposing, moving) costs SDL and Xlib a few blocks an event,
// and never starts a block a frame. On a virtual X screen of the test's own,
// with the X11 video driver.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "app/frame_loop.h"
#include "app/saver_child.h"
#include "app/window_class.h"
#include "harness/allocation_counter.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "platform/foreign_window.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Allocations {
    std::size_t quiet = 0;    // over passes with nothing from outside
    std::size_t desktop = 0;  // over passes with a desktop's events among them
    int drawn = 0;            // frames drawn over the two
    bool settled = false;     // start-up came to an end
};

// How often an exposure and a move come, in passes.
constexpr int kDesktopEventEvery = 250;

// Allocations over runs of passes in `window`, the window's size looked up
// every pass as the saver's loop does: first with nothing from outside, then
// with `exposed` exposed and `moved` moved now and then, as a desktop does to
// windows.
Allocations AllocationsOverPasses(HWND window, Display* x, Window exposed, Window moved) {
    std::srand(2);
    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, kWidth, kHeight);
    // Start-up ends once the window is shown and has had its first frames,
    // and what the server says of its showing (mapping, focus, exposure) is
    // taken in, however late it comes on a busy machine: a hundred passes
    // in a row allocate nothing.
    Allocations counted;
    int quietPasses = 0;
    for (int pass = 0; pass < 100000 && quietPasses < 100; ++pass) {
        const std::size_t before = AllocationCount();
        RunFramePass(surfaces);
        quietPasses = AllocationCount() == before ? quietPasses + 1 : 0;
    }
    counted.settled = quietPasses == 100;
    for (const bool desktop : {false, true}) {
        const std::size_t before = AllocationCount();
        for (int pass = 0; pass < 5000; ++pass) {
            counted.drawn += RunFramePass(surfaces) == PassEnd::Drawn ? 1 : 0;
            RECT client;
            GetClientRect(window, &client);
            if (desktop && pass % kDesktopEventEvery == 0) {
                XClearArea(x, exposed, 0, 0, 0, 0, True);
                XMoveWindow(x, moved, 10 + pass / kDesktopEventEvery % 2, 10);
                XFlush(x);
            }
        }
        (desktop ? counted.desktop : counted.quiet) = AllocationCount() - before;
    }
    return counted;
}

// No present waits for a reply from the X server, and the one event a frame
// brings back (the server has read the frame from shared memory) is read
// into a buffer of the window's own: nothing per frame. A desktop's
// exposure or move is met by SDL with a few requests and events, each a
// block or two in Xlib and libxcb.
TEST(SaverAllocation, NoneAFrameInTheProgramsWindowOrInAForeignOne) {
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(640, 480, "saver-allocation-xvfb")) << screen.Error();
    setenv("DISPLAY", screen.Name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    Display* x = screen.Connection();
    const Window host = XCreateSimpleWindow(x, screen.Root(), 10, 10, kWidth, kHeight, 0, 0, 0);
    XSelectInput(x, host, ButtonPressMask);
    XMapWindow(x, host);
    XSync(x, False);

    ASSERT_TRUE(RegisterWindowClass(nullptr, SaverChildProc));
    HWND own = CreateWindowExW(0, L"q-orb", L"Quorandel", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                               kHeight, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    const Window ownWindow = FindViewableWindow(x, "Quorandel").value_or(0);
    ASSERT_NE(ownWindow, 0u);
    const Allocations ownAllocations = AllocationsOverPasses(own, x, ownWindow, ownWindow);
    // Left open: its destruction would end the run, as the saver's would.

    std::string error;
    HWND parent = WrapForeignWindow(host, error);
    ASSERT_NE(parent, nullptr) << error;
    HWND child = CreateWindowExW(0, L"q-orb", L"Quorandel", WS_CHILD | WS_VISIBLE, 0, 0, kWidth,
                                 kHeight, parent, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    for (int pass = 0; pass < 100 && OnlyChildOf(x, host) == 0; ++pass) {
        GetClientRect(child, nullptr);
    }
    const Window childWindow = OnlyChildOf(x, host);
    ASSERT_NE(childWindow, 0u);
    const Allocations childAllocations = AllocationsOverPasses(child, x, childWindow, host);

    EXPECT_GT(ownAllocations.drawn, 8000);
    EXPECT_GT(childAllocations.drawn, 8000);
    EXPECT_TRUE(ownAllocations.settled) << "the program's window allocated in every few passes";
    EXPECT_TRUE(childAllocations.settled) << "the saver's child allocated in every few passes";
    EXPECT_EQ(ownAllocations.quiet, 0u) << "in the program's window";
    EXPECT_EQ(childAllocations.quiet, 0u) << "in the saver's child";
    // An exposure and a move cost SDL and Xlib about a dozen blocks in the
    // program's window and four in the child, more when the server's events
    // come in more reads on a busy machine. What must never follow them is a
    // block a pass, or one every pump of SDL's (every eighth pass): the
    // bound is one block for every ten passes.
    const std::size_t bound = 5000 / 10;
    EXPECT_LE(ownAllocations.desktop, bound) << "in the program's window";
    EXPECT_LE(childAllocations.desktop, bound) << "in the saver's child";
    EXPECT_TRUE(g_running) << "the child ended on its own";
    // The windows go before their X server does: a window still open at the
    // process's end hands the keyboard focus back to a server then gone.
    DestroyWindow(child);
    DestroyWindow(own);
}

}  // namespace
