// A screen saver's child in a window of another X client (the daemon's, the
// preview pane's) whose owner destroys that window while the child is being
// set up: the requests already on their way fail on the server, and the
// program takes that quietly, as the window's end it is. The moment is made
// on purpose here: the test's own client destroys the host and waits for the
// server to have done it, and the program has not yet taken in the news
// (that comes with its next look at its messages), so each step after it
// meets a window that is gone.
#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

#include "harness/scene_checks.h"
#include "harness/test_windows.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "platform/foreign_window.h"
#include "platform/win32.h"
#include "render/renderer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// How far the child's set-up came when its host went.
enum class HostGone {
    BeforeTheChild,  // the child window is made in a host already gone
    // The child is there, and its host was resized: the child's pixels are
    // made anew, in the host's new size, by the next drawing, after the host went.
    BeforeItsNewPixels,
};

struct HostGoneCase {
    const char* name;
    HostGone when;
};

class X11ForeignChild : public testing::TestWithParam<HostGoneCase> {};

bool g_childDestroyed = false;

// The X errors that got past the program's own handling, to the handler it
// found in place: in the program Xlib's, which prints the error and ends the
// process.
int g_errorsPassedOn = 0;
std::string g_lastErrorPassedOn;

int NoteErrorPassedOn(Display* /*display*/, XErrorEvent* error) {
    ++g_errorsPassedOn;
    g_lastErrorPassedOn = "error " + std::to_string(error->error_code) + " of request " +
                          std::to_string(error->request_code);
    return 0;
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        g_childDestroyed = true;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_P(X11ForeignChild, TakesItsHostGoingMidSetUpQuietly) {
    VirtualScreen screen;
    ASSERT_TRUE(screen.Start(640, 480, "x11-foreign-child-xvfb")) << screen.Error();
    setenv("DISPLAY", screen.Name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    // In place of the screen's, which takes every error quietly; before the
    // program's X connections are made, so that theirs pass on to it.
    XSetErrorHandler(NoteErrorPassedOn);
    Display* x = screen.Connection();
    const Window host = XCreateSimpleWindow(x, screen.Root(), 10, 10, kWidth, kHeight, 0, 0, 0);
    XMapWindow(x, host);
    XSync(x, False);
    std::string error;
    HWND parent = WrapForeignWindow(host, error);
    ASSERT_NE(parent, nullptr) << error;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = ChildProc;
    windowClass.lpszClassName = L"quorandel-foreign-child";
    RegisterClassW(&windowClass);
    const auto destroyHost = [&] {
        XDestroyWindow(x, host);
        XSync(x, False);
    };

    const auto pumpUntil = [](const std::function<bool()>& done) {
        return PollUntil(std::chrono::seconds(10), [&] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            return done();
        });
    };

    if (GetParam().when == HostGone::BeforeTheChild) {
        destroyHost();
    }
    HWND child = CreateWindowExW(0, L"quorandel-foreign-child", L"Quorandel", WS_CHILD | WS_VISIBLE,
                                 0, 0, kWidth, kHeight, parent, nullptr, nullptr, nullptr);
    if (GetParam().when == HostGone::BeforeItsNewPixels) {
        ASSERT_NE(child, nullptr);
        const RenderSurfaces surfaces = CreateRenderSurfaces(child, kWidth, kHeight);
        XResizeWindow(x, host, kWidth / 2, kHeight / 2);
        XSync(x, False);
        EXPECT_TRUE(pumpUntil([&] {
            RECT client{};
            GetClientRect(child, &client);
            return client.right == kWidth / 2;
        })) << "the child did not follow its host's size";
        destroyHost();
        BitBlt(surfaces.windowDC, 0, 0, kWidth, kHeight, surfaces.backDC, 0, 0, SRCCOPY);
        ReleaseRenderSurfaces(surfaces);
    }
    // The host's end reaches the program with its messages, and takes the
    // child with it.
    if (child != nullptr) {
        EXPECT_TRUE(pumpUntil([] { return g_childDestroyed; })) << "the child outlived its host";
    }
    // What the child's end sent the server is answered, errors included,
    // before the replies that making another window waits for.
    HWND later = CreateQuietWindow(64, 64);
    EXPECT_NE(later, nullptr);
    DestroyWindow(later);

    EXPECT_EQ(g_errorsPassedOn, 0)
        << "the host's end was not taken quietly: the last, " << g_lastErrorPassedOn;
    RECT client;
    EXPECT_FALSE(GetClientRect(parent, &client)) << "the host's end did not reach the program";
}

INSTANTIATE_TEST_SUITE_P(Native, X11ForeignChild,
                         testing::Values(HostGoneCase{"before_the_child", HostGone::BeforeTheChild},
                                         HostGoneCase{"before_its_new_pixels",
                                                      HostGone::BeforeItsNewPixels}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
