// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The binomial's limit on the tally chart: the box "B(n ; λ/n), n ="
// (BinomialN), the counts of B(n, λ/n) over the plotted run (Series8, in the
// legend as "Binomiale") and the line under the calculator's
// (BinomialLine). Figures and texts come from present/binomial.h.

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <qcustomplot.h>

#include "window/chart_series.h"

namespace velmarine {

class BinomialView : public QObject {
    Q_OBJECT

public:
    // Makes the box and its label on form at their places; series is
    // Series8 on chart.
    BinomialView(QWidget& form, QCustomPlot& chart, ChartSeries series);

    QLineEdit* input() const { return input_; }

    // The chart shows the stored run: the box's n below its λ is raised to
    // it, and the counts and the line are shown while the box holds an n.
    void showRun();
    // The chart shows no run: no counts, no line.
    void clearRun();

    // Puts the box and its label at their designed place, at the view's
    // scale, where no chart covers it (the design size); elsewhere, where
    // the charts take the whole width, at the start of the binomial's line
    // under Chart2's title, which then stays shown.
    void place(double scale, const QRect& values, const QRect& tally);

private:
    void update();
    // The line's row in the chart, and the box on it when the box is there.
    void showLine(const QString& line);
    void followRow();

    QCustomPlot& chart_;
    ChartSeries series_;
    QLineEdit* input_ = nullptr;
    QLabel* label_ = nullptr;
    QRect labelDesigned_;  // the label's place at scale 1, sized to its text
    bool showing_ = false;
    bool inChart_ = false;
    double scale_ = 1;
};

}  // namespace velmarine
