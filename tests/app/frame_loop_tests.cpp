// The frame loop driven by real messages through the platform: what a pass
// does when the program is told to end during it, and what a restart does.
// Steps are counted by comparing the bodies with a copy stepped here.
#include "app/frame_loop.h"

#include <cstdlib>

#include "app_test_window.h"
#include "harness/sim_expect.h"

namespace {

class FrameLoopTest : public AppWindowTest {};

testing::AssertionResult SameBodies(const std::vector<Body>& actual,
                                    const std::vector<Body>& expected) {
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure()
               << actual.size() << " bodies, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        testing::AssertionResult same = SameBody(actual[i], expected[i]);
        if (!same) {
            return testing::AssertionFailure() << "body " << i << ":" << same.message();
        }
    }
    return testing::AssertionSuccess();
}

// Far enough apart that ten steps later the system has still flown apart.
void PlaceFlownApart() {
    PlaceBodies({{300.0, -8000.0, 0.0, 0.0, 0.0},
                 {300.0, 0.0, 0.0, 0.0, 0.0},
                 {300.0, 8000.0, 0.0, 0.0, 0.0}});
}

// A fresh system as ResetBodies draws it after srand(seed); g_bodies is
// left as it is.
std::vector<Body> FreshSystem(unsigned seed) {
    const std::vector<Body> saved = g_bodies;
    std::srand(seed);
    ResetBodies();
    std::vector<Body> fresh = g_bodies;
    g_bodies = saved;
    return fresh;
}

TEST_F(FrameLoopTest, PassInWhichEscapeArrivesFinishesAndIsTheLast) {
    const std::vector<Body> afterOnePass = AfterSteps(10);
    PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 0);

    RunFrameLoop(surfaces);

    EXPECT_TRUE(WasSeen(window_, WM_KEYDOWN, VK_ESCAPE));
    EXPECT_FALSE(g_running);
    EXPECT_TRUE(SameBodies(g_bodies, afterOnePass));
    EXPECT_TRUE(ShowsDiscsOf(afterOnePass));
    // The quit message that Escape posts was taken in the same pass.
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(FrameLoopTest, MessagesBehindAQuitAreDispatchedInTheSamePass) {
    const std::vector<Body> afterOnePass = AfterSteps(10);
    PostMessageW(nullptr, WM_QUIT, 0, 0);
    PostMessageW(window_, WM_USER, 7, 0);

    RunFrameLoop(surfaces);

    EXPECT_TRUE(WasSeen(window_, WM_USER, 7));
    EXPECT_FALSE(g_running);
    EXPECT_TRUE(SameBodies(g_bodies, afterOnePass));
    EXPECT_TRUE(ShowsDiscsOf(afterOnePass));
}

TEST_F(FrameLoopTest, ClosingTheWindowEndsTheLoopAfterItsPass) {
    HWND closing = MakeWindow();
    ASSERT_NE(closing, nullptr);
    const std::vector<Body> afterOnePass = AfterSteps(10);
    PostMessageW(closing, WM_CLOSE, 0, 0);

    RunFrameLoop(surfaces);

    EXPECT_TRUE(WasSeen(closing, WM_DESTROY, 0));
    EXPECT_FALSE(g_running);
    EXPECT_TRUE(SameBodies(g_bodies, afterOnePass));
}

TEST_F(FrameLoopTest, ClearedFlagReturnsBeforeAnyPass) {
    const std::vector<Body> before = g_bodies;
    PostMessageW(window_, WM_USER, 9, 0);
    g_running = false;

    RunFrameLoop(surfaces);

    EXPECT_TRUE(SameBodies(g_bodies, before));
    EXPECT_TRUE(BackBufferIsBlack());
    EXPECT_TRUE(g_procedureCalls.empty());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, window_, WM_USER, WM_USER, PM_REMOVE)) << "the queue was read";
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(FrameLoopTest, PassThatRestartsDrawsNothingAndReportsNoFrame) {
    const std::vector<Body> fresh = FreshSystem(77);
    PlaceFlownApart();
    std::srand(77);

    EXPECT_EQ(RunFramePass(surfaces), PassEnd::Restarted);

    EXPECT_TRUE(SameBodies(g_bodies, fresh));
    EXPECT_TRUE(BackBufferIsBlack());
    // The fresh system is drawn by the next pass, after its ten steps.
    const std::vector<Body> afterOnePass = AfterSteps(10);
    EXPECT_EQ(RunFramePass(surfaces), PassEnd::Drawn);
    EXPECT_TRUE(ShowsDiscsOf(afterOnePass));
}

TEST_F(FrameLoopTest, RestartInTheLastPassLeavesTheFreshSystemUnstepped) {
    const std::vector<Body> fresh = FreshSystem(78);
    PlaceFlownApart();
    std::srand(78);
    PostMessageW(window_, WM_KEYDOWN, VK_ESCAPE, 0);

    RunFrameLoop(surfaces);

    EXPECT_FALSE(g_running);
    EXPECT_TRUE(SameBodies(g_bodies, fresh));
    EXPECT_TRUE(BackBufferIsBlack());
}

}  // namespace
