// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view's row under a chart's title (present/views.h, Slot::ChartRow): the
// view's controls, made from its description at the left of the row, and its
// line after them. The row stays while the view shows, blank when the line
// is empty, and the controls follow it as the chart lays itself out.

#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <qcustomplot.h>

#include "present/views.h"

namespace velmarine {

class ChartRow : public QObject {
    Q_OBJECT

public:
    ChartRow(const present::views::View& view, QCustomPlot& chart);

    // The text box named name, null when the view has none.
    QLineEdit* textBox(const char* name) const;
    // Sizes the boxes for the view scale.
    void setScale(double scale);
    // The view's line; the row stays, blank, when it is empty.
    void showLine(const QString& text);

private:
    void follow();

    const present::views::View& view_;
    QCustomPlot& chart_;
    struct Item {
        QLabel* label;
        QLineEdit* box;
        int width;  // at scale 1
    };
    std::vector<Item> items_;
};

}  // namespace velmarine
