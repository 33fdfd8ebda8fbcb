// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two operations the run and the replot use on a chart series, clear and
// add a point, over the QCustomPlot plottable that draws it: a graph (points,
// area or line) or bars.

#include <qcustomplot.h>

namespace velmarine {

class ChartSeries {
public:
    ChartSeries() = default;
    explicit ChartSeries(QCPGraph* graph) : graph_(graph) {}
    explicit ChartSeries(QCPBars* bars) : bars_(bars) {}

    // Removes every point and asks the chart for a repaint at the next pass of
    // the event loop, so that several clears in a row cost one repaint.
    void clear();
    // The same without the repaint, for a caller that replots the chart
    // itself once it has put the new points in.
    void clearPointsOnly();

    // Appends the point (x, y). Every point of the program carries the same
    // colour, so the colour belongs to the series' look, not to the point.
    // Points are added in ascending x, which the data containers append
    // without sorting.
    void addPoint(double x, double y);

    int count() const;
    QCPAbstractPlottable* plottable() const;

private:
    QCPGraph* graph_ = nullptr;
    QCPBars* bars_ = nullptr;
};

}  // namespace velmarine
