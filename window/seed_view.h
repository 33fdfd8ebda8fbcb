// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replaying a run: "graine imposée" (SeedInput), empty by default, whose seed
// every run uses while it holds one; "graine du tirage" (SeedShown), the seed
// the last run used; and "↺" (ButtonReplay), which imposes the shown seed.

#include <string>

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "window/form_controls.h"

namespace velmarine {

class SeedView {
public:
    // Makes the two labels and the three controls on form at their places.
    explicit SeedView(QWidget& form);

    // "graine imposée", whose Enter runs as "Depart" does.
    QLineEdit* input() const { return input_; }
    // The imposed seed as typed, UTF-8.
    std::string imposed() const { return input_->text().toStdString(); }
    // "graine du tirage".
    void showSeed(const QString& text) const { shown_->showFigure(text); }

private:
    QLineEdit* input_ = nullptr;
    ResultBox* shown_ = nullptr;
};

}  // namespace velmarine
