// Opening the display, once, for the entry and the windows (display.cpp).
#pragma once

// The connected backend's display; false, with DisplayError() saying why,
// where none could be opened.
bool OpenDisplay();
const char* DisplayError();
