// SPDX-License-Identifier: GPL-3.0-or-later
// Checks or rewrites the file of the arrival times' digests that the core's
// tests compare seeded runs' Poisson processes with
// (tests/data/process_digests.txt, tests/core/process_digest.h): for each
// run the file lists (lambda, N, seed), the windows and arrivals within the
// budget and the digests of their times and their colours.
//
// usage: process_digests [--write] [FILE]
//   without --write, compares FILE with what this build makes, prints each
//   run that differs and exits 1 if any does;
//   with --write, writes every run's digests into FILE, keeping its runs in
//   their order (a line "lambda N seed" without digests adds a run).
// FILE defaults to the source tree's tests/data/process_digests.txt.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/process_digest.h"
#include "tools/digest_tool.h"

namespace {

using velmarine::ProcessDigest;

struct Row {
    ProcessDigest digest;
    bool digested = false;
};

std::optional<std::vector<Row>> ReadRuns(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "process_digests: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::vector<Row> rows;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        Row row;
        const std::optional<ProcessDigest> d = velmarine::ReadProcessDigestLine(line, row.digested);
        if (!d) {
            std::fprintf(stderr, "process_digests: %s:%d: not \"lambda N seed [digests]\": %s\n",
                         path.c_str(), number, line.c_str());
            return std::nullopt;
        }
        row.digest = *d;
        rows.push_back(row);
    }
    return rows;
}

bool WriteRuns(const std::filesystem::path& path, const std::vector<ProcessDigest>& rows) {
    return velmarine::tools::WriteAtomically(path, "process_digests", [&](std::ostream& out) {
        out << "# The Poisson process of seeded runs (core/process.h): for each run, the\n"
            << "# arrivals of its first windows up to " << velmarine::kProcessArrivalBudget
            << " arrivals, digested with FNV-1a 64\n"
            << "# (tests/core/process_digest.h): each time's IEEE double bits, least\n"
            << "# significant byte first, in time order; each colour at p = "
            << velmarine::kDigestThin << " as one byte.\n"
            << "# Written on " << velmarine::tools::TargetName() << " (long double with a "
            << std::numeric_limits<long double>::digits
            << "-bit significand) by tools/process_digests --write;\n"
            << "# every platform and face must give the same.\n"
            << "# Columns: lambda, N, seed, windows, arrivals, times digest, colours digest.\n";
        for (const ProcessDigest& d : rows) out << velmarine::ProcessDigestLine(d) << '\n';
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<velmarine::tools::CheckArguments> arguments =
        velmarine::tools::ReadCheckArguments(argc, argv, "process_digests",
                                             VELMARINE_PROCESS_DIGESTS);
    if (!arguments) return 2;
    const bool write = arguments->write;
    const std::filesystem::path* path = &arguments->path;

    const std::optional<std::vector<Row>> read = ReadRuns(*path);
    if (!read) return 2;
    std::vector<ProcessDigest> rows;
    int changed = 0;
    for (const Row& r : *read) {
        const ProcessDigest& d = r.digest;
        const ProcessDigest computed = velmarine::DigestProcess(d.lambda, d.n, d.seed);
        if (!r.digested || !(computed == d)) {
            ++changed;
            std::printf("%s (file: %s)\n", velmarine::ProcessDigestLine(computed).c_str(),
                        r.digested ? velmarine::ProcessDigestLine(d).c_str() : "none");
        }
        rows.push_back(computed);
    }
    if (write) {
        if (!WriteRuns(*path, rows)) return 1;
        std::printf("%s: %zu runs written, %d changed\n", path->c_str(), rows.size(), changed);
        return 0;
    }
    std::printf("%s: %zu runs, %d differ\n", path->c_str(), rows.size(), changed);
    return changed == 0 ? 0 : 1;
}
