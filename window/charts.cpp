// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/charts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "chartdraw/fast_plottables.h"
#include "present/chart_layout.h"
#include "present/chart_looks.h"
#include "present/form.h"
#include "window/chart_menu.h"
#include "window/design_look.h"
#include "window/pixel_ratio.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

QColor ColourOf(present::Colour c) { return QColor(c.red, c.green, c.blue); }

// The value axis's padding before the room for the chart's overhang.
constexpr const char* kOwnPadding = "velmarineOwnPadding";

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

// Wheel zoom and drag pan; a double-click fits the axes to the whole run
// again, as the fill left them. Chart1 zooms and pans on both axes. Chart2's
// counts stand on 0: its count axis keeps its foot there, a zoom scaling
// only its top and a drag moving only its values.
enum class Counts { Free, FromZero };
void AllowLookingCloser(QCustomPlot& chart, void (*fit)(QCustomPlot&), Counts counts) {
    chart.setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    chart.axisRect()->setRangeDrag(counts == Counts::FromZero ? Qt::Horizontal
                                                              : Qt::Horizontal | Qt::Vertical);
    chart.axisRect()->setRangeZoom(Qt::Horizontal | Qt::Vertical);
    if (counts == Counts::FromZero)
        QObject::connect(
            chart.yAxis, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged),
            &chart, [&chart](const QCPRange& wanted, const QCPRange& old) {
                const present::AxisRange kept =
                    present::TallyCountRange({old.lower, old.upper}, {wanted.lower, wanted.upper});
                if (kept.low != wanted.lower || kept.high != wanted.upper)
                    chart.yAxis->setRange(kept.low, kept.high);
            });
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

// Red under horizontal hatch lines in red 1: the bars' fill.
QBrush HatchedBarBrush() {
    const present::SeriesLook& bars = present::LookOf(Series::TallyBars);
    QPixmap tile(present::kHatchSpacing, present::kHatchSpacing);
    tile.fill(ColourOf(bars.fill));
    QPainter painter(&tile);
    painter.setPen(ColourOf(present::kHatchColour));
    painter.drawLine(0, 0, present::kHatchSpacing - 1, 0);
    return QBrush(tile);
}

// A series drawn as its look says, named after it.
ChartSeries AddSeries(QCustomPlot& chart, Series series) {
    const present::SeriesLook& look = present::LookOf(series);
    const QPen pen = look.stroked ? QPen(ColourOf(look.stroke), look.strokeWidth) : QPen(Qt::NoPen);
    const QString name = QString::fromStdString(present::ObjectName(series));
    const QString legend = UiText(look.legendName);
    if (look.kind == present::SeriesKind::Bars) {
        auto* bars = new FastBars(chart.xAxis, chart.yAxis);
        bars->setWidth(look.barWidth);
        bars->setPen(pen);
        bars->setBrush(HatchedBarBrush());
        bars->setObjectName(name);
        bars->setName(legend);
        return ChartSeries(bars);
    }
    QCPGraph* graph = new FastGraph(chart.xAxis, chart.yAxis);
    if (look.kind == present::SeriesKind::Points) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(look.marker == present::MarkerShape::Square
                                                   ? QCPScatterStyle::ssSquare
                                                   : QCPScatterStyle::ssCircle,
                                               pen, QBrush(ColourOf(look.fill)), look.markerSize));
        // Markers without outline: the graph's own pen is the one they would use.
        if (!look.stroked) graph->setPen(Qt::NoPen);
    } else {
        graph->setPen(pen);
        // A graph with a brush and no partner fills down to 0.
        if (look.kind == present::SeriesKind::Area) graph->setBrush(ColourOf(look.fill));
    }
    graph->setObjectName(name);
    graph->setName(legend);
    return ChartSeries(graph);
}

// What the chart's points span, none when it holds none: their own keys and
// values, not the room QCustomPlot gives bars around them.
std::optional<present::Extent> DataExtent(QCustomPlot& chart) {
    std::optional<present::Extent> e;
    const auto add = [&e](auto& data) {
        bool hasKeys = false;
        bool hasValues = false;
        const QCPRange key = data.keyRange(hasKeys);
        const QCPRange value = data.valueRange(hasValues);
        if (!hasKeys || !hasValues) return;
        if (!e) {
            e = present::Extent{key.lower, key.upper, value.lower, value.upper};
            return;
        }
        e->keyLow = std::min(e->keyLow, key.lower);
        e->keyHigh = std::max(e->keyHigh, key.upper);
        e->valueLow = std::min(e->valueLow, value.lower);
        e->valueHigh = std::max(e->valueHigh, value.upper);
    };
    for (int i = 0; i < chart.plottableCount(); ++i) {
        if (const auto* graph = qobject_cast<QCPGraph*>(chart.plottable(i)))
            add(*graph->data());
        else if (const auto* bars = qobject_cast<QCPBars*>(chart.plottable(i)))
            add(*bars->data());
    }
    return e;
}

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
        for (const char* before : present::kChartLines) {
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
    // The hat of "λ̂" on its letter.
    line->setFont(FontForText(chart.font(), text));
    chart.replot(QCustomPlot::rpQueuedReplot);
}

QString ChartLineText(const QCustomPlot& chart, const QString& name) {
    const int row = LineRow(chart, name);
    if (row < 0) return QString();
    return static_cast<const QCPTextElement*>(chart.plotLayout()->element(row, 0))->text();
}

QCustomPlot* MakeValuesChart(QWidget* parent, const QFont& font, SeriesSet& series) {
    QCustomPlot* chart = MakeChart(parent, "Chart1", font);
    AddTitle(*chart, UiText(present::form::kChart1Title), font, Qt::AlignCenter);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        axis->grid()->setVisible(false);
        UseWholeNumberTicks(*axis, 4);
    }
    chart->xAxis->setTickLength(0, 0);
    chart->yAxis->setTickLength(0, 1);
    // The chart's left edge lies beyond the window's (8 pixels at the design
    // scale): the value labels keep clear of it. The right margin leaves room
    // for the last key label.
    chart->yAxis->setProperty(kOwnPadding, chart->yAxis->padding());
    KeepValueLabelsInside(*chart, -present::form::kChart1.left);
    chart->axisRect()->setMinimumMargins(QMargins(0, 0, 10, 0));

    series[Series::Values] = AddSeries(*chart, Series::Values);

    AllowLookingCloser(*chart, FitValuesChart, Counts::Free);
    AddChartMenu(*chart, ChartKind::Values);
    FollowPixelRatio(*chart);
    return chart;
}

void ShowLegendOf(SeriesSet& series, Series tally, Series gauss, Series poisson) {
    for (const Series s : present::kAllSeries)
        if (s != Series::Values) series[s].plottable()->removeFromLegend();
    for (const Series s : {tally, gauss, poisson}) series[s].plottable()->addToLegend();
}

QCustomPlot* MakeTallyChart(QWidget* parent, const QFont& font, SeriesSet& series) {
    QCustomPlot* chart = MakeChart(parent, "Chart2", font);
    AddTitle(*chart, UiText(present::form::kChart2Title), font, Qt::AlignLeft | Qt::AlignVCenter);

    // Values and counts are whole numbers.
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) UseWholeNumberTicks(*axis);

    for (const Series s : present::kAllSeries)
        if (s != Series::Values) series[s] = AddSeries(*chart, s);
    for (const Series s : present::kAllSeries)
        if (present::LookOf(s).inLegend) series[s].plottable()->addToLegend();
    chart->legend->setVisible(true);
    chart->legend->setFont(font);
    chart->legend->setIconSize(14, 8);
    chart->legend->setMargins(QMargins(3, 1, 3, 1));
    chart->legend->setRowSpacing(0);
    chart->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    AllowLookingCloser(*chart, FitTallyChart, Counts::FromZero);
    AddChartMenu(*chart, ChartKind::Tally);
    FollowPixelRatio(*chart);
    return chart;
}

void KeepValueLabelsInside(QCustomPlot& chart, int overhang) {
    chart.yAxis->setPadding(chart.yAxis->property(kOwnPadding).toInt() + std::max(0, overhang));
}

void UseWholeNumberTicks(QCPAxis& axis, int preferredSubTicks) {
    axis.setTicker(QSharedPointer<QCPAxisTicker>(new WholeNumberTicks(preferredSubTicks)));
}

void SetChartFont(QCustomPlot& chart, const QFont& font) {
    chart.setFont(font);
    for (QCPAxis* axis : {chart.xAxis, chart.yAxis}) {
        axis->setTickLabelFont(font);
        axis->setLabelFont(font);
    }
    chart.legend->setFont(font);
    QCPLayoutGrid* layout = chart.plotLayout();
    for (int r = 0; layout->columnCount() > 0 && r < layout->rowCount(); ++r)
        if (auto* text = qobject_cast<QCPTextElement*>(layout->element(r, 0)))
            text->setFont(FontForText(font, text->text()));
    chart.replot(QCustomPlot::rpQueuedReplot);
}

void FrameChart(QCustomPlot& chart, const present::ChartFrame& frame) {
    chart.xAxis->setRange(frame.key.low, frame.key.high);
    chart.yAxis->setRange(frame.value.low, frame.value.high);
}

void FitValuesChart(QCustomPlot& chart) {
    FrameChart(chart, present::ValuesFrame(DataExtent(chart)));
}

void FitTallyChart(QCustomPlot& chart) {
    FrameChart(chart, present::TallyFrame(DataExtent(chart)));
}

}  // namespace velmarine
