// The display backend the windows go through, and its display opened.
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "platform/window/display.h"
#include "platform/window/window_record.h"

namespace {

// Constant-initialised, so that connecting before main (from another file's
// initialiser) finds it in place whatever the order of initialisation.
constinit const DisplayDriver* g_driver = nullptr;

}  // namespace

void ConnectDisplayDriver(const DisplayDriver& driver) {
    g_driver = &driver;
}

const DisplayDriver& Driver() {
    return *g_driver;
}

bool EnsureDisplay() {
    return g_driver->screen.isOpen() || g_driver->screen.open(nullptr);
}

bool OpenDisplay() {
    return EnsureDisplay();
}

const char* DisplayError() {
    return g_driver->screen.lastError();
}

void EndWithDisplayLost() {
    std::fprintf(stderr, "%s: lost its display (the display server has gone)\n",
                 program_invocation_short_name);
    // Nothing at exit can reach the display any more: handing the focus
    // back would only fail again.
    _exit(1);
}
