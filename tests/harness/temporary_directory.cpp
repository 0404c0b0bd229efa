/*
 * Makes a uniquely named directory under the system's temporary one, reporting failure as an empty
 * string.
 */
#include "harness/temporary_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

std::string MakeTemporaryDirectory(const std::string& name) {
    // temp_directory_path reads TMPDIR and falls back to /tmp.
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) {
        return {};
    }
    std::string directory = (temporary / (name + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in place, hence the non-const string.
    return mkdtemp(directory.data()) != nullptr ? directory : std::string();
}
