/*
 * Finds a test's hacks by scanning /proc for their executable and home, and counts their windows
 * by walking two levels of the X window tree. Each result is a snapshot, so the tests poll these
 * functions.
 */
#include "daemon_test.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    // A file that cannot be opened reads as empty, so a process that ends during the scan simply
    // fails to match.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int Occurrences(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

std::vector<std::string> HackCommandsWithHome(const std::string& hack, const std::string& home) {
    char wanted[PATH_MAX];
    // Links in /proc/PID/exe hold resolved paths, so the hack's path is resolved too before
    // comparing.
    if (realpath(hack.c_str(), wanted) == nullptr) {
        return {};
    }
    const std::string homeVariable = "HOME=" + home;
    std::vector<std::string> commands;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        char exe[PATH_MAX];
        const std::string link = entry.path().string() + "/exe";
        const ssize_t length = readlink(link.c_str(), exe, sizeof exe - 1);
        if (length <= 0 || std::string(exe, length) != wanted) {
            continue;
        }
        const std::string environment = ReadFile(entry.path().string() + "/environ");
        // The closing NUL makes the value match to its end: /tmp/a does not match /tmp/ab.
        if (environment.find(homeVariable + '\0') == std::string::npos) {
            continue;
        }
        std::string command = ReadFile(entry.path().string() + "/cmdline");
        // Trailing NULs go first, so "hack\0--root\0" becomes "hack --root" without a final blank.
        while (!command.empty() && command.back() == '\0') {
            command.pop_back();
        }
        std::replace(command.begin(), command.end(), '\0', ' ');
        commands.push_back(command);
    }
    return commands;
}

int HacksWithHome(const std::string& hack, const std::string& home) {
    return static_cast<int>(HackCommandsWithHome(hack, home).size());
}

int HackWindowsShown(Display* display) {
    int shown = 0;
    for (Window saver : ViewableChildrenOf(display, DefaultRootWindow(display))) {
        shown += static_cast<int>(ViewableChildrenOf(display, saver).size());
    }
    return shown;
}
