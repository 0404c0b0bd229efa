// What the hack's tests share: another client's window for the hack to draw
// in, the child it makes there, and a test that starts the hack on a virtual
// screen of its own and ends it as the daemon does.
#pragma once

#include <gtest/gtest.h>
// After GoogleTest: Xlib defines None, a name GoogleTest uses.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/scene_checks.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"

inline const std::string kHack = QUORANDEL_HACK;

std::string HexId(Window window);

// A window of another client, as the daemon's and the settings' preview are:
// it selects button presses itself, so that a hack selecting them too would
// get BadAccess.
Window MakeHostWindow(Display* display, int screen, const WindowBox& box, bool fullScreenState);

// The size of the one child the hack made in `host` once it is shown, or nothing.
std::optional<WindowBox> ChildBox(Display* display, Window host);

class HackTest : public testing::Test {
protected:
    void StartHack(const std::string& display, const std::vector<std::string>& args,
                   const std::vector<std::string>& variables = {}) {
        std::vector<std::string> argv = {kHack};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> environment = {"DISPLAY=" + display};
        environment.insert(environment.end(), variables.begin(), variables.end());
        ASSERT_TRUE(hack_.Start(argv,
                                EnvironmentWithoutDisplay(environment, {"XSCREENSAVER_WINDOW"}),
                                logPrefix_ + "-hack"))
            << "could not start " << kHack;
    }

    std::string HackLog() const { return "\nthe hack's stderr:\n" + hack_.Errors(); }

    // SIGTERM, as the daemon sends it, ends the hack promptly: the window it
    // drew in, which `windowGone` looks for, goes, and then the process, by
    // that signal, as XScreenSaver's own hacks end; the shared image it drew
    // into goes too, once the server has let go of it.
    void ExpectSigtermEndsItCleanly(const std::function<bool()>& windowGone) {
        ASSERT_TRUE(hack_.Running()) << "the hack ended before SIGTERM" << HackLog();
        hack_.Terminate();
        ExpectPromptEnd(
            windowGone,
            [this] { return hack_.WaitForEnd(std::chrono::milliseconds(0)).has_value(); },
            HackLog());
        const std::optional<ProcessEnd> end = hack_.WaitForEnd(std::chrono::milliseconds(0));
        ASSERT_TRUE(end.has_value()) << HackLog();
        EXPECT_TRUE(!end->exited && end->code == SIGTERM) << Describe(*end) << HackLog();
        EXPECT_EQ(hack_.Errors().find("X Error"), std::string::npos) << HackLog();
        EXPECT_TRUE(PollUntil(std::chrono::seconds(10),
                              [this] { return SharedSegmentsMadeBy(hack_.Pid()) == 0; }))
            << SharedSegmentsMadeBy(hack_.Pid()) << " shared memory segments of the hack left"
            << HackLog();
    }

    std::string logPrefix_ = LogPrefix();
    VirtualScreen screen_;
    ChildProcess hack_;
};
