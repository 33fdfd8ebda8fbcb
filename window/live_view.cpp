// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/live_view.h"

#include <QKeySequence>

#include "present/live_run.h"
#include "window/form_description.h"
#include "window/form_parts.h"
#include "window/ui_text.h"

namespace velmarine {

using namespace form;

LiveView::LiveView(QWidget& form) {
    // The animation's speed, and the two buttons that act on a live run.
    FittedLabel* label = MakeLabel(&form, kAnimationLabel);
    speed_ = new QComboBox(&form);
    speed_->setObjectName(QLatin1String(kAnimationSpeed.name));
    label->setBuddy(speed_);
    speed_->setGeometry(RectOf(kAnimationSpeed));
    for (const char* item : present::kAnimationSpeedItems) speed_->addItem(UiText(item));
    speed_->setAccessibleName(UiText(kAnimationLabel.text));
    speed_->setToolTip(UiText(kAnimationSpeedTip));
    pause_ = MakeButton(&form, kButtonPauseControl);
    pause_->setAccessibleName(UiText(kButtonPauseControl.caption));
    pause_->setToolTip(UiText(kButtonPauseTip));
    step_ = MakeButton(&form, kButtonStepControl);
    step_->setAccessibleName(UiText(kButtonStepControl.caption));
    step_->setToolTip(UiText(kButtonStepTip));

    // The live run's progress, under its buttons.
    count_ = new QLabel(&form);
    count_->setObjectName(QLatin1String(kLiveCount.name));
    count_->setGeometry(RectOf(kLiveCount));
    count_->setAlignment(Qt::AlignCenter);
    count_->setAccessibleName(UiText(kLiveCountName));
    // The space bar, unless a text box takes it.
    pauseKey_ = new QShortcut(QKeySequence(Qt::Key_Space), &form);
    pauseKey_->setObjectName(QStringLiteral("PauseKey"));
}

void LiveView::show(bool running, bool paused, const QString& count) const {
    // The count's text follows every frame; a screen reader reads it from the
    // description, which changes only here (a start, a pause, a step), not
    // sixty times a second.
    count_->setVisible(running);
    if (inCountsPlace_) inCountsPlace_->setVisible(!running);
    count_->setText(count);
    count_->setAccessibleDescription(count);
    pauseKey_->setEnabled(running);
    pause_->setEnabled(running);
    step_->setEnabled(running);
    pause_->setText(UiText(running && paused ? kResumeCaption : kButtonPauseControl.caption));
}

}  // namespace velmarine
