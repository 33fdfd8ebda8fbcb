// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The binomial's limit on the tally chart: the box "B(n ; λ/n), n ="
// (BinomialN), the counts of B(n, λ/n) over the plotted run (Series8, in the
// legend as "Binomiale") and the line under the calculator's
// (BinomialLine). Figures and texts come from present/binomial.h.

#include <QLineEdit>
#include <QObject>
#include <qcustomplot.h>

#include "window/chart_row.h"
#include "window/chart_series.h"

namespace velmarine {

class BinomialView : public QObject {
    Q_OBJECT

public:
    // Makes the view's row on chart; series is Series8 on chart.
    BinomialView(QCustomPlot& chart, ChartSeries series);

    QLineEdit* input() const { return input_; }

    // The chart shows the stored run: the box's n below its λ is raised to
    // it, and the counts and the line are shown while the box holds an n.
    void showRun();
    // The chart shows no run: no counts, no line.
    void clearRun();

    // Sizes the box for the view scale.
    void setScale(double scale) { row_->setScale(scale); }

private:
    void update();

    QCustomPlot& chart_;
    ChartSeries series_;
    ChartRow* row_ = nullptr;
    QLineEdit* input_ = nullptr;
    bool showing_ = false;
};

}  // namespace velmarine
