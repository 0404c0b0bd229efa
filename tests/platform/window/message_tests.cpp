// The thread's message queue as the frame loop uses it: posted messages come
// out of PeekMessageW in the order they were posted, WM_QUIT from
// PostQuitMessage only after all of them (even those posted after it), and
// then nothing; DispatchMessageW hands a message to its window's procedure;
// DefWindowProcW answers WM_CLOSE by destroying the window.
#include "harness/window_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Posted {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Posts two messages, asks to quit with code 7, then posts a third.
std::vector<Posted> PostTwoQuitAndOneMore(HWND hwnd) {
    const std::vector<Posted> posted = {
        {hwnd, WM_USER + 1, 11, 110}, {hwnd, WM_USER + 2, 22, 220}, {hwnd, WM_USER + 3, 33, 330}};
    EXPECT_TRUE(PostMessageW(hwnd, posted[0].message, posted[0].wParam, posted[0].lParam));
    EXPECT_TRUE(PostMessageW(hwnd, posted[1].message, posted[1].wParam, posted[1].lParam));
    PostQuitMessage(7);
    EXPECT_TRUE(PostMessageW(hwnd, posted[2].message, posted[2].wParam, posted[2].lParam));
    return posted;
}

// Messages to nobody in particular need no window, so this much runs under
// Wine without a display too.
TEST(MessageQueue, HandsOutPostedMessagesInOrderThenQuitThenNothing) {
    DrainMessages();
    const std::vector<Posted> posted = PostTwoQuitAndOneMore(nullptr);

    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, posted[0].message) << "a look without removing";
    for (const Posted& expected : posted) {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, nullptr);
        EXPECT_EQ(msg.message, expected.message);
        EXPECT_EQ(msg.wParam, expected.wParam);
        EXPECT_EQ(msg.lParam, expected.lParam);
    }
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Win32 hands out the quit message whatever range of messages is asked for,
// and leaves the messages outside the range where they are.
TEST(MessageQueue, QuitIsTakenWhateverTheFilter) {
    DrainMessages();
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 5, 0, 0));
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

using WindowMessages = WindowTest;

TEST_F(WindowMessages, DispatchCallsTheProcedureInPostedOrder) {
    const std::vector<Posted> posted = PostTwoQuitAndOneMore(window_);

    // A real window may be given messages of its own (painting and the like);
    // only ours and WM_QUIT are followed.
    std::vector<UINT> taken;
    std::vector<LRESULT> results;
    MSG msg;
    int peeks = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ASSERT_LT(++peeks, 1000) << "the queue never empties";
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 7u);
            taken.push_back(msg.message);
            continue;
        }
        const LRESULT result = DispatchMessageW(&msg);
        if (msg.message >= WM_USER) {
            EXPECT_EQ(msg.hwnd, window_);
            taken.push_back(msg.message);
            results.push_back(result);
        }
    }
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_QUIT}));
    EXPECT_EQ(results, (std::vector<LRESULT>{111, 221, 331}));

    std::vector<ProcedureCall> ours;
    for (const ProcedureCall& call : g_procedureCalls) {
        if (call.message >= WM_USER) {
            ours.push_back(call);
        }
    }
    ASSERT_EQ(ours.size(), posted.size());
    for (std::size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(ours[i].hwnd, window_);
        EXPECT_EQ(ours[i].message, posted[i].message);
        EXPECT_EQ(ours[i].wParam, posted[i].wParam);
        EXPECT_EQ(ours[i].lParam, posted[i].lParam);
    }
}

TEST_F(WindowMessages, CloseGoesToDefWindowProcWhichDestroysTheWindow) {
    ASSERT_TRUE(PostMessageW(window_, WM_CLOSE, 0, 0));
    DrainMessages();

    std::vector<UINT> seen;
    for (const ProcedureCall& call : g_procedureCalls) {
        if (call.hwnd == window_ && (call.message == WM_CLOSE || call.message == WM_DESTROY)) {
            seen.push_back(call.message);
        }
    }
    EXPECT_EQ(seen, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    // A destroyed window takes no more messages.
    EXPECT_FALSE(PostMessageW(window_, WM_USER, 0, 0));
}

// DestroyWindow takes the window's posted messages out of the queue: none may
// come out later naming a window that is gone (or a new one in its place).
TEST_F(WindowMessages, DestroyingAWindowDropsItsPostedMessages) {
    ASSERT_TRUE(PostMessageW(window_, WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 2, 0, 0));
    ASSERT_TRUE(DestroyWindow(window_));

    std::vector<UINT> ours;
    MSG msg;
    for (int peeks = 0; PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++peeks) {
        ASSERT_LT(peeks, 1000) << "the queue never empties";
        EXPECT_NE(msg.hwnd, window_) << "message " << msg.message << " for the destroyed window";
        if (msg.message >= WM_USER) {
            ours.push_back(msg.message);
        }
    }
    EXPECT_EQ(ours, std::vector<UINT>{WM_USER + 2}) << "the thread's own message stays";
}

}  // namespace
