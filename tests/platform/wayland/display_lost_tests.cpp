// The compositor going away under the program: a connection that broke ends
// the process as a lost display does (one line, status 1); one that did not
// goes on, as after a quit the user asked for.
#include "platform/wayland/display_lost.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

// A client connection over one end of a socket pair; the other end is the
// compositor's, which a test closes to make it go.
class WaylandConnection : public testing::Test {
protected:
    void SetUp() override {
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        compositorEnd_ = ends[0];
        display_ = wl_display_connect_to_fd(ends[1]);
        ASSERT_NE(display_, nullptr);
    }
    void TearDown() override {
        if (display_ != nullptr) {
            wl_display_disconnect(display_);
        }
        if (compositorEnd_ >= 0) {
            close(compositorEnd_);
        }
    }

    wl_display* display_ = nullptr;
    int compositorEnd_ = -1;
};

TEST_F(WaylandConnection, ThatHoldsGoesOn) {
    EndIfWaylandDisplayIsLost(display_);
    EXPECT_EQ(wl_display_get_error(display_), 0);
}

TEST_F(WaylandConnection, ThatBrokeEndsTheProcessAsALostDisplay) {
    close(compositorEnd_);
    compositorEnd_ = -1;
    // The round trip finds the compositor gone, and the connection keeps
    // the error.
    ASSERT_LT(wl_display_roundtrip(display_), 0);
    ASSERT_NE(wl_display_get_error(display_), 0);
    EXPECT_EXIT(EndIfWaylandDisplayIsLost(display_), testing::ExitedWithCode(1),
                "^[^\n]*: lost its display \\(the display server has gone\\)\n$");
}

TEST(WaylandNoConnection, GoesOn) {
    EndIfWaylandDisplayIsLost(nullptr);
}

}  // namespace
