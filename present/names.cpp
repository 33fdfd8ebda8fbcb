// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/names.h"

namespace velmarine::present {

// Builds the object name from the enumerator's value, so Box::Width (8) gives "Edit8"; the form's
// names stay right only while the values run 1 to 14.
std::string ObjectName(Box box) { return "Edit" + std::to_string(Number(box)); }

// Returns each enumerator's own spelling; the switch lists all fourteen boxes, so a box from
// kAllBoxes never reaches the empty key below.
std::string_view BoxKey(Box box) {
    switch (box) {
        case Box::InWindowCount:
            return "InWindowCount";
        case Box::Mean:
            return "Mean";
        case Box::RunSeconds:
            return "RunSeconds";
        case Box::Std:
            return "Std";
        case Box::TheoStd:
            return "TheoStd";
        case Box::Min:
            return "Min";
        case Box::Max:
            return "Max";
        case Box::Width:
            return "Width";
        case Box::GeneratorLow:
            return "GeneratorLow";
        case Box::GeneratorHigh:
            return "GeneratorHigh";
        case Box::WindowHigh:
            return "WindowHigh";
        case Box::WindowLow:
            return "WindowLow";
        case Box::InWindowShare:
            return "InWindowShare";
        case Box::PlotSeconds:
            return "PlotSeconds";
    }
    // Reached only by a Box value cast from a number outside the enumerators.
    return {};
}

// Same rule as for boxes: Series::Binomial (8) gives "Series8".
std::string ObjectName(Series series) { return "Series" + std::to_string(Number(series)); }

}  // namespace velmarine::present
