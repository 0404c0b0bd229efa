// What the window part asks of a display, as tables of functions that one
// backend fills once (sdl/sdl_driver.cpp), the way SDL's video drivers fill
// SDL's device: the window part reaches a backend only through them, and a backend
// keeps its own state behind the pointers it hands out (DisplayWindow,
// PresenterState), which the window part holds but never looks into. This header is
// the one header of the window part that a backend includes; which backend is
// connected is chosen in one place (platform/display_bootstrap.cpp).
//
// Sizes and positions here are the screen's real pixels, as a Win32 program
// sees them; a backend whose display speaks in logical pixels converts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/win32.h"

struct DisplayWindow;   // a backend's record of one of its windows
struct PresenterState;  // a presenter's record of one window's pixels

// How one window's pixels reach the screen: filled by the backend that
// attached them (our X image, our Wayland buffers, SDL's window surface).
struct Presenter {
    // Whether the pixels may be written now: false while the display server
    // still reads the last present from them (then a copy waits for the next
    // frame, and the pass never waits for the server).
    bool (*writable)(PresenterState* state);
    // Shows these rectangles of `pixels`, the window's surface.
    void (*present)(PresenterState* state, const Surface& pixels, const PixelRect* rects,
                    int count);
    // Lets go of everything the presentation holds.
    void (*release)(PresenterState* state);
};

// What attaching a window's pixels gives: the presenter, its state, and the
// XRGB pixels the window's surface draws into (the screen's own, or a shadow
// of the presenter's that a present converts or copies from).
struct Presentation {
    const Presenter* presenter = nullptr;
    PresenterState* state = nullptr;
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
};

// A window of its own on the screen, as CreateWindowExW asks for it.
struct TopLevelRequest {
    std::string title;      // UTF-8
    std::string className;  // UTF-8; desktops know the window by it
    bool popup = false;     // borderless
    bool topmost = false;   // over the others
    int x = 0;              // from the primary monitor's top-left
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowFunctions {
    // A hidden window for `owner`, or nullptr.
    DisplayWindow* (*createTopLevel)(HWND owner, const TopLevelRequest& request);
    // A window for `owner` covering (x, y, width, height) of the foreign
    // window `parentId` (on the root window: the root itself), or nullptr.
    DisplayWindow* (*createChild)(HWND owner, unsigned long parentId, int x, int y, int width,
                                  int height);
    void (*destroy)(DisplayWindow* window);
    // Shows or hides it; whether it was shown before. A shown top-level
    // window takes the keyboard; a child is only mapped within its parent.
    bool (*show)(DisplayWindow* window, bool shown);
    void (*size)(DisplayWindow* window, int& width, int& height);
    // The monitors of the display the window is on, the primary one first,
    // and the window's rectangle among them, all from the primary monitor's
    // top-left; false where the display tells none.
    bool (*monitors)(DisplayWindow* window, std::vector<RECT>& monitors, RECT& where);
    // Attaches the window's pixels the way the screen allows now; false
    // where nothing can put pixels on it.
    bool (*attachPixels)(DisplayWindow* window, Presentation& presentation);
    // Notes where the keyboard focus is before the window takes it, and
    // hands it back when the window goes (or the process ends) with the
    // focus still on it: without a window manager nobody else would.
    void (*rememberFocus)(DisplayWindow* window);
    void (*handBackFocus)(DisplayWindow* window);
};

// What the display sent, as the window part takes it in.
struct DisplayEvent {
    enum class Kind : std::uint8_t { Key, Close, Exposed, Moved, Quit };
    Kind kind = Kind::Quit;
    HWND window = nullptr;  // the owner given at creation; nullptr where none is named
    bool down = false;      // a key: pressed or let go
    bool repeat = false;    // a key held down, repeating
    UINT virtualKey = 0;
    int scanCode = 0;
    DWORD time = 0;  // milliseconds
};

struct EventFunctions {
    // Gathers what the display sent, watching the connection of `first`
    // (the first live window, or nullptr).
    void (*pump)(DisplayWindow* first);
    // The next gathered event; false when there is none. `first` as above,
    // as it is now.
    bool (*next)(DisplayWindow* first, DisplayEvent& event);
};

struct ScreenFunctions {
    // Opens the display once; with `onlyDriver`, that driver of the backend
    // or none (unless the user named one).
    bool (*open)(const char* onlyDriver);
    bool (*isOpen)();
    // Why the last open or window failed, in a few words.
    const char* (*lastError)();
    // The primary monitor's size; false where the display tells none.
    bool (*primarySize)(int& width, int& height);
    void (*showCursor)(bool shown);
    // Pauses for `milliseconds`, watching the connection of `first` (or
    // nullptr) meanwhile.
    void (*pause)(DisplayWindow* first, unsigned milliseconds);
};

// Windows of other programs as parents (platform/foreign_window.h).
struct ForeignFunctions {
    // Starts watching the window `id` for its size and its end; false, with
    // the reason, where it is none or the display cannot have it.
    bool (*watch)(unsigned long id, std::string& error);
    // The root window of the display's screen.
    bool (*root)(unsigned long& id, std::string& error);
    bool (*size)(unsigned long id, int& width, int& height);
    // Takes in what the owners did; a parent's end comes back as
    // ForeignWindowDestroyed.
    void (*pump)();
};

struct DisplayDriver {
    ScreenFunctions screen;
    WindowFunctions windows;
    EventFunctions events;
    ForeignFunctions foreign;
};

// The backend the windows go through, from now on (display_bootstrap.cpp).
void ConnectDisplayDriver(const DisplayDriver& driver);

// What the window part does on a backend's word.
// The window's pixels are gone (its size changed, or the display dropped
// them): the next use attaches them again.
void PresentationLost(HWND window);
// The foreign window went with its children: their procedures hear of it.
void ForeignWindowDestroyed(unsigned long id);
// The display went away under the program (its server or compositor ended):
// the program says so in one line and ends with status 1, as nothing it
// could draw would be seen again.
[[noreturn]] void EndWithDisplayLost();
