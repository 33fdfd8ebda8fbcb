// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/chart_reader.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace velmarine {
namespace {

using present::CursorKey;

// Maps a Qt key code to a cursor step; any other key, Up and Down included, gives nullopt, so the
// event filter lets that key pass on.
std::optional<CursorKey> CursorKeyOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return CursorKey::Previous;
        case Qt::Key_Right:
            return CursorKey::Next;
        case Qt::Key_PageUp:
            return CursorKey::PageBack;
        case Qt::Key_PageDown:
            return CursorKey::PageForward;
        case Qt::Key_Home:
            return CursorKey::First;
        case Qt::Key_End:
            return CursorKey::Last;
        default:
            return std::nullopt;
    }
}

// Key_Equal also zooms in because "+" shares the "=" key on many layouts, so the key works with or
// without Shift; any other key is no zoom key.
std::optional<double> ZoomOf(int key) {
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) return present::kZoomInFactor;
    if (key == Qt::Key_Minus) return present::kZoomOutFactor;
    return std::nullopt;
}

// Keys typed alone, or with Shift ("+" on many layouts) or on the keypad;
// Ctrl, Alt and Meta combinations belong to the window.
bool Plain(const QKeyEvent& event) {
    // Shift and Keypad are masked off, so only Ctrl, Alt, Meta or another modifier bit makes a key
    // not plain; Shift+"=" still counts as plain.
    return (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier;
}

// Converts between QCustomPlot's range and present's axis range, so the present helpers can
// compute the zoomed and kept ranges.
QCPRange RangeOf(const present::AxisRange& r) { return QCPRange(r.low, r.high); }
present::AxisRange RangeOf(const QCPRange& r) { return {r.lower, r.upper}; }

}  // namespace

// Parented to the chart, so it is deleted with it. title_ keeps the chart's name from
// construction; clear() puts it back after show() has replaced it with the readout. StrongFocus
// lets both Tab and a click give the chart the keys.
ChartReader::ChartReader(QCustomPlot& chart, ChartReading reading)
    : QObject(&chart), chart_(chart), reading_(std::move(reading)), title_(chart.accessibleName()) {
    chart_.setFocusPolicy(Qt::StrongFocus);
    chart_.installEventFilter(this);
}

QString ChartReader::readout() const { return cursor_ ? reading_.readout(*cursor_) : QString(); }

void ChartReader::move(CursorKey key) {
    // With no run to read there is nowhere to stand, so any cursor is dropped instead of moved.
    const std::optional<present::ValueSpan> span = reading_.span();
    if (!span) {
        clear();
        return;
    }
    // present::MovedCursor picks the new whole key from the span, the old cursor (none on the
    // first key press) and the key.
    cursor_ = present::MovedCursor(*span, cursor_, key);
    // The view follows the cursor, keeping its span.
    const QCPRange view = chart_.xAxis->range();
    const double low = *cursor_ - present::kFrameMargin;
    const double high = *cursor_ + present::kFrameMargin;
    if (low < view.lower)
        chart_.xAxis->setRange(low, low + view.size());
    else if (high > view.upper)
        chart_.xAxis->setRange(high - view.size(), high);
    show();
}

void ChartReader::zoom(double factor) {
    const QCPRange keys = chart_.xAxis->range();
    const QCPRange values = chart_.yAxis->range();
    // The zoom centres on the cursor's own point, its key and its height; without a cursor it
    // centres on the middle of the view. Both axes use the same factor.
    const double key = cursor_ ? *cursor_ : keys.center();
    const double value = cursor_ ? reading_.height(*cursor_) : values.center();
    chart_.xAxis->setRange(RangeOf(present::ZoomedAbout(RangeOf(keys), key, factor)));
    // setRange emits rangeChanged, so any handler on the value axis can still adjust this range.
    chart_.yAxis->setRange(RangeOf(present::ZoomedAbout(RangeOf(values), value, factor)));
    // show() replots at once and also refreshes the tip and the accessible name; without a cursor
    // a queued replot is enough.
    if (cursor_)
        show();
    else
        chart_.replot(QCustomPlot::rpQueuedReplot);
}

void ChartReader::clear() {
    // had limits the tooltip hide and the repaint to a real removal, so clearing with no cursor
    // costs no repaint. The items are hidden and the title restored in every case.
    const bool had = cursor_.has_value();
    cursor_.reset();
    if (line_) line_->setVisible(false);
    if (mark_) mark_->setVisible(false);
    chart_.setAccessibleName(title_);
    if (had) {
        if (QToolTip::isVisible()) QToolTip::hideText();
        chart_.replot(QCustomPlot::rpQueuedReplot);
    }
}

void ChartReader::showFocus(bool focused) {
    // The frame is made on the first focus-in; a focus-out before that does nothing.
    if (!frame_) {
        if (!focused) return;
        frame_ = new QCPItemRect(&chart_);
        frame_->setObjectName(QStringLiteral("FocusFrame"));
        frame_->setProperty(kScreenOnly, true);
        // Axis-rect ratio corners at 0,0 and 1,1 make the rectangle cover the plot area whatever
        // the axis ranges are.
        for (QCPItemPosition* corner : {frame_->topLeft, frame_->bottomRight})
            corner->setType(QCPItemPosition::ptAxisRectRatio);
        frame_->topLeft->setCoords(0, 0);
        frame_->bottomRight->setCoords(1, 1);
        frame_->setPen(QPen(QColor(0, 0, 0), 1, Qt::DotLine));
        frame_->setBrush(Qt::NoBrush);
        frame_->setSelectable(false);
    }
    frame_->setVisible(focused);
    chart_.replot(QCustomPlot::rpQueuedReplot);
}

void ChartReader::show() {
    if (!cursor_) return;
    const QPen pen(QColor(0, 0, 0), 1, Qt::DashLine);
    // Each item is made once and then reused. A QPointer becomes null if the chart deletes its
    // item, and the next show makes a new one.
    if (!line_) {
        line_ = new QCPItemStraightLine(&chart_);
        line_->setObjectName(QStringLiteral("Cursor"));
        line_->setProperty(kScreenOnly, true);
        line_->setPen(pen);
        line_->setSelectable(false);
    }
    if (!mark_) {
        mark_ = new QCPItemTracer(&chart_);
        mark_->setObjectName(QStringLiteral("CursorMark"));
        mark_->setProperty(kScreenOnly, true);
        mark_->setStyle(QCPItemTracer::tsCircle);
        mark_->setSize(9);
        mark_->setPen(QPen(QColor(0, 0, 0), 2));
        mark_->setBrush(Qt::NoBrush);
        mark_->setSelectable(false);
    }
    const double key = *cursor_;
    const double height = reading_.height(*cursor_);
    // A straight line through (key, 0) and (key, 1) in plot coordinates is vertical and spans the
    // whole plot height.
    line_->point1->setCoords(key, 0);
    line_->point2->setCoords(key, 1);
    line_->setVisible(true);
    mark_->position->setCoords(key, height);
    mark_->setVisible(true);
    // An immediate refresh puts the new view on screen before the tooltip is placed at
    // cursorPixel.
    chart_.replot(QCustomPlot::rpImmediateRefresh);

    // Changing the accessible name is what a screen reader announces.
    chart_.setAccessibleName(readout());
    const QString tip = reading_.tip(key);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(chart_.mapToGlobal(cursorPixel()), tip, &chart_);
}

// cursor_ must be set. Clamping keeps the tip on the plot area when the point lies outside the
// view, for example above the value range after a zoom.
QPoint ChartReader::cursorPixel() const {
    const QRect area = chart_.axisRect()->rect();
    const double x = chart_.xAxis->coordToPixel(*cursor_);
    const double y = chart_.yAxis->coordToPixel(reading_.height(*cursor_));
    return QPoint(static_cast<int>(std::clamp<double>(x, area.left(), area.right())),
                  static_cast<int>(std::clamp<double>(y, area.top(), area.bottom())));
}

bool ChartReader::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &chart_) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Escape leaves the cursor before any shortcut on the key sees it.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver Escape to the chart as a key press instead of
        // firing a shortcut, but only while a cursor exists; otherwise the window's shortcuts
        // still get it.
        if (key->key() == Qt::Key_Escape && Plain(*key) && cursor_) event->accept();
        return false;
    }
    // Focus events are only watched, never consumed, so the chart still receives them.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool focused = event->type() == QEvent::FocusIn;
        if (!focused && QToolTip::isVisible()) QToolTip::hideText();
        showFocus(focused);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys that are not plain go on to the chart and the window untouched.
    if (!Plain(*key)) return false;
    if (const std::optional<CursorKey> move = CursorKeyOf(key->key())) {
        this->move(*move);
        // Returning true consumes the key, so the chart does not act on it as well.
        return true;
    }
    if (const std::optional<double> factor = ZoomOf(key->key())) {
        zoom(*factor);
        return true;
    }
    // Escape with no cursor is left for others.
    if (key->key() == Qt::Key_Escape && cursor_) {
        clear();
        return true;
    }
    return false;
}

}  // namespace velmarine
