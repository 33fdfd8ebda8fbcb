// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/process_line.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QFontMetrics>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// Converts the layer's colour channels into a QColor for the painter.
QColor ColourOf(present::Colour c) { return QColor(c.red, c.green, c.blue); }

// A notch of the wheel zooms by the fourth root of 2, a key press by 2.
constexpr double kNotchZoom = 1.189207115002721;
// + zooms by this factor about a point and − by its inverse, 0.5. Four wheel notches (1.189⁴ = 2)
// therefore equal one key press.
constexpr double kKeyZoom = 2;

}  // namespace

// Strong focus lets the arrow and page keys reach keyPressEvent. The opaque attribute holds
// because paintEvent fills the whole rect white first. The grabbed pinch gesture arrives through
// event().
ProcessLine::ProcessLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(present::kProcessLineName));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(UiText(present::kProcessLineTitle));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    grabGesture(Qt::PinchGesture);
}

// before is read before source_ is replaced, so the two counts compare the old and new window
// totals. With the default whole of 0, growing_ is false.
void ProcessLine::setSource(present::ProcessSource source, double p, bool reset,
                            std::int32_t whole) {
    const auto before = static_cast<double>(source_.counts.size());
    source_ = std::move(source);
    thin_ = p;
    const auto now = static_cast<double>(source_.counts.size());
    growing_ = whole > now;
    if (reset) {
        range_ = present::InitialLineRange(source_);
        // A run still growing opens on room for its first windows, which it
        // fills from the left as they are drawn.
        if (growing_) range_ = {0, std::min<double>(present::kLineFirstWindows, whole)};
        cursor_ = 0;
    } else if (growing_ && now > before && range_.to >= before && range_.to < now) {
        // The newest window was on screen: the line follows the windows drawn.
        const double span = range_.to - range_.from;
        range_ = {std::max(0.0, now - span), std::max(now, span)};
    } else if (!growing_ || range_.from > 0 || range_.to <= now) {
        range_ = present::ClampLineRange(source_, range_);
    }
    // A cursor past the new last window is dropped, because 0 means no cursor.
    if (cursor_ > static_cast<std::int32_t>(now)) cursor_ = 0;
    // The readout is made again even when cursor_ is unchanged, since the source it reads has
    // changed.
    showReadout();
    changed();
}

void ProcessLine::setThin(double p) {
    thin_ = p;
    changed();
}

void ProcessLine::setRange(present::LineRange range) {
    // Both the drag and the page keys go through here, so any requested range is cut to the
    // source's rules before it is stored.
    range_ = present::ClampLineRange(source_, range);
    changed();
}

// The picture is made at most once per changed(), at the first paint or call after it.
const present::LinePicture& ProcessLine::picture() {
    if (!pictureMade_) {
        const present::LineRange shown = range();
        const double display = displayRange().to - displayRange().from;
        // Columns cover only the shown part of the display span. For example, width 600, shown {0,
        // 5} and display {0, 20} give 150 columns. At least one column is always asked for.
        const int columns =
            std::max(1, static_cast<int>(std::lround(width() * (shown.to - shown.from) / display)));
        picture_ = present::MakeLinePicture(source_, range_, columns, thin_, NumberStyleOf());
        pictureMade_ = true;
        const QString description = QString::fromStdString(picture_.description);
        // The description is set only when it differs, so repeated paints do not reassign it.
        if (description != accessibleDescription()) setAccessibleDescription(description);
    }
    return picture_;
}

present::LineRange ProcessLine::displayRange() const {
    // Fewer windows than the opening span, from 0: the span stays, the
    // windows drawn so far fill its left part.
    const present::LineRange shown = range();
    // For example, growing with range_ {0, 20} and shown {0, 12} returns {0, 20}, so the 12
    // windows fill the left 60% of the width.
    if (growing_ && range_.from <= 0 && shown.from <= 0 && range_.to > shown.to)
        return {0, range_.to};
    return shown;
}

double ProcessLine::timeAt(double x) const {
    const present::LineRange d = displayRange();
    // This is a linear map of x onto the display range. The max keeps a zero-width widget from
    // dividing by zero.
    return d.from + (d.to - d.from) * x / std::max(width(), 1);
}

// The strip is three font lines high, but never less than 40 pixels.
int ProcessLine::stripHeight() const { return std::max(40, 3 * fontMetrics().height()); }

QSize ProcessLine::sizeHint() const {
    return {60 * fontMetrics().averageCharWidth(), minimumSizeHint().height()};
}

QSize ProcessLine::minimumSizeHint() const {
    const int line = fontMetrics().height();
    // The 4 pixels are the top and bottom margins around the strip. line + line / 2 is the counts'
    // row under it.
    return {10 * fontMetrics().averageCharWidth(), 4 + stripHeight() + line + line / 2};
}

void ProcessLine::changed() {
    pictureMade_ = false;
    update();
}

// With no cursor the readout is empty and the accessible name falls back to the line's title. The
// signal is emitted on every call, changed or not.
void ProcessLine::showReadout() {
    readout_ = cursor_ > 0 ? QString::fromStdString(present::WindowReadout(
                                 source_, cursor_, NumberStyleOf(), present::kReadoutTimesShown))
                           : QString();
    setAccessibleName(readout_.isEmpty() ? UiText(present::kProcessLineTitle) : readout_);
    emit readoutChanged(readout_);
}

void ProcessLine::paintEvent(QPaintEvent*) {
    const present::LinePicture& p = picture();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const present::LineRange d = displayRange();
    // perUnit is pixels per window; window k covers [k − 1, k) on the time axis.
    const double perUnit = width() / (d.to - d.from);
    const auto xOf = [&](double t) { return (t - d.from) * perUnit; };
    const int top = 2;
    const int strip = stripHeight();
    const int bottom = top + strip;
    const int line = fontMetrics().height();
    // The grey band marks only the picture's range, which is narrower than the widget while a run
    // grows.
    const QRectF shown(xOf(p.range.from), top, xOf(p.range.to) - xOf(p.range.from), strip);
    painter.fillRect(shown, QColor(244, 244, 244));

    // The cursor's window, across the strip and its count.
    if (cursor_ > 0)
        painter.fillRect(QRectF(xOf(cursor_ - 1), top, perUnit, strip + line + line / 4),
                         QColor(214, 228, 255));

    // A pen width of 0 is cosmetic, one pixel at any scale. Borders are clamped to width − 1 so
    // one at the right edge stays visible.
    painter.setPen(QPen(QColor(150, 150, 150), 0));
    for (const std::int32_t b : p.borders) {
        const double x = std::min(xOf(b), width() - 1.0);
        painter.drawLine(QPointF(x, top), QPointF(x, bottom + line));
    }

    if (!p.dense) {
        // The plain ticks first, the coloured ones over them.
        for (const bool colouredPass : {false, true}) {
            painter.setPen(
                QPen(ColourOf(colouredPass ? present::kColouredColour : present::kArrivalColour),
                     colouredPass ? 2 : 1));
            for (std::size_t i = 0; i < p.times.size(); ++i) {
                // Each pass draws only ticks whose coloured flag matches it.
                if ((p.coloured[i] != 0) != colouredPass) continue;
                const double x = xOf(p.times[i]);
                painter.drawLine(QPointF(x, top + strip / 6.0), QPointF(x, bottom - 1));
            }
        }
    } else if (p.columnTop > 0) {
        const QColor ink = ColourOf(present::kArrivalColour);
        const double left = xOf(p.range.from);
        for (std::size_t c = 0; c < p.columns.size(); ++c) {
            if (p.columns[c] == 0) continue;
            // For example, a strip of 48, a count of 3 and a columnTop of 6 give a 23-pixel bar.
            const double h = (strip - 2.0) * p.columns[c] / p.columnTop;
            painter.fillRect(QRectF(left + static_cast<double>(c), bottom - h, 1, h), ink);
        }
    }

    painter.setPen(palette().color(QPalette::WindowText));
    for (std::size_t i = 0; i < p.windows.size(); ++i) {
        // windows[i] is numbered from 1, so its count is centred in the cell [w − 1, w).
        const QRectF cell(xOf(p.windows[i] - 1), bottom, perUnit, line + line / 4);
        painter.drawText(cell, Qt::AlignCenter, QString::number(p.counts[i]));
    }

    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(1, 1, width() - 2, height() - 2));
    }
}

void ProcessLine::zoom(double at, double factor) {
    // The zoom starts from the clamped range, so zooming after a drag past the ends does not use a
    // stale range.
    range_ = present::ZoomLineRange(source_, range(), at, factor);
    changed();
}

void ProcessLine::moveCursor(std::int32_t window, std::int32_t step) {
    present::LineRange moved = range();
    // StepCursor receives the range by reference. Whatever it leaves there becomes the new range_.
    cursor_ = present::StepCursor(source_, moved, window, step);
    range_ = moved;
    showReadout();
    changed();
}

void ProcessLine::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // When there is no vertical wheel motion or no data, the event is ignored, so it goes on to
    // the parent scroll area.
    if (delta == 0 || source_.counts.empty()) {
        event->ignore();
        return;
    }
    // 120 units make one notch: delta 120 gives 1.189, and −240 gives 1 / 1.414.
    zoom(timeAt(event->position().x()), std::pow(kNotchZoom, delta / 120.0));
    event->accept();
}

void ProcessLine::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    dragX_ = event->position().x();
    // The drag keeps its start point and range, so each move is measured from the start and errors
    // do not pile up.
    dragRange_ = range();
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void ProcessLine::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // Pixels become time units at the drag's span. Width 600, span 30 and a 100-pixel move left
    // give a shift of 5 windows later.
    const double shift =
        (dragX_ - event->position().x()) * (dragRange_.to - dragRange_.from) / std::max(width(), 1);
    setRange({dragRange_.from + shift, dragRange_.to + shift});
    event->accept();
}

void ProcessLine::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        setCursor(Qt::OpenHandCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

bool ProcessLine::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        // The pinch zooms about its centre, mapped into the widget, by the factor of this gesture
        // step.
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                const QPointF at = mapFromGlobal(pinch->centerPoint());
                zoom(timeAt(at.x()), pinch->scaleFactor());
            }
            // The gesture is accepted even without a scale change, so the pinch keeps coming here
            // rather than reaching the base class.
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void ProcessLine::keyPressEvent(QKeyEvent* event) {
    const auto n = static_cast<std::int32_t>(source_.counts.size());
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Shift is allowed because + and _ may need it. Any other modifier, or an empty source, leaves
    // the key to the base class.
    if (n == 0 || (mods & ~Qt::ShiftModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    const present::LineRange r = range();
    const double span = r.to - r.from;
    // Zooms about the cursor's window when it is on screen, else the middle.
    const double at = cursor_ > 0 && cursor_ - 1 < r.to && cursor_ > r.from
                          ? std::clamp(cursor_ - 0.5, r.from, r.to)
                          : (r.from + r.to) / 2;
    // For example, a span of 7.6 makes a screenful of 7 windows, and never fewer than 1.
    const auto screenful = static_cast<std::int32_t>(std::max(1.0, std::floor(span)));
    switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            zoom(at, kKeyZoom);
            break;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            zoom(at, 1 / kKeyZoom);
            break;
        case Qt::Key_Left:
            moveCursor(cursor_, -1);
            break;
        case Qt::Key_Right:
            moveCursor(cursor_, cursor_ > 0 ? 1 : 0);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            const int sign = event->key() == Qt::Key_PageDown ? 1 : -1;
            // The range moves first, so moveCursor reads the paged range. The cursor moves a
            // screenful only if it exists.
            setRange({r.from + sign * span, r.to + sign * span});
            moveCursor(cursor_, cursor_ > 0 ? sign * screenful : 0);
            break;
        }
        case Qt::Key_Home:
            moveCursor(1, 0);
            break;
        case Qt::Key_End:
            moveCursor(n, 0);
            break;
        default:
            QWidget::keyPressEvent(event);
            // This returns before accept(), so an unhandled key is left as the base class set it.
            return;
    }
    event->accept();
}

void ProcessLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Font changes alter both size hints, so the layout is told to ask again.
        updateGeometry();
        changed();
    }
    QWidget::changeEvent(event);
}

void ProcessLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The picture's column count depends on the width, so a resize invalidates it.
    changed();
}

}  // namespace velmarine
