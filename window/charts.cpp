// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/charts.h"

#include <algorithm>
#include <cmath>

#include "chartdraw/fast_plottables.h"
#include "present/form.h"
#include "window/chart_export.h"
#include "window/pixel_ratio.h"

namespace velmarine {
namespace {

// The bar colour that every point carries: red 1, green 0, blue 0.
const QColor kPointColour(1, 0, 0);
const QColor kLime(0, 255, 0);

// Ticks for an axis of whole numbers (ranks, values, counts): major steps of
// at least 1 that are whole numbers, and minor ticks that fall on whole
// numbers too. Up to preferredSubTicks minor ticks between major ticks (or
// QCustomPlot's own count when it is 0), fewer when that many would fall
// between whole numbers.
class WholeNumberTicks : public QCPAxisTicker {
public:
    explicit WholeNumberTicks(int preferredSubTicks = 0) : preferredSubTicks_(preferredSubTicks) {}

protected:
    double getTickStep(const QCPRange& range) override {
        const double step = QCPAxisTicker::getTickStep(range);
        if (!(step >= 1)) return 1;  // also a NaN step
        // The nice steps are 1, 2, 2.5 and 5 times a power of ten; only 2.5
        // can be fractional, and 2 is the nearer whole step.
        return step == std::floor(step) ? step : std::floor(step);
    }
    int getSubTickCount(double tickStep) override {
        int count =
            preferredSubTicks_ > 0 ? preferredSubTicks_ : QCPAxisTicker::getSubTickCount(tickStep);
        while (count > 0 && std::fmod(tickStep, count + 1) != 0) --count;
        return count;
    }

private:
    int preferredSubTicks_;
};

void AddTitle(QCustomPlot& chart, const QString& text, const QFont& font, int flags) {
    chart.plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(&chart, text, font);
    title->setTextFlags(flags);
    title->setMargins(QMargins(4, 3, 4, 0));
    chart.plotLayout()->addElement(0, 0, title);
    chart.setAccessibleName(text);
}

// Wheel zoom and drag pan on both axes; a double-click fits the axes to the
// whole run again, as the fill left them.
void AllowLookingCloser(QCustomPlot& chart, void (*fit)(QCustomPlot&)) {
    chart.setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    chart.axisRect()->setRangeDrag(Qt::Horizontal | Qt::Vertical);
    chart.axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    QObject::connect(&chart, &QCustomPlot::mouseDoubleClick, &chart, [&chart, fit] {
        fit(chart);
        chart.replot();
    });
}

using present::Series;

QCustomPlot* MakeChart(QWidget* parent, const char* name, const QFont& font) {
    auto* chart = new FastPlot(parent);
    chart->setObjectName(QLatin1String(name));
    chart->setBackground(Qt::white);
    chart->setFont(font);
    chart->setAutoAddPlottableToLegend(false);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        axis->setTickLabelFont(font);
        axis->setLabelFont(font);
    }
    return chart;
}

QCPGraph* AddGraph(QCustomPlot& chart, const char* name, const QString& title) {
    QCPGraph* graph = new FastGraph(chart.xAxis, chart.yAxis);
    graph->setObjectName(QLatin1String(name));
    graph->setName(title);
    return graph;
}

QCPGraph* AddPoints(QCustomPlot& chart, const char* name, const QString& title,
                    const QCPScatterStyle& marker) {
    QCPGraph* graph = AddGraph(chart, name, title);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(marker);
    return graph;
}

QCPGraph* AddLine(QCustomPlot& chart, const char* name, const QString& title, const QPen& pen) {
    QCPGraph* graph = AddGraph(chart, name, title);
    graph->setPen(pen);
    return graph;
}

struct Ranges {
    QCPRange key;
    QCPRange value;
    bool found = false;
};

Ranges DataRanges(QCustomPlot& chart) {
    Ranges r;
    for (int i = 0; i < chart.plottableCount(); ++i) {
        const QCPAbstractPlottable* p = chart.plottable(i);
        bool hasKeys = false;
        bool hasValues = false;
        const QCPRange key = p->getKeyRange(hasKeys);
        const QCPRange value = p->getValueRange(hasValues);
        if (!hasKeys || !hasValues) continue;
        r.key = r.found
                    ? QCPRange(std::min(r.key.lower, key.lower), std::max(r.key.upper, key.upper))
                    : key;
        r.value = r.found ? QCPRange(std::min(r.value.lower, value.lower),
                                     std::max(r.value.upper, value.upper))
                          : value;
        r.found = true;
    }
    return r;
}

// The lines under the title, top to bottom.
const char* const kChartLines[] = {"FitLine", "RangeLine", "QuantileLine"};

// The row of the line named name in the chart's layout, or -1.
int LineRow(const QCustomPlot& chart, const QString& name) {
    QCPLayoutGrid* layout = chart.plotLayout();
    for (int r = 0; layout->columnCount() > 0 && r < layout->rowCount(); ++r)
        if (const auto* t = qobject_cast<const QCPTextElement*>(layout->element(r, 0));
            t && t->objectName() == name)
            return r;
    return -1;
}

}  // namespace

void ShowChartLine(QCustomPlot& chart, const QString& name, const QString& text) {
    QCPLayoutGrid* layout = chart.plotLayout();
    const int row = LineRow(chart, name);
    if (text.isEmpty()) {
        if (row >= 0) {
            layout->remove(layout->element(row, 0));
            layout->simplify();
            chart.replot(QCustomPlot::rpQueuedReplot);
        }
        return;
    }
    QCPTextElement* line =
        row >= 0 ? static_cast<QCPTextElement*>(layout->element(row, 0)) : nullptr;
    if (!line) {
        // Under the title, and under the lines that come before this one.
        int at = 1;
        for (const char* before : kChartLines) {
            if (name == QLatin1String(before)) break;
            at = std::max(at, LineRow(chart, QLatin1String(before)) + 1);
        }
        layout->insertRow(at);
        line = new QCPTextElement(&chart, text, chart.font());
        line->setObjectName(name);
        line->setTextFlags(Qt::AlignLeft | Qt::AlignVCenter);
        line->setMargins(QMargins(4, 0, 4, 0));
        layout->addElement(at, 0, line);
    }
    line->setText(text);
    chart.replot(QCustomPlot::rpQueuedReplot);
}

QString ChartLineText(const QCustomPlot& chart, const QString& name) {
    const int row = LineRow(chart, name);
    if (row < 0) return QString();
    return static_cast<const QCPTextElement*>(chart.plotLayout()->element(row, 0))->text();
}

namespace {

// Red under horizontal hatch lines in the colour (1, 0, 0): the bars' fill.
QBrush HatchedBarBrush() {
    // One hatch line every eight pixels, the usual spacing of a hatch pattern.
    QPixmap tile(8, 8);
    tile.fill(Qt::red);
    QPainter painter(&tile);
    painter.setPen(kPointColour);
    painter.drawLine(0, 0, 7, 0);
    return QBrush(tile);
}

}  // namespace

QCustomPlot* MakeValuesChart(QWidget* parent, const QFont& font, SeriesSet& series) {
    QCustomPlot* chart = MakeChart(parent, "Chart1", font);
    AddTitle(*chart, QString::fromUtf8(present::form::kChart1Title), font, Qt::AlignCenter);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        axis->grid()->setVisible(false);
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new WholeNumberTicks(4)));
    }
    chart->xAxis->setTickLength(0, 0);
    chart->yAxis->setTickLength(0, 1);
    // The chart's left edge lies 8 pixels beyond the window's: move the value
    // labels clear of it. The right margin leaves room for the last key label.
    chart->yAxis->setPadding(chart->yAxis->padding() + 8);
    chart->axisRect()->setMinimumMargins(QMargins(0, 0, 10, 0));

    // Markers without outline: the graph's own pen is the one they would use.
    QCPGraph* values =
        AddPoints(*chart, "Series1", QString(),
                  QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::NoPen), QBrush(Qt::red), 3));
    values->setPen(Qt::NoPen);
    series[Series::Values] = ChartSeries(values);

    AllowLookingCloser(*chart, FitValuesChart);
    AddChartMenu(*chart, ChartKind::Values);
    FollowPixelRatio(*chart);
    return chart;
}

QCustomPlot* MakeTallyChart(QWidget* parent, const QFont& font, SeriesSet& series) {
    QCustomPlot* chart = MakeChart(parent, "Chart2", font);
    AddTitle(*chart, QString::fromUtf8(present::form::kChart2Title), font,
             Qt::AlignLeft | Qt::AlignVCenter);

    // Values and counts are whole numbers.
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis})
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new WholeNumberTicks));

    auto* bars = new FastBars(chart->xAxis, chart->yAxis);
    bars->setObjectName(QStringLiteral("Series2"));
    bars->setName(QStringLiteral("Manip"));
    bars->setWidth(0.7);
    bars->setPen(QPen(Qt::red, 2));
    bars->setBrush(HatchedBarBrush());
    series[Series::TallyBars] = ChartSeries(bars);

    QCPGraph* area = AddLine(*chart, "Series3", QStringLiteral("Manip"), QPen(Qt::red));
    area->setBrush(Qt::red);  // a graph with a brush and no partner fills down to 0
    series[Series::TallyArea] = ChartSeries(area);

    series[Series::GaussLine] =
        ChartSeries(AddLine(*chart, "Series4", QStringLiteral("Gauss"), QPen(Qt::blue, 3)));
    series[Series::PoissonPoints] = ChartSeries(
        AddPoints(*chart, "Series5", QStringLiteral("Poisson"),
                  QCPScatterStyle(QCPScatterStyle::ssCircle, QPen(Qt::yellow), QBrush(kLime), 7)));
    series[Series::GaussPoints] = ChartSeries(
        AddPoints(*chart, "Series6", QStringLiteral("Gauss"),
                  QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Qt::blue), QBrush(Qt::blue), 7)));
    series[Series::PoissonLine] =
        ChartSeries(AddLine(*chart, "Series7", QStringLiteral("Poisson"), QPen(kLime, 2)));

    for (const Series s : present::kAllSeries)
        if (present::form::InLegend(s)) series[s].plottable()->addToLegend();
    chart->legend->setVisible(true);
    chart->legend->setFont(font);
    chart->legend->setIconSize(14, 8);
    chart->legend->setMargins(QMargins(3, 1, 3, 1));
    chart->legend->setRowSpacing(0);
    chart->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    AllowLookingCloser(*chart, FitTallyChart);
    AddChartMenu(*chart, ChartKind::Tally);
    FollowPixelRatio(*chart);
    return chart;
}

void FitValuesChart(QCustomPlot& chart) {
    const Ranges r = DataRanges(chart);
    chart.xAxis->setRange(r.found ? QCPRange(r.key.lower - 0.5, r.key.upper + 0.5)
                                  : QCPRange(0, 1));
    chart.yAxis->setRange(r.found ? QCPRange(r.value.lower - 0.5, r.value.upper + 0.5)
                                  : QCPRange(0, 1));
}

void FitTallyChart(QCustomPlot& chart) {
    const Ranges r = DataRanges(chart);
    chart.xAxis->setRange(r.found ? QCPRange(r.key.lower - 0.5, r.key.upper + 0.5)
                                  : QCPRange(0, 1));
    // The value axis starts at 0; its top follows the data.
    const double top = r.found ? r.value.upper : 0;
    chart.yAxis->setRange(0, top > 0 ? top * 1.05 : 1);
}

}  // namespace velmarine
