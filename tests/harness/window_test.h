// A window for the tests that need one: a pop-up of the test class, whose
// procedure records every message it is given before it hands it on (to the
// program's WndProc, for the tests of the program's own window, or to a
// procedure that answers the tests' own messages).
//
// On the Linux build these tests run on SDL's offscreen driver, which CTest
// names for them (our layer never falls back to it by itself); under Wine on
// a virtual X display of their own.
#pragma once

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <vector>

struct ProcedureCall {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The calls of the test windows' procedure since the test began, in order.
extern std::vector<ProcedureCall> g_procedureCalls;

// Whether a message with this window, number and wParam reached the test
// windows' procedure.
bool WasSeen(HWND hwnd, UINT message, WPARAM wParam);

// The procedure the test windows hand every message on to unless a test
// names another: for messages from WM_USER on it returns lParam + 1;
// everything else goes to DefWindowProcW.
LRESULT CALLBACK AnswerTestMessages(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A pop-up window of the test class at the screen's origin, visible unless
// `style` says otherwise, or NULL. Its procedure records each message, then
// hands it to the procedure of the running test.
HWND CreateTestWindow(int width, int height, DWORD style = WS_POPUP | WS_VISIBLE);

class WindowTest : public testing::Test {
protected:
    // A window of width x height and `style`, whose messages, once recorded,
    // go to `handOn`.
    WindowTest(int width = 160, int height = 120, WNDPROC handOn = AnswerTestMessages,
               DWORD style = WS_POPUP | WS_VISIBLE)
        : width_(width), height_(height), handOn_(handOn), style_(style) {}
    void SetUp() override;
    void TearDown() override;

    // Whether the procedure was given WM_DESTROY for the window.
    bool Destroyed() const;

    HWND window_ = nullptr;
    int width_;
    int height_;

private:
    WNDPROC handOn_;
    DWORD style_;
};

// Takes every message left in the thread's queue, handing each but WM_QUIT to
// its window's procedure, so that the next test starts from an empty queue
// (under Wine all tests share one thread).
void DrainMessages();
