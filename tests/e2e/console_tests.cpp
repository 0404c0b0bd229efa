// On a text console (neither DISPLAY nor WAYLAND_DISPLAY, a runtime directory
// with no compositor's socket in it) and without any session at all, the
// program and the hack say in one line that there is no display and fail,
// without reaching for the console's own devices: the graphics card, the
// frame buffer, the keyboards and the virtual terminals belong to whoever is
// logged in there. Every file the programs open is watched with strace.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/scene_checks.h"
#include "harness/temporary_directory.h"

namespace {

using namespace std::chrono_literals;

struct ConsoleCase {
    const char* name;
    const char* program;
    bool runtimeDirectory;
};

void PrintTo(const ConsoleCase& c, std::ostream* out) {
    *out << c.name;
}

// What a display driver would open on a console.
constexpr const char* kConsoleDevices[] = {"\"/dev/dri", "\"/dev/fb", "\"/dev/input",
                                           "\"/dev/tty", "\"/dev/vc", "\"/dev/directfb"};

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class OnATextConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(OnATextConsole, SaysThereIsNoDisplayAndOpensNoDeviceOfTheConsole) {
    const std::string prefix = LogPrefix();
    const std::string runtimeDir = MakeTemporaryDirectory("quorandel-e2e");
    ASSERT_FALSE(runtimeDir.empty());
    // LeakSanitizer cannot work under strace (the sanitizers' build): its
    // check is left to the tests that run the programs untraced.
    const std::string noLeakCheck = "ASAN_OPTIONS=detect_leaks=0";
    const std::vector<std::string> environment =
        GetParam().runtimeDirectory
            ? EnvironmentWithoutDisplay({"XDG_RUNTIME_DIR=" + runtimeDir, noLeakCheck})
            : EnvironmentWithoutDisplay({noLeakCheck}, {"XDG_RUNTIME_DIR"});
    const std::string trace = prefix + "-opened";
    ChildProcess program;
    ASSERT_TRUE(program.Start({STRACE_PROGRAM, "-f", "-qq", "-e", "trace=open,openat,openat2", "-o",
                               trace, "--", GetParam().program},
                              environment, prefix + "-program"));

    const std::optional<ProcessEnd> end = program.WaitForEnd(30s);

    std::filesystem::remove_all(runtimeDir);
    ASSERT_TRUE(end.has_value()) << "still running 30 s after its start without a display";
    EXPECT_TRUE(end->exited && end->code == 1) << Describe(*end);
    const std::string errors = program.Errors();
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "not one line:\n" << errors;
    EXPECT_NE(errors.find("DISPLAY"), std::string::npos) << errors;  // what to set
    const std::string opened = ReadWhole(trace);
    // Loading its libraries alone opens files: a trace without any watched
    // nothing.
    ASSERT_NE(opened.find("open"), std::string::npos) << "strace saw nothing opened:\n" << opened;
    for (const char* device : kConsoleDevices) {
        EXPECT_EQ(opened.find(device), std::string::npos) << "opened " << device + 1 << ":\n"
                                                          << opened;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Native, OnATextConsole,
    testing::Values(ConsoleCase{"program", QUORANDEL_NATIVE_PROGRAM, true},
                    ConsoleCase{"program_without_a_session", QUORANDEL_NATIVE_PROGRAM, false},
                    ConsoleCase{"hack", QUORANDEL_HACK, true},
                    ConsoleCase{"hack_without_a_session", QUORANDEL_HACK, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
