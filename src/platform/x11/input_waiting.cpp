#include "platform/x11/input_waiting.h"

#include <poll.h>

#include <cerrno>
#include <ctime>

#include "platform/x11/window_state.h"

namespace {

// What the last pause saw, until a look at the input uses it.
enum class PauseSaw { Unknown, Nothing, Input };
PauseSaw g_pauseSaw = PauseSaw::Unknown;

timespec After(timespec start, unsigned milliseconds) {
    const long long nanoseconds = start.tv_nsec + static_cast<long long>(milliseconds) * 1000000;
    start.tv_sec += static_cast<time_t>(nanoseconds / 1000000000);
    start.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
    return start;
}

// The time from now until `deadline`, none once it has passed.
timespec Until(const timespec& deadline) {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long left = (static_cast<long long>(deadline.tv_sec) - now.tv_sec) * 1000000000 +
                     (deadline.tv_nsec - now.tv_nsec);
    if (left < 0) {
        left = 0;
    }
    return {static_cast<time_t>(left / 1000000000), static_cast<long>(left % 1000000000)};
}

}  // namespace

void X11PauseWatchingInput(const X11Window& x, unsigned milliseconds) {
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const timespec deadline = After(start, milliseconds);
    pollfd ready = {ConnectionNumber(x.display), POLLIN, 0};
    timespec left = Until(deadline);
    int seen;
    while ((seen = ppoll(&ready, 1, &left, nullptr)) < 0 && errno == EINTR) {
        left = Until(deadline);
    }
    // A failed look is no sign that nothing came.
    g_pauseSaw = seen == 0 ? PauseSaw::Nothing : PauseSaw::Input;
    if (seen != 0) {
        // Input came early: the rest of the pause still passes.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
    }
}

bool X11InputWaiting(const X11Window& x) {
    const PauseSaw saw = g_pauseSaw;
    g_pauseSaw = PauseSaw::Unknown;
    if (XEventsQueued(x.display, QueuedAlready) > 0) {
        return true;
    }
    if (saw != PauseSaw::Unknown) {
        return saw == PauseSaw::Input;
    }
    pollfd ready = {ConnectionNumber(x.display), POLLIN, 0};
    return poll(&ready, 1, 0) != 0;
}
