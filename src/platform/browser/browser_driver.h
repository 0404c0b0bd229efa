// The browser backend's tables: the page's canvas as the one screen and its
// windows, the page's keys as their input, and the page's timers as the
// pause between frames (which gives the browser its turn: Asyncify unwinds
// the program's stack there and winds it back when the timer fires). What it
// does not do: windows of other programs, a focus to hand back, SDL. Without
// a page (the tests under Node.js) the windows keep their pixels in memory,
// as SDL's offscreen driver does.
#pragma once

#include "platform/window/display_driver.h"

extern const DisplayDriver kBrowserDisplayDriver;
