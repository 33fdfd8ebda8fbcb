// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form_controls.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include "present/inputs.h"

namespace velmarine {

// A figure to read and copy, not to type: screen readers say so too.
ResultBox::ResultBox(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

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
    return present::ClampInput(valueFromText(cleanText()), {minimum(), maximum()});
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    QSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) emit enterPressed();
}

std::optional<std::uint32_t> ParseSeed(const QString& text) {
    return present::ParseSeed(text.toStdString());
}

QValidator::State SeedValidator::validate(QString& input, int&) const {
    return present::SeedTextAcceptable(input.toStdString()) ? Acceptable : Invalid;
}

}  // namespace velmarine
