// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/process.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <vector>

#include "core/run_data.h"
#include "core/urn_sampler.h"

namespace velmarine {
namespace {

// The values of a seeded run as unit windows.
std::vector<std::int32_t> RunCounts(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    // The summary's N, lambda and seed are set before UnitWindowCounts reads the run, which yields
    // one arrival count per unit window.
    auto run = std::make_unique<RunData>();
    TirageUrne(lambda, n, run->SampleList, seed);
    run->Summary.N = n;
    run->Summary.Lambda = lambda;
    run->Summary.Seed = seed;
    return UnitWindowCounts(*run);
}

// For every window w from 1 to n, WindowArrivals must give exactly counts[w - 1] times, sorted and
// inside [w - 1, w).
TEST(ProcessArrivals, EachWindowHoldsItsValueSortedInsideItsBorders) {
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
    };
    // Small and large means; the last window of a full run, where a sum
    // could round up to the border.
    for (const Case c :
         {Case{49, 1000, 123456789}, Case{3, 200, 7}, Case{50000, 40, 2026}, Case{2, 60000, 99}}) {
        SCOPED_TRACE(::testing::Message() << c.lambda << " " << c.n << " " << c.seed);
        const std::vector<std::int32_t> counts = RunCounts(c.lambda, c.n, c.seed);
        std::vector<double> times;
        for (std::int32_t window = 1; window <= c.n; ++window) {
            const std::int32_t k = counts[static_cast<std::size_t>(window - 1)];
            WindowArrivals(c.seed, window, k, times);
            ASSERT_EQ(static_cast<std::int32_t>(times.size()), k);
            ASSERT_TRUE(std::is_sorted(times.begin(), times.end()));
            // An empty window has no first or last time to check against its borders.
            if (k == 0) continue;
            ASSERT_GE(times.front(), window - 1);
            // The upper border is strict, because a time equal to w would belong to the next
            // window.
            ASSERT_LT(times.back(), window);
        }
    }
}

TEST(ProcessArrivals, AWindowMadeAloneIsTheSameAsInTurnAndColoursLeaveTimesAlone) {
    // Window 7 first, then 1..7 in turn: the same times; and the colours,
    // from their own stream, are those of the arrival's rank alone.
    std::vector<double> alone, inTurn;
    // alone is filled only for window 7, while inTurn is refilled for windows 1..7 and ends
    // holding window 7's times. Their equality shows a window's times do not depend on the windows
    // drawn before it.
    WindowArrivals(42, 7, 60, alone);
    for (std::int32_t window = 1; window <= 7; ++window) WindowArrivals(42, window, 60, inTurn);
    EXPECT_EQ(alone, inTurn);
    std::vector<double> other;
    // Another seed must give other times for the same window and count.
    WindowArrivals(43, 7, 60, other);
    EXPECT_NE(alone, other);
    for (std::int32_t rank = 0; rank < 60; ++rank) {
        // A colouring probability of 0 never colours an arrival and 1 always does, at every rank.
        EXPECT_FALSE(ArrivalColoured(42, 7, rank, 0.0));
        EXPECT_TRUE(ArrivalColoured(42, 7, rank, 1.0));
    }
}

TEST(ProcessArrivals, TheGeneratorsBitsArePinned) {
    // Integer arithmetic only: the same on every platform, and the page must
    // make the same. Streams, windows and seeds each change the bits.
    EXPECT_NE(ProcessBits(0, ProcessStream::Times, 1, 0),
              ProcessBits(0, ProcessStream::Colours, 1, 0));
    EXPECT_NE(ProcessBits(0, ProcessStream::Times, 1, 0),
              ProcessBits(0, ProcessStream::Times, 2, 0));
    EXPECT_NE(ProcessBits(0, ProcessStream::Times, 1, 0),
              ProcessBits(1, ProcessStream::Times, 1, 0));
    // A pinned value for seed 123456789 in the times stream at window 1. Any change to the
    // generator's arithmetic breaks it.
    EXPECT_EQ(ProcessBits(123456789, ProcessStream::Times, 1, 0), 0xda0cc5a688dc87f4u);
}

// At 1 or 2 quarters each unit window splits into 4 or 2 parts. For example, at 1 quarter, part 2
// of window 3 covers [2.5, 2.75), and its count must equal the window's arrival times inside that
// span.
TEST(ProcessWindows, ShortWindowsSplitTheUnitWindowsByTheirArrivals) {
    const std::vector<std::int32_t> counts = RunCounts(49, 300, 5);
    for (const std::int32_t quarters : {1, 2}) {
        SCOPED_TRACE(quarters);
        const std::int32_t parts = 4 / quarters;
        // The last argument is the number of unit windows to cover. The result holds parts entries
        // per unit window, window by window.
        const std::vector<std::int32_t> split = CountsOfLength(5, counts, quarters, 300);
        ASSERT_EQ(split.size(), counts.size() * static_cast<std::size_t>(parts));
        std::vector<double> times;
        for (std::int32_t window = 1; window <= 300; ++window) {
            WindowArrivals(5, window, counts[static_cast<std::size_t>(window - 1)], times);
            for (std::int32_t part = 0; part < parts; ++part) {
                const double from = window - 1 + static_cast<double>(part) / parts;
                const double to = window - 1 + static_cast<double>(part + 1) / parts;
                const auto inside = std::count_if(times.begin(), times.end(),
                                                  [&](double t) { return t >= from && t < to; });
                ASSERT_EQ(split[static_cast<std::size_t>((window - 1) * parts + part)], inside);
            }
        }
    }
    // Whole units: sums of neighbours over every whole window, no budget.
    const std::vector<std::int32_t> fives = CountsOfLength(5, counts, 20, 1);
    ASSERT_EQ(fives.size(), 60u);
    EXPECT_EQ(fives[1], std::accumulate(counts.begin() + 5, counts.begin() + 10, 0));
    EXPECT_EQ(CountsOfLength(5, counts, 4, 1), counts);
}

// The running totals of 3, 0, 5, 2, 7 are 3, 3, 8, 10 and 17. A budget of 8 therefore takes 3
// windows, a budget of 10 takes 4, and ArrivalsIn over the first 4 windows is 10.
TEST(ProcessWindows, TheBudgetTakesTheFirstWindowsUpToItsArrivals) {
    const std::vector<std::int32_t> counts = {3, 0, 5, 2, 7};
    EXPECT_EQ(WindowsWithin(counts, 8), 3);
    EXPECT_EQ(WindowsWithin(counts, 10), 4);
    EXPECT_EQ(WindowsWithin(counts, 1), 1);  // at least one window
    EXPECT_EQ(WindowsWithin(counts, 1000), 5);
    EXPECT_EQ(ArrivalsIn(counts, 4), 10);
    // An empty list gives 0 windows, since there is no window to take.
    EXPECT_EQ(WindowsWithin({}, 10), 0);
}

// The laws the process must follow, at lambda = 4 over a run of 60000
// values: the tests pass at the true laws and reject a rate 10 % off.
TEST(ProcessLaws, GapsColoursAndWindowsFollowTheirLaws) {
    for (const std::uint32_t seed : {1u, 2026u, 123456789u}) {
        SCOPED_TRACE(seed);
        const std::vector<std::int32_t> counts = RunCounts(4, 60000, seed);
        const std::int32_t windows = WindowsWithin(counts, kProcessArrivalBudget);
        // At lambda 4 the 60000 windows hold about 240000 arrivals, and every window must fit
        // within kProcessArrivalBudget.
        ASSERT_EQ(windows, 60000);

        // A rate-4 process has gaps averaging 1/4, and there is one gap fewer than there are
        // arrivals.
        const GapFit gaps = FitGaps(seed, counts, windows, 4, false);
        ASSERT_TRUE(gaps.Computable);
        EXPECT_EQ(gaps.Gaps, ArrivalsIn(counts, windows) - 1);
        EXPECT_EQ(gaps.Ddl, kGapClasses - 1);
        EXPECT_GT(gaps.P, 0.001);
        EXPECT_NEAR(gaps.MeanGap, 0.25, 0.005);
        // A rate 10 % too high must be rejected with p below 1e-9.
        const GapFit wrong = FitGaps(seed, counts, windows, 4.4L, false);
        ASSERT_TRUE(wrong.Computable);
        EXPECT_LT(wrong.P, 1e-9);

        // Thinning at 0.3 splits each window's count into coloured arrivals of mean 4 x 0.3 = 1.2
        // and the rest of mean 4 x 0.7 = 2.8. A coloured mean 10 % off, 1.32, must be rejected.
        const ThinnedCounts thin = ThinCounts(seed, counts, windows, 0.3);
        const CountFit coloured = FitCounts(thin.Coloured, 1.2L, false);
        const CountFit rest = FitCounts(thin.Rest, 2.8L, false);
        ASSERT_TRUE(coloured.Computable && rest.Computable);
        EXPECT_GT(coloured.P, 0.001);
        EXPECT_GT(rest.P, 0.001);
        EXPECT_LT(FitCounts(thin.Coloured, 1.32L, false).P, 1e-9);

        for (const std::int32_t quarters : kWindowQuarters) {
            SCOPED_TRACE(quarters);
            // A window of q quarters expects 4 q / 4 arrivals, for example 2 at 2 quarters.
            const CountFit fit = FitCounts(CountsOfLength(seed, counts, quarters, windows),
                                           4.0L * quarters / 4, false);
            ASSERT_TRUE(fit.Computable);
            EXPECT_GT(fit.P, 0.001);
            // Unlike FitPoisson's classes - 2, the mean here is given rather than taken from the
            // counts.
            EXPECT_EQ(fit.Ddl, static_cast<std::int32_t>(fit.Classes.size()) - 1);
        }
    }
}

// Inputs that cannot be fitted must report Computable false while MeanGap stays finite.
TEST(ProcessLaws, WhatCannotBeFittedSaysSoAndNeverGivesNaN) {
    const std::vector<std::int32_t> none(50, 0);
    // Fifty empty windows hold no arrival, so there is no gap and the mean gap is 0.
    const GapFit noGap = FitGaps(1, none, 50, 4, false);
    EXPECT_EQ(noGap.Gaps, 0);
    EXPECT_EQ(noGap.MeanGap, 0);
    EXPECT_FALSE(noGap.Computable);
    // A rate of 0 (loaded data of zeros), or not finite.
    const std::vector<std::int32_t> some(50, 3);
    for (const Extended rate :
         {Extended{0}, Extended{-1}, std::numeric_limits<Extended>::infinity(),
          std::numeric_limits<Extended>::quiet_NaN()}) {
        const GapFit g = FitGaps(1, some, 50, rate, true);
        EXPECT_FALSE(g.Computable);
        EXPECT_TRUE(std::isfinite(g.MeanGap));
    }
    // A zero mean, or no counts at all, cannot be fitted either.
    EXPECT_FALSE(FitCounts(none, 0, false).Computable);
    EXPECT_FALSE(FitCounts({}, 4, false).Computable);
    // Counts or a mean above the tally's largest value: no fit.
    EXPECT_FALSE(FitCounts(std::vector<std::int32_t>(20, 70000), 70000, false).Computable);
    EXPECT_FALSE(FitCounts(std::vector<std::int32_t>(20, 250000), 250000, false).Computable);
}

// A run loaded from a frequency table has no order of its own. UnitWindowCounts must give 200
// counts that hold the table's values without sorting them.
TEST(ProcessOrder, AFrequencyTableIsShuffledAndKeepsItsValues) {
    auto run = std::make_unique<RunData>();
    run->Summary.From = RunSummary::Source::Table;
    run->Summary.N = 200;
    run->Histogram[0] = 109;
    run->Histogram[1] = 65;
    run->Histogram[2] = 22;
    run->Histogram[3] = 3;
    run->Histogram[4] = 1;
    const std::vector<std::int32_t> counts = UnitWindowCounts(*run);
    ASSERT_EQ(counts.size(), 200u);
    std::vector<std::int32_t> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 0), 109);
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 4), 1);
    // Counts that are not sorted show the values were shuffled rather than laid out value by
    // value.
    EXPECT_NE(sorted, counts);
    // A second call gives the same order, so the shuffle is fixed by the run rather than drawn
    // afresh.
    EXPECT_EQ(UnitWindowCounts(*run), counts);
}

}  // namespace
}  // namespace velmarine
