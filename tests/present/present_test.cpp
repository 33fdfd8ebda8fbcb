// SPDX-License-Identifier: GPL-3.0-or-later
// The presentation layer without Qt: number texts, input rules, which series
// get which points, a whole run and the form table.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

#include "core/run_data.h"
#include "present/form.h"
#include "present/inputs.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"
#include "present/texts.h"

using namespace velmarine;
using namespace velmarine::present;

namespace {

// Counts newline characters, so a text whose every line ends in '\n' gives its number of lines.
std::size_t Lines(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += c == '\n';
    return count;
}

}  // namespace

TEST(NumberText, RealAndSignificantInBothStyles) {
    struct Row {
        double value;
        int digits;  // 0: FormatReal
        const char* c;
        const char* french;
    };
    // The halfway rule also shows on 0x1p-22, which is exactly 2.384185791015625e-07: its 15
    // digits end in 2 followed by a 5, and rounding away from zero gives ...563. With three
    // digits, 123456.7 becomes 123000 and 999.7 carries into 1000, both written without an
    // exponent.
    const Row rows[] = {
        {37.0, 0, "37", "37"},
        {60000.0, 0, "60000", "60000"},
        {49.125, 0, "49.125", "49,125"},
        {1.0 / 3.0, 0, "0.333333333333333", "0,333333333333333"},
        {7.0710678118654752, 0, "7.07106781186548", "7,07106781186548"},
        {0.0001, 0, "0.0001", "0,0001"},
        {1e-5, 0, "1e-05", "1E-05"},
        {2.5e-12, 0, "2.5e-12", "2,5E-12"},
        {999999999999999.0, 0, "999999999999999", "999999999999999"},
        {1e15, 0, "1e+15", "1E+15"},
        {1e300, 0, "1e+300", "1E+300"},
        {0.0, 0, "0", "0"},
        // Exactly halfway at the 16th digit: away from zero, as QLocale does.
        {8047791970491105.0, 0, "8.04779197049111e+15", "8,04779197049111E+15"},
        {0x1p-22, 0, "2.38418579101563e-07", "2,38418579101563E-07"},
        {9999999999999995.0, 0, "1e+16", "1E+16"},
        {41.7349, 3, "41.7", "41,7"},
        {0.5701, 3, "0.57", "0,57"},
        {47.2629118322848, 4, "47.26", "47,26"},
        {123456.7, 3, "123000", "123000"},
        {999.7, 3, "1000", "1000"},
        {3.21e-12, 3, "3.21e-12", "3,21E-12"},
        {2.0, 3, "2", "2"},
        {5e-324, 3, "4.94e-324", "4,94E-324"},  // the smallest subnormal, not "nan"
        {1e-310, 4, "1e-310", "1E-310"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.c);
        const auto text = [&](const NumberStyle& s) {
            return r.digits == 0 ? FormatReal(r.value, s) : FormatSignificant(r.value, r.digits, s);
        };
        // Each row is checked in all four styles, so the two ways of asking for a style must
        // agree.
        EXPECT_EQ(text(CStyle()), r.c);
        EXPECT_EQ(text(FrenchStyle()), r.french);
        EXPECT_EQ(text(StyleForSeparator(',')), r.french);
        EXPECT_EQ(text(StyleForSeparator('.')), r.c);
    }
    // Nothing that is not a number reads as one.
    EXPECT_EQ(FormatReal(std::numeric_limits<double>::quiet_NaN(), CStyle()), "nan");
    // Infinity keeps its sign, and neither NaN nor infinity is given a decimal mark.
    EXPECT_EQ(FormatSignificant(-std::numeric_limits<double>::infinity(), 3, CStyle()), "-inf");
}

TEST(NumberText, ComposedTexts) {
    EXPECT_EQ(FormatWidth(1523, 1789, FrenchStyle()), "1523 / 1789");
    EXPECT_EQ(FormatMilliseconds(12, FrenchStyle()), "0,012");
    EXPECT_EQ(FormatMilliseconds(0, CStyle()), "0");
    EXPECT_EQ(FormatMilliseconds(4294967295U, CStyle()), "4294967.295");
    PoissonFit fit;
    EXPECT_EQ(FitLine(fit, FrenchStyle()), "Poisson : χ² non calculable");
    fit.Computable = true;
    fit.ChiSquare = 41.73;
    fit.Ddl = 44;
    fit.P = 0.5702;
    EXPECT_EQ(FitLine(fit, FrenchStyle()), "Poisson : χ² = 41,7 ; ddl = 44 ; p = 0,57");
    EXPECT_EQ(FitLine(fit, CStyle()), "Poisson : χ² = 41.7 ; ddl = 44 ; p = 0.57");
    // ImageCaption takes no style: λ, N and the seed are whole numbers, the seed written in full
    // up to the largest unsigned 32-bit value.
    EXPECT_EQ(ImageCaption(49, 1000, 4294967295U), "λ = 49 ; N = 1000 ; graine 4294967295");
}

TEST(Inputs, SpinTextReadsAsTheWindowReadsIt) {
    struct Row {
        const char* text;
        std::int32_t points;  // in 2..60000
        std::int32_t lambda;  // in 1..50000
    };
    // Text that is not a whole number in plain digits reads as the range's minimum, and so does a
    // number below it: "1" gives 2 points but a mean of 1. A number above the maximum reads as the
    // maximum. Spaces around the digits and a leading '+' are allowed. A huge number is clamped to
    // the end of the range on its own side.
    const Row rows[] = {
        {"", 2, 1},
        {"   ", 2, 1},
        {"abc", 2, 1},
        {"12a", 2, 1},
        {"1.5", 2, 1},
        {"1", 2, 1},
        {"0", 2, 1},
        {"-5", 2, 1},
        {"+7", 7, 7},
        {" 49 ", 49, 49},
        {"1000", 1000, 1000},
        {"55000", 55000, 50000},
        {"99999", 60000, 50000},
        {"99999999999999999999999", 60000, 50000},
        {"-99999999999999999999999", 2, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ReadSpinText(r.text, kPointsRange), r.points);
        EXPECT_EQ(ReadSpinText(r.text, kLambdaRange), r.lambda);
    }
}

TEST(Inputs, SpinTextAcceptedAsTyped) {
    struct Row {
        const char* text;
        bool points;  // let into the points box, 2..60000
        bool lambda;  // let into the mean's box, 1..50000
    };
    // Acceptance is what may stay in the box while typing, not what reads as a valid value. Empty,
    // blank and below-minimum texts pass, because more digits may follow. A value above the
    // maximum is refused: 50001 fits the points box but not the mean's. Leading zeros count by
    // value, so 0060000 is 60000. A leading '+' passes, but any '-', a lone sign, a decimal mark
    // or a letter is refused.
    const Row rows[] = {
        {"", true, true},
        {"   ", true, true},
        {"0", true, true},  // below the minimum: the start of a longer number
        {"1", true, true},
        {"+7", true, true},
        {" 49 ", true, true},
        {"50000", true, true},
        {"50001", true, false},
        {"0060000", true, false},
        {"60000", true, false},
        {"60001", false, false},
        {"99999999999999999999999", false, false},
        {"-5", false, false},
        {"-", false, false},
        {"+", false, false},
        {"12a", false, false},
        {"1.5", false, false},
        {"1 2", false, false},
        {"x", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(SpinTextAcceptable(r.text, kPointsRange), r.points);
        EXPECT_EQ(SpinTextAcceptable(r.text, kLambdaRange), r.lambda);
    }
}

TEST(Inputs, SeedRules) {
    struct Row {
        const char* text;
        std::optional<std::uint32_t> seed;
        bool acceptable;  // let into the seed box
    };
    // ParseSeed gives no seed for blank text, the Unicode spaces in these rows included, and those
    // spaces are trimmed around digits. Only ASCII digits count. Ten digits pass even with leading
    // zeros, but eleven are refused even when the value would fit. 4294967296 is one past the
    // unsigned 32-bit range and is refused rather than wrapped.
    const Row rows[] = {
        {"", std::nullopt, true},
        {" \t ", std::nullopt, true},
        {"\u00a0\u202f\u3000", std::nullopt, true},
        {"0", 0U, true},
        {"123456789", 123456789U, true},
        {" 42 ", 42U, true},
        {"\u00a042\u2009", 42U, true},
        {"0000000042", 42U, true},
        {"4294967295", 4294967295U, true},
        {"4294967296", std::nullopt, false},
        {"00000000042", std::nullopt, false},  // eleven characters
        {"99999999999", std::nullopt, false},
        {"1 2", std::nullopt, false},
        {"-1", std::nullopt, false},
        {"+1", std::nullopt, false},
        {"1.5", std::nullopt, false},
        {"12ab3", std::nullopt, false},
        {"\uff11", std::nullopt, false},  // a full-width digit
        {"\xff", std::nullopt, false},    // not UTF-8
        {"4\xc3", std::nullopt, false},   // cut inside a character
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ParseSeed(r.text), r.seed);
        EXPECT_EQ(SeedTextAcceptable(r.text), r.acceptable);
    }
}

TEST(Series, ThresholdsPickTheSeries) {
    struct Row {
        std::int32_t lambda;
        Series tally, poisson, gauss;
    };
    // The rows sit on each side of the two thresholds. Below a mean of 50 the Poisson and Gauss
    // series are drawn as points, and from 50 up they are lines. The tally is drawn as bars below
    // 5000 and as an area from 5000.
    const Row rows[] = {
        {1, Series::TallyBars, Series::PoissonPoints, Series::GaussPoints},
        {49, Series::TallyBars, Series::PoissonPoints, Series::GaussPoints},
        {50, Series::TallyBars, Series::PoissonLine, Series::GaussLine},
        {4999, Series::TallyBars, Series::PoissonLine, Series::GaussLine},
        {5000, Series::TallyArea, Series::PoissonLine, Series::GaussLine},
        {50000, Series::TallyArea, Series::PoissonLine, Series::GaussLine},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.lambda);
        EXPECT_EQ(TallySeries(r.lambda), r.tally);
        EXPECT_EQ(PoissonSeries(r.lambda), r.poisson);
        EXPECT_EQ(GaussSeries(r.lambda), r.gauss);
    }
}

TEST(Names, ObjectNamesKeepTheirNumbers) {
    EXPECT_EQ(ObjectName(Box::InWindowCount), "Edit1");
    EXPECT_EQ(ObjectName(Box::PlotSeconds), "Edit14");
    EXPECT_EQ(ObjectName(Series::Values), "Series1");
    EXPECT_EQ(ObjectName(Series::PoissonLine), "Series7");
    // The loop fails at the first index where a box's number and its place in the form's table
    // stop following kAllBoxes.
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        EXPECT_EQ(Number(kAllBoxes[i]), static_cast<int>(i) + 1);
        // The form's table lists the boxes in the same order.
        EXPECT_EQ(form::kBoxes[i].box, kAllBoxes[i]);
    }
    for (std::size_t i = 0; i < kSeriesCount; ++i)
        EXPECT_EQ(Number(kAllSeries[i]), static_cast<int>(i) + 1);
}

TEST(Names, BoxKeysNameEachBoxOnce) {
    EXPECT_EQ(BoxKey(Box::Mean), "Mean");
    EXPECT_EQ(BoxKey(Box::RunSeconds), "RunSeconds");
    EXPECT_EQ(BoxKey(Box::PlotSeconds), "PlotSeconds");
    // The streamed index points to the box with an empty key; the inner loop checks each pair of
    // boxes only once.
    for (std::size_t i = 0; i < kBoxCount; ++i) {
        EXPECT_FALSE(BoxKey(kAllBoxes[i]).empty()) << i;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(BoxKey(kAllBoxes[i]), BoxKey(kAllBoxes[j]));
    }
}

// One run of each look, on a record of its own.
class WholeRun : public ::testing::TestWithParam<std::int32_t> {
protected:
    // One RunData is made on the first call and is never freed, so every parameter's run writes
    // over the same record, which stays alive after the suite ends.
    static RunData& Record() {
        static RunData* run = new RunData;
        return *run;
    }
};

TEST_P(WholeRun, FillsEveryBoxAndOnlyItsSeries) {
    const std::int32_t lambda = GetParam();
    RunRequest request;
    request.lambda = lambda;
    request.n = 2000;
    request.seed = 123456789U;
    request.style = FrenchStyle();
    RunData& run = Record();
    // RunOnce fills the record and returns the texts and points drawn from it, so both are checked
    // below.
    const RunResult r = RunOnce(request, run);

    EXPECT_EQ(r.seedText, "123456789");
    EXPECT_EQ(run.Summary.Seed, 123456789U);
    EXPECT_EQ(run.Summary.N, 2000);
    EXPECT_EQ(run.Summary.Lambda, lambda);
    const PerBox<std::string> texts = FigureTexts(r.figures, request.style);
    // Every box in kFillOrder but RunSeconds must be exactly FigureTexts of the returned figures
    // in the request's style. RunSeconds holds a time that changes between runs, so it is only
    // required to be non-empty and free of the C style's '.'.
    for (const Box box : kFillOrder) {
        if (box == Box::RunSeconds) continue;
        EXPECT_EQ(r.boxes[box], texts[box]) << ObjectName(box);
    }
    EXPECT_FALSE(r.boxes[Box::RunSeconds].empty());
    EXPECT_EQ(r.boxes[Box::RunSeconds].find('.'), std::string::npos);
    // RunOnce leaves the plotting time blank.
    EXPECT_EQ(r.boxes[Box::PlotSeconds], kBlankText);
    EXPECT_TRUE(r.fitLine.starts_with("Poisson : χ²"));

    // The plotted window counts PlotLow and PlotHigh themselves: from 30 to 70 it would hold 41
    // values.
    const std::size_t window = static_cast<std::size_t>(r.figures.PlotHigh - r.figures.PlotLow + 1);
    for (const Series s : kAllSeries) {
        SCOPED_TRACE(ObjectName(s));
        std::size_t expected = 0;
        if (s == Series::Values) expected = 2000;
        // Values always holds the 2000 draws. Each of the three series picked by the mean holds
        // one point per value in the window, and every other series must be empty, so a series
        // from another look cannot be left filled.
        if (s == TallySeries(lambda) || s == PoissonSeries(lambda) || s == GaussSeries(lambda))
            expected = window;
        EXPECT_EQ(r.series[s].size(), expected);
    }
    const Points& values = r.series[Series::Values];
    // SampleList starts at index 1: point x = 1 is draw 1, and x = 2000 is the last draw.
    EXPECT_EQ(values.front(), (Point{1, double(run.SampleList[1])}));
    EXPECT_EQ(values.back(), (Point{2000, double(run.SampleList[2000])}));
    const Points& tally = r.series[TallySeries(lambda)];
    EXPECT_EQ(tally.front().x, r.figures.PlotLow);
    // Histogram is indexed by value, so the tally's first point is at x = PlotLow with the count
    // of that value.
    EXPECT_EQ(tally.front().y, run.Histogram[r.figures.PlotLow]);
    const Points& gauss = r.series[GaussSeries(lambda)];
    // GaussCurve's entries are cast to double, the type of a point's y.
    EXPECT_EQ(gauss.back().y, static_cast<double>(run.GaussCurve[r.figures.PlotHigh]));

    // The data texts and the tips read the same record.
    EXPECT_EQ(Lines(ValuesDataText(run)), 2001U);
    // Each data text has one line more than its rows: 2000 draws give 2001 lines, and the tally
    // has window + 1.
    EXPECT_EQ(Lines(TallyDataText(run, request.style)), window + 1);
    // ValueTip rounds x to the nearest draw: 0.6 gives draw 1 and 2000.4 gives draw 2000. 2000.5
    // rounds to 2001, past the last draw, so the tip is empty, as it is for 1e300 and NaN.
    EXPECT_EQ(ValueTip(run, 0.6), "tirage 1\nvaleur " + std::to_string(run.SampleList[1]));
    EXPECT_EQ(ValueTip(run, 2000.4), "tirage 2000\nvaleur " + std::to_string(run.SampleList[2000]));
    EXPECT_EQ(ValueTip(run, 2000.5), "");
    EXPECT_EQ(ValueTip(run, 1e300), "");
    EXPECT_EQ(ValueTip(run, std::nan("")), "");
    EXPECT_TRUE(TallyTip(run, r.figures.PlotLow, request.style).starts_with("valeur "));
    // A tally tip exists only for values from PlotLow to PlotHigh.
    EXPECT_EQ(TallyTip(run, r.figures.PlotLow - 1, request.style), "");
    EXPECT_EQ(TallyTip(run, r.figures.PlotHigh + 1, request.style), "");

    // The same seed replays the run.
    const RunResult again = RunOnce(request, run);
    for (const Box box : kAllBoxes) {
        if (box == Box::RunSeconds) continue;
        EXPECT_EQ(again.boxes[box], r.boxes[box]);
    }
    EXPECT_EQ(again.series[Series::Values], values);
    EXPECT_EQ(again.fitLine, r.fitLine);
}

// The means sit on each side of the thresholds 50 and 5000, with 50000 as the top of the mean's
// range.
INSTANTIATE_TEST_SUITE_P(Looks, WholeRun, ::testing::Values(3, 49, 50, 5000, 50000));

TEST(WholeRunInputs, OutOfRangeInputsAreClamped) {
    RunData* run = new RunData;
    RunRequest request;
    request.lambda = 0;
    request.n = 100000;
    request.seed = 1U;
    // Out-of-range inputs are clamped before the run: a mean of 0 becomes 1 and 100000 draws
    // become 60000. The record's Summary.N holds the clamped count.
    const RunResult r = RunOnce(request, *run);
    EXPECT_EQ(r.lambda, 1);
    EXPECT_EQ(r.n, 60000);
    EXPECT_EQ(run->Summary.N, 60000);
    delete run;
}

TEST(Form, TableAndItsJson) {
    EXPECT_EQ(form::LabelText(Box::Mean), "moyenne experimentale");
    EXPECT_EQ(form::AccessibleName(Box::GeneratorLow), "Bornes du générateur de nb aléa.. (mini)");
    EXPECT_EQ(form::AccessibleName(Box::Std), "ect exp");
    // The points box's upper limit is kValueLast, not kPointsRange.maximum, while its minimum
    // comes from kPointsRange.
    EXPECT_EQ(form::kSpinEdit1.maximum, kValueLast);
    EXPECT_EQ(form::kSpinEdit1.minimum, kPointsRange.minimum);
    EXPECT_EQ(form::kSpinEdit2.maximum, kLambdaRange.maximum);

    const std::string json = form::FormJson();
    // Balanced brackets outside strings, and every control by its name.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') ++i;
            if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') ++depth;
        if (c == '}' || c == ']') --depth;
        ASSERT_GE(depth, 0) << i;
        EXPECT_FALSE(depth == 0 && i + 1 < json.size()) << i;
    }
    EXPECT_EQ(depth, 0);
    // Each name is searched with its quotes, so "Edit1" cannot match inside "Edit14".
    for (const char* name :
         {"\"Edit1\"", "\"Edit14\"", "\"SpinEdit1\"", "\"SpinEdit2\"", "\"Button1Depart\"",
          "\"Button2Fin\"", "\"Button3Trace\"", "\"RadioGroup1\"", "\"SeedInput\"", "\"SeedShown\"",
          "\"Chart1\"", "\"Chart2\"", "\"Series7\"", "\"RangeFrom\"", "\"RangeTo\"",
          "\"QuantileInput\"", "\"tip\":\"Nombre de valeurs à tirer, de 2 à 60000\"",
          "\"accessibleName\":\"Bornes "
          "autorisées du tracé (maxi)\""})
        EXPECT_NE(json.find(name), std::string::npos) << name;
    // The page finds the boxes by their keys.
    for (const char* key : {"\"key\":\"RunSeconds\"", "\"key\":\"PlotSeconds\""})
        EXPECT_NE(json.find(key), std::string::npos) << key;
}
