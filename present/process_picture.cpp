// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/process_picture.h"

#include <algorithm>
#include <cmath>

#include "present/json.h"
#include "present/texts.h"

namespace velmarine::present {
namespace {

// Points of the exponential density's curve.
constexpr int kDensityPoints = 80;

// N is the number of unit windows, one entry of counts per window, so a source without a run gives
// 0.
std::int32_t WindowCount(const ProcessSource& source) {
    return static_cast<std::int32_t>(source.counts.size());
}

// The widest span the run allows: its N, and no more windows than hold
// kLineArrivalBudget arrivals at the rate (at least one).
double WidestSpan(const ProcessSource& source) {
    // n is at least 1, so a source with no windows still allows a span of one unit.
    const double n = std::max(WindowCount(source), 1);
    const double rate = static_cast<double>(source.rate);
    // A rate that is zero, negative or NaN (the negated comparison also catches NaN) bounds the
    // span by N alone; otherwise, for example, a rate above kLineArrivalBudget floors to 0 and is
    // raised to one unit.
    if (!(rate > 0)) return n;
    return std::clamp(std::floor(static_cast<double>(kLineArrivalBudget) / rate), 1.0, n);
}

// Counts of windows tallied against P(mean) times their number.
SmallChart CountChart(const char* name, std::string title, const std::vector<std::int32_t>& counts,
                      Extended mean, Colour colour, const std::string& fitLine,
                      const NumberStyle& style) {
    const TallyTexts texts{Translated("arrivées par fenêtre"), Translated("fenêtres"),
                           Translated("fenêtres observées")};
    // The description keeps the fit line even when there are no counts and the chart is left
    // without a tally.
    std::string description = title + " ; " + fitLine;
    if (counts.empty())
        return TallyChart(name, std::move(title), texts, 0, {}, mean, colour,
                          std::move(description), style);
    // The tally is indexed from the lowest count: counts {3, 5, 3, 4} give low 3, high 5 and tally
    // [2, 1, 1], passed with 3 as its first value.
    const auto [low, high] = std::minmax_element(counts.begin(), counts.end());
    std::vector<double> tally(static_cast<std::size_t>(*high - *low) + 1, 0);
    for (const std::int32_t c : counts) tally[static_cast<std::size_t>(c - *low)] += 1;
    return TallyChart(name, std::move(title), texts, *low, tally, mean, colour,
                      std::move(description), style);
}

// Draws the observed gaps as a density per unit of gap against the curve gaps · λ · e^(−λx), so
// both series share one scale of gaps per unit of time.
SmallChart GapsChart(const ProcessView& view, const NumberStyle& style) {
    SmallChart chart;
    chart.name = kProcessGapsChart;
    chart.title = Translated("Écarts entre arrivées");
    chart.xAxis = Translated("écart");
    chart.yAxis = Translated("écarts par unité de temps");
    chart.wholeX = false;
    chart.description = chart.title + " ; " + view.gapFitLine + " ; " + view.meanGapLine;
    const std::vector<GapClass>& classes = view.gaps.Classes;
    // With fewer than two classes there is no bounded class before the last one, and classes[size
    // - 2] below would not exist; the chart keeps only its texts.
    if (classes.size() < 2) return chart;
    // The classes up to the last bounded one, as a step line of the observed
    // gaps per unit of gap; the open last class is left out of the picture.
    SmallSeries steps{Translated("écarts observés"), kRed, SmallKind::Steps, {}, {}, {}};
    double top = 0;
    for (const GapClass& c : classes) {
        if (std::isinf(c.To)) break;
        steps.x.push_back(c.From);
        // Dividing by the class width makes unequal classes comparable: 30 gaps in [0, 0.25) give
        // a height of 120.
        const double density = static_cast<double>(c.Observed) / (c.To - c.From);
        steps.y.push_back(density);
        top = std::max(top, density);
    }
    // The step line gets a closing point at the last bounded class's end, repeating the last
    // height so that the last step has a width.
    const double end = classes[classes.size() - 2].To;
    steps.x.push_back(end);
    steps.y.push_back(steps.y.back());
    const double rate = static_cast<double>(view.rate);
    const double gaps = static_cast<double>(view.gaps.Gaps);
    SmallSeries curve{Filled(Translated("densité exponentielle de taux {rate} × écarts"),
                             {{"rate", FormatSignificant(view.rate, 6, style)}}),
                      kBlue,
                      SmallKind::Line,
                      {},
                      {},
                      {}};
    // Draws kDensityPoints + 1 points, from 0 through end inclusive.
    for (int i = 0; i <= kDensityPoints; ++i) {
        const double x = end * i / kDensityPoints;
        curve.x.push_back(x);
        curve.y.push_back(gaps * rate * std::exp(-rate * x));
    }
    // The curve is highest at x = 0, at gaps · λ, so top covers both series before the 5 %
    // headroom.
    top = std::max(top, gaps * rate);
    chart.xLow = 0;
    chart.xHigh = end;
    chart.yHigh = top * 1.05;
    chart.series.push_back(std::move(steps));
    chart.series.push_back(std::move(curve));
    return chart;
}

}  // namespace

// Shows the first kLineFirstWindows units, or every window when there are fewer, and at least one
// unit.
LineRange InitialLineRange(const ProcessSource& source) {
    const double shown = std::min(kLineFirstWindows, std::max(WindowCount(source), 1));
    return ClampLineRange(source, {0, shown});
}

// Replaces a non-finite start by 0 and a non-finite end by start + 1, and swaps reversed ends. It
// bounds the span between kLineShortest and WidestSpan, then slides the range into [0, n], the
// start first, then the end.
LineRange ClampLineRange(const ProcessSource& source, LineRange range) {
    const double n = std::max(WindowCount(source), 1);
    double from = std::isfinite(range.from) ? range.from : 0;
    double to = std::isfinite(range.to) ? range.to : from + 1;
    if (to < from) std::swap(from, to);
    const double span = std::clamp(to - from, kLineShortest, WidestSpan(source));
    // A span cut to a limit stays centred where it was; one inside them is
    // kept to the digit.
    if (span != to - from) from = (from + to) / 2 - span / 2;
    if (from < 0) from = 0;
    if (from + span > n) from = n - span;
    // An untouched span returns the asked end itself rather than from + span, so no rounding
    // creeps in.
    return {from, span == to - from ? to : from + span};
}

// A factor above 1 narrows the range around at: [0, 10] at 4 with factor 2 becomes [4 − 4/2, 4 +
// 6/2] = [2, 7].
LineRange ZoomLineRange(const ProcessSource& source, LineRange range, double at, double factor) {
    // A factor that is not a positive finite number leaves the range only clamped.
    if (!(factor > 0) || !std::isfinite(factor)) return ClampLineRange(source, range);
    if (!std::isfinite(at)) at = (range.from + range.to) / 2;
    const LineRange zoomed{at - (at - range.from) / factor, at + (range.to - at) / factor};
    const LineRange cut = ClampLineRange(source, zoomed);
    // At a limit of the span the range keeps the instant under the pointer.
    const double span = cut.to - cut.from;
    // The pointer keeps its share of the width: in the example above it lies 0.4 of the way along,
    // so a span cut to a limit still starts at at − 0.4 · span. A range of zero width uses the
    // middle.
    const double share = range.to > range.from ? (at - range.from) / (range.to - range.from) : 0.5;
    return ClampLineRange(source, {at - share * span, at - share * span + span});
}

std::int32_t StepCursor(const ProcessSource& source, LineRange& range, std::int32_t window,
                        std::int32_t step) {
    const std::int32_t n = WindowCount(source);
    // Without windows there is no cursor, and 0 is returned with the range untouched.
    if (n == 0) return 0;
    // A window below 1 means there is no cursor yet, so it lands on the first window shown: a
    // range starting at 3.6 gives window 4, which covers [3, 4).
    const std::int32_t firstShown = static_cast<std::int32_t>(std::floor(range.from)) + 1;
    // The sum is taken in 64 bits so that a large step cannot overflow before it is clamped to
    // 1..N.
    const std::int64_t moved =
        window < 1 ? firstShown
                   : static_cast<std::int64_t>(window) + static_cast<std::int64_t>(step);
    const auto cursor = static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 1, n));
    const double span = range.to - range.from;
    // Window w covers [w − 1, w). If it starts left of the range, the range slides to start at w −
    // 1; if it ends right of the range, the range slides to end at w. The span is kept in both
    // cases, and the range is changed in place.
    if (cursor - 1 < range.from)
        range = ClampLineRange(source, {cursor - 1.0, cursor - 1.0 + span});
    else if (cursor > range.to)
        range = ClampLineRange(source, {cursor - span, static_cast<double>(cursor)});
    return cursor;
}

LinePicture MakeLinePicture(const ProcessSource& source, LineRange asked, int columns, double p,
                            const NumberStyle& style) {
    LinePicture picture;
    const LineRange range = ClampLineRange(source, asked);
    picture.range = range;
    const std::int32_t n = WindowCount(source);
    columns = std::max(columns, 1);
    const double span = range.to - range.from;
    // perUnit is the number of columns one time unit takes on screen.
    const double perUnit = columns / span;
    const std::int32_t first =
        std::clamp(static_cast<std::int32_t>(std::floor(range.from)) + 1, 1, std::max(n, 1));
    const std::int32_t last = std::min(n, static_cast<std::int32_t>(std::ceil(range.to)));
    // Unit borders are listed only when a unit is at least kBorderPixels columns wide.
    if (perUnit >= kBorderPixels)
        for (std::int32_t b = static_cast<std::int32_t>(std::ceil(range.from));
             b <= static_cast<std::int32_t>(std::floor(range.to)); ++b)
            picture.borders.push_back(b);
    std::int64_t inWindows = 0;
    for (std::int32_t w = first; w <= last; ++w) {
        const std::int32_t count = source.counts[static_cast<std::size_t>(w - 1)];
        inWindows += count;
        // Every window met adds to inWindows, but its count is listed only when a unit is at least
        // kCountPixels columns wide.
        if (perUnit >= kCountPixels) {
            picture.windows.push_back(w);
            picture.counts.push_back(count);
        }
    }
    // The picture is dense when the whole windows met hold more than kTicksPerColumn arrivals per
    // column. This may overcount the partial first and last windows.
    picture.dense = static_cast<double>(inWindows) > kTicksPerColumn * columns;
    if (!picture.dense) {
        // When sparse, each arrival in the range keeps its time and colour, and arrivals counts
        // only those arrivals.
        for (const ProcessArrival& a : ArrivalsBetween(source, range.from, range.to, p)) {
            picture.times.push_back(a.time);
            picture.coloured.push_back(a.coloured ? 1 : 0);
        }
        picture.arrivals = static_cast<std::int64_t>(picture.times.size());
    } else {
        // Only counted, so drawn in any order: no sort.
        picture.columns.assign(static_cast<std::size_t>(columns), 0);
        std::vector<double> times;
        for (std::int32_t w = first; w <= last; ++w) {
            // Each window's times come from the seed and its count. Arrivals of the straddling
            // first and last windows that fall outside [from, to) are skipped.
            WindowArrivalsUnsorted(source.seed, w, source.counts[static_cast<std::size_t>(w - 1)],
                                   times);
            for (const double t : times) {
                if (t < range.from || t >= range.to) continue;
                const auto column =
                    std::min(columns - 1, static_cast<int>((t - range.from) * perUnit));
                ++picture.columns[static_cast<std::size_t>(column)];
                ++picture.arrivals;
            }
        }
        // columns is at least 1, so the vector is never empty here.
        picture.columnTop = *std::max_element(picture.columns.begin(), picture.columns.end());
    }
    picture.description =
        Filled(TranslatedCount("{title} de {from} à {to} : {count} arrivée",
                               "{title} de {from} à {to} : {count} arrivées", picture.arrivals),
               {{"title", Translated(kProcessLineTitle)},
                {"from", FormatSignificant(range.from, 6, style)},
                {"to", FormatSignificant(range.to, 6, style)},
                {"count", FormatInteger(picture.arrivals)}});
    return picture;
}

// Returns four charts in a fixed order: windows of length T, gaps, coloured arrivals and the other
// arrivals; without a run, none.
std::vector<SmallChart> ProcessCharts(const ProcessView& view, const NumberStyle& style) {
    std::vector<SmallChart> charts;
    if (!view.hasRun) return charts;
    const std::string t = WindowLengthText(view.settings.quarters, style);
    charts.push_back(CountChart(
        kProcessTallyChart, Filled(Translated("Arrivées par fenêtre de {t}"), {{"t", t}}),
        view.windows.counts, view.windows.mean, kRed, view.windows.fitLine, style));
    charts.push_back(GapsChart(view, style));
    // The coloured mean is λp and the rest's is λ − λp: λ = 4 and p = 0.3 give 1.2 and 2.8.
    const Extended coloured = view.rate * static_cast<Extended>(view.settings.thin);
    charts.push_back(CountChart(kProcessColouredChart, Translated("Arrivées colorées par fenêtre"),
                                view.thin.Coloured, coloured, kColouredColour, view.colouredLine,
                                style));
    charts.push_back(CountChart(kProcessRestChart, Translated("Autres arrivées par fenêtre"),
                                view.thin.Rest, view.rate - coloured, kArrivalColour, view.restLine,
                                style));
    return charts;
}

// Writes the view's lines and settings, then a charts array with each chart's JSON inserted as it
// is.
std::string ProcessViewJson(const ProcessView& view, const NumberStyle& style) {
    Json j;
    j.Open('{')
        .Flag("hasRun", view.hasRun)
        .Flag("loaded", view.loaded)
        .Field("caption", view.caption)
        .Field("settingsLine", view.settingsLine)
        .Field("loadedNote", view.loadedNote)
        .Field("windowsLine", view.windows.fitLine)
        .Field("gapLine", view.gapFitLine)
        .Field("meanGapLine", view.meanGapLine)
        .Field("colouredLine", view.colouredLine)
        .Field("restLine", view.restLine)
        .Field("description", view.description)
        .Real("rate", static_cast<double>(view.rate))
        .Field("quarters", view.settings.quarters)
        .Real("thin", view.settings.thin);
    j.Key("charts").Open('[');
    for (const SmallChart& chart : ProcessCharts(view, style)) j.RawItem(SmallChartJson(chart));
    j.Close(']').Close('}');
    return j.Text();
}

std::string LinePictureJson(const LinePicture& picture) {
    Json j;
    j.Open('{').Real("from", picture.range.from).Real("to", picture.range.to);
    // Writes one array of whole numbers under the given key; it is used for every integer vector
    // of the picture.
    const auto wholes = [&j](const char* key, const auto& values) {
        j.Key(key).Open('[');
        for (const auto v : values) j.WholeItem(v);
        j.Close(']');
    };
    wholes("borders", picture.borders);
    wholes("windows", picture.windows);
    wholes("counts", picture.counts);
    j.Flag("dense", picture.dense);
    j.Key("times").Open('[');
    for (const double t : picture.times) j.RealItem(t);
    j.Close(']');
    wholes("coloured", picture.coloured);
    wholes("columns", picture.columns);
    j.Field("columnTop", picture.columnTop)
        .Whole("arrivals", picture.arrivals)
        .Field("description", picture.description)
        .Close('}');
    return j.Text();
}

}  // namespace velmarine::present
