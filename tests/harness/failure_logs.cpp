#include "harness/failure_logs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// How many lines of each log a failure shows: enough for the message that
// says why and what led to it.
constexpr std::size_t kTailLines = 20;

std::vector<std::string>& NotedLogs() {
    static std::vector<std::string> logs;
    return logs;
}

// The last `count` lines of the file, and how many it has in all.
std::deque<std::string> Tail(const std::string& path, std::size_t count, std::size_t& total) {
    std::deque<std::string> tail;
    std::ifstream in(path, std::ios::binary);
    total = 0;
    for (std::string line; std::getline(in, line); ++total) {
        tail.push_back(std::move(line));
        if (tail.size() > count) {
            tail.pop_front();
        }
    }
    return tail;
}

class FailureLogPrinter : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { NotedLogs().clear(); }

    // Called before GoogleTest's own line that the test failed.
    void OnTestEnd(const testing::TestInfo& test) override {
        if (!test.result()->Failed() || NotedLogs().empty()) {
            return;
        }
        std::printf("The logs of this test's processes:\n");
        std::vector<std::string> empty;
        for (const std::string& log : NotedLogs()) {
            const std::string path = std::filesystem::absolute(log).string();
            std::size_t total = 0;
            const std::deque<std::string> tail = Tail(log, kTailLines, total);
            if (total == 0) {
                empty.push_back(path);
                continue;
            }
            const std::string shown =
                total > tail.size() ? ", the last " + std::to_string(tail.size()) : "";
            std::printf("--- %s (%zu lines%s):\n", path.c_str(), total, shown.c_str());
            for (const std::string& line : tail) {
                std::printf("    %s\n", line.c_str());
            }
        }
        if (!empty.empty()) {
            std::printf("--- empty:\n");
            for (const std::string& path : empty) {
                std::printf("    %s\n", path.c_str());
            }
        }
        std::fflush(stdout);
    }
};

// Installed in every test program that starts processes of the tests.
[[maybe_unused]] const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FailureLogPrinter);
    return true;
}();

}  // namespace

void NoteTestLog(const std::string& path) {
    std::vector<std::string>& logs = NotedLogs();
    if (std::find(logs.begin(), logs.end(), path) == logs.end()) {
        logs.push_back(path);
    }
}
