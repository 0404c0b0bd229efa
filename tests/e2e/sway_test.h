// sway, a Wayland compositor as users run it, for one test: its headless
// back end with two outputs, started as an unprivileged user (sway refuses
// root), with a runtime directory of the test's own. Screenshots are the
// compositor's own (grim); its commands go through swaymsg.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"

class OnSwayWithTwoOutputs : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user_.Prepare()) << user_.Error();
        program_ = user_.Copy(QUORANDEL_NATIVE_PROGRAM);
        ASSERT_NE(program_, "") << user_.Error();
        // Nothing but a black desktop, and no X server for X clients.
        const std::string config =
            user_.Write("sway.config", "xwayland disable\noutput * bg #000000 solid_color\n");
        ASSERT_NE(config, "") << user_.Error();
        ASSERT_TRUE(user_.Start(sway_, {SWAY_PROGRAM, "-c", config},
                                Environment({"WLR_BACKENDS=headless", "WLR_HEADLESS_OUTPUTS=2",
                                             "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"}),
                                logPrefix_ + "-sway"))
            << user_.Error();
        // Up once it listens for clients and for its commands.
        ASSERT_TRUE(PollUntil(std::chrono::seconds(30),
                              [this] {
                                  FindSockets();
                                  return (!waylandDisplay_.empty() && !swaySocket_.empty()) ||
                                         sway_.WaitForEnd(std::chrono::milliseconds(0)).has_value();
                              }) &&
                    sway_.Running())
            << "sway did not start:\n"
            << sway_.Errors();
        ASSERT_TRUE(PollUntil(std::chrono::seconds(30),
                              [this] {
                                  return Run({SWAYMSG_PROGRAM, "-t", "get_version"});
                              }))
            << "sway does not answer its commands:\n"
            << sway_.Errors();
    }

    void TearDown() override {
        program_run_.Kill();
        sway_.Kill();
    }

    // The session's environment for a client: the runtime directory is the
    // user's directory of the test's own (mode 0700, the user's).
    std::vector<std::string> Environment(std::vector<std::string> set = {}) const {
        set.insert(set.end(), {"XDG_RUNTIME_DIR=" + user_.Directory(), "HOME=" + user_.Directory(),
                               "PATH=/usr/bin:/bin"});
        if (!waylandDisplay_.empty()) {
            set.push_back("WAYLAND_DISPLAY=" + waylandDisplay_);
            set.push_back("SWAYSOCK=" + swaySocket_);
        }
        return EnvironmentWithoutDisplay(set, {"DBUS_SESSION_BUS_ADDRESS"});
    }

    void FindSockets() {
        for (const auto& entry : std::filesystem::directory_iterator(user_.Directory())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
                waylandDisplay_ = name;
            } else if (name.starts_with("sway-ipc.") && entry.is_socket()) {
                swaySocket_ = entry.path().string();
            }
        }
    }

    // Runs a client of the session to its end: whether it succeeded. Its
    // logs are named after its program, so that grim's are not overwritten
    // by a later swaymsg's.
    bool Run(const std::vector<std::string>& argv) {
        ChildProcess client;
        const std::string name = std::filesystem::path(argv[0]).filename().string();
        if (!user_.Start(client, argv, Environment(), logPrefix_ + "-" + name)) {
            return false;
        }
        const std::optional<ProcessEnd> end = client.WaitForEnd(std::chrono::seconds(10));
        return end && end->exited && end->code == 0;
    }

    // What the output shows, as the compositor draws it.
    Screenshot ShotOf(const std::string& output) {
        const std::string path = user_.Directory() + "/shot.ppm";
        if (!Run({GRIM_PROGRAM, "-t", "ppm", "-o", output, path})) {
            return Screenshot{};
        }
        return ReadPpm(path);
    }

    // Starts the program as the user and waits until sway has given its
    // window the focus, as it does a new window where the user is.
    void StartProgramWithTheFocus(std::vector<std::string> environment = {}) {
        ASSERT_TRUE(user_.Start(program_run_, {program_}, Environment(std::move(environment)),
                                logPrefix_ + "-program"));
        ASSERT_TRUE(PollUntil(std::chrono::seconds(30),
                              [this] {
                                  return Run({SWAYMSG_PROGRAM,
                                              "[app_id=quorandel con_id=__focused__] nop"}) ||
                                         !program_run_.Running();
                              }) &&
                    program_run_.Running())
            << "the program's window did not get the focus\n"
            << program_run_.Errors();
    }

    std::string logPrefix_ = LogPrefix();
    OtherUser user_;
    ChildProcess sway_;
    ChildProcess program_run_;
    std::string program_;
    std::string waylandDisplay_;
    std::string swaySocket_;
};
