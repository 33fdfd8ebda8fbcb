// SPDX-License-Identifier: GPL-3.0-or-later
// The probability calculator, without Qt.

#include "present/calculator.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#include "core/poisson_law.h"
#include "core/run_data.h"
#include "present/run.h"
#include "present_test_support.h"

using namespace velmarine;
using namespace velmarine::present;
using namespace velmarine::present::test;

TEST(Calculator, RangeLineAgainstASumOfTheLawAndTheValuesDrawn) {
    struct Case {
        std::int32_t lambda, n;
        std::uint32_t seed;
        std::int32_t from, to;
        const char* event;  // the line's start, "P(42 ≤ X ≤ 56)"
    };
    const Case cases[] = {
        {49, 1000, 123456789, 42, 56, "P(42 ≤ X ≤ 56)"},
        {49, 1000, 123456789, 56, 42, "P(42 ≤ X ≤ 56)"},  // bounds in either order
        {49, 1000, 123456789, 49, 49, "P(X = 49)"},
        {49, 1000, 123456789, 100, 120, "P(100 ≤ X ≤ 120)"},  // above every value drawn
        {1, 500, 7, 0, 0, "P(X = 0)"},
        {1, 500, 7, 2, 6, "P(2 ≤ X ≤ 6)"},
        {5000, 2000, 11, 4900, 5100, "P(4900 ≤ X ≤ 5100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const SeededRun run(c.lambda, c.n, c.seed);
        const std::int32_t first = std::min(c.from, c.to);
        const std::int32_t last = std::max(c.from, c.to);
        long double law = 0;
        for (std::int32_t k = first; k <= last; ++k) law += Term(k, c.lambda);
        const std::int64_t count = run.CountIn(first, last);

        const RangeFigures f = RangeOf(*run.data, c.from, c.to);
        EXPECT_NEAR(f.law, law, law * 1e-10L);
        EXPECT_EQ(f.count, count);
        for (const NumberStyle& style : {CStyle(), FrenchStyle()}) {
            const std::string expected =
                std::string(c.event) + " : loi " + FormatSignificant(law, 4, style) + " (attendu " +
                FormatSignificant(law * c.n, 4, style) + ") ; tirage " +
                FormatSignificant(static_cast<long double>(count) / c.n, 4, style) + " (" +
                std::to_string(count) + " / " + std::to_string(c.n) + ")";
            EXPECT_EQ(RangeLine(f, style), expected);
            EXPECT_EQ(RangeLine(f, style).find("nan"), std::string::npos);
        }
    }
    // The README's example at lambda = 49: the law and the count it expects
    // to four digits.
    const SeededRun run(49, 1000, 123456789, ',');
    const std::string example = "P(42 ≤ X ≤ 56) : loi 0,7165 (attendu 716,5) ; tirage ";
    EXPECT_EQ(RangeLine(RangeOf(*run.data, 42, 56), FrenchStyle()).substr(0, example.size()),
              example);
}

TEST(Calculator, QuantileLineAgainstASumOfTheLaw) {
    struct Case {
        std::int32_t lambda;
        const char* typed;
        double q;  // 0: refused
    };
    const Case cases[] = {
        {49, "0.95", 0.95},
        {49, "0,95", 0.95},
        {49, " 0,5 ", 0.5},
        {49, "\t0.95", 0.95},
        {49, "1e-9", 1e-9},
        {49, "0,000001", 1e-6},
        {49, "0.999999", 0.999999},
        {49, "0.9999999999", 0.9999999999},
        {1, "0,3", 0.3},
        {1, "0.999", 0.999},
        {1, "1E-6", 1e-6},
        {49, "0", 0},
        {49, "1", 0},
        {49, "1,5", 0},
        {49, "-0.2", 0},
        {49, "abc", 0},
        {49, "nan", 0},
        {49, "inf", 0},
        {49, "0,9,5", 0},
        {49, "+0.5", 0},
        {49, "0x0.8", 0},
    };
    const SeededRun run49(49, 1000, 123456789);
    const SeededRun run1(1, 500, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const SeededRun& run = c.lambda == 1 ? run1 : run49;
        for (const NumberStyle& style : {CStyle(), FrenchStyle()}) {
            const std::string line = QuantileLine(*run.data, c.typed, style);
            EXPECT_EQ(line.find("nan"), std::string::npos);
            if (c.q == 0) {
                EXPECT_EQ(line, QuantileRefusal(style));
                continue;
            }
            long double sum = 0;
            std::int32_t k = -1;
            while (sum < c.q) sum += Term(++k, c.lambda);
            std::int64_t count = run.CountIn(0, k);
            const std::string kText = std::to_string(k);
            EXPECT_EQ(line,
                      "quantile " + FormatReal(c.q, style) + " : k = " + kText + " ; P(X ≤ " +
                          kText + ") : loi " + FormatSignificant(sum, 4, style) + " ; tirage " +
                          FormatSignificant(static_cast<long double>(count) / run.data->Summary.N,
                                            4, style));
        }
    }
    EXPECT_EQ(QuantileLine(*run49.data, "0,95", FrenchStyle()),
              "quantile 0,95 : k = 61 ; P(X ≤ 61) : loi 0,9591 ; tirage " +
                  FormatSignificant(run49.CountIn(0, 61) / 1000.0L, 4, FrenchStyle()));
    EXPECT_EQ(QuantileLine(*run49.data, "   ", CStyle()), "");
    EXPECT_NE(QuantileRefusal(FrenchStyle()).find("0,95"), std::string::npos);
}

TEST(Calculator, BoundsFollowThePlotWindowAndTheDrag) {
    const SeededRun run(49, 1000, 123456789);
    const auto span = BoundsSpan(*run.data);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->low, run.data->Summary.PlotLow);
    EXPECT_EQ(span->high, run.data->Summary.PlotHigh);
    const ValueSpan s{21, 84};
    struct Case {
        double a, b;
        std::optional<ValueSpan> range;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {41.6, 56.4, ValueSpan{42, 56}},   {56.4, 41.6, ValueSpan{42, 56}},  // dragged leftwards
        {-1e300, 30.2, ValueSpan{21, 30}}, {80, 1e9, ValueSpan{80, 84}},
        {49.2, 49.4, ValueSpan{49, 49}},   {inf, 40, std::nullopt},
        {std::nan(""), 40, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " to " << c.b);
        EXPECT_EQ(DraggedRange(c.a, c.b, s), c.range);
    }
    RunData none;
    EXPECT_FALSE(BoundsSpan(none));
}
