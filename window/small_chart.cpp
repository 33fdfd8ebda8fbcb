// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/small_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "window/charts.h"

namespace velmarine {
namespace {

// Converts a presentation colour to QColor, fully opaque.
QColor ColourOf(present::Colour c) { return QColor(c.red, c.green, c.blue); }

// Same colour with the given alpha, out of 255, used for fills and faded lines.
QColor Faded(present::Colour c, int alpha) {
    QColor colour = ColourOf(c);
    colour.setAlpha(alpha);
    return colour;
}

// Copies every element, in order.
QVector<double> VectorOf(const std::vector<double>& v) {
    return QVector<double>(v.begin(), v.end());
}

// How near, in pixels, the pointer must come to an item to read it.
constexpr double kReach = 8;

// The distance from p to the segment from a to b, in pixels.
double DistanceTo(QPointF p, QPointF a, QPointF b) {
    // Projects p onto the line through a and b and clamps the position t into [0, 1], so the
    // nearest point stays on the segment; a zero-length segment (a dot) gives t = 0 and so the
    // distance to a. Example: a = (0,0), b = (10,0), p = (15,3) gives t = 1.5, clamped to 1, so
    // the distance is hypot(5, 3), about 5.83, inside kReach.
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t =
        length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

}  // namespace

SmallChartView::SmallChartView(QWidget* parent) : QCustomPlot(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setBackground(Qt::white);
    // Row 0 is inserted above the axis rect for the title; the axis rect moves to row 1.
    plotLayout()->insertRow(0);
    title_ = new QCPTextElement(this, QString(), font());
    plotLayout()->addElement(0, 0, title_);
    // The legend in a row of its own under the plot, where it hides no bar
    // of a chart this small.
    axisRect()->insetLayout()->take(legend);
    plotLayout()->addElement(2, 0, legend);
    // The legend row gets almost no stretch, so the extra height goes to the plot row and the
    // legend keeps little more than its own height.
    plotLayout()->setRowStretchFactor(2, 0.001);
    legend->setVisible(true);
    legend->setBorderPen(Qt::NoPen);
    legend->setMargins(QMargins(2, 0, 2, 0));
    // One entry a line: a long name keeps to the chart's width.
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst);
    SetChartFont(*this, font());
}

void SmallChartView::changeEvent(QEvent* event) {
    // The chart's texts are updated before the base class handles the event.
    if (event->type() == QEvent::FontChange) SetChartFont(*this, font());
    QCustomPlot::changeEvent(event);
}

void SmallChartView::setChart(const present::SmallChart& chart) {
    setObjectName(QLatin1String(chart.name));
    const QString title = QString::fromStdString(chart.title);
    title_->setText(title);
    titleText_ = title;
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
        // A fresh default ticker replaces any whole-number ticker left by an earlier chart.
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
        yAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    }
    // A small chart's height holds a few labelled ticks.
    yAxis->ticker()->setTickCount(4);

    // clearItems also deletes the old tracer; mark_ is a QPointer, so it reads null until a new
    // one is made below.
    clearPlottables();
    clearItems();
    items_.clear();
    cursor_.reset();
    int index = 0;
    for (const present::SmallSeries& s : chart.series) {
        // Names run "<name>Series0", "<name>Series1"… in the order of chart.series.
        const QString name =
            QStringLiteral("%1Series%2").arg(QLatin1String(chart.name)).arg(index++);
        const QVector<double> x = VectorOf(s.x), y = VectorOf(s.y);
        // A series with fewer labels than points gives the rest an empty label.
        const auto labelOf = [&s](std::size_t i) {
            return i < s.labels.size() ? QString::fromStdString(s.labels[i]) : QString();
        };
        if (s.kind == present::SmallKind::Segments) {
            // One curve for every segment, NaN between them for the gaps.
            auto* curve = new QCPCurve(xAxis, yAxis);
            curve->setObjectName(name);
            curve->setName(QString::fromStdString(s.name));
            // A 2-pixel pen for up to 120 x values, that is up to 60 segments, and a 1-pixel pen
            // beyond.
            curve->setPen(QPen(ColourOf(s.colour), s.x.size() <= 120 ? 2 : 1));
            // Each segment takes two consecutive points; with 7 x and 6 y values, min(7, 6) / 2 =
            // 3 segments, and an unpaired last point is dropped.
            const std::size_t count = std::min(s.x.size(), s.y.size()) / 2;
            QVector<double> t, cx, cy;
            constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
            for (std::size_t i = 0; i < count; ++i) {
                const QPointF from(s.x[2 * i], s.y[2 * i]), to(s.x[2 * i + 1], s.y[2 * i + 1]);
                for (const double v : {from.x(), to.x(), kGap}) cx << v;
                for (const double v : {from.y(), to.y(), kGap}) cy << v;
                items_.push_back({from, to, labelOf(i)});
            }
            // The curve's parameter t is simply the running index, so the curve keeps the points
            // in the order given and the NaN entries split it.
            for (int i = 0; i < cx.size(); ++i) t << i;
            curve->setData(t, cx, cy, true);
            continue;
        }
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
        // Series not drawn above (points, steps, dots, line) become one graph each; their data are
        // passed as already sorted by x.
        auto* graph = new QCPGraph(xAxis, yAxis);
        graph->setObjectName(name);
        graph->setName(QString::fromStdString(s.name));
        graph->setData(x, y, true);
        switch (s.kind) {
            case present::SmallKind::Points:
                // Points: a faded 1-pixel line joining them, with circle markers only up to 120
                // points.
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
                graph->setLineStyle(QCPGraph::lsNone);
                graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, ColourOf(s.colour),
                                                       s.x.size() <= 200 ? 7 : 5));
                // Only dots and segments become readable items; each dot is an Item whose from and
                // to are the same point, labelled by its index.
                for (std::size_t i = 0; i < std::min(s.x.size(), s.y.size()); ++i) {
                    const QPointF at(s.x[i], s.y[i]);
                    items_.push_back({at, at, labelOf(i)});
                }
                break;
            case present::SmallKind::Line:
            case present::SmallKind::Bars:
            case present::SmallKind::Segments:
                // A line series gets a plain 2-pixel pen.
                graph->setPen(QPen(ColourOf(s.colour), 2));
                break;
        }
    }
    // The cursor's mark: a ring round the item it reads.
    mark_ = new QCPItemTracer(this);
    mark_->setObjectName(QStringLiteral("%1Cursor").arg(QLatin1String(chart.name)));
    mark_->setStyle(QCPItemTracer::tsCircle);
    mark_->setSize(14);
    mark_->setPen(QPen(Qt::black, 2));
    mark_->setVisible(false);
    // With no series the legend is hidden, so it takes no room.
    legend->setVisible(!chart.series.empty());
    xAxis->setRange(chart.xLow, chart.xHigh);
    // The y axis always starts at 0.
    yAxis->setRange(0, chart.yHigh);
    replot(QCustomPlot::rpQueuedReplot);
    // Always emitted, since any earlier cursor was taken away above.
    emit readingChanged(QString());
}

void SmallChartView::clearChart() {
    clearPlottables();
    clearItems();
    items_.clear();
    // readingChanged is emitted only when a cursor was actually taken away; the title and
    // titleText_ stay as they were.
    const bool had = cursor_.has_value();
    cursor_.reset();
    setAccessibleName(titleText_);
    replot(QCustomPlot::rpQueuedReplot);
    if (had) emit readingChanged(QString());
}

QString SmallChartView::itemLabel(int index) const {
    // Out-of-range indices give an empty label rather than failing.
    if (index < 0 || index >= itemCount()) return QString();
    return items_[static_cast<std::size_t>(index)].label;
}

QString SmallChartView::reading() const { return cursor_ ? itemLabel(*cursor_) : QString(); }

QPointF SmallChartView::pixelOf(QPointF point) const {
    return {xAxis->coordToPixel(point.x()), yAxis->coordToPixel(point.y())};
}

// Distances are measured in pixels through the current axis ranges, so a drag or zoom changes
// which item is within reach.
std::optional<int> SmallChartView::itemAt(QPointF pixel) const {
    std::optional<int> nearest;
    // Starts at kReach, so nothing farther than 8 pixels is ever returned.
    double best = kReach;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const double d = DistanceTo(pixel, pixelOf(items_[i].from), pixelOf(items_[i].to));
        // The last drawn of items at one place is the one on top.
        if (d <= best) {
            best = d;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void SmallChartView::readAt(std::optional<int> index) {
    // With no items any index becomes no cursor, so the clamp below never sees an empty range.
    if (index && items_.empty()) index.reset();
    // Example: index 10 with 4 items becomes 3; -2 becomes 0.
    if (index) index = std::clamp(*index, 0, itemCount() - 1);
    const bool changed = index != cursor_;
    cursor_ = index;
    // Called even when the cursor stays, so the mark, accessible name and tip are refreshed.
    showCursor();
    if (changed) emit readingChanged(reading());
}

void SmallChartView::showCursor() {
    if (!cursor_) {
        // mark_ can be null after clearChart deleted the items.
        if (mark_) mark_->setVisible(false);
        setAccessibleName(titleText_);
        QToolTip::hideText();
        replot(QCustomPlot::rpQueuedReplot);
        return;
    }
    const Item& item = items_[static_cast<std::size_t>(*cursor_)];
    // A segment is marked at its midpoint; for a dot this is the dot itself.
    const QPointF middle = (item.from + item.to) / 2;
    if (mark_) {
        mark_->position->setCoords(middle);
        mark_->setVisible(true);
    }
    setAccessibleName(titleText_ + QStringLiteral(" : ") + item.label);
    replot(QCustomPlot::rpQueuedReplot);
    // The tip is placed at the mark's pixel, mapped to global coordinates, and only while the
    // widget is shown.
    if (isVisible()) QToolTip::showText(mapToGlobal(pixelOf(middle).toPoint()), item.label, this);
}

void SmallChartView::keyPressEvent(QKeyEvent* event) {
    // Any modifier other than the keypad one hands the key to the base class, so Shift or Ctrl
    // with an arrow is left alone.
    if (items_.empty() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QCustomPlot::keyPressEvent(event);
        return;
    }
    const int last = itemCount() - 1;
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Without a cursor any arrow starts at the first item; at the last item Right and Down
            // stay there.
            readAt(cursor_ ? std::min(*cursor_ + 1, last) : 0);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            readAt(cursor_ ? std::max(*cursor_ - 1, 0) : 0);
            break;
        case Qt::Key_Home:
            readAt(0);
            break;
        case Qt::Key_End:
            readAt(last);
            break;
        case Qt::Key_Escape:
            // Without a cursor, Escape goes on to the window (which closes).
            if (!cursor_) {
                QCustomPlot::keyPressEvent(event);
                return;
            }
            readAt(std::nullopt);
            break;
        default:
            QCustomPlot::keyPressEvent(event);
            return;
    }
    // Only keys handled here are accepted; the others returned early to the base class.
    event->accept();
}

void SmallChartView::mousePressEvent(QMouseEvent* event) {
    // A tap or a click on an item reads it.
    if (const std::optional<int> at = itemAt(event->position())) readAt(at);
    // The base class still gets the press for its own interactions.
    QCustomPlot::mousePressEvent(event);
}

void SmallChartView::mouseMoveEvent(QMouseEvent* event) {
    // Hovering shows the nearest item's label, without moving the cursor.
    if (const std::optional<int> at = itemAt(event->position()))
        QToolTip::showText(event->globalPosition().toPoint(), itemLabel(*at), this);
    else if (!items_.empty())
        QToolTip::hideText();
    QCustomPlot::mouseMoveEvent(event);
}

void SmallChartView::focusOutEvent(QFocusEvent* event) {
    // A tip for the cursor would otherwise stay up after focus leaves the chart.
    QToolTip::hideText();
    QCustomPlot::focusOutEvent(event);
}

}  // namespace velmarine
