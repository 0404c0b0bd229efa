// Windows for the tests and for the tools that run the program's frames
// headless: pop-ups at the screen's origin, made through the Win32 API only,
// so that natively they come from our layer (on SDL's offscreen driver, which
// the caller asks for) and under Wine from Wine's Win32.
#pragma once

#include "platform/win32.h"

// A pop-up window of the class `className`, whose procedure is `procedure`,
// with `style` (WS_POPUP, and WS_VISIBLE where it is to be shown at once); or
// NULL when none can be made. The class is registered with the first window
// asked for of it and outlives the windows, as classes do.
HWND CreatePopupWindow(LPCWSTR className, WNDPROC procedure, DWORD style, int width, int height);

// A plain hidden pop-up for drawing on and pumping messages for, where nothing
// of what it is sent matters: its procedure leaves every message to
// DefWindowProcW and records nothing, so it allocates nothing either.
HWND CreateQuietWindow(int width, int height);
