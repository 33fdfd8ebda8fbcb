// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the command line prints for a run.

#include <string>

#include "cli/options.h"
#include "core/run_data.h"
#include "present/number_text.h"
#include "present/run.h"

namespace velmarine::cli {

// One line per result box, Edit1..Edit14, "Edit<n>\t<label's text>\t<box text>";
// then "SeedShown\tgraine du tirage\t<seed>"; then the fit line; with --binomial
// the binomial line (present/binomial.h); then, when
// asked for, Chart1's and Chart2's data as their "Copier les données" copies
// them, and the urn (present::UrnText), in that order. run is the record the
// result was computed on.
std::string Report(const present::RunResult& result, const RunData& run, const Options& options,
                   const present::NumberStyle& style);

// Performs the run the options ask for on TheRunData() and returns its report.
std::string RunAndReport(const Options& options, const present::NumberStyle& style);

}  // namespace velmarine::cli
