// The clocks the program reads: the calendar in whole seconds, under the name
// of the Windows C runtime, the milliseconds since the start (for the savers'
// frame rate), and the pause between frames.
#include <SDL.h>

#include <ctime>

#include "platform/win32.h"
#include "platform/window/window_record.h"
#include "platform/x11/input_waiting.h"

// On X the pause watches SDL's connection as it sleeps, which spares the next
// pass's message pump a look of its own (input_waiting.h).
void WINAPI Sleep(DWORD milliseconds) {
    HWND window = FirstWindow();
    if (window == nullptr || !X11PauseWatchingInput(window->sdl, milliseconds)) {
        SDL_Delay(milliseconds);
    }
}

// SDL counts from its start, which comes before any frame: as Windows', the
// count only goes on, wrapping after 49 days.
DWORD WINAPI GetTickCount() {
    return static_cast<DWORD>(SDL_GetTicks());
}

__time64_t _time64(__time64_t* timer) {
    const auto now = static_cast<__time64_t>(std::time(nullptr));
    if (timer != nullptr) {
        *timer = now;
    }
    return now;
}
