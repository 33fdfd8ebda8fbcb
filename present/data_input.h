// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real data in place of a run: reading a pasted or opened list of counts or
// frequency table, the classic sets, filling the run data with a sample, and
// the line of the mean's estimate.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/run_data.h"
#include "present/number_text.h"

namespace velmarine::present {

// Most values a sample may hold, and the largest value: the run's own limits.
inline constexpr std::int32_t kDataMostValues = 60000;
inline constexpr std::int32_t kDataLargestValue = kValueLast;

// A sample to show in place of a run.
struct DataSample {
    // A list keeps its values in the order given; a frequency table only its
    // tally.
    bool listed = false;
    std::vector<std::int32_t> values;  // the list, in order
    std::vector<std::int32_t> counts;  // by value: the tally
    std::int32_t n = 0;                // values in all, 1..60000
    std::string name;                  // what the caption calls it; empty when pasted or opened
};

// Either a sample or the message that says why the input is refused.
struct DataParse {
    std::optional<DataSample> sample;
    std::string error;
};

// Reads text (UTF-8) as a list of counts, one a line, or as the rows
// "value<TAB, ; or ,>count" of a frequency table; blank lines, a leading
// byte order mark and white space around each field are ignored, and a row's
// values may repeat (their counts add). The first line that is not a count,
// that mixes a list and a table, a value above 60000 or a total above 60000
// refuses the whole input with a message that names its line; so does an
// input without any value. The sample has no name (DataCaption calls it
// "données chargées").
DataParse ParseDataInput(std::string_view text);

// The classic sets of counts that the law fits.
struct ClassicSet {
    const char* id;                    // the command line's name
    const char* title;                 // ToTranslate: its name with its author and year
    const char* source;                // ToTranslate: what was counted, where
    std::vector<std::int32_t> counts;  // by value
};
const std::vector<ClassicSet>& ClassicSets();
// The set of that id; nothing for any other.
const ClassicSet* ClassicSetById(std::string_view id);
// The set as a sample (a frequency table), named by its translated title.
DataSample SampleOf(const ClassicSet& set);

// Writes the sample into run as loaded data: SampleList (a list's values in
// order), Histogram, N, the source and the name. The figures come after, as
// for a run (FinishData).
void LoadSample(RunData& run, const DataSample& sample);

// The line under the fit line for loaded data: the mean and its exact 95 %
// interval, "λ̂ = 0,61 ; IC 95 % [0,5066 ; 0,7283]", four significant digits.
// Empty for a run.
std::string EstimateLine(const RunData& run, const NumberStyle& style);

// The caption of loaded data's pictures and copied data, "Ruades de cheval
// (Bortkiewicz, 1898) ; N = 200"; for data without a name, "données
// chargées ; N = 200".
std::string DataCaption(const RunSummary& s);

}  // namespace velmarine::present
