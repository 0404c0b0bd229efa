// The clocks the program reads: the calendar in whole seconds, under the name
// of the Windows C runtime, and the pause between frames.
#include <SDL.h>

#include <ctime>

#include "platform/win32.h"

void WINAPI Sleep(DWORD milliseconds) {
    SDL_Delay(milliseconds);
}

__time64_t _time64(__time64_t* timer) {
    const auto now = static_cast<__time64_t>(std::time(nullptr));
    if (timer != nullptr) {
        *timer = now;
    }
    return now;
}
