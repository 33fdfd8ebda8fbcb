// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/small_chart.h"

#include <algorithm>

#include "core/poisson_law.h"
#include "present/catalogue.h"
#include "present/json.h"
#include "present/texts.h"

namespace velmarine::present {
namespace {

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
    return "";
}

}  // namespace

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
    if (low == high) return chart;
    const auto from = static_cast<std::int32_t>(first + static_cast<std::int64_t>(low));
    const auto spread = static_cast<std::int32_t>(high - low);
    const std::int32_t width = std::max(1, (spread - 1 + kMostBars) / kMostBars);
    const std::int32_t bins = (spread - 1) / width + 1;
    std::vector<double> observed(static_cast<std::size_t>(bins), 0);
    double count = 0;
    for (std::size_t j = low; j < high; ++j) {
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
    double top = 1;
    for (std::int32_t b = 0; b < bins; ++b) {
        const std::int32_t start = from + b * width;
        const double centre = start + (width - 1) / 2.0;
        bars.x.push_back(centre);
        bars.y.push_back(observed[static_cast<std::size_t>(b)]);
        top = std::max(top, observed[static_cast<std::size_t>(b)]);
        if (lawKnown) {
            const double e =
                static_cast<double>(PoissonRangeProbability(start, start + width - 1, mean) *
                                    static_cast<Extended>(count));
            expected.x.push_back(centre);
            expected.y.push_back(e);
            top = std::max(top, e);
        }
    }
    chart.barWidth = 0.8 * width;
    chart.xLow = from - width / 2.0;
    chart.xHigh = from + bins * width - width / 2.0;
    chart.yHigh = top * 1.05;
    chart.series.push_back(std::move(bars));
    if (lawKnown) chart.series.push_back(std::move(expected));
    return chart;
}

}  // namespace velmarine::present
