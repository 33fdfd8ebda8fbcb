// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/class_run.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/urn_sampler.h"

namespace velmarine {
namespace {

// Whatever the code, the thousand pupils of a class draw with a thousand
// seeds; and the seeds are pinned, so that every face and platform that
// follows the same rule gives the same.
TEST(ClassSeeds, DistinctForEveryPupilOfAnyCodeAndPinned) {
    std::mt19937 random(7);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int c = 0; c < 3000; ++c) {
        std::string code(3 + random() % 10, 'A');
        for (char& ch : code) ch = alphabet[random() % alphabet.size()];
        std::unordered_set<std::uint32_t> seeds;
        for (std::int32_t pupil = 1; pupil <= kClassPupilsLast; ++pupil)
            seeds.insert(PupilSeed(code, pupil));
        ASSERT_EQ(seeds.size(), static_cast<std::size_t>(kClassPupilsLast)) << code;
    }
    EXPECT_EQ(PupilSeed("ABC", 1), 690383793U);
    EXPECT_EQ(PupilSeed("ABC", 7), 2141339912U);
    EXPECT_EQ(PupilSeed("XYZ", 1000), PupilSeed("XYZ", 1000));
    EXPECT_NE(PupilSeed("ABC", 1), PupilSeed("ABD", 1));
}

// Garwood's ends against the chi-square quantiles, worked out apart in long
// double by Boost's own chi-square law, across the totals a class meets;
// Wald's against their formula.
TEST(ClassIntervals, AgreeWithTheirDefinitions) {
    using ChiSquare = boost::math::chi_squared_distribution<long double>;
    for (const std::int64_t total : {0LL, 1LL, 5LL, 80LL, 12345LL, 9'999'999LL, 10'000'000LL,
                                     123'456'789LL, 3'000'000'000LL}) {
        for (const std::int32_t n : {1, 20, 60000}) {
            SCOPED_TRACE(::testing::Message() << total << " " << n);
            const MeanInterval m = ClassInterval(IntervalKind::Exact, total, n);
            const long double low =
                total == 0 ? 0
                           : boost::math::quantile(ChiSquare(2.0L * total), 0.025L) / (2.0L * n);
            const long double high =
                boost::math::quantile(ChiSquare(2.0L * total + 2), 0.975L) / (2.0L * n);
            EXPECT_NEAR(static_cast<long double>(m.Low), low, 1e-12L * high);
            EXPECT_NEAR(static_cast<long double>(m.High), high, 1e-12L * high);
            const MeanInterval w = ClassInterval(IntervalKind::Wald, total, n);
            const long double mean = static_cast<long double>(total) / n;
            EXPECT_NEAR(static_cast<long double>(w.High), mean + 1.96L * std::sqrt(mean / n),
                        1e-15L * (mean + 1));
            EXPECT_EQ(w.Low, std::max(0.0L, mean - 1.96L * std::sqrt(mean / n)));
        }
    }
}

// The exact coverage against a sum over the law of the total, term by term,
// with the rows' own rule for whether an interval holds λ.
TEST(ClassIntervals, ExactCoverageIsTheSumOverTheLaw) {
    struct Row {
        std::int32_t lambda, n;
        IntervalKind kind;
        double expected;  // to the four decimals the line shows; 0 to skip
    };
    const Row rows[] = {{4, 20, IntervalKind::Exact, 0.9561},
                        {1, 5, IntervalKind::Wald, 0.8699},
                        {1, 5, IntervalKind::Exact, 0},
                        {49, 100, IntervalKind::Wald, 0},
                        {3, 2, IntervalKind::Exact, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.lambda << " " << r.n);
        const long double mean = static_cast<long double>(r.lambda) * r.n;
        const boost::math::poisson_distribution<long double> law(mean);
        long double sum = 0;
        for (std::int64_t t = 0; t <= static_cast<std::int64_t>(mean * 3 + 100); ++t)
            if (IntervalHolds(ClassInterval(r.kind, t, r.n), r.lambda))
                sum += boost::math::pdf(law, static_cast<long double>(t));
        const Extended coverage = ExactCoverage(r.kind, r.lambda, r.n);
        EXPECT_NEAR(static_cast<long double>(coverage), sum, 1e-12L);
        if (r.expected > 0) {
            EXPECT_NEAR(static_cast<double>(coverage), r.expected, 5e-5);
        }
        // Garwood's is conservative; Wald's at a small total is not.
        if (r.kind == IntervalKind::Exact) {
            EXPECT_GE(static_cast<double>(coverage), 0.95);
        }
    }
    EXPECT_EQ(ExactCoverage(IntervalKind::Exact, 0, 5), 0);
}

// Each pupil's run is the one the pupil's own screen draws with their seed,
// value for value; the class's tally holds every value once, however the
// draw is cut into steps.
TEST(ClassDraw, EachPupilsRunIsTheirOwnAndStepsChangeNothing) {
    ClassDraw whole("ABC", 12, 4, 20);
    while (whole.Step(std::int64_t{1} << 30)) {
    }
    ClassDraw steps("ABC", 12, 4, 20);
    int calls = 0;
    while (steps.Step(1)) ++calls;
    EXPECT_EQ(calls, 11);  // one pupil a step
    ASSERT_TRUE(whole.Done());
    ASSERT_EQ(whole.Runs().size(), 12U);
    auto values = std::make_unique<SampleArray>();
    std::int64_t all = 0;
    for (std::size_t i = 0; i < whole.Runs().size(); ++i) {
        const PupilRun& run = whole.Runs()[i];
        EXPECT_EQ(run.pupil, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(run.seed, PupilSeed("ABC", run.pupil));
        TirageUrne(4, 20, *values, run.seed);
        std::int64_t total = 0;
        for (std::int32_t k = 1; k <= 20; ++k) total += (*values)[static_cast<std::size_t>(k)];
        EXPECT_EQ(run.total, total);
        EXPECT_EQ(steps.Runs()[i].total, total);
        all += total;
    }
    std::int64_t counted = 0, summed = 0;
    for (std::size_t k = 0; k < whole.Tally().size(); ++k) {
        counted += whole.Tally()[k];
        summed += static_cast<std::int64_t>(k) * whole.Tally()[k];
        EXPECT_EQ(whole.Tally()[k], steps.Tally()[k]);
    }
    EXPECT_EQ(counted, 12 * 20);
    EXPECT_EQ(summed, all);
}

}  // namespace
}  // namespace velmarine
