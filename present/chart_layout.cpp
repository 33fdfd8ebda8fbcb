// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/chart_layout.h"

#include <cmath>

namespace velmarine::present {
namespace {

Rect RectOf(const form::Place& p) { return {p.left, p.top, p.width, p.height}; }

AxisRange Around(double low, double high) { return {low - kFrameMargin, high + kFrameMargin}; }

}  // namespace

ChartRects ChartPlaces(form::Size client) {
    Rect values = RectOf(form::kChart1);
    Rect tally = RectOf(form::kChart2);
    if (client == form::kDesignSize) return {values, tally};
    const int overlap = values.left + values.width - tally.left;
    const int widths = client.width - values.left + overlap;
    values.width = static_cast<int>(std::lround(static_cast<double>(widths) * form::kChart1.width /
                                                (form::kChart1.width + form::kChart2.width)));
    tally.left = values.left + values.width - overlap;
    tally.width = widths - values.width;
    values.height = client.height - values.top;
    tally.height = client.height - tally.top;
    return {values, tally};
}

ChartFrame ValuesFrame(const std::optional<Extent>& points) {
    if (!points) return {};
    return {Around(points->keyLow, points->keyHigh), Around(points->valueLow, points->valueHigh)};
}

ChartFrame TallyFrame(const std::optional<Extent>& points, double top) {
    const AxisRange key = points ? Around(points->keyLow, points->keyHigh) : AxisRange{};
    return {key, {0, top > 0 ? top * kTallyHeadroom : 1}};
}

ChartFrame TallyFrame(const std::optional<Extent>& points) {
    return TallyFrame(points, points ? points->valueHigh : 0);
}

ChartFrame LiveValuesFrame(std::int32_t total, std::optional<AxisRange> valuesSoFar) {
    return {Around(1, total),
            valuesSoFar ? Around(valuesSoFar->low, valuesSoFar->high) : AxisRange{}};
}

}  // namespace velmarine::present
