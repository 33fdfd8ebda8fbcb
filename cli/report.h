// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the command line prints for a run.

#include <optional>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "core/run_data.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::cli {

// The text format: one line per result box, Edit1..Edit14,
// "Edit<n>\t<label's text>\t<box text>"; then "SeedShown\tgraine du
// tirage\t<seed>"; then the fit line; for loaded data the estimate line; with
// --binomial the binomial line (present/binomial.h); then, when asked for,
// Chart1's and Chart2's data as their "Copier les données" copies them, and
// the urn (present::UrnText), and with --process the run's Poisson process
// (present::ProcessText), in that order.
//
// The JSON format holds the same texts, each by its name, in one object on
// one line:
// {"loaded":false,"lambda":49,"n":1000,"seed":123456789 (lambda and seed null
//    for loaded data),
//  "boxes":{"Edit1":{"label","text"},...,"Edit14":{...},"SeedShown":{...},
//           "BinomialN":{...} (with --binomial: n as the box raises it)},
//  "lines":{"FitLine","EstimateLine" (loaded data),"BinomialLine" (--binomial)},
//  "values":{"caption","header":[...],"rows":[[...]...]} (--values),
//  "tally":{...} (--tally, and always for loaded data),
//  "urn":{"caption","figures":[...],"why","header":[...],"rows":[[...]...]} (--urn),
//  "process":{"caption","settings","note" (empty for a run),
//             "arrivals":{"header","rows"},"colouredLine","restLine",
//             "windows":{"header","rows","fitLine"},
//             "gaps":{"header","rows","fitLine","meanLine"}} (--process)}
// where a table's cells are the texts its copy holds, so that joined by tabs
// and lines under its caption they give the text format's part.
//
// run is the record the result was computed on.
std::string Report(const present::RunResult& result, const RunData& run, const Options& options,
                   const present::NumberStyle& style);

// Performs the run the options ask for on TheRunData() and returns its report.
std::string RunAndReport(const Options& options, const present::NumberStyle& style);

// Draws the class that --class, --pupils, --lambda and --n describe and
// returns its report (present::ClassText), or in JSON
// {"class":{"caption","header":[...],"rows":[[...]...],"meansLine","coverageLine","fitLine"}}.
// With --pupil, RunAndReport gives that pupil's run instead, with their seed,
// and its lines PupilCaption and PupilInterval after the fit line.
std::string ClassAndReport(const Options& options, const present::NumberStyle& style);

// Shows loaded data on TheRunData() as the window does and returns its
// report: the boxes, the seed line, the fit line, the estimate line, then
// the values when asked for and the tally (always). text is the input of
// --data; with --data-set it is not read. Nothing, and the refusal in error,
// when the input is refused.
std::optional<std::string> DataAndReport(const Options& options, std::string_view text,
                                         const present::NumberStyle& style, std::string& error);

}  // namespace velmarine::cli
