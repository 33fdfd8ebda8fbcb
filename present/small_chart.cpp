// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/small_chart.h"

#include <algorithm>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>

#include "core/boost_math_policy.h"
#include "core/poisson_law.h"
#include "present/catalogue.h"
#include "present/json.h"
#include "present/texts.h"

namespace velmarine::present {
namespace {

// Gives each SmallKind its JSON "kind" text. All six kinds have one, "dots" and "segments"
// included.
const char* KindName(SmallKind kind) {
    switch (kind) {
        case SmallKind::Bars:
            return "bars";
        case SmallKind::Points:
            return "points";
        case SmallKind::Steps:
            return "steps";
        case SmallKind::Line:
            return "line";
        case SmallKind::Dots:
            return "dots";
        case SmallKind::Segments:
            return "segments";
    }
    // Only a value outside the six enumerators gets here, and it writes an empty kind.
    return "";
}

}  // namespace

// Fields go out in a fixed order, with series last. Each Open is paired with a Close of the same
// bracket. x, y and labels are written even when a series has none, as [].
std::string SmallChartJson(const SmallChart& chart) {
    Json j;
    j.Open('{')
        .Field("name", chart.name)
        .Field("title", chart.title)
        .Field("xAxis", chart.xAxis)
        .Field("yAxis", chart.yAxis)
        .Real("xLow", chart.xLow)
        .Real("xHigh", chart.xHigh)
        .Real("yHigh", chart.yHigh)
        .Flag("wholeX", chart.wholeX)
        .Real("barWidth", chart.barWidth)
        .Field("description", chart.description);
    j.Key("series").Open('[');
    for (const SmallSeries& s : chart.series) {
        j.Open('{')
            .Field("name", s.name)
            .Field("colour", HexText(s.colour))
            .Field("kind", KindName(s.kind));
        j.Key("x").Open('[');
        for (const double x : s.x) j.RealItem(x);
        j.Close(']');
        j.Key("y").Open('[');
        for (const double y : s.y) j.RealItem(y);
        j.Close(']');
        j.Key("labels").Open('[');
        for (const std::string& label : s.labels) j.Item(label);
        j.Close(']');
        j.Close('}');
    }
    j.Close(']').Close('}');
    return j.Text();
}

SmallChart TallyChart(const char* name, std::string title, const TallyTexts& texts,
                      std::int32_t first, std::span<const double> tally, Extended mean,
                      Colour colour, std::string description, const NumberStyle& style) {
    SmallChart chart;
    chart.name = name;
    chart.title = std::move(title);
    chart.xAxis = texts.xAxis;
    chart.yAxis = texts.yAxis;
    chart.description = std::move(description);
    // The values seen, from the first to the last counted.
    std::size_t low = 0, high = tally.size();
    while (low < high && tally[low] == 0) ++low;
    while (high > low && tally[high - 1] == 0) --high;
    // An empty or all-zero tally gives the chart with its texts and default ranges but no series.
    if (low == high) return chart;
    const auto from = static_cast<std::int32_t>(first + static_cast<std::int64_t>(low));
    const auto spread = static_cast<std::int32_t>(high - low);
    // width is spread / kMostBars rounded up, at least 1. A spread of 120 gives width 1 and 120
    // bars; 121 gives width 2 and 61 bars; 300 gives width 3 and 100 bars.
    const std::int32_t width = std::max(1, (spread - 1 + kMostBars) / kMostBars);
    const std::int32_t bins = (spread - 1) / width + 1;
    std::vector<double> observed(static_cast<std::size_t>(bins), 0);
    double count = 0;
    for (std::size_t j = low; j < high; ++j) {
        // Value first + j lands in bin (j − low) / width. count, the tally's total over the
        // trimmed range, scales the expected points.
        observed[(j - low) / static_cast<std::size_t>(width)] += tally[j];
        count += tally[j];
    }

    SmallSeries bars{texts.observed, colour, SmallKind::Bars, {}, {}, {}};
    SmallSeries expected{Filled(Translated("attendues selon P({mean})"),
                                {{"mean", FormatSignificant(mean, 6, style)}}),
                         kBlue,
                         SmallKind::Points,
                         {},
                         {},
                         {}};
    const bool lawKnown = mean > 0 && mean <= kLawMeanLast;
    // The law's points are drawn, never written: in double, each bin's tail
    // read once and kept as the next bin's (Extended is binary128 in
    // software on the page, where a hundred ranges at λ = 50000 took a second).
    using Law = boost::math::poisson_distribution<double, QuietDoublePolicy>;
    const Law law(lawKnown ? static_cast<double>(mean) : 1.0);
    // below holds P(X ≤ from − 1), the law's mass before the first bin. It is 0 when from ≤ 0,
    // where the law has none.
    double below = lawKnown && from > 0 ? boost::math::cdf(law, from - 1.0) : 0.0;
    double top = 1;
    for (std::int32_t b = 0; b < bins; ++b) {
        const std::int32_t start = from + b * width;
        // A bin of width 3 starting at 40 is centred at 41; one of width 2 at 40.5.
        const double centre = start + (width - 1) / 2.0;
        bars.x.push_back(centre);
        bars.y.push_back(observed[static_cast<std::size_t>(b)]);
        top = std::max(top, observed[static_cast<std::size_t>(b)]);
        if (lawKnown) {
            // A bin's expected count is (P(X ≤ its last value) − below) × count. upTo then becomes
            // the next bin's below, so each bound's cdf is read once. Negative differences from
            // rounding clamp to 0, and non-finite counts are written as 0.
            const double upTo = boost::math::cdf(law, static_cast<double>(start + width - 1));
            const double e = std::max(upTo - below, 0.0) * count;
            below = upTo;
            expected.x.push_back(centre);
            expected.y.push_back(std::isfinite(e) ? e : 0.0);
            top = std::max(top, expected.y.back());
        }
    }
    chart.barWidth = 0.8 * width;
    // With width 1 the range runs half a unit past the first and last values: from 40 over 21 bins
    // gives 39.5 to 60.5.
    chart.xLow = from - width / 2.0;
    chart.xHigh = from + bins * width - width / 2.0;
    // top starts at 1, so yHigh is at least 1.05; otherwise it sits 5% above the highest bar or
    // expected point.
    chart.yHigh = top * 1.05;
    chart.series.push_back(std::move(bars));
    if (lawKnown) chart.series.push_back(std::move(expected));
    return chart;
}

}  // namespace velmarine::present
