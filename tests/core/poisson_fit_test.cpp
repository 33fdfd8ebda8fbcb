// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/poisson_fit.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "tests/core/poisson_reference.h"

namespace velmarine {
namespace {

using reference::PoissonProbability;

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kInf = std::numeric_limits<long double>::infinity();

// A tally of (value, count) pairs, every other entry 0.
std::unique_ptr<HistogramArray> MakeTally(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& counts) {
    auto h = std::make_unique<HistogramArray>();
    for (const auto& [k, c] : counts) (*h)[k] = c;
    return h;
}

TEST(ChiSquareUpperTail, TextbookValuesAndTheEdgesOfItsDomain) {
    struct Case {
        long double chi2;
        std::int32_t ddl;
        long double p, tolerance;
    };
    // The first three are the tables' critical values, given to 6 decimals.
    const Case cases[] = {
        {3.841459L, 1, 0.05L, 1e-7L},
        {18.307038L, 10, 0.05L, 1e-7L},
        {6.634897L, 1, 0.01L, 1e-8L},
        {1, 1, erfcl(sqrtl(0.5L)), 1e-18L},  // 1 ddl: P(Z^2 >= x) = erfc(sqrt(x / 2))
        {2, 2, expl(-1.0L), 1e-18L},         // 2 ddl: exp(-x / 2)
        {0, 5, 1, 0},
        {-1, 3, 1, 0},
        {kNaN, 3, 1, 0},
        {1, 0, 1, 0},
        {1, -4, 1, 0},
        {kInf, 4, 0, 0},
        {1e6L, 10, 0, 1e-300L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "chi2 " << c.chi2 << " ddl " << c.ddl);
        const long double p = ChiSquareUpperTail(c.chi2, c.ddl);
        ASSERT_TRUE(std::isfinite(p));
        EXPECT_NEAR(p, c.p, c.tolerance);
    }
}

TEST(FitPoisson, HandMadeTalliesMergeAsWorkedOut) {
    struct Case {
        const char* name;
        std::int32_t n;
        long double mu;
        std::vector<std::pair<std::int32_t, std::int32_t>> tally;
        std::int32_t lowLast, highFirst;
        std::vector<std::int32_t> observed;          // per class, lowest first
        std::vector<long double> expected;           // n P(class), from e^-mu by hand
        long double (*upperTail)(long double chi2);  // the chi-square law with the classes' ddl
    };
    const long double e1 = expl(-1.0L);
    const long double e4 = expl(-4.0L);
    const Case cases[] = {
        // mu = 1, n = 20: n P(X = k) = 7.358, 7.358, 3.679, 1.226, ... Values
        // 0 and 1 stand alone; from 2 on they merge into the upper class,
        // n P(X >= 2) = 20 (1 - 2/e) = 5.285. Classes {0}, {1}, [2, inf),
        // observed 8, 6, 4 + 2; chi2 = 0.0561 + 0.2505 + 0.0968 = 0.4034 with
        // 1 ddl, p = 0.525.
        {"mu 1, n 20",
         20,
         1,
         {{0, 8}, {1, 6}, {2, 4}, {3, 2}},
         0,
         2,
         {8, 6, 6},
         {20 * e1, 20 * e1, 20 * (1 - 2 * e1)},
         [](long double x) { return erfcl(sqrtl(x / 2)); }},
        // The same law and classes with one value moved from 3 to 60000, the
        // largest that can be drawn: the upper class still counts it.
        {"mu 1, n 20, one value at 60000",
         20,
         1,
         {{0, 8}, {1, 6}, {2, 4}, {3, 1}, {kValueLast, 1}},
         0,
         2,
         {8, 6, 6},
         {20 * e1, 20 * e1, 20 * (1 - 2 * e1)},
         [](long double x) { return erfcl(sqrtl(x / 2)); }},
        // mu = 4, n = 47: n P(X = k) = 0.861, 3.443, 6.887, 9.182, 9.182,
        // 7.346, 4.897, 2.798, ... The tails: [0, 1] expects 4.304 < 5, so
        // the lower tail is [0, 2] = 11.191; [7, inf) expects 5.202 and
        // [8, inf) only 2.404, so the upper tail is [7, inf). Inward from
        // below, up to the mode 4: {3} = 9.182 and {4} = 9.182 stand alone.
        // Inward from above: {6} = 4.897 < 5, so 5 joins it: {5, 6} = 12.243.
        // Classes [0, 2], {3}, {4}, {5, 6}, [7, inf): observed 1+4+7, 9, 8,
        // 7+5, 3+2+1; chi2 = 0.0585 + 0.0036 + 0.1522 + 0.0048 + 0.1225 =
        // 0.3417 with 3 ddl, p = 0.952. The tally's mean is 188 / 47 = 4.
        {"mu 4, n 47",
         47,
         4,
         {{0, 1}, {1, 4}, {2, 7}, {3, 9}, {4, 8}, {5, 7}, {6, 5}, {7, 3}, {8, 2}, {9, 1}},
         2,
         7,
         {12, 9, 8, 12, 6},
         {47 * e4 * 13, 47 * e4 * 64 / 6, 47 * e4 * 256 / 24,
          47 * e4 * (1024.0L / 120 + 4096.0L / 720),
          47 * (1 - e4 * (13 + 64.0L / 6 + 256.0L / 24 + 1024.0L / 120 + 4096.0L / 720))},
         // 3 ddl: erfc(sqrt(x / 2)) + sqrt(2 x / pi) e^(-x / 2)
         [](long double x) {
             return erfcl(sqrtl(x / 2)) + sqrtl(2 * x / 3.14159265358979323846L) * expl(-x / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tally = MakeTally(c.tally);
        const PoissonFit fit = FitPoisson(*tally, c.n, c.mu);
        ASSERT_TRUE(fit.Computable);
        EXPECT_EQ(fit.LowLast, c.lowLast);
        EXPECT_EQ(fit.HighFirst, c.highFirst);
        const auto classes = static_cast<std::int32_t>(c.observed.size());
        EXPECT_EQ(fit.Classes, classes);
        EXPECT_EQ(fit.Ddl, classes - 2);
        long double chi2 = 0;
        for (std::size_t i = 0; i < c.observed.size(); ++i) {
            ASSERT_GE(c.expected[i], 5.0L) << "class " << i;
            const long double d = c.observed[i] - c.expected[i];
            chi2 += d * d / c.expected[i];
        }
        EXPECT_NEAR(fit.ChiSquare, chi2, 1e-15L);
        EXPECT_NEAR(fit.P, c.upperTail(chi2), 1e-15L);
    }
}

TEST(FitPoisson, NotComputableWithoutThreeClassesOrAMean) {
    struct Case {
        const char* name;
        std::int32_t n;
        long double mu;
        std::vector<std::pair<std::int32_t, std::int32_t>> tally;
    };
    const Case cases[] = {
        {"mean 0", 1000, 0, {{0, 1000}}},
        // n = 2: no value, nor the whole law, expects 5.
        {"N 2", 2, 1, {{0, 1}, {2, 1}}},
        // n P(X = k) = 5.150, 5.150, 2.575: 0 stands alone, but [2, inf)
        // expects only 3.699, so 1 joins the upper class: {0}, [1, inf).
        {"tails meet, mu 1, n 14", 14, 1, {{0, 5}, {1, 5}, {2, 3}, {3, 1}}},
        // One value 1 among 60000: {0} expects 59999, [1, inf) only 1.
        {"one value 1 in 60000", 60000, 1.0L / 60000, {{0, 59999}, {1, 1}}},
        // a = 5, b = 7: the value 6 expects 1.93 and joins the lower class,
        // leaving [0, 6] (6.99) and [7, inf) (5.01), no degree of freedom.
        {"two classes, mu 6.15, n 12", 12, 6.15L, {{4, 2}, {5, 2}, {6, 3}, {7, 2}, {8, 2}, {9, 1}}},
        // A smaller mean, one more value: [0, 3] (7.98), [4, inf) (5.02).
        {"two classes, mu 3.15, n 13", 13, 3.15L, {{1, 2}, {2, 3}, {3, 4}, {4, 3}, {6, 1}}},
        // A whole mean, the mode 10 ending the lower class: [0, 10] (7.58), [11, inf) (5.42).
        {"two classes, mu 10, n 13", 13, 10, {{7, 2}, {9, 3}, {10, 3}, {11, 3}, {13, 2}}},
        {"N 0", 0, 1, {}},
        {"negative mean", 1000, -3, {{0, 1000}}},
        {"NaN mean", 1000, kNaN, {{0, 1000}}},
        {"infinite mean", 1000, kInf, {{0, 1000}}},
        {"mean above every value", 60000, 60001, {{60000, 60000}}},
        // Fewer than 5 values can never fill a class.
        {"N 4", 4, 50000, {{50000, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tally = MakeTally(c.tally);
        const PoissonFit fit = FitPoisson(*tally, c.n, c.mu);
        EXPECT_FALSE(fit.Computable);
        EXPECT_EQ(fit.ChiSquare, 0);
        EXPECT_EQ(fit.P, 0);
        EXPECT_EQ(fit.Ddl, 0);
        EXPECT_EQ(fit.Classes, 0);
    }

    // The other end: a tally nothing like the law is computable, with p 0
    // rather than NaN (60000 values all 250, the law of mean 250).
    const auto tally = MakeTally({{250, 60000}});
    const PoissonFit fit = FitPoisson(*tally, 60000, 250);
    ASSERT_TRUE(fit.Computable);
    EXPECT_TRUE(std::isfinite(fit.ChiSquare) && fit.ChiSquare > 1e5L) << fit.ChiSquare;
    EXPECT_TRUE(std::isfinite(fit.P) && fit.P < 1e-300L) << fit.P;
}

// P(X <= a) and P(X >= b), summed term by term from the independent law.
long double LowerTail(std::int32_t a, long double mu) {
    long double sum = 0;
    for (std::int32_t k = 0; k <= a; ++k) sum += PoissonProbability(k, mu);
    return sum;
}
long double UpperTail(std::int32_t b, long double mu) {
    long double sum = 0;
    for (std::int32_t k = b;; ++k) {
        const long double p = PoissonProbability(k, mu);
        sum += p;
        if (k > mu && p < sum * 1e-22L) return sum;
    }
}

TEST(FitPoisson, RealDrawsFollowTheMergeRuleAndFitTheirLaw) {
    // Seeded runs from the urn, fitted to the law of their own mean. Checks
    // the classes against the rule with an independent law, the chi-square
    // against one computed from that law, and that a sample of the right law
    // does not look wrong: p > 1e-4, which a wrong expected count in any class
    // breaks at these sizes.
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
    };
    const Case cases[] = {{1, 60000, 11},
                          {2, 30, 12},
                          {3, 1000, 13},
                          {49, 1000, 14},
                          {49, 60000, 15},
                          {1000, 60000, 16},
                          {11350, 5000, 17},
                          {50000, 10000, 18},
                          {50000, 60000, 19},
                          // No value alone expects 5 here: classes of a few values.
                          {50000, 1000, 20},
                          {20000, 300, 21}};
    auto samples = std::make_unique<SampleArray>();
    auto histogram = std::make_unique<HistogramArray>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lambda " << c.lambda << " N " << c.n);
        TirageUrne(c.lambda, c.n, *samples, c.seed);
        const long double mu = RunStatistics(*samples, c.n, c.lambda, *histogram).Mean;
        const PoissonFit fit = FitPoisson(*histogram, c.n, mu);
        ASSERT_TRUE(fit.Computable);
        const std::int32_t a = fit.LowLast;
        const std::int32_t b = fit.HighFirst;
        ASSERT_TRUE(a >= 0 && b - a >= 2) << a << " " << b;
        EXPECT_EQ(fit.Ddl, fit.Classes - 2);

        // The classes cover every value once, lowest first; each expects 5
        // or more by the independent law; and the tails are the shortest
        // that do.
        const std::vector<FitClass> classes = PoissonFitClasses(c.n, mu);
        ASSERT_EQ(static_cast<std::int32_t>(classes.size()), fit.Classes);
        EXPECT_EQ(classes.front().First, 0);
        EXPECT_EQ(classes.front().Last, a);
        EXPECT_EQ(classes.back().First, b);
        EXPECT_EQ(classes.back().Last, kOpenEnd);
        const long double n = c.n;
        const auto enough = [&](long double p) { return n * p >= 5; };
        EXPECT_TRUE(enough(LowerTail(a, mu)));
        EXPECT_TRUE(enough(UpperTail(b, mu)));
        if (a > 0) {
            EXPECT_FALSE(enough(LowerTail(a - 1, mu)));
        }
        EXPECT_FALSE(enough(UpperTail(b + 1, mu)));
        const auto mass = [&](std::int32_t first, std::int32_t last) {
            long double sum = 0;
            for (std::int32_t k = first; k <= last; ++k) sum += PoissonProbability(k, mu);
            return sum;
        };
        std::int64_t low = 0, high = 0;
        for (std::int32_t k = 0; k <= a; ++k) low += (*histogram)[k];
        for (std::int32_t k = b; k <= kTableLast; ++k) high += (*histogram)[k];
        const auto term = [](long double observed, long double expected) {
            return (observed - expected) * (observed - expected) / expected;
        };
        long double chi2 = term(low, n * LowerTail(a, mu)) + term(high, n * UpperTail(b, mu));
        for (std::size_t i = 1; i + 1 < classes.size(); ++i) {
            const FitClass& k = classes[i];
            ASSERT_EQ(k.First, classes[i - 1].Last + 1);
            ASSERT_TRUE(enough(mass(k.First, k.Last))) << "class " << k.First << ".." << k.Last;
            EXPECT_NEAR(k.Expected / (n * mass(k.First, k.Last)), 1.0L, 1e-12L);
            std::int64_t observed = 0;
            for (std::int32_t v = k.First; v <= k.Last; ++v) observed += (*histogram)[v];
            chi2 += term(observed, k.Expected);
        }
        EXPECT_EQ(classes.back().First, classes[classes.size() - 2].Last + 1);
        EXPECT_NEAR(fit.ChiSquare / chi2, 1.0L, 1e-12L);
        EXPECT_EQ(fit.P, ChiSquareUpperTail(fit.ChiSquare, fit.Ddl));
        EXPECT_GT(fit.P, 1e-4L) << "chi2 " << fit.ChiSquare << " with " << fit.Ddl << " ddl";
    }
}

}  // namespace
}  // namespace velmarine
