// A window for the tests that need one: a visible pop-up of the test class,
// whose procedure records every message it is given.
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

// The calls of the test window procedure since the test began, in order.
// For messages from WM_USER on, the procedure returns lParam + 1; everything
// else goes to DefWindowProcW.
extern std::vector<ProcedureCall> g_procedureCalls;

// A visible pop-up window of the test class at the screen's origin, or NULL.
HWND CreateTestWindow(int width, int height);

class WindowTest : public testing::Test {
protected:
    WindowTest(int width = 160, int height = 120) : width_(width), height_(height) {}
    void SetUp() override;
    void TearDown() override;

    // Whether the procedure was given WM_DESTROY for the window.
    bool Destroyed() const;

    HWND window_ = nullptr;
    int width_;
    int height_;
};

// Takes every message left in the thread's queue, handing each but WM_QUIT to
// its window's procedure, so that the next test starts from an empty queue
// (under Wine all tests share one thread).
void DrainMessages();
