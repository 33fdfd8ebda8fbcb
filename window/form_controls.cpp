// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_controls.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace velmarine {

ResultBox::ResultBox(QWidget* parent) : QLineEdit(parent) {}

void ResultBox::showFigure(const QString& text) {
    setText(text);
    // A figure wider than its box shows its leading digits, not its tail.
    setCursorPosition(0);
    updateTip();
}

void ResultBox::setDescription(const QString& description) {
    description_ = description;
    updateTip();
}

bool ResultBox::figureFits() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    area = area.marginsRemoved(margins);
    // QLineEdit keeps two pixels free on each side of its text.
    const int room = area.width() - 2 * 2;
    return fontMetrics().horizontalAdvance(text()) <= room;
}

void ResultBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    setCursorPosition(0);
}

void ResultBox::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) updateTip();
}

void ResultBox::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    updateTip();
}

void ResultBox::updateTip() {
    const QString whole = figureFits() ? QString() : text().trimmed();
    if (description_.isEmpty() || whole.isEmpty())
        setToolTip(description_.isEmpty() ? whole : description_);
    else
        setToolTip(description_ + QLatin1Char('\n') + whole);
}

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent) {}

std::int32_t SpinEdit::shownValue() const {
    // The box's parser reads what its validator let through; anything it
    // cannot read as a value in range comes back as the minimum.
    return std::clamp(valueFromText(cleanText()), minimum(), maximum());
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    QSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) emit enterPressed();
}

std::optional<std::uint32_t> ParseSeed(const QString& text) {
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 10) return std::nullopt;
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    if (!ok || value > 4294967295ULL) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

QValidator::State SeedValidator::validate(QString& input, int&) const {
    if (input.trimmed().isEmpty()) return Acceptable;
    return ParseSeed(input) ? Acceptable : Invalid;
}

}  // namespace velmarine
