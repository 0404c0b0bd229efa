/*
 * Holds one table of callbacks, replaced whole on connection, whose initial context lookup answers
 * null.
 */
#include "platform/gdi/window_seam.h"

namespace {

HDC NoContext(HWND /*window*/) {
    return nullptr;
}

WindowSeam g_windows = {NoContext, nullptr, nullptr, nullptr};

}  // namespace

void ConnectWindowSeam(const WindowSeam& seam) {
    g_windows = seam;
}

const WindowSeam& ConnectedWindows() {
    return g_windows;
}
