// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small chart of a view, described whole for any face: its title, its axes,
// its ranges and its series, each a kind a face knows how to draw. The faces
// render every such chart through one generic piece of their own, so that a
// view's charts cannot differ between them.

#include <string>
#include <vector>

#include "present/chart_looks.h"

namespace velmarine::present {

enum class SmallKind {
    Bars,    // a bar of width barWidth at each x
    Points,  // a marker at each x, joined by a thin line
    Steps,   // a filled step line: y[i] holds from x[i] to x[i + 1]; the last y repeats y[n - 2]
    Line,    // a line through the points
};

struct SmallSeries {
    std::string name;  // the legend's text
    Colour colour;
    SmallKind kind = SmallKind::Bars;
    std::vector<double> x, y;
};

struct SmallChart {
    const char* name = "";  // object name, in every face
    std::string title;
    std::string xAxis, yAxis;
    double xLow = 0, xHigh = 1, yHigh = 1;  // the y axis starts at 0
    bool wholeX = true;                     // the x ticks fall on whole numbers only
    double barWidth = 0.8;                  // in x units, for Bars
    std::vector<SmallSeries> series;
    std::string description;  // what a screen reader says of it
};

// {"name","title","xAxis","yAxis","xLow","xHigh","yHigh","wholeX","barWidth",
//  "description","series":[{"name","colour":"#rrggbb","kind":"bars"|"points"|"steps"|"line",
//  "x":[...],"y":[...]}...]}
std::string SmallChartJson(const SmallChart& chart);

}  // namespace velmarine::present
