// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/run.h"

#include <algorithm>

#include "core/poisson_fit.h"
#include "core/reference_curves.h"
#include "core/urn_sampler.h"
#include "present/data_input.h"
#include "present/inputs.h"
#include "present/plot_window.h"
#include "present/texts.h"

namespace velmarine::present {

// Bars below kBarsBelow, an area from it on: λ = 4999 gives TallyBars, λ = 5000 gives TallyArea.
Series TallySeries(std::int32_t lambda) {
    return lambda < kBarsBelow ? Series::TallyBars : Series::TallyArea;
}

// Points below kCurvePointsBelow, a line from it on: λ = 49 gives PoissonPoints, λ = 50 gives
// PoissonLine.
Series PoissonSeries(std::int32_t lambda) {
    return lambda < kCurvePointsBelow ? Series::PoissonPoints : Series::PoissonLine;
}

Series GaussSeries(std::int32_t lambda) {
    return lambda < kCurvePointsBelow ? Series::GaussPoints : Series::GaussLine;
}

// Empty lists are skipped. The first non-empty list's front seeds all four bounds, and each later
// list only widens them. The result is nullopt when every list is empty or none is given.
std::optional<Extent> ExtentOf(std::initializer_list<const Points*> points) {
    // The bounds are kept in locals, and each list is scanned in a loop of
    // its own without a test for the first point: Chart1's 60000 points
    // take a few instructions each. std::min(p, bound) keeps the bound's
    // register as the result (a tie gives the point, the same number).
    bool any = false;
    Extent e{};
    for (const Points* list : points) {
        if (list->empty()) continue;
        if (!any) {
            const Point& p = list->front();
            e = Extent{p.x, p.x, p.y, p.y};
            any = true;
        }
        double keyLow = e.keyLow, keyHigh = e.keyHigh;
        double valueLow = e.valueLow, valueHigh = e.valueHigh;
        for (const Point& p : *list) {
            keyLow = std::min(p.x, keyLow);
            keyHigh = std::max(p.x, keyHigh);
            valueLow = std::min(p.y, valueLow);
            valueHigh = std::max(p.y, valueHigh);
        }
        // Written back after each list so that the next list starts from the widened bounds.
        e = Extent{keyLow, keyHigh, valueLow, valueHigh};
    }
    if (!any) return std::nullopt;
    return e;
}

// No values gives ValuesFrame an empty extent.
ChartFrame ValuesFrameOf(const Points& values) { return ValuesFrame(ExtentOf({&values})); }

namespace {
// Spans the tally and both reference curves together, so the frame holds whichever of the three
// reaches highest.
std::optional<Extent> TallyExtent(const TallyPlot& plot) {
    return ExtentOf({&plot.tallyPoints, &plot.poissonPoints, &plot.gaussPoints});
}
}  // namespace

ChartFrame TallyFrameOf(const TallyPlot& plot) { return TallyFrame(TallyExtent(plot)); }

ChartFrame TallyFrameOf(const TallyPlot& plot, double top) {
    return TallyFrame(TallyExtent(plot), top);
}

// Marks the summary as drawn and clears its name, so a draw that follows loaded data keeps nothing
// of that data.
void Draw(RunData& run, std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    run.Summary.N = n;
    run.Summary.Seed = seed;
    run.Summary.From = RunSummary::Source::Drawn;
    run.Summary.Name.clear();
    // TirageUrne writes the values into SampleList; only its redraw count is kept from its result.
    run.Summary.UrnRedraws = TirageUrne(lambda, n, run.SampleList, seed).redraws;
}

RunFigures FinishRun(RunData& run, std::int32_t lambda) {
    // Reads Histogram as it stands, so the tally of step 4 must already have filled it from
    // SampleList.
    const RunFigures f = ComputeRunFigures(run.SampleList, run.Summary.N, lambda, run.Histogram);
    StoreSummary(f, lambda, run.Summary);
    return f;
}

RunFigures FinishData(RunData& run) {
    const RunFigures f = DataFigures(run.Histogram, run.Summary.N);
    // The data's rounded mean stands for λ; a mean that rounds below 1 is taken as 1, so the
    // series choice always gets a positive mean.
    StoreSummary(f, std::max(1, Round(f.Mean)), run.Summary);
    return f;
}

Points ValuePoints(const RunData& run) {
    // A negative last rank sizes the vector to zero, and the loop below then does not run.
    const std::int32_t last = LastRankOf(run.Summary);
    // Sized first and then written in place: a loop without push_back's test
    // of the capacity at each of the 60000 points.
    Points points(static_cast<std::size_t>(std::max(last, 0)));
    Point* out = points.data();
    // SampleList counts ranks from 1, so point i − 1 holds rank i.
    for (std::int32_t i = 1; i <= last; ++i) out[i - 1] = {double(i), double(run.SampleList[i])};
    return points;
}

TallyPlot PlotTallyOf(RunData& run, const RunSummary& s, std::int32_t pointsShown,
                      StirlingTerms* terms) {
    TallyPlot plot;
    plot.tally = TallySeries(s.Lambda);
    plot.poisson = PoissonSeries(s.Lambda);
    plot.gauss = GaussSeries(s.Lambda);

    // The curves are filled before the window is read, because the loop below indexes PoissonCurve
    // and GaussCurve over that window.
    ComputeReferenceCurves(s, pointsShown, run.PoissonCurve, run.GaussCurve, terms);
    const std::optional<ValueSpan> window = PlotWindowOf(s);
    // With no window, low 0 and high −1 give a count of 0, and the loop adds no point.
    const std::int32_t low = window ? window->low : 0;
    const std::int32_t high = window ? window->high : -1;
    const std::size_t count = static_cast<std::size_t>(high - low + 1);
    for (Points* points : {&plot.tallyPoints, &plot.poissonPoints, &plot.gaussPoints})
        points->reserve(count);
    for (std::int32_t k = low; k <= high; ++k) {
        const double x = k;
        plot.tallyPoints.push_back({x, double(run.Histogram[k])});
        plot.poissonPoints.push_back({x, static_cast<double>(run.PoissonCurve[k])});
        plot.gaussPoints.push_back({x, static_cast<double>(run.GaussCurve[k])});
    }
    return plot;
}

TallyPlot PlotTally(RunData& run, std::int32_t pointsShown, const NumberStyle& style) {
    TallyPlot plot = PlotTallyOf(run, run.Summary, pointsShown);
    // Fitted from the histogram with the summary's N and mean, and formatted in the given style.
    plot.fitLine = FitLine(FitPoisson(run.Histogram, run.Summary.N, run.Summary.Mean), style);
    plot.estimateLine = EstimateLine(run, style);
    return plot;
}

// Only Values and the three series the tally chose get points; the other series stay empty.
PerSeries<Points> SeriesPoints(const Points& values, const TallyPlot& tally) {
    PerSeries<Points> series;
    series[Series::Values] = values;
    series[tally.tally] = tally.tallyPoints;
    series[tally.poisson] = tally.poissonPoints;
    series[tally.gauss] = tally.gaussPoints;
    return series;
}

}  // namespace velmarine::present
