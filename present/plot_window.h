// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stretch of a stored run that the charts, the tips, the copied data, the
// table and the calculator read, kept inside the run's tables.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/run_data.h"

namespace velmarine::present {

// A span of whole values, low <= high.
struct ValueSpan {
    std::int32_t low = 0;
    std::int32_t high = 0;
    friend bool operator==(const ValueSpan&, const ValueSpan&) = default;
};

// The plot window PlotLow..PlotHigh cut to the tables; nothing when it is empty.
inline std::optional<ValueSpan> PlotWindowOf(const RunSummary& s) {
    const ValueSpan span{std::max(s.PlotLow, 0), std::min(s.PlotHigh, kTableLast)};
    if (span.low > span.high) return std::nullopt;
    return span;
}

// The last rank of Chart1's values: N cut to the tables.
// A frequency table has no values in order: none.
inline std::int32_t LastRankOf(const RunSummary& s) {
    return s.From == RunSummary::Source::Table ? 0 : std::min(s.N, kTableLast);
}

}  // namespace velmarine::present
