// Foreign parents, as the rest of the window part uses them
// (foreign_windows.cpp; the program's side is platform/foreign_window.h).
#pragma once

#include "platform/win32.h"

struct WindowRecord;  // window_record.h

const WindowRecord* ForeignFromHandle(HWND hwnd);  // a live foreign window, or nullptr
bool ForeignClientSize(const WindowRecord* parent, int& width, int& height);
