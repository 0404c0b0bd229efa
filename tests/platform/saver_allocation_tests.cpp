// A screen saver's child window in a window of another X client (the
// daemon's, the preview pane's) allocates no more per frame than the
// program's window: its presents, the X events of its child and of its
// parent, and its size looked up every pass included. On a virtual X screen of the
// test's own, with the X11 video driver.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "app/frame_loop.h"
#include "app/saver_child.h"
#include "app/window_class.h"
#include "platform/foreign_window.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "sim/simulation.h"
#include "support/allocation_counter.h"
#include "virtual_screen.h"
#include "x_client.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Allocations over a run of passes in `window`, the window's size looked up
// every pass as the saver's loop does; now and then `exposed` is exposed and
// `moved` moved, as a desktop does to windows.
std::size_t AllocationsOverPasses(HWND window, Display* x, Window exposed, Window moved, int& drawn) {
    std::srand(2);
    ResetBodies();
    const RenderSurfaces surfaces = CreateRenderSurfaces(window, kWidth, kHeight);
    // Start-up ends once the window is shown and has had its first frames.
    for (int pass = 0; pass < 100; ++pass) {
        RunFramePass(surfaces);
    }
    const std::size_t before = AllocationCount();
    drawn = 0;
    for (int pass = 0; pass < 5000; ++pass) {
        drawn += RunFramePass(surfaces) == PassEnd::Drawn ? 1 : 0;
        RECT client;
        GetClientRect(window, &client);
        if (pass % 250 == 0) {
            XClearArea(x, exposed, 0, 0, 0, 0, True);
            XMoveWindow(x, moved, 10 + pass % 2, 10);
            XFlush(x);
        }
    }
    return AllocationCount() - before;
}

// No present waits for a reply from the X server. What an X window costs per
// frame is at most the one event the server sends back when it has read a
// frame from shared memory (libxcb allocates a small block for each event it
// reads), and a present that finds the last frame still being read sends
// nothing: at most one block a drawn frame, in the program's window and in
// the saver's child, which has its parent's events to take in too.
TEST(SaverAllocation, NoMorePerFrameInAForeignWindowThanInTheProgramsOwn) {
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
    int ownDrawn = 0;
    const std::size_t ownAllocations = AllocationsOverPasses(own, x, ownWindow, ownWindow, ownDrawn);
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
    int childDrawn = 0;
    const std::size_t childAllocations = AllocationsOverPasses(child, x, childWindow, host, childDrawn);

    EXPECT_GT(ownDrawn, 4000);
    EXPECT_GT(childDrawn, 4000);
    EXPECT_LE(ownAllocations, static_cast<std::size_t>(ownDrawn))
        << "the program's window allocated " << ownAllocations << " times over " << ownDrawn
        << " frames";
    EXPECT_LE(childAllocations, static_cast<std::size_t>(childDrawn))
        << "the saver's child allocated " << childAllocations << " times over " << childDrawn
        << " frames";
    EXPECT_TRUE(g_running) << "the child ended on its own";
    // The windows go before their X server does: a window still open at the
    // process's end hands the keyboard focus back to a server then gone.
    DestroyWindow(child);
    DestroyWindow(own);
}

}  // namespace
