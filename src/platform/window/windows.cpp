// Window classes, windows, the cursor and the screen, over SDL2.
#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gdi/gdi_records.h"
#include "platform/gdi/window_seam.h"
#include "platform/wayland/full_screen.h"
#include "platform/wayland/output_scale.h"
#include "platform/wayland/sdl_wayland_window.h"
#include "platform/window/display.h"
#include "platform/window/presentation.h"
#include "platform/window/window_record.h"
#include "platform/x11/black_background.h"
#include "platform/x11/focus.h"
#include "platform/x11/foreign_children.h"
#include "platform/x11/sdl_x_window.h"

namespace {

struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
};

constexpr int kMaxClasses = 16;
constexpr int kMaxWindows = 16;

std::array<WindowClass, kMaxClasses> g_classes;
std::array<HWND__, kMaxWindows> g_windows;
int g_cursorCount = 0;
const int g_arrowCursor = 0;  // LoadCursorW's arrow: a token, SDL draws it

std::string Utf8FromWide(LPCWSTR text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        const auto c = static_cast<std::uint32_t>(*text);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

const WindowClass* FindClass(LPCWSTR name) {
    for (const WindowClass& windowClass : g_classes) {
        if (windowClass.proc != nullptr && name != nullptr && windowClass.name == name) {
            return &windowClass;
        }
    }
    return nullptr;
}

HDC ContextOf(HWND hwnd) {
    HWND window = WindowFromHandle(hwnd);
    return window == nullptr ? nullptr : window->dc;
}

// What the GDI room's window contexts ask of their windows.
void ConnectToGdi() {
    static const bool connected = [] {
        ConnectWindowSeam({ContextOf, WindowSurface, ShowDrawnOn, CopyToWindow});
        return true;
    }();
    (void)connected;
}

bool EnsureVideo() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || OpenDisplay();
}

// Lets go of a window's SDL window, its pixels and its X side, and leaves
// its slot free for another.
void FreeSlot(HWND window) {
    DetachWindowPixels(window);
    SDL_DestroyWindow(window->sdl);
    DestroyForeignChild(window);
    *window = HWND__{};
}

// A window of its own on the screen: borderless for a pop-up, over the
// others for a top-most one. `fullScreenOnShow` says whether it goes full
// screen only as it is shown (on Wayland).
SDL_Window* CreateTopLevel(DWORD exStyle, LPCWSTR windowName, DWORD style, int x, int y,
                           int width, int height, bool& fullScreenOnShow) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((style & WS_POPUP) != 0) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    if ((exStyle & WS_EX_TOPMOST) != 0) {
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    }
    // As on Windows, the primary monitor's top-left is (0, 0) of the
    // coordinates the program speaks in, wherever that monitor sits in the
    // display's own (SDL's display 0 is the primary one). A borderless window
    // over the whole primary monitor is a full-screen one there: it covers
    // the desktop's panels and docks, as on Windows. Our sizes are real
    // pixels; SDL's may be logical ones (wayland/output_scale.h).
    const int scale = PixelsPerLogicalPixel();
    SDL_Rect primary{0, 0, 0, 0};
    SDL_GetDisplayBounds(0, &primary);
    if ((style & WS_POPUP) != 0 && x == 0 && y == 0 && width == primary.w * scale &&
        height == primary.h * scale) {
        if (OnWayland()) {
            fullScreenOnShow = true;
        } else {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        }
    }
    return SDL_CreateWindow(Utf8FromWide(windowName).c_str(), primary.x + x / scale,
                            primary.y + y / scale, width / scale, height / scale, flags);
}

// The program never destroys its window: the focus is handed back as the
// process ends, while the display is still open.
void HandBackFocusAtExit() {
    for (HWND__& window : g_windows) {
        if (window.alive) {
            HandBackFocus(&window);
        }
    }
}

}  // namespace

HWND WindowFromHandle(HWND hwnd) {
    if (!InTable(hwnd, g_windows) || !hwnd->alive) {
        return nullptr;
    }
    return hwnd;
}

HWND WindowFromSdlId(std::uint32_t id) {
    for (HWND__& window : g_windows) {
        if (window.alive && SDL_GetWindowID(window.sdl) == id) {
            return &window;
        }
    }
    return nullptr;
}

HWND FirstWindow() {
    for (HWND__& window : g_windows) {
        if (window.alive) {
            return &window;
        }
    }
    return nullptr;
}

HWND ChildOf(HWND parent, HWND after) {
    bool past = after == nullptr;
    for (HWND__& window : g_windows) {
        if (past && window.alive && window.parent == parent) {
            return &window;
        }
        past = past || &window == after;
    }
    return nullptr;
}

HWND ChildWindowFromXid(unsigned long xid) {
    for (HWND__& window : g_windows) {
        if (window.alive && window.parent != nullptr && window.x11.xid == xid) {
            return &window;
        }
    }
    return nullptr;
}

ATOM WINAPI RegisterClassW(const WNDCLASSW* wndClass) {
    if (wndClass == nullptr || wndClass->lpfnWndProc == nullptr ||
        wndClass->lpszClassName == nullptr || FindClass(wndClass->lpszClassName) != nullptr) {
        return 0;
    }
    for (std::size_t i = 0; i < g_classes.size(); ++i) {
        if (g_classes[i].proc == nullptr) {
            g_classes[i].name = wndClass->lpszClassName;
            g_classes[i].proc = wndClass->lpfnWndProc;
            return static_cast<ATOM>(0xC000 + i);
        }
    }
    return 0;
}

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU /*menu*/,
                            HINSTANCE /*instance*/, LPVOID /*param*/) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr || !EnsureVideo()) {
        return nullptr;
    }
    // Children are made in foreign windows only: nothing of ours has any.
    const bool child = (style & WS_CHILD) != 0;
    HWND foreignParent = child ? ForeignFromHandle(parent) : nullptr;
    if (child && foreignParent == nullptr) {
        return nullptr;
    }
    HWND window = nullptr;
    for (HWND__& slot : g_windows) {
        if (!slot.alive && slot.sdl == nullptr) {
            window = &slot;
            break;
        }
    }
    if (window == nullptr) {
        return nullptr;
    }

    ConnectToGdi();
    window->parent = foreignParent;
    window->fullScreenOnShow = false;
    window->sdl = child ? CreateForeignChild(window, foreignParent, x, y, width, height)
                        : CreateTopLevel(exStyle, windowName, style, x, y, width, height,
                                         window->fullScreenOnShow);
    if (window->sdl == nullptr) {
        *window = HWND__{};
        return nullptr;
    }
    // A window that nothing can put pixels on would stay black: it is not made.
    window->dc = CreateWindowDc(window);
    if (window->dc == nullptr || WindowSurface(window) == nullptr) {
        ReleaseWindowDc(window->dc);
        FreeSlot(window);
        return nullptr;
    }
    if (!child) {
        SetX11Class(window->sdl, Utf8FromWide(className));
        GiveBlackBackground(window->sdl);
    }

    window->alive = true;
    window->proc = windowClass->proc;
    RememberFocus(window);
    // Once, with the first window: the process's end hands the focus back too.
    static const int handBackAtExit = std::atexit(HandBackFocusAtExit);
    (void)handBackAtExit;
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(window, SW_SHOW);
    }
    return window;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow) {
    HWND window = WindowFromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    const bool wasVisible = (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
    if (window->parent != nullptr) {
        // Mapped within its parent, and nothing else: SDL's showing would also
        // raise it and take the keyboard from the parent's owner.
        if (cmdShow != SW_HIDE) {
            MapForeignChild(window);
        }
        return wasVisible ? TRUE : FALSE;
    }
    if (cmdShow == SW_HIDE) {
        SDL_HideWindow(window->sdl);
    } else {
        SDL_ShowWindow(window->sdl);
        if (window->fullScreenOnShow) {
            GoFullScreenWhereTheUserIs(window->sdl);
        }
        // A window shown by the program the user just started takes the
        // keyboard, so that Escape reaches it.
        SDL_RaiseWindow(window->sdl);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL WINAPI DestroyWindow(HWND hwnd) {
    HWND window = WindowFromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    window->proc(window, WM_DESTROY, 0, 0);
    window->alive = false;
    HandBackFocus(window);
    ReleaseWindowDc(window->dc);
    DropMessagesFor(window);
    FreeSlot(window);
    return TRUE;
}

LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message == WM_CLOSE) {
        DestroyWindow(hwnd);
    }
    return 0;
}

BOOL WINAPI GetClientRect(HWND hwnd, RECT* rect) {
    int width = 0;
    int height = 0;
    if (HWND window = WindowFromHandle(hwnd)) {
        SDL_GetWindowSize(window->sdl, &width, &height);
        width *= PixelsPerLogicalPixel();
        height *= PixelsPerLogicalPixel();
    } else if (HWND foreign = ForeignFromHandle(hwnd);
               foreign == nullptr || !ForeignClientSize(foreign, width, height)) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = RECT{0, 0, width, height};
    }
    return rect != nullptr ? TRUE : FALSE;
}

int WINAPI GetSystemMetrics(int index) {
    SDL_Rect screen;
    if (!EnsureVideo() || SDL_GetDisplayBounds(0, &screen) != 0) {
        return 0;
    }
    switch (index) {
        case SM_CXSCREEN:
            return screen.w * PixelsPerLogicalPixel();
        case SM_CYSCREEN:
            return screen.h * PixelsPerLogicalPixel();
        default:
            return 0;
    }
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance != nullptr || name != IDC_ARROW) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(const_cast<int*>(&g_arrowCursor));
}

int WINAPI MessageBoxW(HWND /*owner*/, LPCWSTR text, LPCWSTR caption, UINT /*type*/) {
    // The one line goes where a program started from a desktop or a terminal
    // leaves its complaints.
    std::fprintf(stderr, "%s: %s\n", Utf8FromWide(caption).c_str(), Utf8FromWide(text).c_str());
    return IDOK;
}

int WINAPI ShowCursor(BOOL show) {
    // As in Win32, a display count: the cursor shows while it is 0 or more.
    g_cursorCount += show ? 1 : -1;
    if (EnsureVideo()) {
        SDL_ShowCursor(g_cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    }
    return g_cursorCount;
}
