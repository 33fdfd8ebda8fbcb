// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tools' one way to replace a data file: written next to it and renamed
// over it, so that a failed run leaves the old file whole.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <system_error>

namespace velmarine::tools {

// write fills the new file; tool names the program in the messages.
inline bool WriteAtomically(const std::filesystem::path& path, const char* tool,
                            const std::function<void(std::ostream&)>& write) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary);
        write(out);
        out.close();
        if (!out) {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, temporary.c_str());
            std::filesystem::remove(temporary);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "%s: cannot replace %s: %s\n", tool, path.c_str(),
                     error.message().c_str());
        std::filesystem::remove(temporary);
        return false;
    }
    return true;
}

}  // namespace velmarine::tools
