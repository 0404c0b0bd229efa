// Whether the compositor offers a seat, which SDL's Wayland driver needs to
// start at all: no only where a compositor answers without one; yes where it
// has one, and where none answers (SDL then fails to open the display on its
// own, and says so).
#include "platform/wayland/seat.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "test_compositor.h"

namespace {

// The connection of the test's own compositor, the only display named.
class WaylandSeat : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("WAYLAND_SOCKET");
    }
    void TearDown() override { unsetenv("WAYLAND_SOCKET"); }
};

TEST_F(WaylandSeat, NoneWhereTheCompositorAnnouncesNone) {
    TestCompositor compositor(false);
    ASSERT_TRUE(compositor.Made());
    compositor.OfferConnection();
    EXPECT_FALSE(WaylandOffersASeat());
}

TEST_F(WaylandSeat, OneWhereTheCompositorAnnouncesOne) {
    TestCompositor compositor(true);
    ASSERT_TRUE(compositor.Made());
    compositor.OfferConnection();
    EXPECT_TRUE(WaylandOffersASeat());
}

TEST_F(WaylandSeat, LeftToSdlWhereNoCompositorAnswers) {
    // A socket path nothing listens on: its directory is not there.
    setenv("WAYLAND_DISPLAY", "/nonexistent-quorandel-test/wayland-0", 1);
    EXPECT_TRUE(WaylandOffersASeat());
    unsetenv("WAYLAND_DISPLAY");
}

TEST_F(WaylandSeat, LeftToSdlWhereTheCompositorGoesBeforeAnswering) {
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    close(ends[0]);
    setenv("WAYLAND_SOCKET", std::to_string(ends[1]).c_str(), 1);
    EXPECT_TRUE(WaylandOffersASeat());
}

}  // namespace
