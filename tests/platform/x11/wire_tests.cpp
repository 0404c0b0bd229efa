// The X wire of our image over a socket pair, with no X server: requests
// arrive whole however few bytes the socket takes at a time, packets are
// taken in whole however the reads cut them, and the put a present waits
// for is found across the wrap of the server's 16-bit request numbers. A
// packet misread by a byte puts every later one out of step, and a put whose
// completion is missed leaves the window frozen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/x11/wire.h"

namespace {

struct SocketPair {
    int ours = -1;
    int servers = -1;
    SocketPair() {
        int fds[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
            ours = fds[0];
            servers = fds[1];
        }
    }
    ~SocketPair() {
        CloseServers();
        if (ours >= 0) {
            close(ours);
        }
    }
    void CloseServers() {
        if (servers >= 0) {
            close(servers);
            servers = -1;
        }
    }
};

// Packet `n`: its first byte and its request number say which it is, the
// rest a pattern of its own.
std::vector<std::uint8_t> Packets(int count) {
    std::vector<std::uint8_t> bytes(kPacketBytes * static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
        std::uint8_t* packet = bytes.data() + kPacketBytes * static_cast<std::size_t>(n);
        for (std::size_t i = 0; i < kPacketBytes; ++i) {
            packet[i] = static_cast<std::uint8_t>(n * 7 + i);
        }
        const auto sequence = static_cast<std::uint16_t>(n);
        std::memcpy(packet + 2, &sequence, sizeof sequence);
    }
    return bytes;
}

struct Taken {
    std::vector<std::vector<std::uint8_t>> packets;
};
void Take(void* taken, const std::uint8_t* packet) {
    static_cast<Taken*>(taken)->packets.emplace_back(packet, packet + kPacketBytes);
}

void WriteAll(int socket, const std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t wrote = write(socket, bytes, count);
        ASSERT_GT(wrote, 0) << std::strerror(errno);
        bytes += wrote;
        count -= static_cast<std::size_t>(wrote);
    }
}

// The server's bytes in the chunks of each case; after each chunk, every
// packet wholly arrived is taken in, in order, and none before it is whole.
TEST(X11Wire, PacketsAreTakenInWholeHoweverTheReadsCutThem) {
    const std::size_t p = kPacketBytes;
    const std::vector<std::size_t> cases[] = {
        {p, p, p},
        {1, p - 1, p},
        {p - 1, 1},
        {p / 2, p / 2, p / 2, p / 2},
        {p + 1, p - 1},
        {16 * p, p},  // a read's whole room at once
        {16 * p + 5, p - 5, 3 * p},
        {40 * p + 3, p - 3},  // more than a read's room
    };
    for (const std::vector<std::size_t>& chunks : cases) {
        std::size_t total = 0;
        for (const std::size_t chunk : chunks) {
            total += chunk;
        }
        SCOPED_TRACE(testing::Message() << chunks.size() << " chunks, " << total << " bytes");
        const std::vector<std::uint8_t> bytes = Packets(static_cast<int>(total / p));
        SocketPair pair;
        ASSERT_GE(pair.ours, 0);
        PacketReader reader;
        Taken taken;
        std::size_t sent = 0;
        for (const std::size_t chunk : chunks) {
            WriteAll(pair.servers, bytes.data() + sent, chunk);
            sent += chunk;
            ASSERT_TRUE(TakeInPackets(pair.ours, reader, Take, &taken));
            ASSERT_EQ(taken.packets.size(), sent / p) << "after " << sent << " bytes";
        }
        for (std::size_t n = 0; n < taken.packets.size(); ++n) {
            EXPECT_EQ(0, std::memcmp(taken.packets[n].data(), bytes.data() + n * p, p))
                << "packet " << n;
        }
    }
}

// What came before the server went is taken in first; the next take-in
// finds the connection gone.
TEST(X11Wire, AClosedConnectionIsLostOnceWhatCameIsTakenIn) {
    SocketPair pair;
    ASSERT_GE(pair.ours, 0);
    const std::vector<std::uint8_t> bytes = Packets(2);
    WriteAll(pair.servers, bytes.data(), bytes.size() - 3);
    pair.CloseServers();
    PacketReader reader;
    Taken taken;
    EXPECT_TRUE(TakeInPackets(pair.ours, reader, Take, &taken));
    EXPECT_EQ(taken.packets.size(), 1u);
    EXPECT_FALSE(TakeInPackets(pair.ours, reader, Take, &taken));
    EXPECT_EQ(taken.packets.size(), 1u);
}

// Requests of many parts to a socket that takes a few kilobytes at a time:
// the server reads every byte once, in order.
TEST(X11Wire, RequestsArriveWholeThroughPartialWrites) {
    SocketPair pair;
    ASSERT_GE(pair.ours, 0);
    const int small = 4096;
    setsockopt(pair.ours, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    ASSERT_EQ(fcntl(pair.ours, F_SETFL, fcntl(pair.ours, F_GETFL) | O_NONBLOCK), 0);
    std::vector<std::vector<std::uint8_t>> parts = {
        std::vector<std::uint8_t>(1), std::vector<std::uint8_t>(300001),
        std::vector<std::uint8_t>(kPacketBytes), std::vector<std::uint8_t>(7)};
    std::vector<std::uint8_t> expected;
    std::vector<iovec> iovecs;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t b = 0; b < parts[i].size(); ++b) {
            parts[i][b] = static_cast<std::uint8_t>(b * 31 + i * 101 + b / 251);
        }
        expected.insert(expected.end(), parts[i].begin(), parts[i].end());
        iovecs.push_back({parts[i].data(), parts[i].size()});
    }
    std::vector<std::uint8_t> arrived;
    std::thread server([&] {
        std::uint8_t bytes[1000];
        for (;;) {
            const ssize_t got = read(pair.servers, bytes, sizeof bytes);
            if (got <= 0) {
                return;  // the client closed its end: all it sent is here
            }
            arrived.insert(arrived.end(), bytes, bytes + got);
        }
    });
    const bool sent = SendAll(pair.ours, iovecs.data(), static_cast<int>(iovecs.size()));
    shutdown(pair.ours, SHUT_WR);
    server.join();
    EXPECT_TRUE(sent);
    ASSERT_EQ(arrived.size(), expected.size());
    EXPECT_TRUE(arrived == expected);
}

TEST(X11Wire, WritingToAClosedConnectionFails) {
    SocketPair pair;
    ASSERT_GE(pair.ours, 0);
    pair.CloseServers();
    std::uint8_t request[kPacketBytes] = {};
    iovec part = {request, sizeof request};
    EXPECT_FALSE(SendAll(pair.ours, &part, 1));
}

// The put awaited and the packets that come back, by their 16-bit request
// numbers, on either side of the wrap.
TEST(X11Wire, TheAwaitedPutIsFoundAcrossTheWrapOfRequestNumbers) {
    constexpr std::uint8_t kCompletion = 65;
    struct Case {
        std::uint16_t lastBefore;  // the last request's number before the present
        int puts;                  // the present's requests
        std::uint8_t type;         // what came back
        std::uint16_t sequence;
        bool ends;
    };
    const Case cases[] = {
        {0xFFFE, 1, kCompletion, 0xFFFF, true},
        {0xFFFE, 2, kCompletion, 0x0000, true},
        {0xFFFE, 2, kCompletion, 0xFFFF, false},  // the present's first put
        {0xFFFF, 3, kCompletion, 0x0002, true},
        {0xFFFF, 3, kCompletion, 0x0001, false},
        {0xFFFF, 3, 0, 0x0002, true},                   // the put failed
        {0xFFFF, 3, kCompletion | 0x80, 0x0002, true},  // sent by a client
        {0xFFFF, 3, 34, 0x0002, false},                 // a MappingNotify
        {41, 1, kCompletion, 42, true},
    };
    for (const Case& c : cases) {
        std::uint16_t sequence = c.lastBefore;
        for (int put = 0; put < c.puts; ++put) {
            ++sequence;  // as the server counts its requests
        }
        std::uint8_t packet[kPacketBytes] = {c.type};
        std::memcpy(packet + 2, &c.sequence, sizeof c.sequence);
        EXPECT_EQ(EndsWaitFor(packet, sequence, kCompletion), c.ends)
            << "after " << c.lastBefore << " and " << c.puts << " puts, type " << int{c.type}
            << " for " << c.sequence;
    }
}

}  // namespace
