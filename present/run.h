// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pieces of "Depart" (a run) and "Tracé" (a replot): drawing, finishing,
// which series get which points, and a whole run in one call (RunOnce) for
// faces without an event loop. RunDriver (run_driver.h) puts them in order
// and tells the face when to wait; a face never calls them in its own order.
//
// "Depart", as the driver performs it:
//   1. writes kBlankText into every box, in kAllBoxes order (Edit1..Edit14),
//      then into the shown seed;
//   2. reads the inputs (ReadSpinText or ClampInput, ParseSeed), takes a seed
//      from the clock when none was typed, and calls Draw;
//   3. shows SeedText(seed), clears the eight series and the lines under
//      Chart2's title;
//   4. tallies the values (or, for an animated run, takes them frame by frame);
//   5. calls FinishRun and writes FigureTexts into the boxes in kFillOrder,
//      RunSeconds being the time since step 1, then offers "Tracé";
//   6. when "Tracé auto" is "oui", plots as "Tracé" does below, without its
//      first clear, and writes PlotSeconds.
// "Tracé": clears the eight series and the lines, fills Chart1 with
// ValuePoints, then Chart2 and its lines from PlotTally, and writes the time
// it took into PlotSeconds. Loaded data (RunDriver::ShowData) takes steps 1,
// 3, 5 and 6 with the sample in place of a draw.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "present/chart_layout.h"
#include "present/names.h"
#include "present/number_text.h"

namespace velmarine::present {

// The order in which a run writes its figures into the boxes.
inline constexpr std::array<Box, 13> kFillOrder = {
    Box::Mean,       Box::RunSeconds, Box::Std,           Box::TheoStd,       Box::Min,
    Box::Max,        Box::Width,      Box::GeneratorLow,  Box::GeneratorHigh, Box::InWindowCount,
    Box::WindowHigh, Box::WindowLow,  Box::InWindowShare,
};

// Below this requested mean the tally is drawn as bars, from it as an area.
inline constexpr std::int32_t kBarsBelow = 5000;
// Below this requested mean the Poisson and normal counts are drawn as
// points, from it as lines.
inline constexpr std::int32_t kCurvePointsBelow = 50;

// The series that show the tally, the Poisson counts and the normal counts
// for a requested mean.
Series TallySeries(std::int32_t lambda);
Series PoissonSeries(std::int32_t lambda);
Series GaussSeries(std::int32_t lambda);

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
using Points = std::vector<Point>;

// What points span; nothing when there are none.
std::optional<Extent> ExtentOf(std::initializer_list<const Points*> points);

// Step 2 of "Depart": stores N and the seed in the run's summary, draws n
// values of mean lambda with that seed into run.SampleList and stores the
// draw's redraws (UrnRedraws). lambda and n must
// be in their ranges (kLambdaRange, kPointsRange).
void Draw(RunData& run, std::int32_t lambda, std::int32_t n, std::uint32_t seed);

// Step 5: the figures of the tallied run, stored in its summary for a replot.
RunFigures FinishRun(RunData& run, std::int32_t lambda);

// The figures of loaded data (LoadSample), stored in its summary as a run's
// are; the requested mean's place is taken by the data's mean, rounded (at
// least 1), which chooses the series as a run's λ does.
RunFigures FinishData(RunData& run);

// Chart1's points: (i, SampleList[i]) for i = 1..N of the stored summary.
Points ValuePoints(const RunData& run);

// Chart2's content for the stored run.
struct TallyPlot {
    Series tally = Series::TallyBars;
    Series poisson = Series::PoissonPoints;
    Series gauss = Series::GaussPoints;
    // Over the plot window PlotLow..PlotHigh (none when it is empty).
    Points tallyPoints, poissonPoints, gaussPoints;
    std::string fitLine;
    // Under the fit line, for loaded data only: the mean's estimate.
    std::string estimateLine;
};

// The frames of the two charts around what they hold.
ChartFrame ValuesFrameOf(const Points& values);
ChartFrame TallyFrameOf(const TallyPlot& plot);
// The same, its counts up to top.
ChartFrame TallyFrameOf(const TallyPlot& plot, double top);

// Computes the reference curves of the stored run into run.PoissonCurve and
// run.GaussCurve over the plot window, the normal counts scaled to pointsShown
// values (the window passes what its points box shows at that moment, which
// may differ from the run's N), and returns Chart2's points and the fit line.
TallyPlot PlotTally(RunData& run, std::int32_t pointsShown, const NumberStyle& style);
// The same points, curves computed into run's tables, for the run that
// summary s describes, without the fit line.
TallyPlot PlotTallyOf(RunData& run, const RunSummary& s, std::int32_t pointsShown,
                      StirlingTerms* terms = nullptr);

// What each of the eight series holds once the stored run is plotted; the
// series that a mean does not use hold no point.
PerSeries<Points> SeriesPoints(const Points& values, const TallyPlot& tally);

// A whole run, for faces without an event loop (the command line, the page).
struct RunRequest {
    std::int32_t lambda = 49;           // brought into kLambdaRange
    std::int32_t n = 1000;              // brought into kPointsRange
    std::optional<std::uint32_t> seed;  // none: a seed from the clock
    NumberStyle style;
    // Whether the result holds the series' points; the command line, which
    // prints the run's own tables, leaves them out (60000 values twice).
    bool keepSeries = true;
};

struct RunResult {
    std::int32_t lambda = 0;
    std::int32_t n = 0;
    std::uint32_t seed = 0;
    // Every box as the window leaves it after a run without "Tracé auto":
    // RunSeconds holds the measured time of the draw and the tally,
    // PlotSeconds kBlankText.
    PerBox<std::string> boxes;
    std::string seedText;
    // The fit line the plot shows, computed with or without a plot.
    std::string fitLine;
    // The estimate line under it, for loaded data.
    std::string estimateLine;
    // The points of each series once plotted, the normal counts scaled to N
    // (none when the request did not keep them).
    PerSeries<Points> series;
    RunFigures figures;
};

// Performs steps 1 to 5 and the plot's fill on run (TheRunData() in the
// overload without it), which then holds the run as the window's does.
RunResult RunOnce(const RunRequest& request, RunData& run);
RunResult RunOnce(const RunRequest& request);
// The same for a decimal separator alone (StyleForSeparator).
RunResult RunOnce(std::int32_t lambda, std::int32_t n, std::optional<std::uint32_t> seed,
                  char decimal);

struct DataSample;
// Loaded data shown in one call, as the data panel's "Appliquer" shows it
// (the boxes, the lines and the series once plotted), on run.
RunResult LoadOnce(const DataSample& sample, const NumberStyle& style, RunData& run);

}  // namespace velmarine::present
