// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/small_chart.h"

#include "window/charts.h"

namespace velmarine {
namespace {

QColor ColourOf(present::Colour c) { return QColor(c.red, c.green, c.blue); }

QColor Faded(present::Colour c, int alpha) {
    QColor colour = ColourOf(c);
    colour.setAlpha(alpha);
    return colour;
}

QVector<double> VectorOf(const std::vector<double>& v) {
    return QVector<double>(v.begin(), v.end());
}

}  // namespace

SmallChartView::SmallChartView(QWidget* parent) : QCustomPlot(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setBackground(Qt::white);
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, QString(), font());
    plotLayout()->addElement(0, 0, title_);
    // The legend in a row of its own under the plot, where it hides no bar
    // of a chart this small.
    axisRect()->insetLayout()->take(legend);
    plotLayout()->addElement(2, 0, legend);
    plotLayout()->setRowStretchFactor(2, 0.001);
    legend->setVisible(true);
    legend->setBorderPen(Qt::NoPen);
    legend->setMargins(QMargins(2, 0, 2, 0));
    // One entry a line: a long name keeps to the chart's width.
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst);
    SetChartFont(*this, font());
}

void SmallChartView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) SetChartFont(*this, font());
    QCustomPlot::changeEvent(event);
}

void SmallChartView::setChart(const present::SmallChart& chart) {
    setObjectName(QLatin1String(chart.name));
    const QString title = QString::fromStdString(chart.title);
    title_->setText(title);
    setAccessibleName(title);
    setAccessibleDescription(QString::fromStdString(chart.description));
    xAxis->setLabel(QString::fromStdString(chart.xAxis));
    yAxis->setLabel(QString::fromStdString(chart.yAxis));
    // Counts on both axes fall on whole numbers; a chart of times or
    // densities keeps QCustomPlot's own ticks.
    if (chart.wholeX) {
        UseWholeNumberTicks(*xAxis);
        UseWholeNumberTicks(*yAxis);
    } else {
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
        yAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    // A small chart's height holds a few labelled ticks.
    yAxis->ticker()->setTickCount(4);

    clearPlottables();
    int index = 0;
    for (const present::SmallSeries& s : chart.series) {
        const QString name =
            QStringLiteral("%1Series%2").arg(QLatin1String(chart.name)).arg(index++);
        const QVector<double> x = VectorOf(s.x), y = VectorOf(s.y);
        if (s.kind == present::SmallKind::Bars) {
            auto* bars = new QCPBars(xAxis, yAxis);
            bars->setObjectName(name);
            bars->setName(QString::fromStdString(s.name));
            bars->setWidth(chart.barWidth);
            // Outlined while the bars stand apart; a crowd of them is its fill.
            bars->setPen(s.x.size() <= 60 ? QPen(ColourOf(s.colour)) : QPen(Qt::NoPen));
            bars->setBrush(Faded(s.colour, 110));
            bars->setData(x, y, true);
            continue;
        }
        auto* graph = new QCPGraph(xAxis, yAxis);
        graph->setObjectName(name);
        graph->setName(QString::fromStdString(s.name));
        graph->setData(x, y, true);
        switch (s.kind) {
            case present::SmallKind::Points:
                graph->setPen(QPen(Faded(s.colour, 140), 1));
                graph->setScatterStyle(QCPScatterStyle(
                    s.x.size() <= 120 ? QCPScatterStyle::ssCircle : QCPScatterStyle::ssNone,
                    ColourOf(s.colour), 5));
                break;
            case present::SmallKind::Steps:
                graph->setLineStyle(QCPGraph::lsStepLeft);
                graph->setPen(QPen(ColourOf(s.colour), 1.5));
                graph->setBrush(Faded(s.colour, 70));
                break;
            case present::SmallKind::Dots:
            case present::SmallKind::Segments:
            case present::SmallKind::Line:
            case present::SmallKind::Bars:
                graph->setPen(QPen(ColourOf(s.colour), 2));
                break;
        }
    }
    legend->setVisible(!chart.series.empty());
    xAxis->setRange(chart.xLow, chart.xHigh);
    yAxis->setRange(0, chart.yHigh);
    replot(QCustomPlot::rpQueuedReplot);
}

}  // namespace velmarine
