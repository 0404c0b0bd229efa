// The program on a Wayland output scaled by two (sway's `output * scale 2`,
// on its headless back end, as an unprivileged user: sway refuses root): a
// full-screen picture at the output's real pixels, not one at the logical
// size scaled up by the compositor. Scaled up, every 2 x 2 block of the
// output's pixels would be one colour and every disc edge a stair of two.
// The hack started by hand too, in its own window, which sway tiles over the
// whole output: it draws as large as GetClientRect says the window is, and a
// size in logical pixels would leave it drawing in the window's top-left
// quarter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/frame_analysis.h"
#include "harness/other_user.h"
#include "harness/scene_checks.h"

namespace {

using namespace std::chrono_literals;

constexpr int kOutputWidth = 1280;  // the output's real pixels
constexpr int kOutputHeight = 720;

// How many of the aligned 2 x 2 blocks that are not all black hold more
// than one colour: none when the picture was drawn at half the size and
// doubled.
int MixedBlocks(const Screenshot& shot) {
    int mixed = 0;
    for (int y = 0; y + 1 < shot.height; y += 2) {
        for (int x = 0; x + 1 < shot.width; x += 2) {
            const std::uint32_t* row = &shot.pixels[static_cast<std::size_t>(y) * shot.width + x];
            const std::uint32_t* below = row + shot.width;
            const bool black = (row[0] | row[1] | below[0] | below[1]) == 0;
            const bool one = row[0] == row[1] && row[0] == below[0] && row[0] == below[1];
            mixed += !black && !one ? 1 : 0;
        }
    }
    return mixed;
}

struct ScaledCase {
    const char* name;
    const char* program;
};

void PrintTo(const ScaledCase& c, std::ostream* out) {
    *out << c.name;
}

class OnAScaledOutput : public testing::TestWithParam<ScaledCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(user_.Prepare()) << user_.Error();
        // The compositor's runtime directory: the user's alone, as a login
        // makes it, owned as the run's directory is.
        runtimeDir_ = user_.Directory() + "/runtime";
        struct stat owner = {};
        ASSERT_EQ(stat(user_.Directory().c_str(), &owner), 0);
        ASSERT_TRUE(std::filesystem::create_directory(runtimeDir_));
        ASSERT_EQ(chown(runtimeDir_.c_str(), owner.st_uid, owner.st_gid), 0);
        ASSERT_EQ(chmod(runtimeDir_.c_str(), 0700), 0);
        const std::string config =
            user_.Write("sway.config", "output * mode " + std::to_string(kOutputWidth) + "x" +
                                           std::to_string(kOutputHeight) +
                                           " scale 2\n"
                                           "default_border none\n");
        ASSERT_NE(config, "") << user_.Error();
        ASSERT_TRUE(user_.Start(sway_, {SWAY_PROGRAM, "--config", config}, Environment(),
                                logPrefix_ + "-sway"))
            << user_.Error();
        ASSERT_TRUE(PollUntil(30s, [this] { return !Socket().empty() || !sway_.Running(); }));
        ASSERT_FALSE(Socket().empty()) << "sway did not start:\n" << sway_.Errors();

        program_ = user_.Copy(GetParam().program);
        ASSERT_NE(program_, "") << user_.Error();
        std::vector<std::string> environment = Environment();
        environment.push_back("WAYLAND_DISPLAY=" + Socket());
        ASSERT_TRUE(user_.Start(quorandel_, {program_}, environment, logPrefix_ + "-program"))
            << user_.Error();
    }

    void TearDown() override {
        quorandel_.Kill();
        sway_.Kill();
    }

    std::vector<std::string> Environment() const {
        return EnvironmentWithoutDisplay(
            {"XDG_RUNTIME_DIR=" + runtimeDir_, "HOME=" + user_.Directory(), "PATH=/usr/bin:/bin",
             "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman"},
            {"XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS", "XSCREENSAVER_WINDOW"});
    }

    // The compositor's socket in the runtime directory, once it is there.
    std::string Socket() const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(runtimeDir_, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("wayland-", 0) == 0 && entry.is_socket()) {
                return name;
            }
        }
        return "";
    }

    // What the output shows, read by grim as the compositor's user.
    Screenshot Shoot() {
        const std::string path = user_.Directory() + "/shot.ppm";
        std::remove(path.c_str());
        std::vector<std::string> environment = Environment();
        environment.push_back("WAYLAND_DISPLAY=" + Socket());
        ChildProcess grim;
        if (!user_.Start(grim, {GRIM_PROGRAM, "-t", "ppm", path}, environment,
                         logPrefix_ + "-grim") ||
            !grim.WaitForEnd(10s)) {
            return {};
        }
        return ReadPpm(path);
    }

    std::string logPrefix_ = LogPrefix();
    OtherUser user_;
    std::string runtimeDir_;
    std::string program_;
    ChildProcess sway_;
    ChildProcess quorandel_;
};

TEST_P(OnAScaledOutput, DrawsTheSceneAtTheOutputsRealPixels) {
    ExpectDiscsWithTrailsFramedOnTheMiddle([this] { return Shoot(); }, logPrefix_ + "-last.ppm");
    ASSERT_TRUE(quorandel_.Running()) << "the program ended:\n" << quorandel_.Errors();
    const Screenshot shot = Shoot();
    ASSERT_EQ(shot.width, kOutputWidth);
    ASSERT_EQ(shot.height, kOutputHeight);
    const int mixed = MixedBlocks(shot);
    if (mixed == 0) {
        WritePpm(shot, logPrefix_ + "-doubled.ppm");
    }
    EXPECT_GT(mixed, 0) << "every 2 x 2 block is one colour: the picture was drawn at the "
                           "logical size and doubled";
    EXPECT_EQ(quorandel_.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Native, OnAScaledOutput,
                         testing::Values(ScaledCase{"program", QUORANDEL_NATIVE_PROGRAM},
                                         ScaledCase{"hack_by_hand", QUORANDEL_HACK}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
