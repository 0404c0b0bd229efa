// A VNC viewer's side of the RFB protocol, as much as the tests need of it:
// what a viewer of an Xvnc screen sees (the server's pixels read over the
// protocol, in the server's own pixel format converted by the server, not
// through any window's visual), and the screen layout a viewer asks for,
// which makes Xvnc's RandR outputs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "harness/frame_analysis.h"
#include "harness/x_client.h"

class RfbClient {
public:
    RfbClient() = default;
    RfbClient(const RfbClient&) = delete;
    RfbClient& operator=(const RfbClient&) = delete;
    ~RfbClient();

    // Connects to the server's Unix socket, with no authentication, as a
    // viewer sharing the desktop; false, with Error() saying why, on failure.
    bool Connect(const std::string& socketPath);
    const std::string& Error() const { return error_; }

    // Asks for a screen of `width` x `height` made of `monitors` and waits
    // for the server's answer: false, with Error(), where it refused.
    bool SetDesktopLayout(int width, int height, const std::vector<WindowBox>& monitors);

    // The whole screen as the viewer shows it, each channel cut to the bits
    // the server's own format keeps.
    std::optional<Screenshot> Capture();

private:
    bool Send(const std::vector<unsigned char>& bytes);
    bool Receive(void* to, std::size_t count);
    bool Skip(std::size_t count);
    // Reads one message from the server; a framebuffer update's pixels go
    // into frame_, and `layoutStatus` gets the status of a layout's answer.
    bool ReadMessage(bool& hadPixels, std::optional<int>& layoutStatus);
    bool RequestUpdate(bool incremental);

    int socket_ = -1;
    std::string error_;
    Screenshot frame_;
};
