// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view's small chart (present/small_chart.h) drawn by QCustomPlot: its
// title above the plot, its axes and ranges, and each series as its kind
// says: bars, points joined by a thin line, a filled step line or a line,
// with a legend. The one renderer of every view's small charts.

#include <QEvent>
#include <qcustomplot.h>

#include "present/small_chart.h"

namespace velmarine {

class SmallChartView : public QCustomPlot {
    Q_OBJECT

public:
    explicit SmallChartView(QWidget* parent);

    // Draws the chart in place of the one shown: its object name, title,
    // axes, series (objects "<name>Series0", "<name>Series1"…) and the
    // accessible name (its title) and description.
    void setChart(const present::SmallChart& chart);

protected:
    // The texts follow the widget's font, which follows the view scale.
    void changeEvent(QEvent* event) override;

private:
    QCPTextElement* title_ = nullptr;
};

}  // namespace velmarine
