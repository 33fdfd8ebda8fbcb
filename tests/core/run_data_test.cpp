// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_data.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>

#include "core/run_statistics.h"
#include "core/urn_sampler.h"

namespace velmarine {
namespace {

// The only test that touches TheRunData(), so in every process it sees the
// record as the program does at start.
TEST(TheRunData, OneZeroFilledRecordThatHoldsAWholeRun) {
    RunData& data = TheRunData();
    EXPECT_EQ(&data, &TheRunData());

    const auto zero = [](const auto& table) {
        return std::all_of(table.begin(), table.end(), [](auto x) { return x == 0; });
    };
    EXPECT_TRUE(zero(data.SampleList));
    EXPECT_TRUE(zero(data.Histogram));
    EXPECT_TRUE(zero(data.PoissonCurve));
    EXPECT_TRUE(zero(data.GaussCurve));
    EXPECT_EQ(data.Summary.N, 0);
    EXPECT_EQ(data.Summary.Lambda, 0);
    EXPECT_EQ(data.Summary.Mean, 0);
    EXPECT_EQ(data.Summary.Std, 0);
    EXPECT_EQ(data.Summary.PlotLow, 0);
    EXPECT_EQ(data.Summary.PlotHigh, 0);
    EXPECT_EQ(data.Summary.StartTick, 0u);
    EXPECT_EQ(data.Summary.Seed, 0u);

    // The largest run goes through it as a window run would: 60000 values,
    // their tally, the summary.
    data.Summary.N = 60000;
    TirageUrne(50000, 60000, data.SampleList, 42);
    const RunFigures figures = RunStatistics(data.SampleList, 60000, 50000, data.Histogram);
    StoreSummary(figures, 50000, data.Summary);
    std::int64_t total = 0;
    for (const std::int32_t count : data.Histogram) total += count;
    EXPECT_EQ(total, 60000);
    EXPECT_EQ(data.Summary.N, 60000);
    EXPECT_EQ(data.Summary.Lambda, 50000);
    EXPECT_EQ(&TheRunData(), &data);
}

}  // namespace
}  // namespace velmarine
