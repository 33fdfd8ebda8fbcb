// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tools that check and rewrite the data files of tests/data share:
// the target they name in a file's header, their arguments, and their one
// way to replace a file: written next to it and renamed over it, so that a
// failed run leaves the old file whole.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace velmarine::tools {

inline const char* TargetName() {
#if defined(__x86_64__)
    return "x86-64";
#elif defined(__aarch64__)
    return "arm64";
#else
    return "an unnamed target";
#endif
}

struct CheckArguments {
    bool write = false;          // --write: rewrite the file instead of checking it
    std::filesystem::path path;  // the file, fallback when none is given
};

// "[--write] [FILE]"; none when they are not that, after the tool's usage line.
inline std::optional<CheckArguments> ReadCheckArguments(int argc, char* argv[], const char* tool,
                                                        const char* fallback) {
    CheckArguments arguments;
    bool hasPath = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--write" && !arguments.write) {
            arguments.write = true;
        } else if (!argument.starts_with("-") && !hasPath) {
            arguments.path = argv[i];
            hasPath = true;
        } else {
            std::fprintf(stderr, "usage: %s [--write] [FILE]\n", tool);
            return std::nullopt;
        }
    }
    if (!hasPath) arguments.path = fallback;
    return arguments;
}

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
