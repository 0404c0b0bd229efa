// Foreign parents and the children made in them, as the window room uses
// them (foreign_window.cpp; the program's side is platform/foreign_window.h).
#pragma once

#include "platform/win32.h"

struct SDL_Window;

HWND ForeignFromHandle(HWND hwnd);  // a live foreign window, or nullptr
bool ForeignClientSize(HWND parent, int& width, int& height);
// An SDL window on a new X child of `parent` (on the root: the root itself);
// notes the child's X window in the window's X state.
SDL_Window* CreateForeignChild(HWND window, HWND parent, int x, int y, int width, int height);
void MapForeignChild(HWND window);
void DestroyForeignChild(HWND window);  // the X side, once SDL let go of it
// Takes in what the parents' owners did: resizes and destruction.
void PumpForeignEvents();
