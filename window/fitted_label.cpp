// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/fitted_label.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace velmarine {

FittedLabel::FittedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

// When the text is condensed, the width is the label's margins plus the natural text width times
// condensing_. For example, margins of 4 and a 200-pixel text at 0.75 give 4 + 150 = 154.
QSize FittedLabel::sizeHint() const {
    QSize size = QLabel::sizeHint();
    if (condensing_ < 1) {
        const int margins = size.width() - QFontMetrics(font()).horizontalAdvance(text());
        const qreal natural = QFontMetricsF(font()).horizontalAdvance(text());
        size.setWidth(margins + static_cast<int>(std::ceil(natural * condensing_)));
    }
    return size;
}

// Returns the free width from the content's left edge to the nearest sibling that starts to the
// right and overlaps the text line. Returns -1 when there is no parent or no such sibling.
int FittedLabel::findRoom() const {
    const QWidget* parent = parentWidget();
    if (!parent) return -1;
    // The text's line: from the top of its small letters to its baseline, so
    // that a box just under a label's descenders does not count as beside it.
    const QFontMetrics metrics(font());
    const QRect content = contentsRect().translated(pos());
    const int textTop = content.top() + (content.height() - metrics.height()) / 2;
    const int lineTop = textTop + metrics.ascent() - metrics.xHeight();
    const int lineBottom = textTop + metrics.ascent();  // exclusive
    int next = std::numeric_limits<int>::max();
    for (const QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == this || w->isWindow()) continue;
        const QRect g = w->geometry();
        // Skips siblings that start at or left of this label's x, lie wholly below the line (top
        // at or past the baseline), or lie wholly above it.
        if (g.left() <= x() || g.top() >= lineBottom || g.bottom() < lineTop) continue;
        next = std::min(next, g.left());
    }
    if (next == std::numeric_limits<int>::max()) return -1;
    // Keeps a one-pixel gap before the sibling. A content left of 10 and a sibling at 110 give a
    // room of 99; the result never goes below 0.
    return std::max(0, next - 1 - content.left());
}

void FittedLabel::refit() {
    room_ = findRoom();
    const qreal natural = QFontMetricsF(font()).horizontalAdvance(text());
    const qreal before = condensing_;
    // The text is condensed only when there is a limit and the text exceeds it. A room of 150 and
    // a natural width of 200 give 0.75; otherwise the factor is 1 and QLabel paints normally.
    condensing_ = room_ >= 0 && natural > room_ ? room_ / natural : 1;
    // sizeHint depends on the factor, so the layout is told only when the factor changes.
    if (condensing_ != before) updateGeometry();
    // The label sets its own width to the new hint and keeps its height.
    resize(sizeHint().width(), height());
    update();
}

void FittedLabel::paintEvent(QPaintEvent* event) {
    if (condensing_ >= 1) {
        QLabel::paintEvent(event);
        return;
    }
    // The text drawn as QLabel draws it, in a box as wide as the font wants,
    // then scaled to the room.
    QPainter painter(this);
    const QRect content = contentsRect();
    painter.translate(content.left(), 0);
    // Only the horizontal axis is scaled. The box is widened by 1/condensing_, so text laid out at
    // full width shrinks back to the content width: 150 at 0.75 gives a 200-wide box.
    painter.scale(condensing_, 1);
    const QRect wide(0, content.top(), static_cast<int>(std::ceil(content.width() / condensing_)),
                     content.height());
    style()->drawItemText(&painter, wide, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), text(), foregroundRole());
}

void FittedLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    refit();
}

void FittedLabel::moveEvent(QMoveEvent* event) {
    QLabel::moveEvent(event);
    // Room depends on sibling positions, so refit runs only while the label is shown.
    if (isVisible()) refit();
}

void FittedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // A new font changes the natural text width and line metrics, so the room and factor are
    // computed again.
    if (event->type() == QEvent::FontChange && isVisible()) refit();
}

}  // namespace velmarine
