// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_law.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "core/poisson_fit.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "tests/core/poisson_reference.h"

namespace velmarine {
namespace {

using reference::PoissonProbability;

// P(first <= X <= last) as a plain sum of the law's terms, from lgammal.
long double SumOfLaw(std::int32_t first, std::int32_t last, long double mu) {
    // Starting at max(first, 0) makes a range that reaches below 0 count from 0. A range with last
    // below first sums nothing and gives 0.
    long double sum = 0;
    for (std::int32_t k = std::max(first, 0); k <= last; ++k) sum += PoissonProbability(k, mu);
    return sum;
}

// Each case checks PoissonRangeProbability against a reference sum over its bounds put in order.
// The pmf is checked too when the range is one value, and the cdf when the range starts at 0.
TEST(PoissonLaw, RangesAgainstASumOfTheLaw) {
    struct Case {
        long double mu;
        std::int32_t from, to;
    };
    const Case cases[] = {
        {49, 42, 56},    // the calculator's example: 0.7165
        {49, 56, 42},    // bounds in either order
        {49, 49, 49},    // one value
        {49, 0, 20},     // far in the lower tail
        {49, 100, 130},  // far above every drawn value: keeps its digits
        {49, -10, 3},    // below 0 counts from 0
        {1, 0, 0},       // exp(-1)
        {1, 2, 9},
        {1, 15, 30},
        {1000, 950, 1100},
        {50000, 49800, 50300},
        {50000, 51500, 52000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mu " << c.mu << " from " << c.from << " to " << c.to);
        const long double expected = SumOfLaw(std::min(c.from, c.to), std::max(c.from, c.to), c.mu);
        const long double p = PoissonRangeProbability(c.from, c.to, c.mu);
        // The tolerance is relative to the expected value, so a far-tail range such as 100..130 at
        // mean 49 must keep its own digits rather than merely come out near 0.
        EXPECT_NEAR(p, expected, expected * 1e-11L);
        EXPECT_GT(p, 0);
        if (c.from == c.to) {
            EXPECT_NEAR(PoissonPmf(c.from, c.mu), expected, expected * 1e-11L);
        }
        // Only ranges starting exactly at 0 check PoissonCdf, so the -10..3 case is left to the
        // range check alone.
        if (c.from == 0 && c.to >= 0) {
            EXPECT_NEAR(PoissonCdf(c.to, c.mu), expected, expected * 1e-11L);
        }
    }
    // A fixed figure on top of the reference: at mean 49, P(42 <= X <= 56) is 0.7165 to four
    // decimals.
    EXPECT_NEAR(PoissonRangeProbability(42, 56, 49), 0.7165L, 5e-5L);
}

TEST(PoissonLaw, QuantileIsTheFirstValueWhoseLowerTailReachesQ) {
    struct Case {
        long double mu;
        long double q;
    };
    const Case cases[] = {
        {49, 0.95L},      {49, 0.5L},     {49, 1e-9L},   {49, 1e-15L},    {49, 0.999999L},
        {49, 1 - 1e-12L}, {1, 0.36L},     {1, 0.37L},    {1, 1e-6L},      {1, 0.999999L},
        {1000, 0.025L},   {1000, 0.975L}, {50000, 0.5L}, {50000, 0.999L}, {50000, 1e-6L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mu " << c.mu << " q " << c.q);
        // The reference: add the law's terms until the sum reaches q.
        long double sum = 0;
        std::int32_t k = -1;
        long double before = 0;
        // The reference quantile k is the first value whose running sum reaches q, and before
        // holds the sum up to k - 1. The loop stops at kValueLast if the sum never reaches q.
        while (sum < c.q && k < kValueLast) {
            before = sum;
            sum += PoissonProbability(++k, c.mu);
        }
        // Cases where q lies within the sum's own error of a lower tail say
        // nothing: near 0 that error is relative to q, near 1 to 1 - q.
        const long double tolerance = std::max(1e-10L * std::min(c.q, 1 - c.q), 1e-16L);
        // Both the sum at k and the sum before it must lie clearly apart from q. Otherwise
        // rounding in the reference or in the core could move the quantile by one and the case
        // would prove nothing.
        ASSERT_GT(std::fabs(sum - c.q), tolerance);
        ASSERT_GT(std::fabs(before - c.q), tolerance);
        EXPECT_EQ(PoissonQuantile(c.q, c.mu), k);
        // Ties the quantile to the cdf: the lower tail at the returned value must be the
        // reference's sum.
        EXPECT_NEAR(PoissonCdf(k, c.mu), sum, 1e-12L);
    }
    // At mean 49 the 0.95 quantile is 61, and its lower tail of 0.9591 is the first to pass 0.95.
    EXPECT_EQ(PoissonQuantile(0.95L, 49), 61);
    EXPECT_NEAR(PoissonCdf(61, 49), 0.9591L, 5e-5L);
}

TEST(PoissonLaw, OutsideTheDomainNothingIsNaN) {
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    // A mean that is NaN, negative, above 60000 or infinite gives 0 from every function, the
    // quantile included.
    for (const long double mu :
         {nan, -1.0L, 60001.0L, std::numeric_limits<long double>::infinity()}) {
        SCOPED_TRACE(::testing::Message() << "mu " << mu);
        EXPECT_EQ(PoissonPmf(3, mu), 0);
        EXPECT_EQ(PoissonCdf(3, mu), 0);
        EXPECT_EQ(PoissonRangeProbability(0, 10, mu), 0);
        EXPECT_EQ(PoissonQuantile(0.5L, mu), 0);
    }
    // The law of a run whose values are all 0.
    EXPECT_EQ(PoissonPmf(0, 0), 1);
    // With mean 0 all the mass sits on 0, so the cdf is 1 from 0 upward and any range above 0
    // holds nothing.
    EXPECT_EQ(PoissonCdf(0, 0), 1);
    EXPECT_EQ(PoissonCdf(5, 0), 1);
    EXPECT_EQ(PoissonRangeProbability(1, 5, 0), 0);
    EXPECT_EQ(PoissonQuantile(0.9L, 0), 0);
    // q outside (0, 1).
    EXPECT_EQ(PoissonQuantile(0, 49), 0);
    // A q of 0 or NaN gives 0, while q of 1 gives kValueLast, the top of the value range.
    EXPECT_EQ(PoissonQuantile(nan, 49), 0);
    EXPECT_EQ(PoissonQuantile(1, 49), kValueLast);
    // Negative values carry no mass, so both the pmf and the cdf are 0 there.
    EXPECT_EQ(PoissonPmf(-1, 49), 0);
    EXPECT_EQ(PoissonCdf(-1, 49), 0);
}

// For each seeded run, the rows of PoissonFitCounts must match FitPoisson's class count, add up to
// the run's n, and sum their contributions to its chi-square.
TEST(PoissonLaw, FitCountsAddUpToTheRunAndItsChiSquare) {
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
    };
    auto run = std::make_unique<RunData>();
    for (const Case c : {Case{49, 1000, 123456789}, Case{1, 500, 7}, Case{50000, 60000, 3}}) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " n " << c.n);
        TirageUrne(c.lambda, c.n, run->SampleList, c.seed);
        const RunFigures f = RunStatistics(run->SampleList, c.n, c.lambda, run->Histogram);
        const auto counts = PoissonFitCounts(run->Histogram, c.n, f.Mean);
        const PoissonFit fit = FitPoisson(run->Histogram, c.n, f.Mean);
        ASSERT_TRUE(fit.Computable);
        ASSERT_EQ(static_cast<std::int32_t>(counts.size()), fit.Classes);
        std::int64_t observed = 0;
        long double chi2 = 0;
        for (const FitClassCount& row : counts) {
            observed += row.Observed;
            chi2 += row.Contribution;
            // The last class's range is open-ended, so it is cut at kTableLast before the tally is
            // counted.
            EXPECT_EQ(row.Observed, TallyCount(run->Histogram, row.Range.First,
                                               std::min(row.Range.Last, kTableLast)));
        }
        EXPECT_EQ(observed, c.n);
        // Compared exactly, so the fit's chi-square must come out bit for bit as the rows'
        // contributions summed in row order.
        EXPECT_EQ(chi2, fit.ChiSquare);
    }
    // TallyCount: bounds in either order, cut to the table.
    auto tally = std::make_unique<HistogramArray>();
    (*tally)[0] = 2;
    (*tally)[5] = 3;
    (*tally)[kTableLast] = 1;
    // With 2 at 0, 3 at 5 and 1 at kTableLast: 5..-3 counts 0..5 and gets 5, 1..4 holds nothing,
    // and 6..2^30 is cut to the table and finds only the 1.
    EXPECT_EQ(TallyCount(*tally, 5, -3), 5);
    EXPECT_EQ(TallyCount(*tally, 1, 4), 0);
    EXPECT_EQ(TallyCount(*tally, 6, 1 << 30), 1);
}

}  // namespace
}  // namespace velmarine
