// Window classes, windows, the cursor and the screen, through the connected
// display backend (display_driver.h).
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi_records.h"
#include "platform/gdi/window_seam.h"
#include "platform/window/foreign_windows.h"
#include "platform/window/monitor_choice.h"
#include "platform/window/presentation.h"
#include "platform/window/window_record.h"

namespace {

// An entry is free while `proc` is null, so a registered class must have a procedure.
struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
};

constexpr int kMaxClasses = 16;
constexpr int kMaxWindows = 16;

std::array<WindowClass, kMaxClasses> g_classes;
HandleTable<WindowRecord, kMaxWindows> g_windows(kWindowTag);
int g_cursorCount = 0;
const int g_arrowCursor = 0;  // LoadCursorW's arrow: a token, the display draws it
// The monitors as MonitorFromWindow last found them, the primary one first:
// an HMONITOR is its place here, counted from 1.
std::vector<RECT> g_monitors;

// Takes each wide character as one code point and writes it in one to four bytes; a null text
// gives an empty string. For example U+00E9 is below 0x800 and becomes C3 A9: 0xE9 >> 6 is 3, and
// its low six bits are 0x29.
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

// Free entries are skipped by their null procedure, and a null name is ruled out before the
// comparison, which would read through it.
const WindowClass* FindClass(LPCWSTR name) {
    for (const WindowClass& windowClass : g_classes) {
        if (windowClass.proc != nullptr && name != nullptr && windowClass.name == name) {
            return &windowClass;
        }
    }
    return nullptr;
}

// What the GDI part's window contexts ask of their windows, which it knows by
// their handles.
HDC ContextOf(HWND hwnd) {
    WindowRecord* window = WindowFromHandle(hwnd);
    return window == nullptr ? nullptr : window->dc;
}

// Goes through WindowSurface and not straight to the field, so pixels that the backend took away
// are attached again before anything draws.
Surface* SurfaceOf(HWND hwnd) {
    WindowRecord* window = WindowFromHandle(hwnd);
    return window == nullptr ? nullptr : WindowSurface(window);
}

void DrawnOn(HWND hwnd, const PixelRect& rect) {
    if (WindowRecord* window = WindowFromHandle(hwnd)) {
        ShowDrawnOn(window, rect);
    }
}

void CopyTo(HWND hwnd, Surface& src, const PixelRect& rect, int offsetX, int offsetY) {
    if (WindowRecord* window = WindowFromHandle(hwnd)) {
        CopyToWindow(window, src, rect, offsetX, offsetY);
    }
}

// The static's initializer runs on the first call only, so each window's creation can call this
// without connecting twice.
void ConnectToGdi() {
    static const bool connected = [] {
        ConnectWindowSeam({ContextOf, SurfaceOf, DrawnOn, CopyTo});
        return true;
    }();
    (void)connected;
}

// Lets go of a window's pixels and its backend's window, and gives its slot
// up: its handle names nothing from now on.
void FreeSlot(WindowRecord* window) {
    DetachWindowPixels(window);
    Driver().windows.destroy(window->display);
    g_windows.Remove(ValueOf(window->handle));
}

// The program never destroys its window: the focus is handed back as the
// process ends, while the display is still open.
void HandBackFocusAtExit() {
    for (std::size_t i = 0; i < g_windows.Size(); ++i) {
        const WindowRecord* window = g_windows.LiveAt(i);
        if (window != nullptr && window->alive) {
            Driver().windows.handBackFocus(window->display);
        }
    }
}

}  // namespace

// The `alive` test hides a record that holds a slot but is still being created or already being
// torn down, so calls made by handle in those stages find nothing.
WindowRecord* WindowFromHandle(HWND hwnd) {
    WindowRecord* window = g_windows.Find(ValueOf(hwnd));
    return window != nullptr && window->alive ? window : nullptr;
}

// Goes by slot order, which need not be the order of creation once a slot has been used again.
WindowRecord* FirstWindow() {
    for (std::size_t i = 0; i < g_windows.Size(); ++i) {
        WindowRecord* window = g_windows.LiveAt(i);
        if (window != nullptr && window->alive) {
            return window;
        }
    }
    return nullptr;
}

DisplayWindow* FirstDisplayWindow() {
    WindowRecord* window = FirstWindow();
    return window != nullptr ? window->display : nullptr;
}

// Top-level windows keep a null `parent`, so a null argument would match the first of those.
WindowRecord* FirstChildOf(HWND parent) {
    for (std::size_t i = 0; i < g_windows.Size(); ++i) {
        WindowRecord* window = g_windows.LiveAt(i);
        if (window != nullptr && window->alive && window->parent == parent) {
            return window;
        }
    }
    return nullptr;
}

// Returns 0 for a missing name or procedure, a name already registered, or a full table. The atom
// is 0xC000 plus the entry's index, so the third class gets 0xC002.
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

// Takes the slot first, because the backend and the context are both made for a handle, and sets
// `alive` only when everything has succeeded. Each failure on the way gives back what was made up
// to that point.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU /*menu*/,
                            HINSTANCE /*instance*/, LPVOID /*param*/) {
    const WindowClass* windowClass = FindClass(className);
    if (windowClass == nullptr || !EnsureDisplay()) {
        return nullptr;
    }
    // Children are made in foreign windows only: nothing of ours has any.
    const bool child = (style & WS_CHILD) != 0;
    const WindowRecord* foreignParent = child ? ForeignFromHandle(parent) : nullptr;
    if (child && foreignParent == nullptr) {
        return nullptr;
    }
    HandleValue handle = 0;
    WindowRecord* window = g_windows.Add(handle);
    if (window == nullptr) {
        return nullptr;
    }
    window->handle = HandleOf<HWND>(handle);

    ConnectToGdi();
    window->parent = child ? foreignParent->handle : nullptr;
    if (child) {
        window->display = Driver().windows.createChild(window->handle, foreignParent->foreignId, x,
                                                       y, width, height);
    } else {
        TopLevelRequest request;
        request.title = Utf8FromWide(windowName);
        request.className = Utf8FromWide(className);
        request.popup = (style & WS_POPUP) != 0;
        request.topmost = (exStyle & WS_EX_TOPMOST) != 0;
        request.x = x;
        request.y = y;
        request.width = width;
        request.height = height;
        window->display = Driver().windows.createTopLevel(window->handle, request);
    }
    // Only the slot needs giving back here: there is no context yet, and no backend window for
    // FreeSlot to destroy.
    if (window->display == nullptr) {
        g_windows.Remove(handle);
        return nullptr;
    }
    // A window that nothing can put pixels on would stay black: it is not made.
    window->dc = CreateWindowDc(window->handle);
    // WindowSurface is given the record itself, as a lookup by handle would still fail. Calling it
    // here attaches the pixels before the window is first shown.
    if (window->dc == nullptr || WindowSurface(window) == nullptr) {
        ReleaseWindowDc(window->dc);
        FreeSlot(window);
        return nullptr;
    }

    // Must come before the ShowWindow call below, which looks the window up by its handle.
    window->alive = true;
    window->proc = windowClass->proc;
    // Noted before the window is shown, since showing it can take the focus and the earlier holder
    // would no longer be known.
    Driver().windows.rememberFocus(window->display);
    // Once, with the first window: the process's end hands the focus back too.
    static const int handBackAtExit = std::atexit(HandBackFocusAtExit);
    (void)handBackAtExit;
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(window->handle, SW_SHOW);
    }
    return window->handle;
}

BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow) {
    WindowRecord* window = WindowFromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    return Driver().windows.show(window->display, cmdShow != SW_HIDE) ? TRUE : FALSE;
}

// The procedure gets WM_DESTROY while the handle still works, so it can use its window one last
// time. Clearing `alive` then shuts out further lookups, the focus is handed back while the
// backend's window still exists, and the record is freed last because the steps before it read
// from it.
BOOL WINAPI DestroyWindow(HWND hwnd) {
    WindowRecord* window = WindowFromHandle(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    window->proc(hwnd, WM_DESTROY, 0, 0);
    window->alive = false;
    Driver().windows.handBackFocus(window->display);
    ReleaseWindowDc(window->dc);
    DropMessagesFor(hwnd);
    FreeSlot(window);
    return TRUE;
}

// WM_CLOSE destroys the window, so a procedure that wants to stay open must handle that message
// and not pass it on. Everything else is answered with 0.
LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (message == WM_CLOSE) {
        DestroyWindow(hwnd);
    }
    return 0;
}

// Our own table is asked first, then the foreign one. The rectangle starts at 0, 0, so its right
// and bottom are the width and height.
BOOL WINAPI GetClientRect(HWND hwnd, RECT* rect) {
    int width = 0;
    int height = 0;
    if (const WindowRecord* window = WindowFromHandle(hwnd)) {
        Driver().windows.size(window->display, width, height);
    } else if (const WindowRecord* foreign = ForeignFromHandle(hwnd);
               foreign == nullptr || !ForeignClientSize(foreign, width, height)) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = RECT{0, 0, width, height};
    }
    return rect != nullptr ? TRUE : FALSE;
}

// Each successful call refills `g_monitors`, so a handle from an earlier call names whatever now
// has that place in the list.
HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD flags) {
    const WindowRecord* window = WindowFromHandle(hwnd);
    RECT where{0, 0, 0, 0};
    if (window == nullptr || !Driver().windows.monitors(window->display, g_monitors, where)) {
        return nullptr;
    }
    const NoOverlap fallback = flags == MONITOR_DEFAULTTONEAREST   ? NoOverlap::Nearest
                               : flags == MONITOR_DEFAULTTOPRIMARY ? NoOverlap::Primary
                                                                   : NoOverlap::None;
    // The primary index is 0 because the list has the primary monitor first.
    const int chosen = ChooseMonitor(g_monitors, 0, where, fallback);
    // Counting from 1 keeps the first monitor's handle apart from null: index 0 becomes 1, and
    // GetMonitorInfoW takes the 1 off again.
    return chosen >= 0 ? reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(chosen) + 1)
                       : nullptr;
}

// Valid places run from 1 to the list's size, so no handle is accepted before MonitorFromWindow
// has filled the list. A larger `cbSize` is accepted too, but only the fields of MONITORINFO are
// written.
BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info) {
    const auto place = reinterpret_cast<std::uintptr_t>(monitor);
    if (info == nullptr || info->cbSize < sizeof(MONITORINFO) || place == 0 ||
        place > g_monitors.size()) {
        return FALSE;
    }
    info->rcMonitor = g_monitors[place - 1];
    // The work area is the whole monitor; nothing is taken off for panels or taskbars.
    info->rcWork = info->rcMonitor;
    info->dwFlags = place == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

// Opens the display if need be, so it can be asked before there is a window. 0 stands both for a
// failure and for an index not handled here.
int WINAPI GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    if (!EnsureDisplay() || !Driver().screen.primarySize(width, height)) {
        return 0;
    }
    switch (index) {
        case SM_CXSCREEN:
            return width;
        case SM_CYSCREEN:
            return height;
        default:
            return 0;
    }
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    if (instance != nullptr || name != IDC_ARROW) {
        return nullptr;
    }
    // Only the address matters, as a distinct non-null handle; the cast drops the const merely to
    // fit the handle's type.
    return reinterpret_cast<HCURSOR>(const_cast<int*>(&g_arrowCursor));
}

// Shows no dialog and waits for nobody: the caller goes on at once, as if OK had been pressed.
int WINAPI MessageBoxW(HWND /*owner*/, LPCWSTR text, LPCWSTR caption, UINT /*type*/) {
    // The one line goes where a program started from a desktop or a terminal
    // leaves its complaints.
    std::fprintf(stderr, "%s: %s\n", Utf8FromWide(caption).c_str(), Utf8FromWide(text).c_str());
    return IDOK;
}

// Calls must balance: two hides from 0 give -2, and the cursor returns only with the second show.
// The count changes even when no display can be opened.
int WINAPI ShowCursor(BOOL show) {
    // As in Win32, a display count: the cursor shows while it is 0 or more.
    g_cursorCount += show ? 1 : -1;
    if (EnsureDisplay()) {
        Driver().screen.showCursor(g_cursorCount >= 0);
    }
    return g_cursorCount;
}
