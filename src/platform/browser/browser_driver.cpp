// The page as a display: always open, as large as its canvas, its keys as
// the window's input and its timers as the pause; named once for the window
// room.
#include "platform/browser/browser_driver.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/browser/browser_window.h"
#include "platform/browser/page_calls.h"

// The page's side of page_calls.h, here where the driver's table keeps it
// linked in. Module.page is the page's own object (res/web/page.js); under
// Node.js there is none. The script is JavaScript, which the formatter
// would take for C++.
// clang-format off
EM_JS(int, PageFollowSize, (), { return Module.page ? Module.page.followSize() : 0; });

EM_JS(int, PageWidth, (), { return Module.page ? Module.page.width : 0; });

EM_JS(int, PageHeight, (), { return Module.page ? Module.page.height : 0; });

EM_JS(int, PageNextKey, (std::int32_t* key), {
    const keys = Module.page ? Module.page.keys : null;
    if (!keys || keys.length === 0) {
        return 0;
    }
    const k = keys.shift();
    const at = key >> 2;
    HEAP32[at] = k.down;
    HEAP32[at + 1] = k.repeat;
    HEAP32[at + 2] = k.virtualKey;
    HEAP32[at + 3] = k.scanCode;
    HEAP32[at + 4] = k.time;
    return 1;
});

EM_JS(void, PagePut,
      (const std::uint32_t* rgba, int width, int height, int x, int y, int w, int h), {
    if (Module.page) {
        Module.page.put(HEAPU8, rgba, width, height, x, y, w, h);
    }
});

EM_JS(void, PageShowCursor, (int shown), {
    if (Module.page) {
        Module.page.showCursor(shown !== 0);
    }
});

EM_ASYNC_JS(void, PagePause, (unsigned milliseconds), {
    if (Module.page) {
        await Module.page.pause(milliseconds);
    } else {
        await new Promise(resolve => setTimeout(resolve, milliseconds));
    }
});
// clang-format on

namespace {

// The page is there before the program starts; under Node.js there is no
// screen, only windows in memory.
bool OpenPage(const char* /*onlyDriver*/) {
    return true;
}

bool PageIsOpen() {
    return true;
}

const char* PageError() {
    return "no page";
}

bool PageSize(int& width, int& height) {
    if (PageWidth() <= 0 || PageHeight() <= 0) {
        return false;
    }
    width = PageWidth();
    height = PageHeight();
    return true;
}

void ShowPageCursor(bool shown) {
    PageShowCursor(shown ? 1 : 0);
}

void Pause(DisplayWindow* /*first*/, unsigned milliseconds) {
    PagePause(milliseconds);
}

// A page whose size changed (its window resized, its zoom or its screen's
// pixel ratio changed) gets a canvas of the new size, and the window's
// pixels are made again at it.
void Pump(DisplayWindow* first) {
    if (PageFollowSize() != 0 && first != nullptr) {
        PresentationLost(first->owner);
    }
}

bool NextEvent(DisplayWindow* /*first*/, DisplayEvent& event) {
    std::int32_t key[5];
    if (PageNextKey(key) == 0) {
        return false;
    }
    event = DisplayEvent{};
    event.kind = DisplayEvent::Kind::Key;
    event.down = key[0] != 0;
    event.repeat = key[1] != 0;
    event.virtualKey = static_cast<UINT>(key[2]);
    event.scanCode = key[3];
    event.time = static_cast<DWORD>(key[4]);
    return true;
}

bool NoForeignWatch(unsigned long /*id*/, std::string& error) {
    error = "a page holds no window of another program";
    return false;
}

bool NoForeignRoot(unsigned long& /*id*/, std::string& error) {
    error = "a page has no root window";
    return false;
}

bool NoForeignSize(unsigned long /*id*/, int& /*width*/, int& /*height*/) {
    return false;
}

void NoForeignPump() {}

}  // namespace

const DisplayDriver kBrowserDisplayDriver = {
    {OpenPage, PageIsOpen, PageError, PageSize, ShowPageCursor, Pause},
    {CreateBrowserTopLevel, CreateBrowserChild, DestroyBrowserWindow, ShowBrowserWindow,
     BrowserWindowSize, BrowserWindowMonitors, AttachBrowserPixels, KeepBrowserFocus,
     KeepBrowserFocus},
    {Pump, NextEvent},
    {NoForeignWatch, NoForeignRoot, NoForeignSize, NoForeignPump},
};
