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

Series TallySeries(std::int32_t lambda) {
    return lambda < kBarsBelow ? Series::TallyBars : Series::TallyArea;
}

Series PoissonSeries(std::int32_t lambda) {
    return lambda < kCurvePointsBelow ? Series::PoissonPoints : Series::PoissonLine;
}

Series GaussSeries(std::int32_t lambda) {
    return lambda < kCurvePointsBelow ? Series::GaussPoints : Series::GaussLine;
}

std::optional<Extent> ExtentOf(std::initializer_list<const Points*> points) {
    std::optional<Extent> e;
    for (const Points* list : points)
        for (const Point& p : *list) {
            if (!e) e = Extent{p.x, p.x, p.y, p.y};
            e->keyLow = std::min(e->keyLow, p.x);
            e->keyHigh = std::max(e->keyHigh, p.x);
            e->valueLow = std::min(e->valueLow, p.y);
            e->valueHigh = std::max(e->valueHigh, p.y);
        }
    return e;
}

ChartFrame ValuesFrameOf(const Points& values) { return ValuesFrame(ExtentOf({&values})); }

namespace {
std::optional<Extent> TallyExtent(const TallyPlot& plot) {
    return ExtentOf({&plot.tallyPoints, &plot.poissonPoints, &plot.gaussPoints});
}
}  // namespace

ChartFrame TallyFrameOf(const TallyPlot& plot) { return TallyFrame(TallyExtent(plot)); }

ChartFrame TallyFrameOf(const TallyPlot& plot, double top) {
    return TallyFrame(TallyExtent(plot), top);
}

void Draw(RunData& run, std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    run.Summary.N = n;
    run.Summary.Seed = seed;
    run.Summary.From = RunSummary::Source::Drawn;
    run.Summary.Name.clear();
    run.Summary.UrnRedraws = TirageUrne(lambda, n, run.SampleList, seed).redraws;
}

RunFigures FinishRun(RunData& run, std::int32_t lambda) {
    const RunFigures f = ComputeRunFigures(run.SampleList, run.Summary.N, lambda, run.Histogram);
    StoreSummary(f, lambda, run.Summary);
    return f;
}

RunFigures FinishData(RunData& run) {
    const RunFigures f = DataFigures(run.Histogram, run.Summary.N);
    StoreSummary(f, std::max(1, Round(f.Mean)), run.Summary);
    return f;
}

Points ValuePoints(const RunData& run) {
    const std::int32_t last = LastRankOf(run.Summary);
    Points points;
    points.reserve(static_cast<std::size_t>(std::max(last, 0)));
    for (std::int32_t i = 1; i <= last; ++i)
        points.push_back({double(i), double(run.SampleList[i])});
    return points;
}

TallyPlot PlotTallyOf(RunData& run, const RunSummary& s, std::int32_t pointsShown,
                      StirlingTerms* terms) {
    TallyPlot plot;
    plot.tally = TallySeries(s.Lambda);
    plot.poisson = PoissonSeries(s.Lambda);
    plot.gauss = GaussSeries(s.Lambda);

    ComputeReferenceCurves(s, pointsShown, run.PoissonCurve, run.GaussCurve, terms);
    const std::optional<ValueSpan> window = PlotWindowOf(s);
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
    plot.fitLine = FitLine(FitPoisson(run.Histogram, run.Summary.N, run.Summary.Mean), style);
    plot.estimateLine = EstimateLine(run, style);
    return plot;
}

PerSeries<Points> SeriesPoints(const Points& values, const TallyPlot& tally) {
    PerSeries<Points> series;
    series[Series::Values] = values;
    series[tally.tally] = tally.tallyPoints;
    series[tally.poisson] = tally.poissonPoints;
    series[tally.gauss] = tally.gaussPoints;
    return series;
}

}  // namespace velmarine::present
