// SPDX-License-Identifier: GPL-3.0-or-later
// Which series get which points, and a whole run.

#include "present/run.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

#include "core/run_data.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/texts.h"

using namespace velmarine;
using namespace velmarine::present;

namespace {

// Counts newline characters, so a text that ends each of its lines with '\n' gives its number of
// lines.
std::size_t Lines(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) count += c == '\n';
    return count;
}

}  // namespace

// The rows sit on both sides of each threshold: 49 and 50 switch Poisson and Gauss from points to
// lines, and 4999 and 5000 switch the tally from bars to an area.
TEST(Series, ThresholdsPickTheSeries) {
    struct Row {
        std::int32_t lambda;
        Series tally, poisson, gauss;
    };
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

// One run of each look, on a record of its own.
class WholeRun : public ::testing::TestWithParam<std::int32_t> {
protected:
    // One RunData, allocated on the first call and handed to every lambda of the suite, so each
    // run writes over the record of the one before.
    static RunData& Record() {
        static RunData* run = new RunData;
        return *run;
    }
};

TEST_P(WholeRun, FillsEveryBoxAndOnlyItsSeries) {
    const std::int32_t lambda = GetParam();
    RunRequest request;
    request.lambda = lambda;
    // With 2000 draws, the Values series and the values data text have a known size.
    request.n = 2000;
    request.seed = 123456789U;
    request.style = FrenchStyle();
    RunData& run = Record();
    const RunResult r = RunOnce(request, run);

    EXPECT_EQ(r.seedText, "123456789");
    EXPECT_EQ(run.Summary.Seed, 123456789U);
    EXPECT_EQ(run.Summary.N, 2000);
    EXPECT_EQ(run.Summary.Lambda, lambda);
    const PerBox<std::string> texts = FigureTexts(r.figures, request.style);
    for (const Box box : kFillOrder) {
        // RunSeconds is a measured duration, so it is checked apart: it must be written, and in
        // the French style it carries no '.'.
        if (box == Box::RunSeconds) continue;
        EXPECT_EQ(r.boxes[box], texts[box]) << ObjectName(box);
    }
    EXPECT_FALSE(r.boxes[Box::RunSeconds].empty());
    EXPECT_EQ(r.boxes[Box::RunSeconds].find('.'), std::string::npos);
    EXPECT_EQ(r.boxes[Box::PlotSeconds], kBlankText);
    EXPECT_TRUE(r.fitLine.starts_with("Poisson : χ²"));

    // The plot window counts both its ends: PlotLow 30 and PlotHigh 70 would give 41 values, one
    // point each.
    const std::size_t window = static_cast<std::size_t>(r.figures.PlotHigh - r.figures.PlotLow + 1);
    // Every series stays empty except Values, with one point per draw, and the three series that
    // this lambda's thresholds pick, each with one point per window value.
    for (const Series s : kAllSeries) {
        SCOPED_TRACE(ObjectName(s));
        std::size_t expected = 0;
        if (s == Series::Values) expected = 2000;
        if (s == TallySeries(lambda) || s == PoissonSeries(lambda) || s == GaussSeries(lambda))
            expected = window;
        EXPECT_EQ(r.series[s].size(), expected);
    }
    const Points& values = r.series[Series::Values];
    // Values points take the draw's rank as x, and SampleList is indexed from 1 to N.
    EXPECT_EQ(values.front(), (Point{1, double(run.SampleList[1])}));
    EXPECT_EQ(values.back(), (Point{2000, double(run.SampleList[2000])}));
    const Points& tally = r.series[TallySeries(lambda)];
    EXPECT_EQ(tally.front().x, r.figures.PlotLow);
    EXPECT_EQ(tally.front().y, run.Histogram[r.figures.PlotLow]);
    const Points& gauss = r.series[GaussSeries(lambda)];
    EXPECT_EQ(gauss.back().y, static_cast<double>(run.GaussCurve[r.figures.PlotHigh]));

    // The data texts and the tips read the same record.
    // Each copy starts with the pictures' caption line, which names the run.
    const std::string caption =
        "λ = " + std::to_string(lambda) + " ; N = 2000 ; graine 123456789\n";
    for (const std::string& copy : {ValuesDataText(run), TallyDataText(run, request.style)})
        EXPECT_TRUE(copy.starts_with(caption)) << copy.substr(0, 80);
    // One line per draw plus two more, the caption line and one header line.
    EXPECT_EQ(Lines(ValuesDataText(run)), 2002U);
    EXPECT_EQ(Lines(TallyDataText(run, request.style)), window + 2);
    // The key is rounded to the nearest rank: 0.6 gives 1 and 2000.4 gives 2000, while 2000.5
    // rounds past N, so the tip is empty, as it is for a huge key or NaN.
    EXPECT_EQ(ValueTip(run, 0.6), "tirage 1\nvaleur " + std::to_string(run.SampleList[1]));
    EXPECT_EQ(ValueTip(run, 2000.4), "tirage 2000\nvaleur " + std::to_string(run.SampleList[2000]));
    EXPECT_EQ(ValueTip(run, 2000.5), "");
    EXPECT_EQ(ValueTip(run, 1e300), "");
    EXPECT_EQ(ValueTip(run, std::nan("")), "");
    EXPECT_TRUE(TallyTip(run, r.figures.PlotLow, request.style).starts_with("valeur "));
    // A tally tip exists only for values inside the plot window, so one step past either end is
    // empty.
    EXPECT_EQ(TallyTip(run, r.figures.PlotLow - 1, request.style), "");
    EXPECT_EQ(TallyTip(run, r.figures.PlotHigh + 1, request.style), "");

    // The same seed replays the run.
    const RunResult again = RunOnce(request, run);
    // Same request and same seed on the same record: every box except the duration, the Values
    // points and the fit line must come out identical.
    for (const Box box : kAllBoxes) {
        if (box == Box::RunSeconds) continue;
        EXPECT_EQ(again.boxes[box], r.boxes[box]);
    }
    EXPECT_EQ(again.series[Series::Values], values);
    EXPECT_EQ(again.fitLine, r.fitLine);
}

// One lambda per look: 3 and 49 give points with bars, 50 gives lines with bars, and 5000 and
// 50000 give lines with an area.
INSTANTIATE_TEST_SUITE_P(Looks, WholeRun, ::testing::Values(3, 49, 50, 5000, 50000));

// Lambda 0 is raised to 1 and N 100000 is cut to 60000, both in the result and in the record's
// summary.
TEST(WholeRunInputs, OutOfRangeInputsAreClamped) {
    RunData* run = new RunData;
    RunRequest request;
    request.lambda = 0;
    request.n = 100000;
    request.seed = 1U;
    const RunResult r = RunOnce(request, *run);
    EXPECT_EQ(r.lambda, 1);
    EXPECT_EQ(r.n, 60000);
    EXPECT_EQ(run->Summary.N, 60000);
    delete run;
}
