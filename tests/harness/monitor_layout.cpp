/*
 * Asks for a monitor layout over VNC and then watches over X until RandR reports it. The request
 * and its effect travel on separate connections, so LayOutMonitors polls OutputShowing for each
 * monitor before it picks the primary.
 */
#include "harness/monitor_layout.h"

#include <chrono>

#include "harness/scene_checks.h"

RROutput OutputShowing(Display* display, const WindowBox& monitor) {
    XRRScreenResources* resources = XRRGetScreenResources(display, DefaultRootWindow(display));
    RROutput found = None;
    for (int i = 0; resources != nullptr && i < resources->noutput && found == None; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        // An output without a CRTC is switched off and shows nothing.
        if (output != nullptr && output->crtc != None) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, output->crtc);
            // Position and size must both match exactly; if several outputs show the same box, the
            // first listed is returned.
            if (crtc != nullptr && crtc->x == monitor.x && crtc->y == monitor.y &&
                static_cast<int>(crtc->width) == monitor.width &&
                static_cast<int>(crtc->height) == monitor.height) {
                found = resources->outputs[i];
            }
            XRRFreeCrtcInfo(crtc);
        }
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

testing::AssertionResult LayOutMonitors(VirtualScreen& screen, RfbClient& viewer, int width,
                                        int height, const std::vector<WindowBox>& monitors,
                                        int primary) {
    if (!viewer.SetDesktopLayout(width, height, monitors)) {
        return testing::AssertionFailure() << viewer.Error();
    }
    Display* x = screen.Connection();
    std::vector<RROutput> outputs(monitors.size(), None);
    const bool made = PollUntil(std::chrono::seconds(10), [&] {
        bool all = true;
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            // Every round looks up all monitors afresh, so the ids used below come from one round
            // in which each was found.
            outputs[i] = OutputShowing(x, monitors[i]);
            all = all && outputs[i] != None;
        }
        return all;
    });
    if (!made) {
        return testing::AssertionFailure() << "Xvnc made no RandR output for each monitor";
    }
    // `primary` must be below the number of monitors; a negative one clears the primary output.
    XRRSetOutputPrimary(x, DefaultRootWindow(x), primary >= 0 ? outputs[primary] : None);
    // Setting the primary has no reply, so the request could still sit in Xlib's buffer; the sync
    // makes the server handle it before the test goes on.
    XSync(x, False);
    return testing::AssertionSuccess();
}
