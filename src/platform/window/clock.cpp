// The clocks the program reads: the calendar in whole seconds, under the name
// of the Windows C runtime, the milliseconds since some start (for the
// savers' frame rate), and the pause between frames.
#include <chrono>
#include <ctime>

#include "platform/win32.h"
#include "platform/window/window_record.h"

// The backend's pause, which may watch the display's connection as it sleeps
// (on X it does, sparing the next pass's message pump a look of its own).
void WINAPI Sleep(DWORD milliseconds) {
    Driver().screen.pause(FirstDisplayWindow(), milliseconds);
}

// A steady count, as Windows' is, that wraps after 49 days: only the
// differences of two counts mean anything.
DWORD WINAPI GetTickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

__time64_t _time64(__time64_t* timer) {
    const auto now = static_cast<__time64_t>(std::time(nullptr));
    if (timer != nullptr) {
        *timer = now;
    }
    return now;
}
