// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An animated run's controls: "Animation" and its speeds (AnimationSpeed),
// "Pause" / "Reprendre" (ButtonPause) and "Pas à pas" (ButtonStep), the count
// of the values shown, "211 / 1000" under them (LiveCount), and the space bar
// (PauseKey), which pauses and resumes as "Pause" does.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QString>
#include <QWidget>

namespace velmarine {

class LiveView {
public:
    // Makes the label and the controls on form at their places.
    explicit LiveView(QWidget& form);

    QComboBox* speed() const { return speed_; }
    QPushButton* pauseButton() const { return pause_; }
    QPushButton* stepButton() const { return step_; }
    QShortcut* pauseKey() const { return pauseKey_; }

    // The widget that takes the count's place while no live run shows it.
    void shareCountPlace(QWidget& widget) { inCountsPlace_ = &widget; }
    // The controls while a live run runs, paused or not, or while none does;
    // count is the count's text, which a screen reader also hears.
    void show(bool running, bool paused, const QString& count) const;
    // The count's text at a frame; a screen reader hears only show's.
    void showCount(const QString& count) const { count_->setText(count); }

private:
    QComboBox* speed_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* step_ = nullptr;
    QLabel* count_ = nullptr;
    QShortcut* pauseKey_ = nullptr;
    QWidget* inCountsPlace_ = nullptr;
};

}  // namespace velmarine
