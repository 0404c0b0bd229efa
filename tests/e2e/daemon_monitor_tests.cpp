// The real XScreenSaver daemon on a desktop of two monitors (TigerVNC's
// Xvnc): it runs a hack per monitor, each in a window of that monitor's
// size, and each frames the scene for its own monitor, the smaller one's
// farthest disc out to half that monitor's height.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "daemon_test.h"
#include "harness/monitor_layout.h"
#include "harness/rfb_client.h"
#include "harness/scene_checks.h"
#include "harness/x_client.h"

namespace {

using namespace std::chrono_literals;

constexpr WindowBox kPrimary = {0, 0, 1600, 900};
constexpr WindowBox kSmaller = {1600, 0, 1024, 768};

class DaemonOnTwoMonitors : public DaemonTest {
protected:
    void StartScreen() override {
        ScreenOptions options;
        options.vncPixelFormat = "rgb888";
        ASSERT_TRUE(screen_.Start(2624, 900, logPrefix_ + "-xvnc", options)) << screen_.Error();
        ASSERT_TRUE(viewer_.Connect(screen_.RfbSocket())) << viewer_.Error();
        ASSERT_TRUE(LayOutMonitors(screen_, viewer_, 2624, 900, {kPrimary, kSmaller}, 0));
    }

    RfbClient viewer_;
};

TEST_F(DaemonOnTwoMonitors, RunsAHackOnEachFramedForItsMonitor) {
    ASSERT_TRUE(Command("-activate")) << DaemonLog();
    ASSERT_TRUE(PollUntil(30s, [this] { return HacksWithHome(hack_, home_) == 2; }))
        << "the daemon did not start a hack on each monitor" << DaemonLog();
    Display* x = screen_.Connection();
    ExpectFarthestDiscReaching([&] { return TakeScreenshotOf(x, kSmaller); }, 384,
                               logPrefix_ + "-smaller.ppm", DaemonLog());
    ExpectFarthestDiscReaching([&] { return TakeScreenshotOf(x, kPrimary); }, 450,
                               logPrefix_ + "-primary.ppm", DaemonLog());

    ASSERT_TRUE(Command("-deactivate")) << DaemonLog();
    ASSERT_TRUE(WaitForTheDaemonToEndItsHacks())
        << "the daemon did not end its hacks within 30 s" << DaemonLog();
    WaitUntilTheHacksRunnerEnded();
    ExpectOnlyCleanEnds(ReadFile(log_));
}

}  // namespace
