/*
 * Lets a test running as root start its programs as an unprivileged user, and leaves the user
 * alone otherwise. Prepare comes first: it decides which case holds, finds the user's ids and
 * makes the directory that the other methods put files in. Copy and Write place files there and
 * hand them over through Own; Start runs the child from there, under setpriv when the test is
 * root. A method that fails leaves its reason in error_.
 */
#include "harness/other_user.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "harness/temporary_directory.h"

namespace {

// Whom root hands programs to: an account every Debian system has.
constexpr const char* kUnprivilegedUser = "nobody";

// The nearest directory above `path` (or itself) that a user who is neither
// its owner nor in its group cannot pass through; empty if there is none.
std::string FirstClosedDirectory(const std::filesystem::path& path) {
    // With /root closed to others, "/root/tmp" is looked at first, then "/root", which is
    // returned. A directory that stat cannot read is passed over.
    for (std::filesystem::path at = path; !at.empty(); at = at.parent_path()) {
        struct stat info {};
        if (stat(at.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0) {
            return at.string();
        }
        // The parent of "/" is "/" itself, so without this the loop would not end.
        if (at == at.root_path()) {
            break;
        }
    }
    return {};
}

bool NamesVariable(const std::string& entry, const std::string& name) {
    // Comparing the '=' too keeps a longer name, such as "LSAN_OPTIONS_X", from matching.
    return entry.compare(0, name.size() + 1, name + "=") == 0;
}

}  // namespace

OtherUser::~OtherUser() {
    if (!directory_.empty()) {
        // With an error code remove_all reports failure without throwing filesystem errors, which
        // must not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

bool OtherUser::Prepare() {
    other_ = geteuid() == 0;
    if (other_) {
        const passwd* user = getpwnam(kUnprivilegedUser);
        if (user == nullptr) {
            error_ = std::string("running as root, the test hands its programs to ") +
                     kUnprivilegedUser + ", and there is no such user: add one, or run as another";
            return false;
        }
        uid_ = user->pw_uid;
        gid_ = user->pw_gid;
    }
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    if (other_) {
        // Checked before anything is made: owning the directory would not help a user who cannot
        // pass through the ones above it.
        const std::string closed = FirstClosedDirectory(temporary);
        if (!closed.empty()) {
            error_ = std::string("running as root, the test hands its programs to ") +
                     kUnprivilegedUser + ", who cannot enter " + closed +
                     " (the temporary directory's path): set TMPDIR to one that others can "
                     "enter, such as /tmp";
            return false;
        }
    }
    const std::string directory = MakeTemporaryDirectory("quorandel-other-user");
    if (directory.empty()) {
        error_ = "could not make a directory in " + temporary.string();
        return false;
    }
    // Stored before the handover, so the destructor removes the directory even if that fails.
    directory_ = directory;
    return Own(directory_);
}

bool OtherUser::Own(const std::string& path) {
    // Changing the owner is needed only as root; otherwise the files already belong to the user
    // who runs the programs.
    if (other_ && chown(path.c_str(), uid_, gid_) != 0) {
        error_ = "could not hand " + path + " to " + kUnprivilegedUser;
        return false;
    }
    return true;
}

std::string OtherUser::Copy(const std::string& path) {
    // Only the file name is kept, so a second file of the same name from elsewhere replaces the
    // first.
    const std::string copy = directory_ + "/" + std::filesystem::path(path).filename().string();
    std::error_code failed;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (failed || !Own(copy)) {
        error_ = "could not copy " + path + " for " + kUnprivilegedUser;
        return {};
    }
    return copy;
}

std::string OtherUser::Write(const std::string& name, const std::string& contents) {
    const std::string path = directory_ + "/" + name;
    std::ofstream(path) << contents;
    return Own(path) ? path : std::string();
}

bool OtherUser::Start(ChildProcess& child, std::vector<std::string> argv,
                      std::vector<std::string> environment, const std::string& logPrefix) {
    // The sanitizers' builds name a suppression file in the source tree.
    for (std::string& entry : environment) {
        if (!NamesVariable(entry, "LSAN_OPTIONS")) {
            continue;
        }
        const std::string key = "suppressions=";
        const std::size_t at = entry.find(key);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t start = at + key.size();
        const std::size_t end = entry.find(':', start);
        // In "LSAN_OPTIONS=suppressions=/src/a.supp:verbosity=1" the path starts at 26 and ends
        // before the colon at 37. Without a colon `end` is npos, and substr takes the rest of the
        // entry.
        const std::string file = entry.substr(start, end - start);
        const std::string copy = Copy(file);
        if (copy.empty()) {
            return false;
        }
        entry.replace(start, file.size(), copy);
    }
    if (other_) {
        // setpriv replaces itself with the program, so the child's pid is the program's and
        // signals reach it directly. Clearing the groups drops root's supplementary ones, and "--"
        // ends setpriv's own options.
        std::vector<std::string> wrapped = {SETPRIV_PROGRAM, "--reuid=" + std::to_string(uid_),
                                            "--regid=" + std::to_string(gid_), "--clear-groups",
                                            "--"};
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        argv = std::move(wrapped);
    }
    // The logs are opened before setpriv changes the user, so the unprivileged user needs no right
    // to create files at `logPrefix`.
    return child.Start(argv, environment, logPrefix, {.workingDirectory = directory_});
}
