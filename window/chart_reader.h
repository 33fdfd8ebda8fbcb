// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a chart from the keyboard. A chart that has the focus shows a
// cursor, a vertical line through the point it reads, that the arrow keys
// move value by value (or draw by draw), Page Up and Page Down by a tenth of
// the span, Home and End to its ends; Escape takes it away. The cursor shows
// the tip a hover shows there, and its words become the chart's accessible
// name, which a screen reader reads as it changes. "+" and "−" zoom about
// the cursor (about the middle without one), and the view follows a cursor
// that walks out of it. A dotted frame round the plot area shows the focus.

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <qcustomplot.h>

#include "present/chart_layout.h"
#include "present/plot_window.h"

namespace velmarine {

// The property of the items that help reading the chart on screen (the
// cursor, the focus frame); copied and saved pictures leave them out.
inline constexpr const char* kScreenOnly = "velmarineScreenOnly";

struct ChartReading {
    // Where the cursor may stand; none when the chart shows no run.
    std::function<std::optional<present::ValueSpan>()> span;
    // The point's height at a whole key, for the highlight and the tip's place.
    std::function<double(std::int32_t)> height;
    // The hover tip and the screen reader's words at a key.
    std::function<QString(double)> tip;
    std::function<QString(double)> readout;
};

class ChartReader : public QObject {
    Q_OBJECT

public:
    // Takes the keys of chart, which it lets take the focus.
    ChartReader(QCustomPlot& chart, ChartReading reading);

    std::optional<std::int32_t> cursor() const { return cursor_; }
    // The cursor's words, empty without a cursor.
    QString readout() const;
    // Moves the cursor as a key does, and shows it.
    void move(present::CursorKey key);
    // Zooms both axes by factor about the cursor.
    void zoom(double factor);
    // Takes the cursor away: Escape, or a chart emptied for a new run.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    // A dotted frame round the plot area while the chart has the focus.
    void showFocus(bool focused);
    QPoint cursorPixel() const;

    QCustomPlot& chart_;
    ChartReading reading_;
    QString title_;
    std::optional<std::int32_t> cursor_;
    QPointer<QCPItemStraightLine> line_;
    QPointer<QCPItemTracer> mark_;
    QPointer<QCPItemRect> frame_;
};

}  // namespace velmarine
