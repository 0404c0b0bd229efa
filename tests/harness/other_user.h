// Programs of ours run by another user. Run as root, some tests hand a
// program to an unprivileged user, as a desktop would have it: the
// XScreenSaver daemon launches no hack as root, and a compositor may refuse
// root. That user may not be able to enter the build tree (a clone in a home
// of mode 0700, as Debian makes homes, or in /root), so the run gets a
// directory of its own, owned by that user, holding copies of the programs it
// executes and the files it reads; its working directory is there too.
// Run by anyone else, the tests' own user runs everything, from the same
// kind of directory, so both ways take one path.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness/child_process.h"

class OtherUser {
public:
    OtherUser() = default;
    OtherUser(const OtherUser&) = delete;
    OtherUser& operator=(const OtherUser&) = delete;
    // Removes the directory and everything in it.
    ~OtherUser();

    // Makes the directory in the system's temporary directory; false, with
    // Error() saying why and what would mend it, where the user is missing
    // or could not reach it.
    bool Prepare();
    const std::string& Error() const { return error_; }

    // The directory: the run's home and working directory.
    const std::string& Directory() const { return directory_; }

    // A copy of the file at `path` in the directory, executable where the
    // original is, owned by the user: the path to hand to the user's programs.
    std::string Copy(const std::string& path);
    // A file of `contents` in the directory, owned by the user: its path.
    std::string Write(const std::string& name, const std::string& contents);

    // Starts `argv` as the user (through setpriv when that is another user),
    // in the directory, with `environment`; a LeakSanitizer suppression file
    // named in LSAN_OPTIONS is read from a copy.
    bool Start(ChildProcess& child, std::vector<std::string> argv,
               std::vector<std::string> environment, const std::string& logPrefix);

private:
    bool Own(const std::string& path);

    std::string directory_;
    std::string error_;
    bool other_ = false;  // running as root: the programs run as `nobody`
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};
