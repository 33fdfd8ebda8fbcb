// SPDX-License-Identifier: GPL-3.0-or-later
// An animated run in the window: its frames, and the buttons that act on it.

#include <QElapsedTimer>

#include "present/texts.h"
#include "window/charts.h"
#include "window/form_description.h"
#include "window/main_window.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

// Half the time of a frame of a 60 Hz display.
constexpr qint64 kHalfFrameMilliseconds = 8;

}  // namespace

void TForm1::ShowLiveFrame(const present::LiveFrame& frame) {
    using present::Series;
    Fill(Series::Values, frame.newValues);
    for (const Series series : present::kAllSeries)
        if (series != Series::Values) series_[series].clearPointsOnly();
    Fill(frame.tally.tally, frame.tally.tallyPoints);
    Fill(frame.tally.poisson, frame.tally.poissonPoints);
    Fill(frame.tally.gauss, frame.tally.gaussPoints);
    ShowLegendOf(series_, frame.tally.tally, frame.tally.gauss, frame.tally.poisson);
    for (const auto& [box, text] : frame.figures) ShowBox(box, text);
    liveCount_->setText(QString::fromStdString(present::LiveCountText(frame.shown, frame.total)));
    FrameChart(*chart1_, frame.valuesFrame);
    FrameChart(*chart2_, frame.tallyFrame);
    // Both charts are drawn each frame while that takes under half a frame;
    // past that (a large run, a slow machine) they take turns, each drawn
    // every other frame, so that a frame keeps within the display's. A
    // paused run shows both at once.
    QElapsedTimer drawing;
    drawing.start();
    const bool both = !chartsTakeTurns_ || driver_.Live().Paused();
    if (both || !tallyDrawnNext_) chart1_->replot(QCustomPlot::rpImmediateRefresh);
    if (both || tallyDrawnNext_) chart2_->replot(QCustomPlot::rpImmediateRefresh);
    tallyDrawnNext_ = !tallyDrawnNext_;
    if (both && drawing.elapsed() > kHalfFrameMilliseconds) chartsTakeTurns_ = true;
}

void TForm1::ShowLiveControls(bool running, bool paused) {
    // The count's text follows every frame; a screen reader reads it from the
    // description, which changes only here (a start, a pause, a step), not
    // sixty times a second.
    const QString count = running ? QString::fromStdString(present::LiveCountText(
                                        driver_.Live().Shown(), driver_.Live().Total()))
                                  : QString();
    liveCount_->setVisible(running);
    dataButton_->setVisible(!running);
    liveCount_->setText(count);
    liveCount_->setAccessibleDescription(count);
    pauseKey_->setEnabled(running);
    buttonPause_->setEnabled(running);
    buttonStep_->setEnabled(running);
    buttonPause_->setText(
        UiText(running && paused ? form::kResumeCaption : form::kButtonPauseControl.caption));
}

void TForm1::ButtonPauseClick() {
    driver_.TogglePause(*this);
    // Charts that took turns both show the values so far.
    chart1_->replot(QCustomPlot::rpQueuedReplot);
    chart2_->replot(QCustomPlot::rpQueuedReplot);
}

void TForm1::ButtonStepClick() {
    if (!driver_.Animating()) return;
    driver_.StepOnce(*this);
    Drive();
}

void TForm1::SpeedChanged(int index) { driver_.SetSpeed(present::SpeedAt(index), *this); }

}  // namespace velmarine
