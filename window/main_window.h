// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's one window: the inputs, the three commands, the two charts,
// and the run and replot that drive them. The window assembles the views of
// the results, the seed, the live run's controls and the charts' menus
// (window/*_view.h), and is the presentation layer's view of a run.

#include <cstdint>
#include <memory>
#include <string>

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QShortcut>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <qcustomplot.h>

#include "present/link.h"
#include "present/live_run.h"
#include "present/names.h"
#include "present/number_text.h"
#include "present/run.h"
#include "present/run_driver.h"
#include "window/binomial_view.h"
#include "window/calculator.h"
#include "window/chart_reader.h"
#include "window/charts.h"
#include "window/class_panel.h"
#include "window/data_dialog.h"
#include "window/fit_table_window.h"
#include "window/form_controls.h"
#include "window/form_description.h"
#include "window/help_panel.h"
#include "window/live_view.h"
#include "window/menus_view.h"
#include "window/process_panel.h"
#include "window/radio_group.h"
#include "window/results_view.h"
#include "window/seed_view.h"
#include "window/urn_window.h"

namespace velmarine {

// A spin box's value as a run reads it: the text it shows, read by the box's
// own parser and clamped into its range; an empty or unreadable text reads as
// the minimum. Unlike QSpinBox::value() this does not wait for the box to
// lose the focus.
std::int32_t ReadSpinValue(const SpinEdit& box);

// The window performs runs and replots through the presentation layer's
// driver, as the view it shows them in.
class TForm1 : public QWidget, private present::RunView {
    Q_OBJECT

public:
    // Client size the controls and charts are laid out for.
    static constexpr QSize kDesignSize = form::kDesignSize;

    explicit TForm1(QWidget* parent = nullptr);
    // Gives the rest of the program the desktop's fonts back.
    ~TForm1() override;

    // True while a run or a replot is in progress; presses of "Depart" and
    // "Tracé" are then refused. An animated run between its frames is not
    // busy: "Depart" then starts anew.
    bool isBusy() const { return driver_.Busy(); }
    // True from an animated run's "Depart" until its last value arrives.
    bool isAnimating() const { return driver_.Animating(); }

    // The run that Button1DepartClick started: its steps up to the first
    // wait for a display frame, or to its end.
    void poisson();
    // The replot, after its busy delay: clears the eight series and fills
    // them again from the run data. Refused while a run is in progress.
    void Trace();
    // Busy delay of count passes of an empty countdown from 10000; it neither
    // yields nor sleeps, and the optimiser cannot remove it.
    static void TempoX(std::int32_t count) { present::TempoX(count); }

    // The view scale (present::kViewScales) the form, its fonts and its
    // charts are shown at; Ctrl++, Ctrl+− and Ctrl+0 change it. The window
    // takes the design size at that scale unless it is maximized.
    double viewScale() const { return scale_; }
    void setViewScale(double scale);

    // The views a link opens: with "vue=processus" the process view opens
    // with the link's window length and p (a run must be on show, as for
    // its menu entry); with "vue=classe" the class view opens with the
    // link's class, pupils and interval, and draws the class it names; a
    // class and a pupil's number (with or without the view) run that
    // pupil's run at the link's λ and N, the class view naming the pupil. The window has no
    // address: a caller gives the link it read, and takes the view's part of the link of what is on
    // screen (its name and settings while the process view is open).
    void applyLinkView(const present::RunLink& link);
    void writeLinkView(present::RunLink& link) const;
    // Whether "Processus…" has a run to show: one finished, or animated.
    bool hasProcess() const;

public slots:
    void Button1DepartClick();
    void Button2FinClick();
    void Button3TraceClick();
    void ButtonPauseClick();
    void ButtonStepClick();
    void focusdepart();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The charts' keyboard cursors, their accessible descriptions and the
    // live run's count and keys.
    void BuildReading();
    // The accessible descriptions of the charts as they are now.
    void DescribeCharts();
    // The controls, their places, texts and tab order (window/form_builder.cpp).
    void BuildControls();
    void BuildTabOrder();
    // Ctrl++, Ctrl+− and Ctrl+0, from any of the program's windows.
    void BuildScaleKeys();
    // Puts the charts in place for the given client size.
    void PlaceCharts(const QSize& client);

    // Advances the driver until it waits for a frame or is done, letting the
    // event loop in where it says. Stops at once when the window closes or is
    // destroyed.
    void Drive();
    // A display frame of an animated run.
    void NextFrame();
    void SpeedChanged(int index);

    // Lets the event loop handle every pending event. False when the caller
    // must stop at once: the window is closing, or it was destroyed while
    // the events were handled, in which case no member may be touched.
    bool Yield();
    // Clears the eight series and the fit line.
    void ClearAllSeries();
    // The goodness-of-fit line under the tally chart's title; an empty text
    // takes the line away.
    void ShowFit(const QString& text);
    // Opens the table behind the fit line, or brings it forward.
    void OpenTable();
    // Opens the urn of the last finished run, or brings it forward.
    void OpenUrn();
    // "Processus…": opens the process of the run on show, or brings it forward.
    void OpenProcess();
    // "Classe…": opens the class view, or brings it forward.
    void OpenClass();
    // A pupil's run: λ, N and the seed into the form, run as "Rejouer" does.
    void RunSeed(std::int32_t lambda, std::int32_t n, std::uint32_t seed);
    // "Données…": opens the data dialog, or brings it forward.
    void OpenData();
    // Shows a sample in place of a run; false when the driver refuses it
    // (a run in progress).
    bool ShowDataSample(present::DataSample sample);
    // Opens "Aide", or brings it forward.
    void OpenHelp();
    // The calculator, the table and the lines follow what Chart2 shows.
    void ShowTallyExtras(bool plotted);
    // Fills a series with points.
    void Fill(present::Series series, const present::Points& points);

    // What the driver reads and shows.
    present::RunInputs ReadInputs() override;
    double NowMilliseconds() override;
    void ShowBox(present::Box box, const std::string& text) override;
    void ShowSeed(const std::string& text) override;
    void ClearCharts() override { ClearAllSeries(); }
    void ShowValues(const present::Points& values, const present::ChartFrame& frame) override;
    void ShowTally(const present::TallyPlot& plot, const present::ChartFrame& frame) override;
    // A frame of an animated run.
    void ShowLiveFrame(const present::LiveFrame& frame) override;
    void OfferTrace() override;
    void ShowLiveControls(bool running, bool paused) override;

    SpinEdit* spinEdit1_ = nullptr;  // N, the number of values
    SpinEdit* spinEdit2_ = nullptr;  // lambda, the requested mean
    QPushButton* button1Depart_ = nullptr;
    QPushButton* button2Fin_ = nullptr;
    QPushButton* button3Trace_ = nullptr;
    RadioGroup* radioGroup1_ = nullptr;
    std::unique_ptr<ResultsView> results_;  // Edit1..Edit14
    std::unique_ptr<SeedView> seed_;
    std::unique_ptr<LiveView> live_;
    std::unique_ptr<MenusView> menus_;
    QCustomPlot* chart1_ = nullptr;
    QCustomPlot* chart2_ = nullptr;
    SeriesSet series_;
    QTimer* frameTimer_ = nullptr;
    QPushButton* dataButton_ = nullptr;  // "Données…", in the live count's place
    QPointer<DataDialog> dataDialog_;
    ChartReader* reader1_ = nullptr;  // Chart1's keyboard cursor
    ChartReader* reader2_ = nullptr;  // Chart2's
    // The fit line Chart2 shows, for its description.
    std::string shownFit_;
    // The view scale, and the controls' places at scale 1, taken when the
    // scale first leaves it.
    double scale_ = 1;
    QHash<QWidget*, QRect> designed_;
    // Whether the two charts of a live run are drawn on alternate frames,
    // and which one is next.
    bool chartsTakeTurns_ = false;
    bool tallyDrawnNext_ = false;
    ProbabilityCalculator* calculator_ = nullptr;
    BinomialView* binomial_ = nullptr;
    QPointer<FitTableWindow> table_;
    QPointer<UrnWindow> urn_;
    QPointer<ProcessPanel> process_;
    QPointer<ClassPanel> class_;
    // The summary of the last finished run, whose urn "Urne…" shows: the run
    // data's own is partly the next run's while that one runs.
    RunSummary urnRun_{};
    QPushButton* helpButton_ = nullptr;
    QPointer<HelpPanel> help_;
    // Where the focus goes when the window becomes active again after a
    // view closed: back to the view's opener.
    QPointer<QWidget> focusOnActivate_;

    present::RunDriver driver_;
    bool closing_ = false;
};

}  // namespace velmarine
