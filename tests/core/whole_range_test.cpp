// SPDX-License-Identifier: GPL-3.0-or-later
// The core over the whole input range rather than at chosen points: a seeded
// sweep of whole runs down to the curve values. (Every mean's urn is checked
// in urn_digest_test.cpp, in the same sweep as its digest.)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <random>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"

namespace velmarine {
namespace {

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
