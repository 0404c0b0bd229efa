// What the browser backend keeps of each window, behind the window room's
// DisplayWindow pointer, and the functions on them that browser_driver.cpp
// fills the tables with.
#pragma once

#include "platform/window/display_driver.h"

struct DisplayWindow {
    HWND owner = nullptr;
    bool shown = false;
    // The size it was made at, which it keeps where no page is there; on a
    // page every window is the canvas's size.
    int width = 0;
    int height = 0;
};

// Windows (browser_windows.cpp).
DisplayWindow* CreateBrowserTopLevel(HWND owner, const TopLevelRequest& request);
DisplayWindow* CreateBrowserChild(HWND owner, unsigned long parentId, int x, int y, int width,
                                  int height);
void DestroyBrowserWindow(DisplayWindow* window);
bool ShowBrowserWindow(DisplayWindow* window, bool shown);
void BrowserWindowSize(DisplayWindow* window, int& width, int& height);
bool BrowserWindowMonitors(DisplayWindow* window, std::vector<RECT>& monitors, RECT& where);
bool AttachBrowserPixels(DisplayWindow* window, Presentation& presentation);
void KeepBrowserFocus(DisplayWindow* window);
