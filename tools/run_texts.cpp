// SPDX-License-Identifier: GPL-3.0-or-later
// Checks or rewrites the file of text digests that the presentation layer's
// tests compare seeded runs with (tests/data/run_texts.txt): for each run the
// file lists (lambda, N, seed), the digests of every text it shows in the C
// style and in the French one (tests/present/run_texts.h).
//
// usage: run_texts [--write] [FILE]
//   without --write, compares FILE with the texts this build writes, prints
//   each run that differs and exits 1 if any does;
//   with --write, writes every run's digests into FILE, keeping its runs in
//   their order (a line "lambda N seed" without digests adds a run), and
//   says which runs changed.
// FILE defaults to the source tree's tests/data/run_texts.txt.

#include "tests/present/run_texts.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/digest_tool.h"

namespace {

using velmarine::RunTextsRow;

// The runs of the file, in its order; nothing, with the reason printed, when
// it cannot be read or a line is not a run.
std::optional<std::vector<RunTextsRow>> ReadRuns(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "run_texts: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::vector<RunTextsRow> rows;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (velmarine::IsRunTextsComment(line)) continue;
        const std::optional<RunTextsRow> row = velmarine::ReadRunTextsLine(line);
        if (!row) {
            std::fprintf(stderr, "run_texts: %s:%d: not \"lambda N seed\" in their ranges: %s\n",
                         path.c_str(), number, line.c_str());
            return std::nullopt;
        }
        rows.push_back(*row);
    }
    return rows;
}

bool WriteRuns(const std::filesystem::path& path, const std::vector<RunTextsRow>& rows) {
    return velmarine::tools::WriteAtomically(path, "run_texts", [&](std::ostream& out) {
        out << "# Every text of a seeded run, as tests/present/run_texts.h writes them (every\n"
            << "# box but the two durations, the seed, the fit line and both charts' data),\n"
            << "# digested with FNV-1a 64, in hexadecimal, in the C style and in the French\n"
            << "# one. Written on " << velmarine::tools::TargetName()
            << " by tools/run_texts --write (docs/testing.md); every\n"
            << "# platform must give the same.\n"
            << "# Columns: lambda, N, seed, C digest, French digest.\n";
        for (const RunTextsRow& r : rows)
            out << r.lambda << ' ' << r.n << ' ' << r.seed << ' ' << r.c << ' ' << r.french << '\n';
    });
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<velmarine::tools::CheckArguments> arguments =
        velmarine::tools::ReadCheckArguments(argc, argv, "run_texts", VELMARINE_RUN_TEXTS);
    if (!arguments) return 2;
    const bool write = arguments->write;
    const std::filesystem::path* path = &arguments->path;

    const std::optional<std::vector<RunTextsRow>> read = ReadRuns(*path);
    if (!read) return 2;
    std::vector<RunTextsRow> rows;
    int changed = 0;
    for (const RunTextsRow& r : *read) {
        RunTextsRow computed = velmarine::DigestRun(r.lambda, r.n, r.seed);
        if (computed.c != r.c || computed.french != r.french) {
            ++changed;
            std::printf("%d %d %u: C %s (file: %s), French %s (file: %s)\n", r.lambda, r.n, r.seed,
                        computed.c.c_str(), r.c.empty() ? "none" : r.c.c_str(),
                        computed.french.c_str(), r.french.empty() ? "none" : r.french.c_str());
        }
        rows.push_back(std::move(computed));
    }
    if (write) {
        if (!WriteRuns(*path, rows)) return 1;
        std::printf("%s: %zu runs written, %d changed\n", path->c_str(), rows.size(), changed);
        return 0;
    }
    std::printf("%s: %zu runs, %d differ\n", path->c_str(), rows.size(), changed);
    return changed == 0 ? 0 : 1;
}
