// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One line of tests/data/run_texts.txt: a seeded run, and the digests of
// every text it shows in the C style and in the French one. The test that
// checks the file and the tool that writes it (tools/run_texts) both take
// their texts and digests from here.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "core/run_data.h"
#include "present/inputs.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"
#include "present/texts.h"

namespace velmarine {

// FNV-1a 64 of the bytes of a text.
inline std::uint64_t TextDigest(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001b3;
    }
    return hash;
}

// A digest as the file writes it: lower-case hexadecimal, no leading zeros.
inline std::string DigestText(std::uint64_t digest) {
    std::ostringstream out;
    out << std::hex << digest;
    return out.str();
}

// Every text a seeded run shows but its two durations, one a line, as
// velmarine-run prints them, then the two data texts.
inline std::string RunTexts(std::int32_t lambda, std::int32_t n, std::uint32_t seed,
                            const present::NumberStyle& style) {
    RunData& run = TheRunData();
    present::RunRequest request;
    request.lambda = lambda;
    request.n = n;
    request.seed = seed;
    request.style = style;
    const present::RunResult r = present::RunOnce(request, run);
    std::string text;
    for (const present::Box box : present::kAllBoxes) {
        if (box == present::Box::RunSeconds || box == present::Box::PlotSeconds) continue;
        text += present::ObjectName(box) + "\t" + r.boxes[box] + "\n";
    }
    text += r.seedText + "\n" + r.fitLine + "\n";
    text += present::ValuesDataText(run);
    text += present::TallyDataText(run, style);
    return text;
}

struct RunTextsRow {
    std::int32_t lambda = 0;
    std::int32_t n = 0;
    std::uint32_t seed = 0;
    std::string c, french;  // the digests, empty where a line does not give them
};

// Whether a line of the file is a comment or blank, which holds no run.
inline bool IsRunTextsComment(const std::string& line) {
    return line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#';
}

// A run's line of the file, "lambda N seed [C digest French digest]";
// nothing when it does not start with three whole numbers in the ranges of
// the form's boxes and of a seed.
inline std::optional<RunTextsRow> ReadRunTextsLine(const std::string& line) {
    std::istringstream fields(line);
    std::int64_t lambda = 0, n = 0, seed = 0;
    if (!(fields >> lambda >> n >> seed)) return std::nullopt;
    if (lambda < present::kLambdaRange.minimum || lambda > present::kLambdaRange.maximum ||
        n < present::kPointsRange.minimum || n > present::kPointsRange.maximum || seed < 0 ||
        seed > std::int64_t{present::kSeedLast})
        return std::nullopt;
    RunTextsRow row;
    row.lambda = static_cast<std::int32_t>(lambda);
    row.n = static_cast<std::int32_t>(n);
    row.seed = static_cast<std::uint32_t>(seed);
    fields >> row.c >> row.french;
    return row;
}

// The row of a run with the digests this platform computes.
inline RunTextsRow DigestRun(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    return {lambda, n, seed, DigestText(TextDigest(RunTexts(lambda, n, seed, present::CStyle()))),
            DigestText(TextDigest(RunTexts(lambda, n, seed, present::FrenchStyle())))};
}

}  // namespace velmarine
