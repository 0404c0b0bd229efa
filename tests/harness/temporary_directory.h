// Directories of a test's own, where the user keeps temporary files: in
// TMPDIR, or in /tmp where that is not set.
#pragma once

#include <string>

// A new directory, `name` followed by six random characters, readable by its
// owner only; empty where none could be made.
std::string MakeTemporaryDirectory(const std::string& name);
