// The program started where there is no display at all: no X server, no
// Wayland compositor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/scene_checks.h"
#include "harness/temporary_directory.h"

namespace {

using namespace std::chrono_literals;

// Started where there is no display at all, the program says so on one line
// and fails: on a text console (a runtime directory, but no Wayland socket in
// it, so a desktop session the test may run in stays out of reach), without
// any session (no runtime directory, as under cron or a bare ssh), and with
// WAYLAND_DISPLAY naming a compositor that is not running (one that ended,
// say): there is no display then, which is not a display without a seat.
struct NoDisplayCase {
    const char* name;
    bool runtimeDirectory;
    const char* waylandDisplay;  // or nullptr
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class WithoutDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(WithoutDisplay, SaysSoInOneLineAndFails) {
    const std::string prefix = LogPrefix();
    const std::string runtimeDir = MakeTemporaryDirectory("quorandel-e2e");
    ASSERT_FALSE(runtimeDir.empty());
    std::vector<std::string> variables;
    if (GetParam().runtimeDirectory) {
        variables.push_back(std::string("XDG_RUNTIME_DIR=") + runtimeDir);
    }
    if (GetParam().waylandDisplay != nullptr) {
        variables.push_back(std::string("WAYLAND_DISPLAY=") + GetParam().waylandDisplay);
    }
    const std::vector<std::string> environment =
        GetParam().runtimeDirectory ? EnvironmentWithoutDisplay(variables)
                                    : EnvironmentWithoutDisplay(variables, {"XDG_RUNTIME_DIR"});
    ChildProcess program;
    ASSERT_TRUE(program.Start({QUORANDEL_NATIVE_PROGRAM}, environment, prefix + "-program"));

    const std::optional<ProcessEnd> end = program.WaitForEnd(10s);

    rmdir(runtimeDir.c_str());
    ASSERT_TRUE(end.has_value()) << "still running 10 s after its start without a display";
    EXPECT_TRUE(end->exited && end->code != 0) << Describe(*end);
    const std::string errors = program.Errors();
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
    EXPECT_NE(errors.find("display"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("seat"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Native, WithoutDisplay,
                         testing::Values(NoDisplayCase{"text_console", true, nullptr},
                                         NoDisplayCase{"no_session", false, nullptr},
                                         NoDisplayCase{"compositor_not_running", true,
                                                       "quorandel-e2e"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
