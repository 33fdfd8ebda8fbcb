// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/run_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/urn_sampler.h"

namespace velmarine {
namespace {

// A hand-made run: SampleList[1..N] = values, tallied and summed by the core.
struct HandRun {
    std::unique_ptr<SampleArray> samples = std::make_unique<SampleArray>();
    std::unique_ptr<HistogramArray> histogram = std::make_unique<HistogramArray>();
    RunFigures figures;

    HandRun(std::int32_t lambda, const std::vector<std::int32_t>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) (*samples)[i + 1] = values[i];
        figures =
            RunStatistics(*samples, static_cast<std::int32_t>(values.size()), lambda, *histogram);
    }
};

std::vector<std::int32_t> Repeat(std::int32_t v, std::int32_t n) {
    return std::vector<std::int32_t>(n, v);
}

// Mean and deviation against exact integer sums: N Q - S^2 needs at most 63
// bits for 60000 values up to 60000, exact in the 64-bit significand. The
// core forms Q/N - Mean^2, which loses the low digits of a variance that is
// small beside Mean^2, so the deviation is compared through its square with
// a tolerance of a few units in the last place of Q/N.
void ExpectMeanAndStd(const std::vector<std::int32_t>& values, const RunFigures& r) {
    std::int64_t s = 0;
    std::int64_t q = 0;
    for (const std::int32_t v : values) {
        s += v;
        q += std::int64_t{v} * v;
    }
    const auto n = static_cast<long double>(values.size());
    const long double mean = s / n;
    const long double variance =
        (n * static_cast<long double>(q) - static_cast<long double>(s) * s) / (n * n);
    EXPECT_NEAR(r.Mean, mean, fabsl(mean) * 1e-18L);
    ASSERT_TRUE(std::isfinite(r.Std));
    if (variance == 0) {
        EXPECT_EQ(r.Std, kStdFloor);
    } else {
        const long double ulps = 16 * std::numeric_limits<long double>::epsilon() * (q / n);
        EXPECT_NEAR(r.Std * r.Std, variance, ulps + variance * 1e-17L);
    }
}

TEST(RunStatistics, HandMadeRunsGiveTheirWindowsAndCounts) {
    struct Case {
        const char* what;
        std::int32_t lambda;
        std::vector<std::int32_t> values;
        std::int32_t min, max, windowLow, windowHigh, plotLow, plotHigh, inWindow;
    };
    // Windows: low = Round(Mean - 4 sqrt(lambda)) (at least 0), high =
    // Round(Mean + 5 sqrt(lambda)), 7 sqrt(lambda) below 3; sqrt(49) = 7 makes
    // the ties exact. The plot window runs from one below the smallest value
    // to one above the largest, clipped to the statistical window.
    const Case cases[] = {
        {"N = 2 above lambda: Min is lambda", 49, {50, 52}, 49, 52, 23, 86, 49, 53, 2},
        {"N = 2 below lambda: Max is lambda; 14.5 and 77.5 go to even",
         49,
         {40, 45},
         40,
         49,
         14,
         78,
         39,
         46,
         2},
        {"ties 20.5 and 83.5", 49, {48, 49}, 48, 49, 20, 84, 47, 50, 2},
        {"ties 21.5 and 84.5", 49, {49, 50}, 49, 50, 22, 84, 48, 51, 2},
        {"ties 22.5 and 85.5", 49, {50, 51}, 49, 51, 22, 86, 49, 52, 2},
        {"window high 7.5 goes to 8", 1, {0, 1}, 0, 1, 0, 8, 0, 2, 2},
        {"window high 8.5 goes to 8", 1, {1, 2}, 1, 2, 0, 8, 0, 3, 2},
        {"lambda 1, all 0: plot 0..7", 1, Repeat(0, 3), 0, 1, 0, 7, 0, 7, 3},
        {"lambda 2, all 0: plot 0..10", 2, Repeat(0, 2), 0, 2, 0, 10, 0, 10, 2},
        {"lambda 1, mean 1: window high 8", 1, Repeat(1, 2), 1, 1, 0, 8, 0, 8, 2},
        {"lambda 3 uses 5 sqrt(lambda)", 3, Repeat(3, 2), 3, 3, 0, 12, 2, 12, 2},
        {"one value below 200: the top stays 200", 1000, Repeat(150, 5), 150, 1000, 24, 308, 149,
         200, 5},
        {"one value 200: the top is 201", 200, Repeat(200, 3), 200, 200, 143, 271, 199, 201, 3},
        {"one value above 200: the window holds it", 1000, Repeat(250, 4), 250, 1000, 124, 408, 249,
         251, 4},
        {"lambda 50000, all 50000", 50000, Repeat(50000, 60000), 50000, 50000, 49106, 51118, 49999,
         50001, 60000},
        {"InWindow counts the statistical window, bounds included",
         49,
         {20, 21, 42, 42, 84, 85},
         20,
         85,
         21,
         84,
         21,
         84,
         4},
        {"a spread run", 26, {7, 19, 26, 26, 30, 31, 44, 50}, 7, 50, 9, 55, 9, 51, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HandRun run(c.lambda, c.values);
        const RunFigures& r = run.figures;
        ExpectMeanAndStd(c.values, r);
        EXPECT_EQ(r.Min, c.min);
        EXPECT_EQ(r.Max, c.max);
        EXPECT_EQ(r.WidthSpan, c.max - c.min);
        EXPECT_EQ(r.WindowLow, c.windowLow);
        EXPECT_EQ(r.WindowHigh, c.windowHigh);
        EXPECT_EQ(r.PlotLow, c.plotLow);
        EXPECT_EQ(r.PlotHigh, c.plotHigh);
        EXPECT_EQ(r.InWindow, c.inWindow);
        const auto n = static_cast<long double>(c.values.size());
        EXPECT_NEAR(r.InWindowShare, c.inWindow * 100 / n, 1e-16L);
    }
}

TEST(RunStatistics, ShownGeneratorBoundsDifferFromTheSamplers) {
    struct Case {
        std::int32_t lambda, widthScale, genLowShown, genHighShown, samplerLo, samplerHi;
    };
    // Shown: Round(lambda - 5 sqrt(lambda) + 1) and 9 sqrt(lambda) above
    // (7 below 3); the sampler: no + 1, and 7 above (9 below 3).
    const Case cases[] = {{1, 8, 0, 8, 0, 10},
                          {2, 11, 0, 12, 0, 15},
                          {3, 14, 0, 19, 0, 15},
                          {26, 41, 2, 72, 1, 62},
                          {49, 56, 15, 112, 14, 98},
                          {1000, 253, 843, 1285, 842, 1221},
                          {50000, 1789, 48883, 52012, 48882, 51565}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda);
        const HandRun run(c.lambda, {c.lambda, c.lambda});
        const RunFigures& r = run.figures;
        EXPECT_EQ(r.TheoStd, sqrtl(static_cast<long double>(c.lambda)));
        EXPECT_EQ(r.WidthScale, c.widthScale);
        EXPECT_EQ(r.GenLowShown, c.genLowShown);
        EXPECT_EQ(r.GenHighShown, c.genHighShown);
        const SamplerBounds b = SamplerBoundsFor(c.lambda);
        EXPECT_EQ(b.lo, c.samplerLo);
        EXPECT_EQ(b.hi, c.samplerHi);
    }
}

TEST(RunStatistics, EqualAndNearlyEqualValuesKeepAFiniteStdAndAWindowAroundThem) {
    // All values equal: Q/N - Mean^2 is 0 (or a rounding hair below), Std
    // is exactly the floor; one value apart: Std = sqrt(N - 1) / N. Either
    // way the plot window holds the values, above 200 as below.
    for (const std::int32_t v : {0, 1, 7, 199, 200, 201, 202, 12345, 50000, 60000}) {
        for (const std::int32_t n : {2, 3, 60000}) {
            const std::int32_t lambda = std::clamp(v, 1, 50000);
            SCOPED_TRACE(::testing::Message() << "v " << v << " N " << n);
            {
                const HandRun run(lambda, Repeat(v, n));
                EXPECT_EQ(run.figures.Std, kStdFloor);
                EXPECT_LE(run.figures.PlotLow, v);
                EXPECT_GE(run.figures.PlotHigh, v);
                EXPECT_EQ(run.figures.InWindow, n);
            }
            if (v < kValueLast) {
                std::vector<std::int32_t> values = Repeat(v, n);
                values.back() = v + 1;
                const HandRun run(lambda, values);
                ExpectMeanAndStd(values, run.figures);
                EXPECT_LE(run.figures.PlotLow, v);
                EXPECT_GE(run.figures.PlotHigh, v + 1);
            }
        }
    }
}

TEST(Tally, CountsEveryValueAndStopsWhenAskedTo) {
    constexpr std::int32_t kSentinel = 9;
    const std::vector<std::int32_t> values = {3, 0, 3, 60000, 5, 3};
    auto samples = std::make_unique<SampleArray>();
    for (std::size_t i = 0; i < values.size(); ++i) (*samples)[i + 1] = values[i];
    const auto n = static_cast<std::int32_t>(values.size());

    struct Case {
        std::int32_t abandonAt;  // the call that returns false; 0 for none
        std::int32_t tallied;
    };
    for (const Case c : {Case{0, n}, Case{1, 1}, Case{3, 3}, Case{n, n}}) {
        SCOPED_TRACE(::testing::Message() << "abandon at " << c.abandonAt);
        auto histogram = std::make_unique<HistogramArray>();
        histogram->fill(kSentinel);
        std::int32_t calls = 0;
        const bool done = Tally(*samples, n, *histogram, [&] { return ++calls != c.abandonAt; });
        EXPECT_EQ(done, c.abandonAt == 0);
        EXPECT_EQ(calls, c.tallied);  // no call after the one that abandoned

        std::vector<std::int32_t> want(kClearedLast + 1, 0);
        for (std::int32_t i = 0; i < c.tallied; ++i) ++want[values[i]];
        for (std::int32_t k = 0; k <= kClearedLast; ++k)
            ASSERT_EQ((*histogram)[k], want[k]) << "value " << k;
        // Entries above 64000 are never written.
        for (std::int32_t k = kClearedLast + 1; k <= kTableLast; ++k)
            ASSERT_EQ((*histogram)[k], kSentinel) << "value " << k;
    }
}

TEST(StoreSummary, WritesTheFiguresAReplotReadsAndLeavesNAndTheTick) {
    const HandRun run(49, {40, 45, 61});
    RunSummary summary;
    summary.N = 3;
    summary.StartTick = 123456;
    StoreSummary(run.figures, 49, summary);
    EXPECT_EQ(summary.N, 3);
    EXPECT_EQ(summary.StartTick, 123456u);
    EXPECT_EQ(summary.Lambda, 49);
    EXPECT_EQ(summary.Mean, run.figures.Mean);
    EXPECT_EQ(summary.Std, run.figures.Std);
    EXPECT_EQ(summary.PlotLow, 39);
    EXPECT_EQ(summary.PlotHigh, 62);
}

}  // namespace
}  // namespace velmarine
