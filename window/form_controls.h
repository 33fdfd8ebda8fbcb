// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The form's two kinds of edit controls: the result boxes that the program
// writes, and the spin boxes that bound its inputs.

#include <cstdint>
#include <optional>

#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QValidator>

namespace velmarine {

// A single-line box that shows one figure. However it was scrolled while it
// had the focus, it shows the start of its figure again once the focus
// leaves. A figure wider than the box gets a tooltip with the whole figure,
// under the box's description when it has one.
class ResultBox : public QLineEdit {
    Q_OBJECT

public:
    explicit ResultBox(QWidget* parent = nullptr);

    // Shows text from its first character.
    void showFigure(const QString& text);
    // One line on what the figure is, shown as the tooltip.
    void setDescription(const QString& description);
    // True when the whole text fits inside the box's text area.
    bool figureFits() const;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateTip();

    QString description_;
};

// A spin box whose Enter key asks for a run, and whose shown value can be read
// at any moment through the box's own parser.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // The value the text shows, as the box itself parses it (group separators
    // included), clamped into the range. Text that is empty or not yet a
    // value in range reads as the minimum. Unlike value(), this does not wait
    // for the box to lose the focus.
    std::int32_t shownValue() const;

signals:
    // Enter or Return was pressed; the text has been interpreted.
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A seed as typed: a whole number from 0 to 4294967295, spaces around it
// ignored. Empty (or only spaces) is no seed: the run takes one from the clock.
std::optional<std::uint32_t> ParseSeed(const QString& text);

// Lets through, as it is typed, only what ParseSeed reads: digits with spaces
// around them, at most 4294967295.
class SeedValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

}  // namespace velmarine
