// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view's small chart (present/small_chart.h) drawn by QCustomPlot: its
// title above the plot, its axes and ranges, and each series as its kind
// says: bars, points joined by a thin line, a filled step line, a line, dots
// alone or segments, with a legend. The one renderer of every view's small
// charts.
//
// The labelled items, the dots and the segments, are read on hover (a tip
// over the nearest one), on a tap or click (the cursor goes to it) and from
// the keyboard: the arrow keys walk the cursor from item to item in the
// series' order, Home and End go to the first and the last, Escape takes the
// cursor away. The cursor's label shows as a tip at the item, becomes the
// chart's accessible name beside its title, and readingChanged gives it.

#include <cstdint>
#include <optional>
#include <vector>

#include <QEvent>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <qcustomplot.h>

#include "present/small_chart.h"

namespace velmarine {

class SmallChartView : public QCustomPlot {
    Q_OBJECT

public:
    explicit SmallChartView(QWidget* parent);

    // Draws the chart in place of the one shown: its object name, title,
    // axes, series (objects "<name>Series0", "<name>Series1"…) and the
    // accessible name (its title) and description. The cursor goes.
    void setChart(const present::SmallChart& chart);
    // Takes every series and the cursor away.
    void clearChart();

    // The labelled items, in the series' order, and the cursor among them.
    int itemCount() const { return static_cast<int>(items_.size()); }
    QString itemLabel(int index) const;
    std::optional<int> readingAt() const { return cursor_; }
    // Puts the cursor on an item (clamped into them), or takes it away.
    void readAt(std::optional<int> index);
    // The cursor's label, empty without one.
    QString reading() const;
    // The item nearest a pixel of the widget within a few pixels, if any.
    std::optional<int> itemAt(QPointF pixel) const;

signals:
    void readingChanged(const QString& label);

protected:
    // The texts follow the widget's font, which follows the view scale.
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A dot (from == to) or a segment, in plot coordinates, and its label.
    struct Item {
        QPointF from, to;
        QString label;
    };
    void showCursor();
    QPointF pixelOf(QPointF point) const;

    QCPTextElement* title_ = nullptr;
    QString titleText_;
    std::vector<Item> items_;
    std::optional<int> cursor_;
    QPointer<QCPItemTracer> mark_;
};

}  // namespace velmarine
