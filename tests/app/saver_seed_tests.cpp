// The savers' random start across processes. XScreenSaver starts one hack per
// monitor in the same second, and the processes it starts one after another
// get neighbouring ids: each must still draw a system of its own. Two real
// saver processes on a screen cannot show this for sure (one that starts a
// little later has moved on, and the two cross a second now and then), so
// here each process is a fork of the test that seeds as a saver does and
// reports the system it drew and whether its clock's second held meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "app/saver_seed.h"
#include "platform/win32.h"
#include "sim/simulation.h"

namespace {

// What one saver process drew, as its child reports it.
struct DrawnSystem {
    bool oneSecond;  // the clock read the same second before and after seeding
    __time64_t second;
    DWORD process;
    std::array<double, 15> bodies;  // mass, position and velocity of each
};

// Forks a process that seeds as a saver, draws the system and reports it.
DrawnSystem DrawInAProcessOfItsOwn() {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        DrawnSystem drawn{};
        const __time64_t before = _time64(nullptr);
        SeedSaverSystem();
        drawn.second = _time64(nullptr);
        drawn.oneSecond = drawn.second == before;
        drawn.process = GetCurrentProcessId();
        ResetBodies();
        for (std::size_t i = 0; i < 3; ++i) {
            const Body& b = g_bodies[i];
            const double values[5] = {b.mass, b.x, b.y, b.vx, b.vy};
            for (std::size_t k = 0; k < 5; ++k) {
                drawn.bodies[i * 5 + k] = values[k];
            }
        }
        const bool sent = write(ends[1], &drawn, sizeof drawn) == sizeof drawn;
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    DrawnSystem drawn{};
    const bool read = child > 0 && ::read(ends[0], &drawn, sizeof drawn) == sizeof drawn;
    close(ends[0]);
    int status = 0;
    if (child > 0) {
        waitpid(child, &status, 0);
    }
    EXPECT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return drawn;
}

TEST(SaverSeed, ProcessesStartedInOneSecondDrawSystemsOfTheirOwn) {
    // A round of processes started one after another, as a daemon starts
    // one per monitor; a round whose processes do not all share one second
    // is drawn again (a round takes milliseconds, so that is rare).
    constexpr int kProcesses = 4;
    constexpr int kMostRounds = 20;
    std::vector<DrawnSystem> round;
    for (int tries = 0; tries < kMostRounds; ++tries) {
        round.clear();
        for (int i = 0; i < kProcesses; ++i) {
            round.push_back(DrawInAProcessOfItsOwn());
        }
        bool oneSecond = true;
        for (const DrawnSystem& drawn : round) {
            oneSecond = oneSecond && drawn.oneSecond && drawn.second == round.front().second;
        }
        if (oneSecond) {
            break;
        }
        round.clear();
    }
    ASSERT_EQ(round.size(), static_cast<std::size_t>(kProcesses))
        << "no round of " << kProcesses << " processes shared one second in " << kMostRounds;
    for (std::size_t i = 0; i < round.size(); ++i) {
        for (std::size_t j = i + 1; j < round.size(); ++j) {
            ASSERT_NE(round[i].process, round[j].process);
            EXPECT_NE(round[i].bodies, round[j].bodies)
                << "processes " << round[i].process << " and " << round[j].process
                << ", started in one second, drew one system";
        }
    }
}

}  // namespace
