// The Wayland compositor ending under the program while it draws: killed, as
// a crash ends it, or asked to end, as the session's end does (then it takes
// its outputs away from its clients first). Either way the program's display
// is gone: it says so in one line and ends with status 1, and nothing of it
// may crash on the way out. Under sway (headless, as an unprivileged user:
// sway refuses root) and under weston (on a virtual X screen, whose seat it
// gives the program).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"
#include "harness/temporary_directory.h"
#include "harness/virtual_screen.h"
#include "harness/x_client.h"
#include "weston.h"

namespace {

using namespace std::chrono_literals;

// A compositor with the program drawing on it, made by one of the cases.
class Session {
public:
    // The test owns its session through a pointer to this base, so the destructor has to be
    // virtual for the derived ones to run and stop their processes.
    virtual ~Session() = default;
    // Starts the compositor and the program, and waits until the program
    // draws; false, with a failure of the test, where either did not.
    virtual bool Start(const std::string& logPrefix) = 0;
    // The reference is to a member of the session and is good only as long as the session lives.
    virtual ChildProcess& Compositor() = 0;
    virtual ChildProcess& Program() = 0;
};

// Sway, the program and grim are all started through user_ and share its directory as their
// runtime directory and home, which is how they find the same socket.
class SwaySession : public Session {
public:
    ~SwaySession() override {
        // The program goes before its compositor. This runs after a Start that failed halfway too,
        // when one or both were never started.
        program_.Kill();
        sway_.Kill();
    }

    bool Start(const std::string& logPrefix) override {
        logPrefix_ = logPrefix;
        if (!user_.Prepare()) {
            ADD_FAILURE() << user_.Error();
            return false;
        }
        // The program is run from a copy made through user_; an empty path from Copy or Write
        // means that it failed.
        const std::string program = user_.Copy(QUORANDEL_NATIVE_PROGRAM);
        const std::string config = user_.Write("sway.config", "xwayland disable\n");
        if (program.empty() || config.empty()) {
            ADD_FAILURE() << user_.Error();
            return false;
        }
        // The headless backend needs no screen, pixman draws without a graphics card, and the
        // libinput setting lets sway start with no input device.
        if (!user_.Start(sway_, {SWAY_PROGRAM, "-c", config},
                         Environment({"WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                                      "WLR_RENDERER=pixman"}),
                         logPrefix + "-sway")) {
            ADD_FAILURE() << user_.Error();
            return false;
        }
        // The wait also ends when sway does, so that a failed start is reported at once and not
        // after 30 s. That is why the socket is looked for again afterwards: the wait may have
        // succeeded only because sway died.
        if (!PollUntil(30s, [this] { return !Socket().empty() || !sway_.Running(); }) ||
            Socket().empty()) {
            ADD_FAILURE() << "sway did not start:\n" << sway_.Errors();
            return false;
        }
        if (!user_.Start(program_, {program}, Environment({"WAYLAND_DISPLAY=" + Socket()}),
                         logPrefix + "-program")) {
            ADD_FAILURE() << user_.Error();
            return false;
        }
        // A program that ends early stops this wait as well, so it must still be running
        // afterwards: one that drew a disc and then died is no session to test.
        if (!PollUntil(60s, [this] { return ShowsAnyDisc(Shoot()) || !program_.Running(); }) ||
            !program_.Running()) {
            ADD_FAILURE() << "the program drew nothing on sway\n" << program_.Errors();
            return false;
        }
        return true;
    }

    ChildProcess& Compositor() override { return sway_; }
    ChildProcess& Program() override { return program_; }

private:
    // `set` is taken by value because the shared settings are added to it. The session bus address
    // is left out, so that nothing started here reaches the bus of whoever runs the tests.
    std::vector<std::string> Environment(std::vector<std::string> set) const {
        set.insert(set.end(), {"XDG_RUNTIME_DIR=" + user_.Directory(), "HOME=" + user_.Directory(),
                               "PATH=/usr/bin:/bin"});
        return EnvironmentWithoutDisplay(set, {"DBUS_SESSION_BUS_ADDRESS"});
    }

    // The compositor's socket in the runtime directory, once it is there.
    std::string Socket() const {
        // With an error code, a directory that cannot be opened gives an empty range instead of an
        // exception, and the caller's wait simply looks again.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(user_.Directory(), error)) {
            const std::string name = entry.path().filename().string();
            // The name alone is not enough: beside the socket, say wayland-1, lies its lock file
            // wayland-1.lock, a regular file that is_socket turns away.
            if (name.starts_with("wayland-") && entry.is_socket()) {
                return name;
            }
        }
        return "";
    }

    // Grim asks the compositor for the picture and writes it to a file, which is read only after
    // grim has ended, so never half written. Each shot replaces the last. Where grim does not
    // start or takes over 10 s, the screenshot returned is empty.
    Screenshot Shoot() {
        const std::string path = user_.Directory() + "/shot.ppm";
        ChildProcess grim;
        if (!user_.Start(grim, {GRIM_PROGRAM, "-t", "ppm", path},
                         Environment({"WAYLAND_DISPLAY=" + Socket()}), logPrefix_ + "-grim") ||
            !grim.WaitForEnd(10s)) {
            return {};
        }
        return ReadPpm(path);
    }

    std::string logPrefix_;
    // Members are destroyed in reverse order, so both processes below go before the user whose
    // directory they run in.
    OtherUser user_;
    ChildProcess sway_;
    ChildProcess program_;
};

// Here weston is itself a client of the virtual X screen, so the picture is taken from that screen
// and no screenshot tool has to speak to the compositor.
class WestonSession : public Session {
public:
    ~WestonSession() override {
        program_.Kill();
        weston_.Kill();
        // The directory holds weston's socket, so it is removed only after both processes are
        // killed. It is empty where Start never got as far as making it.
        if (!runtimeDir_.empty()) {
            std::filesystem::remove_all(runtimeDir_);
        }
    }

    bool Start(const std::string& logPrefix) override {
        // A fixed name will do, since the runtime directory is made for this session; unlike
        // sway's, this socket need not be searched for.
        static constexpr const char* kSocket = "quorandel-e2e";
        runtimeDir_ = MakeTemporaryDirectory("quorandel-e2e");
        if (runtimeDir_.empty()) {
            ADD_FAILURE() << "no runtime directory";
            return false;
        }
        // The screen comes first because weston's X11 backend connects to it on starting; weston's
        // output is given the same 800 x 600.
        if (!screen_.Start(800, 600, logPrefix + "-xvfb")) {
            ADD_FAILURE() << screen_.Error();
            return false;
        }
        const ::testing::AssertionResult started =
            StartWeston(weston_, {"--backend=x11-backend.so", "--width=800", "--height=600"},
                        runtimeDir_, kSocket, {"DISPLAY=" + screen_.Name()}, logPrefix + "-weston");
        if (!started) {
            ADD_FAILURE() << started.message();
            return false;
        }
        // The X screen's name is not passed on: the program gets only weston's socket, so a disc
        // seen on the screen has come through weston.
        if (!program_.Start({QUORANDEL_NATIVE_PROGRAM},
                            EnvironmentWithoutDisplay({std::string("WAYLAND_DISPLAY=") + kSocket,
                                                       "XDG_RUNTIME_DIR=" + runtimeDir_}),
                            logPrefix + "-program")) {
            ADD_FAILURE() << "could not start the program";
            return false;
        }
        // As under sway, the program's own end stops the wait and then counts as a failure.
        if (!PollUntil(60s,
                       [this] {
                           return ShowsAnyDisc(TakeScreenshot(screen_.Connection())) ||
                                  !program_.Running();
                       }) ||
            !program_.Running()) {
            ADD_FAILURE() << "the program drew nothing on weston\n" << program_.Errors();
            return false;
        }
        return true;
    }

    ChildProcess& Compositor() override { return weston_; }
    ChildProcess& Program() override { return program_; }

private:
    std::string runtimeDir_;
    VirtualScreen screen_;
    ChildProcess weston_;
    ChildProcess program_;
};

// A case pairs a way to make the session with a way to end its compositor. Plain function pointers
// are enough, and each test makes its own session when it runs, not when the cases are listed.
struct LostCase {
    const char* name;
    std::unique_ptr<Session> (*session)();
    void (*end)(ChildProcess& compositor);
};

void PrintTo(const LostCase& c, std::ostream* out) {
    *out << c.name;
}

std::unique_ptr<Session> Sway() {
    return std::make_unique<SwaySession>();
}

std::unique_ptr<Session> Weston() {
    return std::make_unique<WestonSession>();
}

void Killed(ChildProcess& compositor) {
    compositor.Kill();
}

// Unlike Kill, this leaves the compositor time to shut down in order, so the program may see its
// outputs go before the connection does.
void AskedToEnd(ChildProcess& compositor) {
    compositor.Terminate();
}

class CompositorLost : public testing::TestWithParam<LostCase> {};

TEST_P(CompositorLost, TheProgramSaysSoInOneLineAndEndsWithStatusOne) {
    const std::unique_ptr<Session> session = GetParam().session();
    // Start has already recorded why it failed; stopping here keeps the test from ending a
    // compositor that never served the program.
    ASSERT_TRUE(session->Start(LogPrefix()));

    GetParam().end(session->Compositor());

    ChildProcess& program = session->Program();
    // No value means that the time ran out with the program still running, as when it waits
    // forever on a dead connection.
    const std::optional<ProcessEnd> end = program.WaitForEnd(30s);
    ASSERT_TRUE(end.has_value()) << "still running 30 s after its compositor went\n"
                                 << program.Errors();
    // Both parts are needed: a program ended by a signal, as in a crash, has not exited, whatever
    // its code holds.
    EXPECT_TRUE(end->exited && end->code == 1) << Describe(*end) << "\n" << program.Errors();
    const std::string errors = program.Errors();
    // The first newline must be the last character: in "gone\n" it is at 4, and the size is 5.
    // With no output at all both sides are npos, so this check passes and the next one is what
    // fails.
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
    EXPECT_NE(errors.find("lost its display"), std::string::npos) << errors;
}

// Both compositors are ended in both ways, as the program may learn of its loss differently in
// each.
INSTANTIATE_TEST_SUITE_P(Native, CompositorLost,
                         testing::Values(LostCase{"sway_killed", Sway, Killed},
                                         LostCase{"sway_asked_to_end", Sway, AskedToEnd},
                                         LostCase{"weston_killed", Weston, Killed},
                                         LostCase{"weston_asked_to_end", Weston, AskedToEnd}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
