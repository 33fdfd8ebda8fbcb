// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_series.h"

namespace velmarine {

void ChartSeries::clear() {
    clearPointsOnly();
    // Replots through the plottable's own chart; a series with neither graph nor bars does
    // nothing.
    if (QCPAbstractPlottable* p = plottable()) p->parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void ChartSeries::clearPointsOnly() {
    if (graph_) graph_->data()->clear();
    if (bars_) bars_->data()->clear();
}

void ChartSeries::addPoint(double x, double y) {
    if (graph_) graph_->addData(x, y);
    if (bars_) bars_->addData(x, y);
}

// A default-constructed series has no plottable and counts 0.
int ChartSeries::count() const {
    if (graph_) return graph_->dataCount();
    if (bars_) return bars_->dataCount();
    return 0;
}

QCPAbstractPlottable* ChartSeries::plottable() const {
    if (graph_) return graph_;
    return bars_;
}

}  // namespace velmarine
