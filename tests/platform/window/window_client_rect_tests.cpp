// GetClientRect, by which a screen saver's child takes its parent's size and
// notices a new one: a window's whole client area from the origin, and
// nothing for a handle that names no window.
#include <gtest/gtest.h>

#include "harness/test_windows.h"
#include "platform/win32.h"

namespace {

TEST(ClientRect, IsTheWindowsSizeFromTheOrigin) {
    HWND window = CreateQuietWindow(320, 200);
    ASSERT_NE(window, nullptr);

    RECT client = {-1, -1, -1, -1};
    ASSERT_TRUE(GetClientRect(window, &client));

    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    DestroyWindow(window);
}

TEST(ClientRect, FailsForADestroyedWindow) {
    HWND window = CreateQuietWindow(64, 48);
    ASSERT_NE(window, nullptr);
    DestroyWindow(window);

    RECT client = {7, 7, 7, 7};
    EXPECT_FALSE(GetClientRect(window, &client));
}

}  // namespace
