// A destroyed window's handle names nothing, not even the next window made
// after it, which our layer makes in the same slot of its table (the slot
// given up last is the first reused): every call with the old handle fails,
// and nothing of it reaches the new window.
#include <gtest/gtest.h>

#include <functional>

#include "harness/test_windows.h"
#include "platform/win32.h"

namespace {

constexpr UINT kMarker = WM_USER + 7;

// Messages with the marker that the new window's procedure was given.
int g_markersReceived = 0;

LRESULT CALLBACK CountMarkers(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMarker) {
        ++g_markersReceived;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void DispatchEverythingQueued() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
}

struct StaleUse {
    const char* name;
    // Uses the old handle; whether the call said it succeeded, or reached the
    // new window.
    std::function<bool(HWND old, HWND next)> use;
};

void PrintTo(const StaleUse& c, std::ostream* out) {
    *out << c.name;
}

class DestroyedWindowHandle : public testing::TestWithParam<StaleUse> {};

TEST_P(DestroyedWindowHandle, NamesNothingOnceAnotherWindowIsMade) {
    HWND old = CreatePopupWindow(L"quorandel-generation", CountMarkers, WS_POPUP, 64, 48);
    ASSERT_NE(old, nullptr);
    ASSERT_TRUE(DestroyWindow(old));
    HWND next = CreatePopupWindow(L"quorandel-generation", CountMarkers, WS_POPUP, 320, 200);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, old);
    g_markersReceived = 0;

    EXPECT_FALSE(GetParam().use(old, next));
    DispatchEverythingQueued();

    EXPECT_EQ(g_markersReceived, 0) << "the new window was reached through the old handle";
    RECT client = {};
    EXPECT_TRUE(GetClientRect(next, &client)) << "the new window went";
    EXPECT_EQ(client.right, 320);
    DestroyWindow(next);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DestroyedWindowHandle,
    testing::Values(
        StaleUse{"get_client_rect",
                 [](HWND old, HWND) {
                     RECT client = {};
                     return GetClientRect(old, &client) != FALSE;
                 }},
        StaleUse{"post_message",
                 [](HWND old, HWND) { return PostMessageW(old, kMarker, 0, 0) != FALSE; }},
        StaleUse{"dispatch_message",
                 [](HWND old, HWND) {
                     const MSG msg = {old, kMarker, 0, 0, 0, {0, 0}};
                     DispatchMessageW(&msg);
                     return false;  // what counts is whether the procedure had it
                 }},
        StaleUse{"get_dc",
                 [](HWND old, HWND) {
                     HDC dc = GetDC(old);
                     if (dc != nullptr) {
                         ReleaseDC(old, dc);
                     }
                     return dc != nullptr;
                 }},
        StaleUse{"show_window",
                 [](HWND old, HWND next) {
                     ShowWindow(old, SW_SHOW);
                     // Hiding the new window says whether it was shown.
                     return ShowWindow(next, SW_HIDE) != FALSE;
                 }},
        StaleUse{"destroy_window", [](HWND old, HWND) { return DestroyWindow(old) != FALSE; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
