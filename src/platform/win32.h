// The platform's public header. On Windows it is the system's own API. On
// every other system it is our own small layer, beside this header, that
// provides the same names with the behaviour the program relies on: software
// drawing surfaces, and a window, its input and its presentation over SDL2.
//
// What the layer does not do, where Win32 would:
//  - no stretching: AlphaBlend and BitBlt copy at the same size, and AlphaBlend
//    takes a constant alpha only (no per-pixel alpha);
//  - BitBlt knows SRCCOPY only; every other raster operation fails;
//  - one pen, the default one (solid black, one pixel): there is no CreatePen;
//  - AlphaBlend truncates (s * a + d * (255 - a)) / 255 where GDI rounds to
//    nearest, so the faintest remains of a trail reach black here, while on
//    Windows they keep levels 1 to 3 for good;
//  - Ellipse draws GDI's pixels for circles, the only boxes the program gives
//    it; other boxes get a close inscribed ellipse; at most 8192 rows of one
//    ellipse are drawn, and a box wider or taller than 32768 pixels
//    (kEllipseMaxSide) draws nothing at all;
//  - no bitmap of more than 2^31 - 1 bytes of pixels: CreateCompatibleBitmap
//    gives NULL for one, as for any bitmap the memory cannot hold;
//  - fixed tables: 4096 brushes and bitmaps, 256 memory contexts, 16 window
//    classes, 16 windows, 256 queued messages of each kind; past those a
//    creation fails (returns NULL) or a post fails (returns FALSE);
//  - every surface is 32-bit XRGB, whatever the screen; no monochrome bitmaps;
//  - a WS_CHILD window is made only inside another client's window, named
//    through platform/foreign_window.h; our own windows have no children;
//  - text in one font of our own, 5 x 7 pixels drawn at twice that size in
//    cells of 12 x 18 (GetTextExtentPoint32W measures them): digits, the
//    letters A to Z (lower case drawn as upper), the blank and . : - % /;
//    any other character is drawn as a hollow box. No fonts to select, no
//    alignment but the cell's top left, and one line: TextOutW draws no
//    line breaks;
//  - MonitorFromWindow knows the layer's own windows only (a foreign
//    window's handle gives NULL); GetMonitorInfoW answers for the monitors
//    as the last MonitorFromWindow found them, whose work area is the whole
//    monitor (no panels or docks are left out);
//  - no character messages (TranslateMessage makes none), no mouse messages,
//    no painting messages: the program reads only key-downs, a close request
//    and its window's destruction; a WM_MOVE, where the display moved a
//    window (on Wayland: its surface entered an output), carries no position.
#pragma once

#if defined(_WIN32)

// The wide-character API throughout, as the program calls it.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#else

#include <cstdint>

// Basic types, with the sizes a Win32 program expects of them.
typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::int32_t LONG;
typedef std::int64_t __time64_t;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef DWORD COLORREF;
typedef char* LPSTR;
typedef wchar_t WCHAR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef void* HANDLE;

#define WINAPI
#define CALLBACK
#define TRUE 1
#define FALSE 0

// Handles: distinct pointer types, so that one kind cannot be passed for another.
#define QUORANDEL_DECLARE_HANDLE(name) \
    struct name##__;                   \
    typedef name##__* name
QUORANDEL_DECLARE_HANDLE(HWND);
QUORANDEL_DECLARE_HANDLE(HDC);
QUORANDEL_DECLARE_HANDLE(HINSTANCE);
QUORANDEL_DECLARE_HANDLE(HICON);
QUORANDEL_DECLARE_HANDLE(HMENU);
QUORANDEL_DECLARE_HANDLE(HBRUSH);
QUORANDEL_DECLARE_HANDLE(HBITMAP);
QUORANDEL_DECLARE_HANDLE(HPEN);
QUORANDEL_DECLARE_HANDLE(HMONITOR);
#undef QUORANDEL_DECLARE_HANDLE
typedef HICON HCURSOR;
typedef void* HGDIOBJ;

#define RGB(r, g, b) \
    ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))
#define CLR_INVALID 0xFFFFFFFFu
#define MAKEINTRESOURCEW(i) ((LPCWSTR)(std::uintptr_t)((WORD)(i)))

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
};
typedef WORD ATOM;

struct BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
};
#define AC_SRC_OVER 0x00

// Messages.
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_USER 0x0400
// Sent by Windows, never by the layer: the screen savers' procedures read them
// there.
#define WM_PAINT 0x000F
#define WM_DISPLAYCHANGE 0x007E
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

// Virtual keys that are not their own character (letters and digits are).
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70

// Window classes, styles and showing.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_EX_TOPMOST 0x00000008u
#define SW_HIDE 0
#define SW_SHOW 5
#define SW_SHOWDEFAULT 10
#define IDC_ARROW MAKEINTRESOURCEW(32512)

// Message boxes.
#define MB_OK 0x00000000u
#define MB_ICONERROR 0x00000010u
#define IDOK 1

// Screen metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1

// Monitors.
#define MONITOR_DEFAULTTONULL 0x00000000u
#define MONITOR_DEFAULTTOPRIMARY 0x00000001u
#define MONITOR_DEFAULTTONEAREST 0x00000002u
#define MONITORINFOF_PRIMARY 0x00000001u

// GDI.
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define TRANSPARENT 1
#define OPAQUE 2
#define SRCCOPY 0x00CC0020u

// What the program calls.
// USER32: windows, messages, cursor, metrics.
ATOM WINAPI RegisterClassW(const WNDCLASSW* wndClass);
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style,
                            int x, int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param);
BOOL WINAPI ShowWindow(HWND hwnd, int cmdShow);
LRESULT WINAPI DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
BOOL WINAPI TranslateMessage(const MSG* msg);
LRESULT WINAPI DispatchMessageW(const MSG* msg);
void WINAPI PostQuitMessage(int exitCode);
HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name);
int WINAPI ShowCursor(BOOL show);
int WINAPI GetSystemMetrics(int index);
BOOL WINAPI GetClientRect(HWND hwnd, RECT* rect);
HMONITOR WINAPI MonitorFromWindow(HWND hwnd, DWORD flags);
BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, MONITORINFO* info);
HDC WINAPI GetDC(HWND hwnd);
int WINAPI ReleaseDC(HWND hwnd, HDC hdc);
int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// GDI32 and MSIMG32: memory surfaces, brushes, drawing.
HDC WINAPI CreateCompatibleDC(HDC hdc);
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ WINAPI GetStockObject(int index);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
BOOL WINAPI DeleteObject(HGDIOBJ object);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI BitBlt(HDC dest, int xDest, int yDest, int width, int height, HDC src, int xSrc,
                   int ySrc, DWORD rop);
BOOL WINAPI AlphaBlend(HDC dest, int xDest, int yDest, int widthDest, int heightDest, HDC src,
                       int xSrc, int ySrc, int widthSrc, int heightSrc, BLENDFUNCTION blend);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
int WINAPI SetBkMode(HDC hdc, int mode);
BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size);

// KERNEL32 and the C runtime.
void WINAPI Sleep(DWORD milliseconds);
DWORD WINAPI GetTickCount();
DWORD WINAPI GetCurrentProcessId();
__time64_t _time64(__time64_t* timer);

// The program's entry, which the layer calls as the Windows runtime would.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

// What only tests and tools call: to look at pixels, to drive a window, to
// count what the process holds.
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
BOOL WINAPI PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI DestroyWindow(HWND hwnd);
BOOL WINAPI DeleteDC(HDC hdc);
#define GR_GDIOBJECTS 0
DWORD WINAPI GetGuiResources(HANDLE process, DWORD flags);
HANDLE WINAPI GetCurrentProcess();

#endif
