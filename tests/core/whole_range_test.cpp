// SPDX-License-Identifier: GPL-3.0-or-later
// The core over the whole input range rather than at chosen points: every
// mean's urn, and a seeded sweep of whole runs down to the curve values.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"

namespace velmarine {
namespace {

struct MeanRange {
    std::int32_t first, last;
};
void PrintTo(const MeanRange& r, std::ostream* os) { *os << r.first << ".." << r.last; }

class EveryUrn : public ::testing::TestWithParam<MeanRange> {};

// For every mean: between 63000 and 65000 filled slots, in ascending order,
// each inside the sampler's bounds (so a redraw only follows a pick above m),
// and every slot from m + 1 to 64000 empty.
TEST_P(EveryUrn, FillsAbout64000SlotsInsideTheBounds) {
    auto urn = std::make_unique<Urn>();
    for (std::int32_t lambda = GetParam().first; lambda <= GetParam().last; ++lambda) {
        BuildUrn(lambda, *urn);
        const SamplerBounds b = SamplerBoundsFor(lambda);
        const std::int32_t m = urn->m;
        ASSERT_TRUE(m >= 63000 && m <= 65000) << "lambda " << lambda << ": m = " << m;
        // Ascending with both ends inside puts every value inside.
        const std::int32_t* slot = urn->slot.data();
        bool descends = false;
        for (std::int32_t s = 2; s <= m; ++s) descends |= slot[s] < slot[s - 1];
        ASSERT_TRUE(!descends && slot[1] >= b.lo && slot[m] <= b.hi)
            << "lambda " << lambda << ": urn " << slot[1] << ".." << slot[m]
            << (descends ? " not ascending" : "") << ", bounds " << b.lo << ".." << b.hi;
        for (std::int32_t s = m + 1; s <= kSlotLast; ++s)
            ASSERT_EQ(urn->slot[s], kEmptySlot) << "lambda " << lambda << ", slot " << s;
    }
}

// The cost of an urn grows like sqrt(lambda): these shards take about the
// same time, so a parallel test run spreads them.
INSTANTIATE_TEST_SUITE_P(Means, EveryUrn,
                         ::testing::Values(MeanRange{1, 15500}, MeanRange{15501, 26000},
                                           MeanRange{26001, 35000}, MeanRange{35001, 43000},
                                           MeanRange{43001, 50000}),
                         [](const ::testing::TestParamInfo<MeanRange>& info) {
                             return "From" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

bool Finite(long double x) { return std::isfinite(x); }

struct Tables {
    std::unique_ptr<SampleArray> samples = std::make_unique<SampleArray>();
    std::unique_ptr<HistogramArray> histogram = std::make_unique<HistogramArray>();
};

// One whole run: the draw, the figures and both curves over the plot window.
// Returns the run's mean.
long double CheckRun(std::int32_t lambda, std::int32_t n, std::uint32_t seed, Tables& t) {
    const SampleArray& samples = *t.samples;
    TirageUrne(lambda, n, *t.samples, seed);
    const SamplerBounds b = SamplerBoundsFor(lambda);
    EXPECT_EQ(samples[0], 0);
    for (std::int32_t i = 1; i <= n; ++i) {
        if (samples[i] < b.lo || samples[i] > b.hi) {
            ADD_FAILURE() << "value " << samples[i] << " at " << i << " outside " << b.lo << ".."
                          << b.hi;
            return 0;
        }
    }
    for (std::int32_t i = n + 1; i <= kClearedLast; ++i) {
        if (samples[i] != 0) {
            ADD_FAILURE() << "SampleList[" << i << "] = " << samples[i] << " past the count";
            return 0;
        }
    }

    const RunFigures r = RunStatistics(samples, n, lambda, *t.histogram);
    std::int64_t total = 0;
    for (std::int32_t k = 0; k <= kClearedLast; ++k) total += (*t.histogram)[k];
    EXPECT_EQ(total, n);

    EXPECT_TRUE(Finite(r.Mean) && Finite(r.Std) && Finite(r.TheoStd) && Finite(r.InWindowShare))
        << "Mean " << r.Mean << " Std " << r.Std << " TheoStd " << r.TheoStd << " share "
        << r.InWindowShare;
    EXPECT_GE(r.Std, kStdFloor);
    EXPECT_TRUE(r.Min >= b.lo && r.Min <= r.Mean && r.Mean <= r.Max && r.Max <= b.hi)
        << r.Min << " <= " << r.Mean << " <= " << r.Max;
    EXPECT_TRUE(r.InWindow >= 0 && r.InWindow <= n) << r.InWindow;
    EXPECT_TRUE(0 <= r.PlotLow && r.PlotLow <= r.PlotHigh && r.PlotHigh <= kValueLast)
        << "plot window " << r.PlotLow << ".." << r.PlotHigh;

    for (std::int32_t k = std::max(0, r.PlotLow); k <= std::min(r.PlotHigh, kValueLast); ++k) {
        const long double p = PoissonCount(k, r.Mean, n);
        const long double g = GaussCount(k, r.Mean, r.Std, n);
        if (!(Finite(p) && Finite(g) && p >= 0 && g >= 0)) {
            ADD_FAILURE() << "at k = " << k << " Poisson " << p << " Gauss " << g;
            break;
        }
    }
    return r.Mean;
}

TEST(WholeRuns, SeededRandomAndCornerRunsStayInBoundsAndFinite) {
    Tables tables;
    std::mt19937_64 generator(20240601);
    std::uniform_real_distribution<double> unit(0, 1);
    // Half of the pairs spread evenly, half evenly in log scale, so that small
    // means and small counts are not left out.
    const auto pick = [&](std::int32_t lo, std::int32_t hi, bool logScale) {
        const double u = unit(generator);
        const double x =
            logScale ? lo * std::pow(static_cast<double>(hi) / lo, u) : lo + u * (hi - lo);
        return std::clamp(static_cast<std::int32_t>(std::lround(x)), lo, hi);
    };
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t lambda = pick(1, 50000, i % 2 == 0);
        const std::int32_t n = pick(2, 60000, i % 4 < 2);
        const auto seed = static_cast<std::uint32_t>(generator());
        SCOPED_TRACE(::testing::Message() << "lambda " << lambda << " N " << n << " seed " << seed);
        CheckRun(lambda, n, seed, tables);
        if (HasFailure()) return;
    }

    // The corners, several seeds each; lambda 1 with N = 2 also reaches the
    // runs whose values are all 0 (mean 0).
    int zeroMeanRuns = 0;
    for (const std::int32_t lambda : {1, 2, 3, 4999, 5000, 50000}) {
        for (const std::int32_t n : {2, 60000}) {
            for (std::uint32_t seed = 0; seed < 16; ++seed) {
                SCOPED_TRACE(::testing::Message()
                             << "lambda " << lambda << " N " << n << " seed " << seed);
                zeroMeanRuns += CheckRun(lambda, n, seed, tables) == 0;
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(zeroMeanRuns, 0) << "no corner run had mean 0; the seeds no longer reach it";
}

}  // namespace
}  // namespace velmarine
