// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reference_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

#include "core/run_data.h"
#include "tests/core/poisson_reference.h"

namespace velmarine {
namespace {

using reference::PoissonLogProbability;
using reference::StirlingExcess;

TEST(LNFact, ExactProductBelow1750StirlingFromThere) {
    // Below 1750 ln k! is the log of the exact product (within a few ulp of
    // lgammal); from 1750 on it lacks Stirling's 1/(12k) term, 4.8e-5 at 1750.
    const std::int32_t ks[] = {0, 1, 2, 3, 20, 170, 300, 1000, 1749, 1750, 1751, 5000, 60000};
    for (const std::int32_t k : ks) {
        SCOPED_TRACE(::testing::Message() << "k " << k);
        const long double exact = lgammal(k + 1.0L);
        const long double shortfall = k < kLNFactStirlingFrom ? 0 : StirlingExcess(k);
        EXPECT_NEAR(exact - LNFact(k), shortfall, 1e-12L + shortfall * 1e-3L);
    }
    EXPECT_EQ(LNFact(0), 0.0L);
    EXPECT_EQ(LNFact(1), 0.0L);
}

TEST(PoissonCount, MatchesTheLawWithStirlingAbove300) {
    struct Case {
        std::int32_t k;
        long double mu;
        std::int32_t n;
    };
    // Means as runs produce them: tiny (one value 1 in 60000), fractional,
    // and up to the largest plot windows.
    const Case cases[] = {{0, 1.0L / 60000, 60000},
                          {1, 1.0L / 60000, 60000},
                          {0, 0.5L, 2},
                          {3, 0.5L, 2},
                          {0, 1, 1000},
                          {7, 1, 1000},
                          {0, 49.3L, 1000},
                          {49, 49.3L, 1000},
                          {80, 49.3L, 60000},
                          {250, 210.5L, 60000},
                          {300, 300, 60000},
                          {301, 300, 60000},
                          {1000, 1000.25L, 60000},
                          {11000, 11350, 60000},
                          {50000, 50000, 60000},
                          {51000, 50000.5L, 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "k " << c.k << " mu " << c.mu << " n " << c.n);
        const long double got = PoissonCount(c.k, c.mu, c.n);
        ASSERT_GT(got, 0.0L);
        const long double excess = c.k <= kPoissonExactLast ? 0 : StirlingExcess(c.k);
        EXPECT_NEAR(logl(got / c.n) - PoissonLogProbability(c.k, c.mu), excess,
                    1e-12L + excess * 1e-3L);
    }
    // k = 0: Puissance(mu, 0) is exactly 1, so the count is n e^-mu.
    EXPECT_NEAR(PoissonCount(0, 1, 1000) / (1000 * expl(-1.0L)), 1.0L, 1e-17L);
}

TEST(PoissonCount, SwitchesToStirlingBetween300And301) {
    // Successive counts of the exact law have the ratio mu / (k + 1). Across
    // the switch the Stirling value stands about 1/3612 above that; on either
    // side the ratio holds (to Stirling's slowly varying 1/(12k) above).
    struct Case {
        std::int32_t k;  // compares k + 1 with k
        long double excess, tolerance;
    };
    const Case cases[] = {{298, 0, 1e-14L},
                          {299, 0, 1e-14L},
                          {300, StirlingExcess(301), 1e-9L},
                          {301, StirlingExcess(302) - StirlingExcess(301), 1e-9L}};
    const long double mu = 300.5L;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "k " << c.k);
        const long double ratio =
            PoissonCount(c.k + 1, mu, 60000) / (PoissonCount(c.k, mu, 60000) * mu / (c.k + 1));
        EXPECT_NEAR(logl(ratio), c.excess, c.tolerance);
    }
}

TEST(PoissonCount, MeanZeroIsTheLawOfMeanZero) {
    // Every drawn value 0 (small lambda, small N): all the mass sits at 0,
    // never a NaN or an infinity from ln 0.
    const std::int32_t ks[] = {0, 1, 2, 7, 10, 300, 301, 60000};
    for (const std::int32_t n : {2, 60000}) {
        for (const std::int32_t k : ks) {
            SCOPED_TRACE(::testing::Message() << "k " << k << " n " << n);
            EXPECT_EQ(PoissonCount(k, 0, n), k == 0 ? static_cast<long double>(n) : 0.0L);
        }
    }
}

TEST(GaussCount, UsesSqrtOf6_28318AndTheVarianceInTheExponent) {
    // sqrt(6.28318) = 2.506627216001613..., 4.2e-7 below sqrt(2 pi).
    constexpr long double kRootOf628318 = 2.5066272160016135914L;
    struct Case {
        long double mu, sigma;
        std::int32_t pointsShown;
    };
    const Case cases[] = {{1, 1, 1}, {49.3L, 7.01L, 1000}, {50000.2L, 223.6L, 60000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mu " << c.mu << " sigma " << c.sigma);
        const long double peak = c.pointsShown / (kRootOf628318 * c.sigma);
        // At mu + t sigma the count is the peak times exp(-t^2 / 2).
        for (const long double t : {0.0L, 1.0L, 2.0L, -3.0L}) {
            const auto k = static_cast<std::int32_t>(lrintl(c.mu + t * c.sigma));
            const long double z = (k - c.mu) / c.sigma;
            EXPECT_NEAR(GaussCount(k, c.mu, c.sigma, c.pointsShown) / (peak * expl(-z * z / 2)),
                        1.0L, 1e-15L)
                << "k " << k;
        }
    }
}

TEST(GaussCount, DeviationAtItsFloorPeaksAtTheMeanOnly) {
    // All drawn values equal v: sigma is 1e-5, the count at v is
    // pointsShown / (sqrt(6.28318) 1e-5) and it underflows to exactly 0 elsewhere.
    constexpr long double kRootOf628318 = 2.5066272160016135914L;
    for (const std::int32_t v : {0, 1, 250, 60000}) {
        SCOPED_TRACE(::testing::Message() << "v " << v);
        const long double peak = GaussCount(v, v, kStdFloor, 60000);
        EXPECT_NEAR(peak / (60000 / (kRootOf628318 * 1e-5L)), 1.0L, 1e-15L);
        EXPECT_EQ(GaussCount(v + 1, v, kStdFloor, 60000), 0.0L);
        if (v > 0) {
            EXPECT_EQ(GaussCount(v - 1, v, kStdFloor, 60000), 0.0L);
        }
    }
}

TEST(ComputeReferenceCurves, WritesBothTablesOverThePlotWindowOnly) {
    struct Case {
        const char* name;
        RunSummary s;
        std::int32_t pointsShown;
    };
    // pointsShown differs from N where it can: the normal curve follows the points
    // box, the Poisson curve the run's N.
    const Case cases[] = {
        {"lambda 49", {.N = 1000, .Mean = 49.3L, .Std = 7.01L, .PlotLow = 21, .PlotHigh = 80}, 500},
        {"window at 0, mean 0",
         {.N = 2, .Mean = 0, .Std = kStdFloor, .PlotLow = 0, .PlotHigh = 7},
         2},
        {"one value",
         {.N = 60000, .Mean = 12, .Std = kStdFloor, .PlotLow = 12, .PlotHigh = 12},
         60000},
        {"empty window",
         {.N = 2, .Mean = 250, .Std = kStdFloor, .PlotLow = 249, .PlotHigh = 200},
         2},
        {"lambda 50000",
         {.N = 60000, .Mean = 50000.2L, .Std = 223.6L, .PlotLow = 49100, .PlotHigh = 50900},
         60000},
        // Overlapping the window before, so that the kept steps have a gap
        // below, a run of steps already kept, and a gap above.
        {"lambda 50000, wider window",
         {.N = 60000, .Mean = 49990.7L, .Std = 224.1L, .PlotLow = 48800, .PlotHigh = 51300},
         60000},
        // The record as the program starts: never plotted, and still no 0 / 0.
        {"zero summary", {}, 1000},
    };
    constexpr long double kUntouched = -7.5L;
    auto poisson = std::make_unique<CurveArray>();
    auto gauss = std::make_unique<CurveArray>();
    // Kept across every case, as a live run keeps it across its frames.
    StirlingTerms terms;
    for (const Case& c : cases)
        for (StirlingTerms* kept : {static_cast<StirlingTerms*>(nullptr), &terms, &terms}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(kept ? "Stirling terms kept" : "Stirling terms computed");
            poisson->fill(kUntouched);
            gauss->fill(kUntouched);
            ComputeReferenceCurves(c.s, c.pointsShown, *poisson, *gauss, kept);
            const long double sigma = std::max(c.s.Std, kStdFloor);
            for (std::int32_t k = 0; k <= kTableLast; ++k) {
                const bool inside = k >= c.s.PlotLow && k <= c.s.PlotHigh;
                const long double p = inside ? PoissonCount(k, c.s.Mean, c.s.N) : kUntouched;
                const long double g =
                    inside ? GaussCount(k, c.s.Mean, sigma, c.pointsShown) : kUntouched;
                ASSERT_EQ((*poisson)[k], p) << "Poisson at " << k;
                ASSERT_EQ((*gauss)[k], g) << "Gauss at " << k;
                ASSERT_TRUE(std::isfinite((*poisson)[k]) && std::isfinite((*gauss)[k]))
                    << "at " << k;
            }
        }
}

}  // namespace
}  // namespace velmarine
