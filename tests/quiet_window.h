// A plain window for tests that need one to draw on and pump messages for,
// but nothing of what it is sent: its procedure leaves every message to
// DefWindowProcW and records nothing, so it allocates nothing either.
#pragma once

#include "platform/win32.h"

// A pop-up window at the screen's origin, or NULL when none can be made.
HWND CreateQuietWindow(int width, int height);
