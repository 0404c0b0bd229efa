// quorandel.scr /s under Wine on a virtual X screen, as a user meets the
// blanked screen: it covers the screen, hides the cursor, lets a pointer that
// stays put be, and ends with 0 on a real move, a key and a click.
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "wine_programs.h"

namespace {

using namespace std::chrono_literals;

// The size of the program's tests under Wine too: a Wine session keeps the
// screen size it started with, and these tests share one prefix.
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

enum class UserAct { Move, Key, Click };

struct EndCase {
    const char* name;
    UserAct act;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

// The saver's settings as its dialog keeps them: DWORDs under this key.
constexpr char kSettingsKey[] = "HKCU\\Software\\Quorandel";

class ScrUnderWineTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen_.Start(kWidth, kHeight, logPrefix_ + "-xvfb")) << screen_.Error();
        // What an earlier run kept goes, and what this test wants is kept.
        Reg({"delete", kSettingsKey, "/f"});
        for (const auto& [name, value] : kept_) {
            ASSERT_TRUE(Reg({"add", kSettingsKey, "/v", name, "/t", "REG_DWORD", "/d",
                             std::to_string(value), "/f"}))
                << "cannot keep " << name;
        }
        const std::string scr = Win32Scr();
        ASSERT_EQ(access(scr.c_str(), R_OK), 0)
            << "the Windows saver is not at " << scr << ": build it first (make build-win32)";
        // The pointer rests in the middle when the saver starts, as it does
        // when a screen saver starts on an idle desktop.
        MovePointerTo(X(), kWidth / 2, kHeight / 2);
        ASSERT_TRUE(saver_.Start(
            {QUORANDEL_WINE, scr, "/s"},
            EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name(), "WINEPREFIX=" + WinePrefix(),
                                       "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="}),
            logPrefix_ + "-saver"));
        const bool shown = PollUntil(60s, [this] {
            window_ = FindViewableWindow(X(), "Quorandel").value_or(0);
            return window_ != 0 || !saver_.Running();
        });
        ASSERT_TRUE(shown && window_ != 0) << "no window titled Quorandel appeared" << SaverLog();
        ASSERT_TRUE(PollUntil(30s, [this] { return ShowsAnyDisc(TakeScreenshot(X())); }))
            << "no disc was drawn" << SaverLog();
    }

    // The Wine session of this test ends with it, before the next test's
    // starts on another screen.
    void TearDown() override {
        saver_.Kill();
        if (!kept_.empty()) {
            Reg({"delete", kSettingsKey, "/f"});
        }
        ChildProcess wineserver;
        if (wineserver.Start({QUORANDEL_WINESERVER, "-w"},
                             EnvironmentWithoutDisplay({"WINEPREFIX=" + WinePrefix()}),
                             logPrefix_ + "-wineserver")) {
            wineserver.WaitForEnd(30s);
        }
    }

    Display* X() const { return screen_.Connection(); }
    std::string SaverLog() const { return "\nthe saver's stderr:\n" + saver_.Errors(); }

    // Wine's reg with these arguments, in the tests' prefix: whether it
    // succeeded. On this test's display, since the Wine session it starts is
    // the one the saver joins, and a session without a display makes no
    // windows.
    bool Reg(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {QUORANDEL_WINE, "reg"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess reg;
        if (!reg.Start(argv,
                       EnvironmentWithoutDisplay({"DISPLAY=" + screen_.Name(),
                                                  "WINEPREFIX=" + WinePrefix(), "WINEDEBUG=-all",
                                                  "WINEDLLOVERRIDES=mscoree,mshtml="}),
                       logPrefix_ + "-reg")) {
            return false;
        }
        const std::optional<ProcessEnd> end = reg.WaitForEnd(60s);
        return end && end->exited && end->code == 0;
    }

    // The settings the saver finds kept when it starts: none, by default.
    std::vector<std::pair<std::string, unsigned>> kept_;
    std::string logPrefix_ = LogPrefix();
    VirtualScreen screen_;
    ChildProcess saver_;
    Window window_ = 0;
};

class ScrUnderWine : public ScrUnderWineTest, public testing::WithParamInterface<EndCase> {};

TEST_P(ScrUnderWine, CoversTheScreenHidesTheCursorAndEndsWithZeroOnTheUsersAct) {
    const WindowBox box = BoxOf(X(), window_);
    EXPECT_EQ(box.x, 0);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, kWidth);
    EXPECT_EQ(box.height, kHeight);

    // The pointer stays within a pixel of where it was: the cursor over the
    // saver is blank, and the saver goes on, however the pointer trembles
    // within that pixel, as a mouse on a desk does, across and down.
    int step = 0;
    EXPECT_TRUE(PollUntil(30s,
                          [&] {
                              ++step;
                              return CursorHiddenAt(X(), window_, kWidth / 2 + step % 2,
                                                    kHeight / 2);
                          }))
        << "the cursor over the saver is not blank" << SaverLog();
    for (step = 0; step < 8; ++step) {
        MovePointerTo(X(), kWidth / 2 + step % 2, kHeight / 2 + step / 2 % 2);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_FALSE(saver_.WaitForEnd(1s).has_value())
        << "the saver ended though the pointer stayed where it was" << SaverLog();

    GiveFocus(X(), window_);
    switch (GetParam().act) {
        case UserAct::Move:
            MovePointerTo(X(), kWidth / 2 + 60, kHeight / 2 + 40);
            break;
        case UserAct::Key:
            PressKey(X(), XK_a);
            break;
        case UserAct::Click:
            ClickLeftButton(X());
            break;
    }
    const std::optional<ProcessEnd> end = saver_.WaitForEnd(5s);

    ASSERT_TRUE(end.has_value()) << "still running 5 s after the user's act" << SaverLog();
    EXPECT_TRUE(end->exited && end->code == 0) << Describe(*end) << SaverLog();
}

INSTANTIATE_TEST_SUITE_P(Acts, ScrUnderWine,
                         testing::Values(EndCase{"pointer_moved", UserAct::Move},
                                         EndCase{"key_pressed", UserAct::Key},
                                         EndCase{"button_clicked", UserAct::Click}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings its dialog keeps, which the saver reads when it starts: the
// frame rate in white in the top left corner of the primary monitor, and
// the discs with their longer trails.
class ScrUnderWineWithSettings : public ScrUnderWineTest {
protected:
    ScrUnderWineWithSettings() {
        kept_ = {{"Delay", 20000}, {"Trail", 5}, {"Size", 200}, {"ShowFps", 1}};
    }
};

TEST_F(ScrUnderWineWithSettings, ShowsTheFrameRateInTheCornerAndTheDiscsWithTheirTrails) {
    ExpectFrameRateShown(
        [this] {
            return TakeScreenshotOf(X(), {0, 0, 200, 60});
        },
        30s, 20, logPrefix_ + "-corner.ppm", SaverLog());
    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return TakeScreenshot(X()); },
                                           logPrefix_ + "-settings.ppm");
    EXPECT_TRUE(saver_.Running()) << SaverLog();
}

}  // namespace
