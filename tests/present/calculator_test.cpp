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
#include "present/catalogue.h"
#include "present/data_input.h"
#include "present/run.h"
#include "present_test_support.h"

using namespace velmarine;
using namespace velmarine::present;
using namespace velmarine::present::test;

namespace {
// The plot window of the seeded run at lambda 49, N 1000, seed 123456789.
constexpr ValueSpan kRunWindow{25, 76};
}  // namespace

// For each case the test rebuilds the expected figures on its own: the law as a sum of Term over
// the range, the count from the run's draws, then the whole line in both number styles.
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
        {1, 500, 7, 0, 0, "P(X = 0)"},
        {1, 500, 7, 2, 6, "P(2 ≤ X ≤ 6)"},
        {5000, 2000, 11, 4900, 5100, "P(4900 ≤ X ≤ 5100)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const SeededRun run(c.lambda, c.n, c.seed);
        // Putting the bounds in order here lets the case typed 56 to 42 expect the same sum and
        // event as 42 to 56.
        const std::int32_t first = std::min(c.from, c.to);
        const std::int32_t last = std::max(c.from, c.to);
        long double law = 0;
        for (std::int32_t k = first; k <= last; ++k) law += Term(k, c.lambda);
        const std::int64_t count = run.CountIn(first, last);

        const RangeFigures f = RangeOf(*run.data, c.from, c.to);
        // The tolerance is 1e-10 of the sum itself, so small and large probabilities are held to
        // the same number of digits.
        EXPECT_NEAR(f.law, law, law * 1e-10L);
        EXPECT_EQ(f.count, count);
        for (const NumberStyle& style : {CStyle(), FrenchStyle()}) {
            // The line gives the law to four significant digits, then the expected count (law
            // times N), then the drawn share (count over N), then the raw count and N.
            const std::string expected =
                std::string(c.event) + " : loi " + FormatSignificant(law, 4, style) + " (attendu " +
                FormatSignificant(law * c.n, 4, style) + ") ; tirage " +
                FormatSignificant(static_cast<long double>(count) / c.n, 4, style) + " (" +
                std::to_string(count) + " / " + std::to_string(c.n) + ")";
            EXPECT_EQ(RangeLine(f, style), expected);
            // No figure may print as nan, in either style.
            EXPECT_EQ(RangeLine(f, style).find("nan"), std::string::npos);
        }
    }
    // The README's example at lambda = 49: the law and the count it expects
    // to four digits.
    const SeededRun run(49, 1000, 123456789, ',');
    // At λ 49 the law over 42..56 rounds to 0,7165, and 1000 draws times it gives 716,5. Only this
    // prefix is compared, because the drawn share depends on the seeded run.
    const std::string example = "P(42 ≤ X ≤ 56) : loi 0,7165 (attendu 716,5) ; tirage ";
    EXPECT_EQ(RangeLine(RangeOf(*run.data, 42, 56), FrenchStyle()).substr(0, example.size()),
              example);
}

// A bound outside the plot window stays as typed: the line gives the law and
// the count of the whole range, then says which part the plot leaves out.
// The horse kicks (0 to 4 deaths, a plot window of 0 to 5) with "de" 2 and
// "à" 6 typed before the set was loaded, and ranges beyond either end of a
// run's window, as far as the integers go.
TEST(Calculator, RangeReachingOutsideThePlotWindow) {
    // The notes in the cases below are French texts.
    UseLanguage("fr");
    const auto kicks = std::make_unique<RunData>();
    LoadOnce(SampleOf(*ClassicSetById("chevaux")), FrenchStyle(), *kicks);
    // Every expected note and shaded span depends on these windows: 0..5 for chevaux and 25..76
    // for the run.
    ASSERT_EQ(kicks->Summary.PlotLow, 0);
    ASSERT_EQ(kicks->Summary.PlotHigh, 5);
    const SeededRun run(49, 1000, 123456789);
    ASSERT_EQ(run.data->Summary.PlotLow, kRunWindow.low);
    ASSERT_EQ(run.data->Summary.PlotHigh, kRunWindow.high);
    // The int32 extremes check that the event text, the shading and the figures still come out
    // right at the ends of the integers.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        bool kicks;  // else the run
        std::int32_t from, to;
        const char* event;
        std::optional<ValueSpan> shaded;
        const char* note;  // after the figures; "" inside the window
    };
    // A run note ends with the run's window, built here as " (25 à 76)".
    const std::string runWindow =
        " (" + std::to_string(kRunWindow.low) + " à " + std::to_string(kRunWindow.high) + ")";
    const Case cases[] = {
        {true, 2, 6, "P(2 ≤ X ≤ 6)", ValueSpan{2, 5}, " ; en partie hors du tracé (0 à 5)"},
        {true, 6, 2, "P(2 ≤ X ≤ 6)", ValueSpan{2, 5}, " ; en partie hors du tracé (0 à 5)"},
        {true, 0, 5, "P(0 ≤ X ≤ 5)", ValueSpan{0, 5}, ""},
        {true, 6, 9, "P(6 ≤ X ≤ 9)", std::nullopt, " ; hors du tracé (0 à 5)"},
        {true, -3, 1, "P(-3 ≤ X ≤ 1)", ValueSpan{0, 1}, " ; en partie hors du tracé (0 à 5)"},
        {false, 100, 120, "P(100 ≤ X ≤ 120)", std::nullopt, "hors du tracé"},
        {false, 40, 60000, "P(40 ≤ X ≤ 60000)", ValueSpan{40, kRunWindow.high},
         "en partie hors du tracé"},
        {false, kMin, kMax, "P(-2147483648 ≤ X ≤ 2147483647)", kRunWindow,
         "en partie hors du tracé"},
        {false, kMax, kMax, "P(X = 2147483647)", std::nullopt, "hors du tracé"},
        {false, kMin, -1, "P(-2147483648 ≤ X ≤ -1)", std::nullopt, "hors du tracé"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        const RunData& data = c.kicks ? *kicks : *run.data;
        // The law for the loaded set uses its mean 0,61, while the run uses its λ 49.
        const long double mean = c.kicks ? 0.61L : 49;
        // The law and the count over the whole typed range; past a few
        // hundred the terms are far below the digits shown.
        const std::int32_t first = std::max(std::min(c.from, c.to), 0);
        const std::int32_t last = std::min(std::max(c.from, c.to), 1000);
        long double law = 0;
        std::int64_t count = 0;
        for (std::int32_t k = first; k <= last; ++k) {
            law += Term(k, mean);
            count += data.Histogram[k];
        }
        const RangeFigures f = RangeOf(data, c.from, c.to);
        // The tolerance is absolute here because the clipped sum leaves out the terms beyond 1000.
        EXPECT_NEAR(f.law, law, 1e-12L);
        EXPECT_EQ(f.count, count);
        // shaded is the part of the range inside the plot window: 2..6 against 0..5 gives 2..5. It
        // is empty when the range misses the window.
        EXPECT_EQ(f.shaded, c.shaded);
        // Kick notes are written out whole. A run note gets " ; " in front and the run's window
        // after it, and an empty note stays empty.
        const std::string note =
            c.kicks || *c.note == 0 ? c.note : " ; " + std::string(c.note) + runWindow;
        const std::string line = RangeLine(f, FrenchStyle());
        EXPECT_EQ(line, std::string(c.event) + " : loi " +
                            FormatSignificant(law, 4, FrenchStyle()) + " (attendu " +
                            FormatSignificant(law * data.Summary.N, 4, FrenchStyle()) +
                            ") ; tirage " +
                            FormatSignificant(static_cast<long double>(count) / data.Summary.N, 4,
                                              FrenchStyle()) +
                            " (" + std::to_string(count) + " / " + std::to_string(data.Summary.N) +
                            ")" + note);
        EXPECT_EQ(line.find("nan"), std::string::npos);
    }
    // In English.
    UseLanguage("en");
    const std::string english = RangeLine(RangeOf(*kicks, 2, 6), CStyle());
    EXPECT_TRUE(english.ends_with("; partly outside the plot (0 to 5)")) << english;
    EXPECT_TRUE(
        RangeLine(RangeOf(*kicks, 7, 9), CStyle()).ends_with("; outside the plot (0 to 5)"));
    UseLanguage("fr");
}

// q is what the typed text should read as, and 0 marks a refusal. Accepted forms: a dot or a
// comma, blanks around the number, an exponent. Refused: 0, 1, anything outside, nan, inf, two
// separators, a plus sign, hex.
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
            // The quantile is the smallest k whose running sum of terms reaches q. k starts at -1
            // so that the first term added is Term(0).
            long double sum = 0;
            std::int32_t k = -1;
            while (sum < c.q) sum += Term(++k, c.lambda);
            // The drawn share covers the values 0..k.
            std::int64_t count = run.CountIn(0, k);
            const std::string kText = std::to_string(k);
            EXPECT_EQ(line,
                      "quantile " + FormatReal(c.q, style) + " : k = " + kText + " ; P(X ≤ " +
                          kText + ") : loi " + FormatSignificant(sum, 4, style) + " ; tirage " +
                          FormatSignificant(static_cast<long double>(count) / run.data->Summary.N,
                                            4, style));
        }
    }
    // A worked value: at λ 49, q 0,95 gives k 61, with P(X ≤ 61) rounding to 0,9591.
    EXPECT_EQ(QuantileLine(*run49.data, "0,95", FrenchStyle()),
              "quantile 0,95 : k = 61 ; P(X ≤ 61) : loi 0,9591 ; tirage " +
                  FormatSignificant(run49.CountIn(0, 61) / 1000.0L, 4, FrenchStyle()));
    // Blank text gives an empty line, not the refusal.
    EXPECT_EQ(QuantileLine(*run49.data, "   ", CStyle()), "");
    // The French refusal shows its example with a comma.
    EXPECT_NE(QuantileRefusal(FrenchStyle()).find("0,95"), std::string::npos);
}

TEST(Calculator, BoundsFollowThePlotWindowAndTheDrag) {
    const SeededRun run(49, 1000, 123456789);
    // BoundsSpan gives the run's plot window.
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
    // Drag ends are rounded to the nearest whole value and put in order, so 41.6 and 56.4 give
    // 42..56. They are held inside s: -1e300 becomes 21 and 1e9 becomes 84. An infinite or NaN end
    // gives no range.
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
    // A RunData with no run has no span.
    EXPECT_FALSE(BoundsSpan(none));
}
