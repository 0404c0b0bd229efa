// A window's surface and its presentation. The backend decides how the
// window's pixels reach its screen and fills a presenter for them
// (display_driver.h); this side keeps the surface on those pixels, attaches
// them again once the backend said they are gone, and holds back a present
// while the server still reads the last one.
#include "platform/gdi/tile_map.h"
#include "platform/window/presentation.h"
#include "platform/window/window_record.h"

namespace {

bool Attached(HWND window) {
    return window->presentation.presenter != nullptr;
}

// Takes the route the screen allows now; false when there is none.
bool Attach(HWND window) {
    DetachWindowPixels(window);
    Presentation presentation;
    if (!Driver().windows.attachPixels(window->display, presentation)) {
        return false;
    }
    window->presentation = presentation;
    AttachPixels(window->surface, presentation.pixels, presentation.width, presentation.height,
                 presentation.pitch, false);
    // Room for every rectangle a copy of changed rows gathers: no present
    // ever allocates.
    window->copiedRects.resize(MostCopiedRects(presentation.width, presentation.height));
    NeedWholeCopy(window);
    return true;
}

}  // namespace

Surface* WindowSurface(HWND window) {
    if (!Attached(window) && !Attach(window)) {
        return nullptr;
    }
    return &window->surface;
}

void PresentWindow(HWND window, const PixelRect* rects, int count) {
    if (!window->alive || count == 0) {
        return;
    }
    if (!Attached(window)) {
        // The backend said the window's pixels went since these were drawn:
        // they are gone, and the next copy to the window is a whole one.
        Attach(window);
        return;
    }
    // Where the server or the compositor has not finished with the last
    // frame, nothing goes now, and the next present that can go sends the
    // whole window in place of its rectangles.
    const Presentation& presentation = window->presentation;
    if (!presentation.presenter->writable(presentation.state)) {
        window->owesWholePresent = true;
        return;
    }
    const PixelRect whole = {0, 0, presentation.width, presentation.height};
    if (window->owesWholePresent) {
        window->owesWholePresent = false;
        rects = &whole;
        count = 1;
    }
    presentation.presenter->present(presentation.state, window->surface, rects, count);
}

bool WindowPixelsWritable(HWND window) {
    const Presentation& presentation = window->presentation;
    return !Attached(window) || presentation.presenter->writable(presentation.state);
}

void DetachWindowPixels(HWND window) {
    if (Attached(window)) {
        window->presentation.presenter->release(window->presentation.state);
    }
    window->presentation = Presentation{};
    window->owesWholePresent = false;
    window->surface = Surface{};
}

void PresentationLost(HWND hwnd) {
    // Let go of at once: nothing holds the pixels between the calls that
    // draw on them, and the next use attaches the window's new ones.
    if (HWND window = WindowFromHandle(hwnd)) {
        DetachWindowPixels(window);
    }
}
