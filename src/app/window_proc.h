// The procedure of Quorandel's window.
#pragma once

#include "platform/win32.h"

// Escape or the window's destruction ends the program: the run flag is
// cleared and a quit message posted. Every message then goes on to the
// default handling, which turns a close request into the window's destruction.
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
