// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/calculator.h"

#include <QLabel>
#include <QMouseEvent>

#include "core/run_data.h"
#include "present/chart_looks.h"
#include "present/form.h"
#include "window/charts.h"
#include "window/form_description.h"
#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

using present::form::CalculatorPlace;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A label at its place, sized to its text, and the control it names.
template <typename W>
W* MakeControl(QWidget& form, const CalculatorPlace& c, W* control) {
    auto* label = new QLabel(UiText(c.label.text), &form);
    label->setObjectName(QLatin1String(c.label.name));
    label->move(c.label.left, c.label.top);
    label->adjustSize();
    label->setBuddy(control);
    control->setObjectName(QLatin1String(c.place.name));
    control->setGeometry(form::RectOf(c.place));
    control->setAccessibleName(UiText(c.label.text));
    control->setToolTip(UiText(c.tip));
    return control;
}

// The shading's colour: the window's highlight, seen through.
const QColor kShade(0x00, 0x5a, 0xb4);

}  // namespace

BoundBox::BoundBox(QWidget* parent) : QSpinBox(parent) {
    // Typed text that is not yet a value (a first digit) waits; leaving the
    // box with it brings back the bound it had, rather than the nearest
    // value, which would be one nobody typed.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    // Every value a run can hold, whatever run is shown: a new plot window
    // neither moves nor empties a typed bound.
    setRange(present::kBoundValues.minimum - 1, present::kBoundValues.maximum);
    setBound(std::nullopt);
}

std::optional<int> BoundBox::bound() const {
    if (value() == minimum()) return std::nullopt;
    return value();
}

void BoundBox::setBound(std::optional<int> value) { setValue(value ? *value : minimum()); }

QString BoundBox::textFromValue(int value) const {
    return value == minimum() ? QString() : QSpinBox::textFromValue(value);
}

int BoundBox::valueFromText(const QString& text) const {
    return text.trimmed().isEmpty() ? minimum() : QSpinBox::valueFromText(text);
}

QValidator::State BoundBox::validate(QString& text, int& pos) const {
    if (text.trimmed().isEmpty()) return QValidator::Acceptable;
    return QSpinBox::validate(text, pos);
}

namespace {

// An item of the calculator drawn on Chart2's "range" layer, within the plot
// area, that clicks go through.
template <typename Item>
Item* OnRangeLayer(Item* item, const char* name, const QPen& pen) {
    item->setObjectName(QLatin1String(name));
    item->setLayer(QStringLiteral("range"));
    item->setSelectable(false);
    item->setClipToAxisRect(true);
    item->setPen(pen);
    return item;
}

}  // namespace

ProbabilityCalculator::ProbabilityCalculator(QWidget& form, QCustomPlot& chart)
    : QObject(&form), chart_(chart) {
    setObjectName(QStringLiteral("ProbabilityCalculator"));
    from_ = MakeControl(form, present::form::kRangeFrom, new BoundBox(&form));
    to_ = MakeControl(form, present::form::kRangeTo, new BoundBox(&form));
    quantile_ = MakeControl(form, present::form::kQuantileInput, new QLineEdit(&form));
    for (BoundBox* box : {from_, to_}) {
        box->setEnabled(false);
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!updating_) updateRange();
        });
    }
    connect(quantile_, &QLineEdit::textChanged, this, &ProbabilityCalculator::updateQuantile);

    // Over the bars and curves, under the axes and the legend.
    chart_.addLayer(QStringLiteral("range"), chart_.layer(QStringLiteral("main")),
                    QCustomPlot::limAbove);
    shade_ = OnRangeLayer(new QCPItemRect(&chart_), "RangeShade", QPen(kShade, 1, Qt::DashLine));
    QColor fill = kShade;
    fill.setAlpha(70);
    shade_->setBrush(fill);
    for (QCPItemPosition* corner : {shade_->topLeft, shade_->bottomRight}) {
        corner->setAxes(chart_.xAxis, chart_.yAxis);
        corner->setAxisRect(chart_.axisRect());
        corner->setTypeX(QCPItemPosition::ptPlotCoords);
        // From the top of the plot area to its bottom, whatever the zoom.
        corner->setTypeY(QCPItemPosition::ptAxisRectRatio);
    }
    shade_->setVisible(false);

    quantileMark_ = OnRangeLayer(new QCPItemStraightLine(&chart_), "QuantileMark",
                                 QPen(kShade, 2, Qt::DashLine));
    quantileMark_->setVisible(false);

    chart_.installEventFilter(this);
}

void ProbabilityCalculator::showRun() {
    const std::optional<present::ValueSpan> span = present::BoundsSpan(TheRunData());
    showing_ = span.has_value();
    for (BoundBox* box : {from_, to_}) box->setEnabled(showing_);
    updateRange();
    updateQuantile();
}

void ProbabilityCalculator::clearRun() {
    showing_ = false;
    dragFrom_.reset();
    for (BoundBox* box : {from_, to_}) box->setEnabled(false);
    updateRange();
    updateQuantile();
}

void ProbabilityCalculator::updateRange() {
    const std::optional<int> from = from_->bound();
    const std::optional<int> to = to_->bound();
    QString line;
    if (showing_ && from && to) {
        const present::RangeFigures f = present::RangeOf(TheRunData(), *from, *to);
        line = Text(present::RangeLine(f, NumberStyleOf()));
        // Over the bars of the plot window, the part of the range it shows.
        if (f.shaded) {
            shade_->topLeft->setCoords(f.shaded->low - 0.5, 0);
            shade_->bottomRight->setCoords(f.shaded->high + 0.5, 1);
        }
        shade_->setVisible(f.shaded.has_value());
    } else {
        shade_->setVisible(false);
    }
    ShowChartLine(chart_, QLatin1String(present::kRangeLine), line);
    chart_.replot(QCustomPlot::rpQueuedReplot);
}

void ProbabilityCalculator::updateQuantile() {
    const QString line = showing_
                             ? Text(present::QuantileLine(
                                   TheRunData(), quantile_->text().toStdString(), NumberStyleOf()))
                             : QString();
    ShowChartLine(chart_, QLatin1String(present::kQuantileLine), line);
    std::optional<std::int32_t> k;
    if (showing_) k = present::QuantileMark(TheRunData(), quantile_->text().toStdString());
    if (quantileMark_) {
        quantileMark_->setVisible(k.has_value());
        const double at = k.value_or(0);
        quantileMark_->point1->setCoords(at, 0);
        quantileMark_->point2->setCoords(at, 1);
        chart_.replot(QCustomPlot::rpQueuedReplot);
    }
}

void ProbabilityCalculator::setDragged(double key) {
    const std::optional<present::ValueSpan> span = present::BoundsSpan(TheRunData());
    if (!span || !dragFrom_) return;
    const std::optional<present::ValueSpan> range = present::DraggedRange(*dragFrom_, key, *span);
    if (!range) return;
    updating_ = true;
    from_->setBound(range->low);
    to_->setBound(range->high);
    updating_ = false;
    updateRange();
}

bool ProbabilityCalculator::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &chart_) return QObject::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const double key = chart_.xAxis->pixelToCoord(mouse->position().x());
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ShiftModifier) ||
            !showing_ || !chart_.axisRect()->rect().contains(mouse->position().toPoint()))
            return false;
        dragFrom_ = key;
        setDragged(key);
        return true;  // no pan
    }
    if (!dragFrom_) return false;
    setDragged(key);
    if (type == QEvent::MouseButtonRelease) dragFrom_.reset();
    return true;
}

}  // namespace velmarine
