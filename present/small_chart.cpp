// SPDX-License-Identifier: GPL-3.0-or-later
#include "present/small_chart.h"

#include "present/json.h"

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
        j.Close('}');
    }
    j.Close(']').Close('}');
    return j.Text();
}

}  // namespace velmarine::present
