// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report.h"

#include "present/binomial.h"
#include "present/data_input.h"
#include "present/form.h"
#include "present/texts.h"
#include "present/urn_view.h"

namespace velmarine::cli {

std::string Report(const present::RunResult& result, const RunData& run, const Options& options,
                   const present::NumberStyle& style) {
    std::string out;
    for (const present::Box box : present::kAllBoxes) {
        out += present::ObjectName(box);
        out += '\t';
        out += present::form::LabelText(box);
        out += '\t';
        out += result.boxes[box];
        out += '\n';
    }
    out += present::form::kSeedShown.name;
    out += '\t';
    out += present::Translated(present::form::kSeedShownLabel.text);
    out += '\t';
    out += result.seedText;
    out += '\n';
    out += result.fitLine;
    out += '\n';
    const bool loaded = IsLoaded(run.Summary);
    if (loaded) {
        out += result.estimateLine;
        out += '\n';
    }
    const std::optional<present::BinomialOverlay> binomial =
        present::BinomialOverlayOf(run, options.binomial, style);
    if (binomial) {
        out += binomial->line;
        out += '\n';
    }
    if (options.values) out += present::ValuesDataText(run);
    if (options.tally || loaded)
        out += present::TallyDataText(run, style, binomial ? &binomial->points : nullptr);
    if (options.urn) out += present::UrnText(present::MakeUrnView(run.Summary), style);
    return out;
}

std::string RunAndReport(const Options& options, const present::NumberStyle& style) {
    present::RunRequest request;
    request.lambda = options.lambda;
    request.n = options.n;
    request.seed = options.seed;
    request.style = style;
    RunData& run = TheRunData();
    const present::RunResult result = present::RunOnce(request, run);
    return Report(result, run, options, style);
}

std::optional<std::string> DataAndReport(const Options& options, std::string_view text,
                                         const present::NumberStyle& style, std::string& error) {
    present::DataSample sample;
    if (options.dataSet) {
        sample = present::SampleOf(*present::ClassicSetById(*options.dataSet));
    } else {
        present::DataParse parsed = present::ParseDataInput(text);
        if (!parsed.sample) {
            error = parsed.error;
            return std::nullopt;
        }
        sample = std::move(*parsed.sample);
    }
    RunData& run = TheRunData();
    const present::RunResult result = present::LoadOnce(sample, style, run);
    return Report(result, run, options, style);
}

}  // namespace velmarine::cli
