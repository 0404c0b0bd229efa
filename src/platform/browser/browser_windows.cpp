// The windows of a page: each one the size of the canvas, which the program
// asks for through the screen's size; the page has no other windows and no
// focus to give back.
#include "platform/browser/browser_window.h"
#include "platform/browser/canvas_presenter.h"
#include "platform/browser/page_calls.h"

DisplayWindow* CreateBrowserTopLevel(HWND owner, const TopLevelRequest& request) {
    auto* window = new DisplayWindow;
    window->owner = owner;
    window->width = request.width;
    window->height = request.height;
    return window;
}

// A page holds no window of another program to draw in.
DisplayWindow* CreateBrowserChild(HWND /*owner*/, unsigned long /*parentId*/, int /*x*/, int /*y*/,
                                  int /*width*/, int /*height*/) {
    return nullptr;
}

void DestroyBrowserWindow(DisplayWindow* window) {
    delete window;
}

bool ShowBrowserWindow(DisplayWindow* window, bool shown) {
    const bool wasShown = window->shown;
    window->shown = shown;
    return wasShown;
}

void BrowserWindowSize(DisplayWindow* window, int& width, int& height) {
    if (PageWidth() > 0 && PageHeight() > 0) {
        width = PageWidth();
        height = PageHeight();
    } else {
        width = window->width;
        height = window->height;
    }
}

// The page is the one monitor there is, and the window covers it.
bool BrowserWindowMonitors(DisplayWindow* window, std::vector<RECT>& monitors, RECT& where) {
    int width = 0;
    int height = 0;
    BrowserWindowSize(window, width, height);
    where = RECT{0, 0, width, height};
    monitors.assign(1, where);
    return true;
}

bool AttachBrowserPixels(DisplayWindow* window, Presentation& presentation) {
    int width = 0;
    int height = 0;
    BrowserWindowSize(window, width, height);
    return AttachCanvas(width, height, presentation);
}

// The page keeps the keyboard while it is in front; nothing to remember.
void KeepBrowserFocus(DisplayWindow* /*window*/) {}
