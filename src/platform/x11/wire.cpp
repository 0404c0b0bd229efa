/*
 * Moves raw X protocol bytes over a socket without losing its place when a call transfers only
 * part of them. Sending advances the caller's part list until none is left; receiving carries an
 * incomplete packet over in the caller's reader, so a connection must keep the same reader between
 * calls.
 */
#include "platform/x11/wire.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

bool SendAll(int socket, iovec* parts, int count) {
    while (count > 0) {
        msghdr message{};
        message.msg_iov = parts;
        message.msg_iovlen = static_cast<std::size_t>(count);
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                return false;
            }
            // A hangup or socket error wakes this wait too; the next sendmsg then reports it.
            pollfd room = {socket, POLLOUT, 0};
            poll(&room, 1, -1);
            continue;
        }
        // Parts sent whole are skipped, empty ones too, and the next is trimmed: 40 bytes sent of
        // parts of 32 and 100 leave 92, starting 8 into the second.
        auto left = static_cast<std::size_t>(sent);
        while (count > 0 && left >= parts->iov_len) {
            left -= parts->iov_len;
            ++parts;
            --count;
        }
        if (count > 0) {
            parts->iov_base = static_cast<char*>(parts->iov_base) + left;
            parts->iov_len -= left;
        }
    }
    return true;
}

bool TakeInPackets(int socket, PacketReader& reader,
                   void (*onPacket)(void* context, const std::uint8_t* packet), void* context) {
    std::uint8_t bytes[kPacketBytes * 16];
    for (;;) {
        // The kept bytes go first, so that packets start at multiples of kPacketBytes.
        std::memcpy(bytes, reader.partial, reader.partialBytes);
        const ssize_t got = recv(socket, bytes + reader.partialBytes,
                                 sizeof bytes - reader.partialBytes, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return true;
        }
        if (got <= 0) {
            return false;
        }
        const std::size_t total = reader.partialBytes + static_cast<std::size_t>(got);
        std::size_t at = 0;
        for (; at + kPacketBytes <= total; at += kPacketBytes) {
            onPacket(context, bytes + at);
        }
        // With 10 bytes kept and 70 received, two packets go out and 16 bytes wait.
        reader.partialBytes = total - at;
        std::memcpy(reader.partial, bytes + at, reader.partialBytes);
        // A full buffer may mean that more is waiting.
        if (total < sizeof bytes) {
            return true;
        }
    }
}

bool EndsWaitFor(const std::uint8_t* packet, std::uint16_t awaited, std::uint8_t completionType) {
    const std::uint8_t type = packet[0] & 0x7F;  // the top bit marks an event sent by a client
    std::uint16_t sequence = 0;
    std::memcpy(&sequence, packet + 2, sizeof sequence);
    // Type 0 is an X error.
    return sequence == awaited && (type == completionType || type == 0);
}
