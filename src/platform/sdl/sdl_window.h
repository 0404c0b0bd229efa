// What the SDL backend keeps of each window: the record behind the window
// part's DisplayWindow pointer, and the backend's parts (sdl_driver.cpp
// fills the tables with them).
#pragma once

#include "platform/window/display_driver.h"

struct SDL_Window;
struct X11Window;
struct wl_display;

struct DisplayWindow {
    SDL_Window* sdl = nullptr;
    HWND owner = nullptr;
    bool child = false;             // a child in a foreign window
    bool fullScreenOnShow = false;  // on Wayland: on the output the compositor picks
    X11Window* x11 = nullptr;       // the X backend's side, on X
    wl_display* wayland = nullptr;  // the compositor's connection, on Wayland
};

// The SDL window behind a window of the layer (the tests resize it as a
// desktop would).
SDL_Window* SdlWindowOf(const DisplayWindow* window);

// The display (sdl_display.cpp).
bool OpenSdlDisplay(const char* onlyDriver);
bool SdlDisplayIsOpen();
const char* SdlError();
bool SdlPrimarySize(int& width, int& height);
void ShowSdlCursor(bool shown);

// Windows (sdl_windows.cpp).
DisplayWindow* CreateSdlTopLevel(HWND owner, const TopLevelRequest& request);
DisplayWindow* CreateSdlChild(HWND owner, unsigned long parentId, int x, int y, int width,
                              int height);
void DestroySdlWindow(DisplayWindow* window);
bool ShowSdlWindow(DisplayWindow* window, bool shown);
void SdlWindowSize(DisplayWindow* window, int& width, int& height);
bool SdlWindowMonitors(DisplayWindow* window, std::vector<RECT>& monitors, RECT& where);
void RememberSdlFocus(DisplayWindow* window);
void HandBackSdlFocus(DisplayWindow* window);
// The window of the layer that SDL knows by `id`, or nullptr.
DisplayWindow* SdlWindowFromId(std::uint32_t id);

// Which route the window's pixels take (sdl_pixel_routes.cpp).
bool AttachSdlPixels(DisplayWindow* window, Presentation& presentation);

// Events and the pause (sdl_events.cpp).
void WatchSdlWindowSizes();
void PumpSdlEvents(DisplayWindow* first);
bool NextSdlEvent(DisplayWindow* first, DisplayEvent& event);
void PauseSdl(DisplayWindow* first, unsigned milliseconds);

// Foreign parents, on SDL's X11 driver (sdl_foreign.cpp).
bool WatchSdlForeign(unsigned long id, std::string& error);
bool SdlForeignRoot(unsigned long& id, std::string& error);
