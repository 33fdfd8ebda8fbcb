// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's one window: the inputs, the three commands, the fourteen
// result boxes and the two charts, and the run and replot that drive them.

#include <cstdint>
#include <string>

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <qcustomplot.h>

#include "present/live_run.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"
#include "window/calculator.h"
#include "window/charts.h"
#include "window/fit_table_window.h"
#include "window/form_controls.h"
#include "window/form_description.h"
#include "window/radio_group.h"

namespace velmarine {

// A spin box's value as a run reads it: the text it shows, read by the box's
// own parser and clamped into its range; an empty or unreadable text reads as
// the minimum. Unlike QSpinBox::value() this does not wait for the box to
// lose the focus.
std::int32_t ReadSpinValue(const SpinEdit& box);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Client size the controls and charts are laid out for.
    static constexpr QSize kDesignSize = form::kDesignSize;

    explicit TForm1(QWidget* parent = nullptr);

    // True while a run or a replot is in progress; presses of "Depart" and
    // "Tracé" are then refused. An animated run between its frames is not
    // busy: "Depart" then starts anew.
    bool isBusy() const { return busy_; }
    // True from an animated run's "Depart" until its last value arrives.
    bool isAnimating() const { return live_.Running(); }

    // The run, called by Button1DepartClick after its preparation.
    void poisson();
    // The replot: clears the seven series and fills them again from the run data.
    void Trace();
    // Busy delay of count passes of an empty countdown from 10000; it neither
    // yields nor sleeps, and the optimiser cannot remove it.
    static void TempoX(std::int32_t count);

public slots:
    void Button1DepartClick();
    void Button2FinClick();
    void Button3TraceClick();
    void ButtonPauseClick();
    void ButtonStepClick();
    void focusdepart();

protected:
    bool event(QEvent* event) override;
    // Shows the charts' tooltips.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void BuildTabOrder();
    // Puts the charts in place for the given client size.
    void PlaceCharts(const QSize& client);
    // The tooltip of a chart at the pointer's place, or none.
    void ShowChartTip(QCustomPlot& chart, const QPoint& pos, const QPoint& globalPos);

    // The animation: a frame of the live run, its controls' state, and the
    // end of the run, shared with the plain run.
    void LiveFrame();
    // Shows the values taken since the last frame, or ends the run once
    // they are all in.
    void ShowLiveProgress();
    void ShowAnimationControls();
    void SpeedChanged(int index);
    // Steps 5 and 6 of a run whose values are all tallied.
    void CompleteRun(std::int32_t lambda);
    // Seconds on the window's monotonic clock, for the live run's pace.
    static double Now();

    // Lets the event loop handle every pending event. False when the caller
    // must stop at once: the window is closing, or it was destroyed while
    // the events were handled, in which case no member may be touched.
    bool Yield();
    // Clears the seven series and the fit line.
    void ClearAllSeries();
    // The goodness-of-fit line under the tally chart's title; an empty text
    // takes the line away.
    void ShowFit(const QString& text);
    // Opens the table behind the fit line, or brings it forward.
    void OpenTable();
    // The calculator, the table and the lines follow what Chart2 shows.
    void ShowTallyExtras(bool plotted);
    // Puts the stored run into the charts. False when stopped at its yield,
    // with the same rule as Yield.
    bool FillCharts();
    ResultBox* Edit(present::Box box) const { return edits_[box]; }
    // Writes a result box.
    void Show(present::Box box, const std::string& text);
    // Fills a series with points.
    void Fill(present::Series series, const present::Points& points);

    present::PerBox<ResultBox*> edits_{};  // Edit1..Edit14
    SpinEdit* spinEdit1_ = nullptr;        // N, the number of values
    SpinEdit* spinEdit2_ = nullptr;        // lambda, the requested mean
    QPushButton* button1Depart_ = nullptr;
    QPushButton* button2Fin_ = nullptr;
    QPushButton* button3Trace_ = nullptr;
    RadioGroup* radioGroup1_ = nullptr;
    QLineEdit* seedInput_ = nullptr;  // "graine imposée"
    ResultBox* seedShown_ = nullptr;  // "graine du tirage"
    QCustomPlot* chart1_ = nullptr;
    QCustomPlot* chart2_ = nullptr;
    SeriesSet series_;
    QComboBox* animationSpeed_ = nullptr;
    QPushButton* buttonPause_ = nullptr;
    QPushButton* buttonStep_ = nullptr;
    QTimer* frameTimer_ = nullptr;
    present::LiveRun live_;
    // Whether the two charts of a live run are drawn on alternate frames,
    // and which one is next.
    bool chartsTakeTurns_ = false;
    bool tallyDrawnNext_ = false;
    ProbabilityCalculator* calculator_ = nullptr;
    QPointer<FitTableWindow> table_;

    bool busy_ = false;
    bool closing_ = false;
};

}  // namespace velmarine
