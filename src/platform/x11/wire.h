// The X protocol's bytes on a connection's socket, once the image has it to
// itself (window_image.cpp): requests written whole however the socket takes
// them, and the server's 32-byte packets read whole however they arrive.
#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kPacketBytes = 32;

// Writes all of `parts` to `socket`, waiting for room where it is full;
// false once the connection is gone. `parts` is used up on the way.
bool SendAll(int socket, iovec* parts, int count);

// The server's packets as they arrive: a packet of which only the first
// bytes have come waits here for the rest.
struct PacketReader {
    std::uint8_t partial[kPacketBytes] = {};
    std::size_t partialBytes = 0;
};

// Takes in what the server has sent, without waiting for more, calling
// `onPacket(context, packet)` for each whole packet; false once the
// connection is gone.
bool TakeInPackets(int socket, PacketReader& reader,
                   void (*onPacket)(void* context, const std::uint8_t* packet), void* context);

// Whether `packet` ends the wait for request `awaited` (numbered as the
// server counts, mod 2^16): its completion event of type `completionType`,
// sent by the server or by a client, or an error for it (it failed, the
// window gone: nothing more will come for it).
bool EndsWaitFor(const std::uint8_t* packet, std::uint16_t awaited, std::uint8_t completionType);
