// SPDX-License-Identifier: GPL-3.0-or-later
// The binomial's limit on the tally chart, without Qt.

#include "present/binomial.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "core/binomial_limit.h"
#include "present/catalogue.h"
#include "present/data_input.h"
#include "present/plot_window.h"
#include "present/texts.h"
#include "present_test_support.h"

using namespace velmarine;
using namespace velmarine::present;
using namespace velmarine::present::test;

// Each case fixes λ and n, and the decimal separator picks the number style. The p in the expected
// line is λ/n, so λ 4 with n 100 gives 0,04, and λ 4 with n 7 gives 0,5714.
TEST(Binomial, LineInEachStyle) {
    struct Case {
        std::int32_t lambda, n;
        char decimal;
        const char* line;
    };
    const Case cases[] = {
        {4, 100, ',', "B(100 ; 0,04) : écart total 0,01024 (borne 0,03927)"},
        {4, 100, '.', "B(100 ; 0.04) : écart total 0.01024 (borne 0.03927)"},
        // p to four digits; n = λ gives p = 1 and Y = λ surely.
        {4, 7, ',', "B(7 ; 0,5714) : écart total 0,2023 (borne 0,561)"},
        {1, 1, ',', "B(1 ; 1) : écart total 0,6321 (borne 0,6321)"},
        {1, 1000000000, ',', "B(1000000000 ; 1E-09) : écart total 2,759E-10 (borne 6,321E-10)"},
    };
    // The first two cases differ only in the separator, so the style changes the decimal mark and
    // nothing else in the line.
    for (const Case& c : cases)
        EXPECT_EQ(BinomialLine(BinomialOf(c.lambda, c.n), StyleForSeparator(c.decimal)), c.line);
}

// ReadBinomialN turns blank text into no n, which switches the overlay off. Text that is not a
// positive whole number falls back to λ. A number below λ is raised to λ, so "3" with λ 4 gives 4,
// and a number above 1000000000 is held there.
TEST(Binomial, TheBoxRaisesBelowLambdaAndIsOffWhenEmpty) {
    struct Case {
        const char* text;
        std::int32_t lambda;
        std::optional<std::int32_t> n;
    };
    const Case cases[] = {
        {"", 49, std::nullopt},
        {"  ", 49, std::nullopt},
        {"100", 4, 100},
        {" 100 ", 4, 100},
        {"3", 4, 4},
        {"0", 49, 49},
        {"-5", 49, 49},
        {"abc", 49, 49},
        {"1000000000", 50000, 1000000000},
        {"99999999999", 1, 1000000000},
        {"50000", 50000, 50000},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadBinomialN(c.text, c.lambda), c.n) << c.text;
    // BinomialTextAcceptable is stricter than ReadBinomialN. It accepts empty text and digits up
    // to 1000000000, and refuses a sign, an exponent or anything above that cap.
    EXPECT_TRUE(BinomialTextAcceptable(""));
    EXPECT_TRUE(BinomialTextAcceptable("1000000000"));
    EXPECT_FALSE(BinomialTextAcceptable("1000000001"));
    EXPECT_FALSE(BinomialTextAcceptable("-3"));
    EXPECT_FALSE(BinomialTextAcceptable("1e9"));
}

TEST(Binomial, OverlayOverThePlotWindowAndInTheCopiedData) {
    // A seeded run at λ 4 with 1000 draws; its plot window decides how many points each overlay
    // has.
    const SeededRun run(4, 1000, 123456789, ',');
    const RunData& data = *run.data;
    const ValueSpan window = *PlotWindowOf(data.Summary);

    // Blank text gives no overlay, and so does a RunData holding no run, even with a usable n.
    EXPECT_FALSE(BinomialOverlayOf(data, std::string_view(" "), FrenchStyle()));
    RunData empty;
    EXPECT_FALSE(BinomialOverlayOf(empty, std::string_view("100"), FrenchStyle()));

    // Below λ the overlay takes λ, as the box shows it once left.
    const std::optional<BinomialOverlay> low =
        BinomialOverlayOf(data, std::string_view("2"), FrenchStyle());
    // "2" is below λ 4, so the overlay's n is 4, as ReadBinomialN would give.
    ASSERT_TRUE(low);
    EXPECT_EQ(low->figures.n, 4);

    const std::optional<BinomialOverlay> o =
        BinomialOverlayOf(data, std::string_view("100"), FrenchStyle());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->line, "B(100 ; 0,04) : écart total 0,01024 (borne 0,03927)");
    // There is one point per whole value of the plot window, with x running up from window.low.
    ASSERT_EQ(o->points.size(), static_cast<std::size_t>(window.high - window.low + 1));
    double highest = 0;
    for (std::size_t i = 0; i < o->points.size(); ++i) {
        const std::int32_t k = window.low + static_cast<std::int32_t>(i);
        EXPECT_EQ(o->points[i].x, k);
        // Each y is an expected count: the 1000 draws times the binomial probability of k for n
        // 100 and λ 4.
        EXPECT_DOUBLE_EQ(o->points[i].y, 1000 * static_cast<double>(BinomialPmf(k, 100, 4)));
        highest = std::max(highest, o->points[i].y);
    }
    // top must clear the highest point, so the overlay fits inside the chart's frame.
    EXPECT_GE(o->top, highest);

    // The copied data: a last column, the counts to six digits.
    const std::string text = TallyDataText(data, FrenchStyle(), &o->points);
    EXPECT_NE(text.find("valeur\ttirages\tPoisson\tGauss\tBinomiale\n"), std::string::npos);
    // The leading newline and the trailing tab tie the search to the row for value 4, so a 4
    // inside another row's figures is not matched.
    const std::string row = "\n4\t" + std::to_string(data.Histogram[4]) + "\t";
    const std::size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos);
    // This is that row without its leading newline, cut at the next newline.
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    // The last tab-separated field is the binomial column, written as BinomialCountText writes the
    // overlay's point for 4, found at index 4 minus window.low.
    EXPECT_EQ(
        line.substr(line.rfind('\t') + 1),
        BinomialCountText(o->points[static_cast<std::size_t>(4 - window.low)].y, FrenchStyle()));
    // Six significant digits with the French comma: 199.3379188 becomes 199,338.
    EXPECT_EQ(BinomialCountText(199.3379188, FrenchStyle()), "199,338");
    // Without the points argument, the header has no binomial column.
    EXPECT_EQ(TallyDataText(data, FrenchStyle()).find("Binomiale"), std::string::npos);
}

// Loaded data: B(n, λ̂/n) against P(λ̂), the law Chart2 fits, λ̂ a real; the
// box's n raised to the first whole number at or above λ̂; data that is all
// 0 says why it has no overlay.
TEST(Binomial, LoadedDataTendsToThePoissonLawOfItsMean) {
    // The expected lines are French, the λ̂ = 0 sentence included.
    UseLanguage("fr");
    struct Case {
        const char* data;  // a classic set's id, or a frequency table
        const char* text;  // the box
        std::int32_t n;
        const char* line;
    };
    const Case cases[] = {
        {"chevaux", "100", 100, "B(100 ; 0,0061) : écart total 0,001444 (borne 0,002786)"},
        {"chevaux", "0", 1, "B(1 ; 0,61) : écart total 0,2786 (borne 0,2786)"},
        {"particules", "2", 4, "B(4 ; 0,9679) : écart total 0,6826 (borne 0,9477)"},
        {"particules", "1000000000", 1000000000,
         "B(1000000000 ; 3,872E-09) : écart total 9,668E-10 (borne 3,791E-09)"},
        {"0;20", "50", 50,
         "λ̂ = 0 : toutes les valeurs valent 0, et B(n ; 0) comme P(0) ne donnent que 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.data << " n " << c.text);
        const ClassicSet* set = ClassicSetById(c.data);
        const DataSample sample = set ? SampleOf(*set) : *ParseDataInput(c.data).sample;
        auto run = std::make_unique<RunData>();
        LoadOnce(sample, FrenchStyle(), *run);
        const RunSummary& s = run->Summary;
        ASSERT_TRUE(IsLoaded(s));
        // The summary overload raises n to the first whole number at or above the real mean. With
        // chevaux's mean 0,61, "0" gives 1; for particules, "2" gives 4.
        EXPECT_EQ(ReadBinomialN(c.text, s), c.n);
        const std::optional<BinomialOverlay> o =
            BinomialOverlayOf(*run, std::string_view(c.text), FrenchStyle());
        ASSERT_TRUE(o);
        EXPECT_EQ(o->figures.n, c.n);
        EXPECT_EQ(o->line, c.line);
        // Data that is all 0 still gets an overlay carrying its n and its explanatory line, but
        // with no points.
        if (!(s.Mean > 0)) {
            EXPECT_TRUE(o->points.empty());
            continue;
        }
        // λ is the mean itself, not rounded to a whole number.
        EXPECT_EQ(o->figures.lambda, s.Mean);
        const ValueSpan window = *PlotWindowOf(s);
        ASSERT_EQ(o->points.size(), static_cast<std::size_t>(window.high - window.low + 1));
        // Here y is compared exactly with N times the probability, taken at the real mean.
        for (const Point& p : o->points)
            EXPECT_EQ(p.y, static_cast<double>(
                               s.N * BinomialPmf(static_cast<std::int32_t>(p.x), c.n, s.Mean)));
        // Only the first point is checked against top.
        EXPECT_GE(o->top, o->points.front().y);
        // The distance falls under its bound.
        EXPECT_LE(o->figures.distance, o->figures.bound);
    }
    RunData none;
    // A RunData that was never loaded yields no n.
    EXPECT_EQ(ReadBinomialN("100", none.Summary), std::nullopt);
}
