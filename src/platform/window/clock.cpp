// The calendar clock in whole seconds, under the name of the Windows C runtime.
#include <ctime>

#include "platform/win32.h"

__time64_t _time64(__time64_t* timer) {
    const auto now = static_cast<__time64_t>(std::time(nullptr));
    if (timer != nullptr) {
        *timer = now;
    }
    return now;
}
