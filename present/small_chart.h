// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small chart of a view, described whole for any face: its title, its axes,
// its ranges and its series, each a kind a face knows how to draw. The faces
// render every such chart through one generic piece of their own, so that a
// view's charts cannot differ between them.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/extended.h"
#include "present/chart_looks.h"
#include "present/number_text.h"

namespace velmarine::present {

enum class SmallKind {
    Bars,      // a bar of width barWidth at each x
    Points,    // a marker at each x, joined by a thin line
    Steps,     // a filled step line: y[i] holds from x[i] to x[i + 1]; the last y repeats y[n - 2]
    Line,      // a line through the points
    Dots,      // a marker at each x, alone, each with its label
    Segments,  // a segment from (x[2i], y[2i]) to (x[2i + 1], y[2i + 1]), each with its label
};

struct SmallSeries {
    std::string name;  // the legend's text
    Colour colour;
    SmallKind kind = SmallKind::Bars;
    std::vector<double> x, y;
    // What a tip, a tap or the keyboard reads on a dot or a segment, one a
    // dot or a segment; empty for the other kinds.
    std::vector<std::string> labels;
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
//  "x":[...],"y":[...],"labels":[...]}...]}
std::string SmallChartJson(const SmallChart& chart);

// A tally against the Poisson law of mean `mean` scaled to its count: tally[j]
// counts the value first + j; bars for the observed (neighbouring values
// grouped when they spread over more than kMostBars), points for the
// expected, kBlue; the law's points are left out for a mean outside the
// law's range. Its axes: "valeur", or the text given.
inline constexpr std::int32_t kMostBars = 120;
struct TallyTexts {
    std::string xAxis, yAxis, observed;
};
SmallChart TallyChart(const char* name, std::string title, const TallyTexts& texts,
                      std::int32_t first, std::span<const double> tally, Extended mean,
                      Colour colour, std::string description, const NumberStyle& style);

}  // namespace velmarine::present
