// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line's arguments: what a run asks for, or help, or the version,
// or the one line that says what is wrong.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/class_run.h"
#include "present/link.h"

namespace velmarine::cli {

// How the report is written: tab-separated lines, or one JSON object whose
// parts a program reads by name.
enum class Format { Text, Json };

struct Options {
    std::int32_t lambda = 0;
    std::int32_t n = 0;
    std::optional<std::uint32_t> seed;     // none: a seed from the clock
    bool values = false;                   // append Chart1's data
    bool tally = false;                    // append Chart2's data
    bool urn = false;                      // append the draw's urn
    std::optional<std::string> link;       // --link: a page's address, split by ApplyLink
    std::optional<std::int64_t> binomial;  // --binomial: n of B(n, λ/n), 1..10^9
    std::optional<std::string> data;       // --data: a file of counts, "-" for standard input
    std::optional<std::string> dataSet;    // --data-set: a classic set's id
    Format format = Format::Text;          // --format text|json
    std::optional<std::string> linkData;   // a link's data written out, read as --data's text
    bool process = false;                  // --process: append the run's Poisson process
    std::int32_t processQuarters = 4;      // --window T, in quarters of a unit
    double processThin = 0.5;              // --thin P
    std::int64_t processArrivals = 100;    // --arrivals K
    std::optional<std::string> classCode;  // --class: a class code, as ParseClassCode writes it
    std::int32_t classPupils = 30;         // --pupils M
    std::optional<std::int32_t> pupil;     // --pupil P: that pupil's run in place of the class
    IntervalKind classInterval = IntervalKind::Exact;  // --interval exact|wald
};

// Exit statuses: a run or --help/--version succeeded, the output could not be
// written, the arguments were wrong.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Parsed {
    enum class Kind { Run, Help, Version, Error };
    Kind kind = Kind::Error;
    Options options;    // for Run
    std::string error;  // for Error: one line, without the program's name or a newline
};

// Reads the arguments after the program's name: --lambda L and --n N
// (required unless --link, --data or --data-set gives the values), --seed S,
// --link URL, --binomial B, --data FILE, --data-set ID, --values,
// --tally, --urn, --process with --window T, --thin P and --arrivals K,
// --class CODE with --pupils M, --pupil P and --interval exact|wald,
// --format text|json, --help, --version. A value follows
// its option as the next argument or after '='. A later option overrides an
// earlier one. --help or --version anywhere wins over everything else but an
// error met before it.
Parsed ParseArguments(const std::vector<std::string_view>& arguments);

// Completes the options with the lesson a page's link describes, from the
// link's decoded pairs: λ, N, the seed and the binomial's n the options do
// not set themselves (an option beside --link wins); λ and N the form's
// initial values when neither gives them. The link's loaded data, unless
// --data or --data-set is given, becomes dataSet (a classic set) or
// linkData (the data written in the link): then the data is shown, as with
// --data, in place of a run.
void ApplyLink(Options& options, const present::LinkParameters& parameters);

// The --help text and the --version text, each ending with a newline.
std::string HelpText();
std::string VersionText(std::string_view version);

}  // namespace velmarine::cli
