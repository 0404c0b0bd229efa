/*
 * Speaks the viewer's half of RFB over a Unix socket, blocking on each read. Connect runs the
 * handshake and fixes the pixel format and encodings; after that the server sends screen data in
 * answer to update requests, so the public calls pair RequestUpdate with ReadMessage until what
 * they wait for arrives. ReadMessage keeps frame_ up to date as the one picture of the screen. The
 * stream has no markers to resynchronise on, so every message must be consumed to its last byte,
 * even the parts nobody needs.
 */
#include "harness/rfb_client.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Message types and encodings of the protocol (RFC 6143 and its
// extensions) used here.
constexpr unsigned char kSetPixelFormat = 0;
constexpr unsigned char kSetEncodings = 2;
constexpr unsigned char kFramebufferUpdateRequest = 3;
constexpr unsigned char kSetDesktopSize = 251;
constexpr unsigned char kFramebufferUpdate = 0;
constexpr unsigned char kSetColourMapEntries = 1;
constexpr unsigned char kBell = 2;
constexpr unsigned char kServerCutText = 3;
constexpr std::int32_t kRawEncoding = 0;
constexpr std::int32_t kExtendedDesktopSize = -308;
constexpr unsigned char kSecurityNone = 1;

// RFB numbers travel high byte first whatever the host's order: 517 is sent as 2, 5.
void Put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

unsigned Get16(const unsigned char* in) {
    return (unsigned{in[0]} << 8) | in[1];
}

std::uint32_t Get32(const unsigned char* in) {
    return (std::uint32_t{Get16(in)} << 16) | Get16(in + 2);
}

// Counts the bits of a channel's largest value: 31 gives 5 and 63 gives 6. The cap is there
// because the pixels kept here have 8 bits a channel, so 1023 gives 8 and not 10.
int BitsOf(unsigned max) {
    int bits = 0;
    for (; max != 0; max >>= 1) {
        ++bits;
    }
    return std::min(bits, 8);
}

constexpr int kAnswerSeconds = 10;

}  // namespace

RfbClient::~RfbClient() {
    if (socket_ >= 0) {
        close(socket_);
    }
}

bool RfbClient::Send(const std::vector<unsigned char>& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return; without it SIGPIPE would end the whole test program.
        const ssize_t n = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            error_ = "the VNC server closed the connection";
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool RfbClient::Receive(void* to, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(to);
    std::size_t got = 0;
    while (got < count) {
        // A stream socket may hand over fewer bytes than asked for, so this goes on until the
        // count is full. The time limit set in Connect applies to each recv, not to the whole
        // count.
        const ssize_t n = recv(socket_, bytes + got, count - got, 0);
        if (n <= 0) {
            error_ = n == 0 ? "the VNC server closed the connection"
                            : "the VNC server did not answer within " +
                                  std::to_string(kAnswerSeconds) + " s";
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads and drops bytes, to stay aligned with the next field or message. A count of zero succeeds
// without touching the socket.
bool RfbClient::Skip(std::size_t count) {
    std::vector<unsigned char> ignored(count);
    return Receive(ignored.data(), count);
}

bool RfbClient::Connect(const std::string& socketPath) {
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, since the copy below includes the terminating zero.
    if (socket_ < 0 || socketPath.size() >= sizeof address.sun_path) {
        error_ = "no socket for " + socketPath;
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // A server that stops answering fails the test instead of hanging it.
    timeval limit{kAnswerSeconds, 0};
    // Set before the first read, so the handshake is covered by the limit as well.
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        error_ = "cannot connect to the VNC server at " + socketPath;
        return false;
    }
    char version[12];
    // Only the major version is compared, so a server of any 3.x minor version passes this step;
    // the reply then settles on 3.8.
    if (!Receive(version, sizeof version) || std::memcmp(version, "RFB 003.", 8) != 0) {
        error_ = "not an RFB server at " + socketPath;
        return false;
    }
    const std::string ours = "RFB 003.008\n";
    unsigned char typeCount = 0;
    // The server sends a count and then that many one-byte types. A count of zero means it turned
    // the connection down, with no list to choose from.
    if (!Send({ours.begin(), ours.end()}) || !Receive(&typeCount, 1) || typeCount == 0) {
        error_ = "the VNC server offers no security type";
        return false;
    }
    std::vector<unsigned char> types(typeCount);
    if (!Receive(types.data(), types.size()) ||
        std::find(types.begin(), types.end(), kSecurityNone) == types.end()) {
        error_ = "the VNC server asks for authentication";
        return false;
    }
    // Version 3.8 sends this result word even when no authentication takes place, so it must be
    // read before the session goes on. Zero is success.
    unsigned char result[4];
    // Security "None", then a shared session (the test's X clients stay on).
    if (!Send({kSecurityNone}) || !Receive(result, sizeof result) || Get32(result) != 0 ||
        !Send({1})) {
        error_ = "the VNC server refused the session";
        return false;
    }
    // Width and height take bytes 0 to 3, the server's pixel format bytes 4 to 19, and the length
    // of the desktop's name bytes 20 to 23. The name follows and is skipped. The channel maxima
    // sit 4, 6 and 8 bytes into the format.
    unsigned char init[24];
    if (!Receive(init, sizeof init) || !Skip(Get32(init + 20))) {
        return false;
    }
    frame_.width = static_cast<int>(Get16(init));
    frame_.height = static_cast<int>(Get16(init + 2));
    // The server's own format: the bits of each channel a viewer can see.
    frame_.bits = {BitsOf(Get16(init + 4 + 4)), BitsOf(Get16(init + 4 + 6)),
                   BitsOf(Get16(init + 4 + 8))};
    frame_.pixels.assign(static_cast<std::size_t>(frame_.width) * frame_.height, 0);

    // Our pixels: 32 bits, little-endian, 8 bits a channel at 0xRRGGBB.
    std::vector<unsigned char> format = {kSetPixelFormat, 0, 0, 0, 32, 24, 0, 1};
    // The three channel maxima, then the shifts 16, 8 and 0 and three bytes of padding.
    // ReadMessage receives rows straight into 32-bit integers, which gives 0xRRGGBB on a
    // little-endian host; a change to this format must be matched there.
    Put16(format, 255);
    Put16(format, 255);
    Put16(format, 255);
    format.insert(format.end(), {16, 8, 0, 0, 0, 0});
    // Raw is the only pixel encoding listed, so no decoder is needed. The other entry tells the
    // server that this viewer understands size and layout messages, which SetDesktopLayout waits
    // for.
    std::vector<unsigned char> encodings = {kSetEncodings, 0};
    Put16(encodings, 2);
    Put32(encodings, static_cast<std::uint32_t>(kRawEncoding));
    Put32(encodings, static_cast<std::uint32_t>(kExtendedDesktopSize));
    return Send(format) && Send(encodings);
}

// Asks about the whole screen as frame_ knows it. An incremental request lets the server send just
// what changed, and wait until something does.
bool RfbClient::RequestUpdate(bool incremental) {
    std::vector<unsigned char> request = {kFramebufferUpdateRequest,
                                          static_cast<unsigned char>(incremental ? 1 : 0)};
    Put16(request, 0);
    Put16(request, 0);
    Put16(request, static_cast<unsigned>(frame_.width));
    Put16(request, static_cast<unsigned>(frame_.height));
    return Send(request);
}

// Both outputs are only ever set, never cleared: hadPixels becomes true on a raw rectangle and
// layoutStatus gets a value on an answer to our own request. Callers initialise them and can carry
// them across several messages.
bool RfbClient::ReadMessage(bool& hadPixels, std::optional<int>& layoutStatus) {
    unsigned char type = 0;
    if (!Receive(&type, 1)) {
        return false;
    }
    switch (type) {
        case kFramebufferUpdate: {
            unsigned char header[3];
            if (!Receive(header, sizeof header)) {
                return false;
            }
            for (unsigned i = 0, count = Get16(header + 1); i < count; ++i) {
                unsigned char rect[12];
                if (!Receive(rect, sizeof rect)) {
                    return false;
                }
                const int x = static_cast<int>(Get16(rect));
                const int y = static_cast<int>(Get16(rect + 2));
                const int w = static_cast<int>(Get16(rect + 4));
                const int h = static_cast<int>(Get16(rect + 6));
                const auto encoding = static_cast<std::int32_t>(Get32(rect + 8));
                if (encoding == kExtendedDesktopSize) {
                    // x: why the size changed (1: our request), y: the status
                    // (0: done), then the screens.
                    unsigned char screens[4];
                    // One byte of screen count and three of padding, then 16 bytes a screen: two
                    // screens leave 32 bytes to skip.
                    if (!Receive(screens, sizeof screens) || !Skip(16u * screens[0])) {
                        return false;
                    }
                    if (x == 1) {
                        layoutStatus = y;
                    }
                    // A refused request leaves the picture alone. A new size starts again from
                    // black, because the old rows would lie at the wrong stride.
                    if (y == 0) {
                        frame_.width = w;
                        frame_.height = h;
                        frame_.pixels.assign(static_cast<std::size_t>(w) * h, 0);
                    }
                } else if (encoding == kRawEncoding) {
                    std::vector<std::uint32_t> row(static_cast<std::size_t>(w));
                    for (int line = 0; line < h; ++line) {
                        if (!Receive(row.data(), row.size() * 4)) {
                            return false;
                        }
                        // Checked after the row has been received: a row that does not fit frame_
                        // is dropped, but its bytes must still leave the stream.
                        if (y + line >= frame_.height || x + w > frame_.width) {
                            continue;
                        }
                        std::copy(row.begin(), row.end(),
                                  frame_.pixels.begin() +
                                      static_cast<std::ptrdiff_t>(y + line) * frame_.width + x);
                    }
                    hadPixels = true;
                } else {
                    error_ = "the VNC server sent an encoding not asked for";
                    return false;
                }
            }
            return true;
        }
        case kSetColourMapEntries: {
            unsigned char header[5];
            // The last two header bytes count the colours, each three 16-bit channels, so 6 bytes
            // apiece.
            return Receive(header, sizeof header) && Skip(6u * Get16(header + 3));
        }
        case kBell:
            return true;
        case kServerCutText: {
            unsigned char header[7];
            return Receive(header, sizeof header) && Skip(Get32(header + 3));
        }
        default:
            // The length of an unknown message is unknown too, so there is no way to skip to the
            // next one.
            error_ = "the VNC server sent a message of unknown type " + std::to_string(type);
            return false;
    }
}

bool RfbClient::SetDesktopLayout(int width, int height, const std::vector<WindowBox>& monitors) {
    std::vector<unsigned char> request = {kSetDesktopSize, 0};
    Put16(request, static_cast<unsigned>(width));
    Put16(request, static_cast<unsigned>(height));
    request.push_back(static_cast<unsigned char>(monitors.size()));
    request.push_back(0);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // Each screen takes 16 bytes: an id, here counted from 1, then its box and a word of flags
        // left at zero.
        Put32(request, static_cast<std::uint32_t>(i + 1));
        Put16(request, static_cast<unsigned>(monitors[i].x));
        Put16(request, static_cast<unsigned>(monitors[i].y));
        Put16(request, static_cast<unsigned>(monitors[i].width));
        Put16(request, static_cast<unsigned>(monitors[i].height));
        Put32(request, 0);
    }
    // The answer comes with the next update of the screen.
    if (!Send(request) || !RequestUpdate(true)) {
        return false;
    }
    std::optional<int> status;
    // Messages may arrive before the answer, such as ordinary pixel updates; they are applied to
    // frame_, and another incremental request keeps the server sending. A layout change with
    // another cause leaves the status empty and does not end the wait.
    while (!status) {
        bool hadPixels = false;
        if (!ReadMessage(hadPixels, status)) {
            return false;
        }
        if (!status && !RequestUpdate(true)) {
            return false;
        }
    }
    if (*status != 0) {
        error_ = "the VNC server refused the layout (status " + std::to_string(*status) + ")";
        return false;
    }
    return true;
}

std::optional<Screenshot> RfbClient::Capture() {
    if (!RequestUpdate(false)) {
        return std::nullopt;
    }
    // The answer to a whole update may be only the screen's size, the
    // pixels still owed: they come with the next update asked for (an
    // incremental one: a whole one would bring the size again).
    bool hadPixels = false;
    std::optional<int> status;
    while (!hadPixels) {
        if (!ReadMessage(hadPixels, status) || (!hadPixels && !RequestUpdate(true))) {
            return std::nullopt;
        }
    }
    // The channels are cut in a copy, so frame_ keeps the values as received for later updates to
    // build on.
    Screenshot shot = frame_;
    for (std::uint32_t& p : shot.pixels) {
        const Rgb c =
            shot.Shown(Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                           static_cast<int>(p & 0xFF)});
        p = static_cast<std::uint32_t>((c.r << 16) | (c.g << 8) | c.b);
    }
    return shot;
}
