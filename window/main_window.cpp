// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_window.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "present/chart_layout.h"
#include "present/chart_looks.h"
#include "present/fit_table.h"
#include "present/form.h"
#include "present/inputs.h"
#include "present/texts.h"
#include "present/urn_view.h"
#include "window/design_look.h"
#include "window/fitted_label.h"
#include "window/form_description.h"
#include "window/language.h"
#include "window/number_format.h"
#include "window/view_scale.h"

namespace velmarine {
namespace {

using namespace form;
using present::Box;
using present::Series;

// Milliseconds on a monotonic clock, from the program's start.
double Milliseconds() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Half the time of a frame of a 60 Hz display.
constexpr qint64 kHalfFrameMilliseconds = 8;

}  // namespace

std::int32_t ReadSpinValue(const SpinEdit& box) { return box.shownValue(); }

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      driver_(TheRunData(), TheRunData(), present::Pace::EachValue, /*replotDelay=*/true) {
    // The texts the form is built with come in the user's language.
    window::UseMessageLanguage();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Velmarine"));
    setFont(WindowFont());
    // The designed colours on every desktop theme, light or dark.
    setPalette(DesignPalette());
    setAutoFillBackground(true);
    setMinimumSize(kMinimumSize);
    resize(kDesignSize);

    BuildControls();
    BuildTabOrder();
    PlaceCharts(kDesignSize);

    connect(button1Depart_, &QPushButton::clicked, this, &TForm1::Button1DepartClick);
    connect(button2Fin_, &QPushButton::clicked, this, &TForm1::Button2FinClick);
    connect(button3Trace_, &QPushButton::clicked, this, &TForm1::Button3TraceClick);
    connect(live_->pauseButton(), &QPushButton::clicked, this, &TForm1::ButtonPauseClick);
    connect(live_->stepButton(), &QPushButton::clicked, this, &TForm1::ButtonStepClick);
    connect(live_->speed(), &QComboBox::currentIndexChanged, this, &TForm1::SpeedChanged);
    // The space bar pauses and resumes a live run, unless a text box takes it.
    connect(live_->pauseKey(), &QShortcut::activated, this, &TForm1::ButtonPauseClick);
    // Frames of an animated run, about sixty a second.
    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("FrameTimer"));
    frameTimer_->setTimerType(Qt::PreciseTimer);
    frameTimer_->setInterval(16);
    connect(frameTimer_, &QTimer::timeout, this, &TForm1::NextFrame);
    // Enter in either input box runs, as "Depart" does, and in the seed's:
    // the seed is typed to replay a run.
    for (SpinEdit* box : {spinEdit1_, spinEdit2_})
        connect(box, &SpinEdit::enterPressed, this, &TForm1::Button1DepartClick);
    connect(seed_->input(), &QLineEdit::returnPressed, this, &TForm1::Button1DepartClick);
}

TForm1::~TForm1() {
    if (scale_ != 1) ApplyViewScale(1);
}

void TForm1::OpenTable() {
    if (!table_) table_ = new FitTableWindow(this);
    ShowTallyExtras(series_[Series::TallyBars].count() + series_[Series::TallyArea].count() > 0);
    table_->bringForward();
}

void TForm1::OpenUrn() {
    if (!present::HasUrn(urnRun_)) return;
    if (!urn_) urn_ = new UrnWindow(this);
    urn_->setUrn(present::MakeUrnView(urnRun_));
    urn_->bringForward();
}

bool TForm1::hasProcess() const { return driver_.Animating() || urnRun_.N > 0; }

void TForm1::OpenProcess() {
    if (!hasProcess()) return;
    if (!process_) {
        process_ = new ProcessPanel(this);
        // Closed, it gives the focus back to Chart1, whose menu opened it.
        connect(process_, &QDialog::finished, this, [this] {
            if (!isActiveWindow()) focusOnActivate_ = chart1_;
            activateWindow();
            chart1_->setFocus(Qt::OtherFocusReason);
        });
    }
    if (driver_.Animating())
        process_->showGrowing(TheRunData(), driver_.Live().Shown(), driver_.Live().Total());
    else
        process_->showRun(TheRunData());
    process_->bringForward();
}

void TForm1::OpenClass() {
    if (!class_) {
        ClassPanel::Form form;
        form.lambda = [this] { return ReadSpinValue(*spinEdit2_); };
        form.n = [this] { return ReadSpinValue(*spinEdit1_); };
        form.showsData = [] { return IsLoaded(TheRunData().Summary); };
        form.run = [this](std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
            RunSeed(lambda, n, seed);
        };
        class_ = new ClassPanel(this, std::move(form));
        // Closed, it gives the focus back to Chart1, whose menu opened it.
        connect(class_, &QDialog::finished, this, [this] {
            if (!isActiveWindow()) focusOnActivate_ = chart1_;
            activateWindow();
            chart1_->setFocus(Qt::OtherFocusReason);
        });
    }
    class_->bringForward();
}

void TForm1::RunSeed(std::int32_t lambda, std::int32_t n, std::uint32_t seed) {
    spinEdit2_->setValue(lambda);
    spinEdit1_->setValue(n);
    seed_->input()->setText(QString::number(seed));
    Button1DepartClick();
}

void TForm1::applyLinkView(const present::RunLink& link) {
    const std::optional<present::views::ViewId> view =
        link.view ? present::views::ViewOfLink(*link.view) : std::nullopt;
    if (view == present::views::ViewId::Process) {
        OpenProcess();
        if (process_) process_->applyLink(link);
        return;
    }
    // A pupil's link opens their run, named by the class view, whether it
    // names the view or not.
    if (view == present::views::ViewId::Class || (link.classCode && link.pupil)) {
        // The class's pupils run at the link's λ and N.
        if (link.lambda) spinEdit2_->setValue(*link.lambda);
        if (link.n) spinEdit1_->setValue(*link.n);
        OpenClass();
        class_->applyLink(link);
    }
}

void TForm1::writeLinkView(present::RunLink& link) const {
    if (process_ && process_->isVisible()) process_->writeLink(link);
    if (class_ && class_->isVisible()) class_->writeLink(link);
}

void TForm1::ShowTallyExtras(bool plotted) {
    if (plotted) {
        calculator_->showRun();
        binomial_->showRun();
    } else {
        calculator_->clearRun();
        binomial_->clearRun();
    }
    if (table_)
        table_->setTable(plotted ? present::MakeFitTable(TheRunData(), NumberStyleOf())
                                 : present::EmptyFitTable());
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (const QPointer<QWidget> opener = std::exchange(focusOnActivate_, nullptr))
            opener->setFocus(Qt::ActiveWindowFocusReason);
        else
            focusdepart();
    }
    return QWidget::event(event);
}

void TForm1::OpenHelp() {
    if (!help_) {
        help_ = new HelpPanel(this);
        // Closed, it gives the focus back to its button, also when the
        // window becomes active again after it (which otherwise focuses
        // "Depart").
        connect(help_, &QDialog::finished, this, [this] {
            if (!isActiveWindow()) focusOnActivate_ = helpButton_;
            activateWindow();
            helpButton_->setFocus(Qt::OtherFocusReason);
        });
    }
    help_->bringForward();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run or replot in progress stops at its next yield, an animated run at once.
    closing_ = true;
    frameTimer_->stop();
    if (driver_.Animating()) {
        driver_.Stop();
        ShowLiveControls(false, false);
    }
    QWidget::closeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    closing_ = false;
    QWidget::showEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceCharts(size());
}

void TForm1::Fill(Series series, const present::Points& points) {
    ChartSeries& target = series_[series];
    for (const present::Point& p : points) target.addPoint(p.x, p.y);
}

void TForm1::focusdepart() { button1Depart_->setFocus(Qt::ActiveWindowFocusReason); }

void TForm1::Button2FinClick() { close(); }

void TForm1::Button1DepartClick() {
    // Nothing nested runs on the run data; an animated run gives way.
    if (!driver_.Depart()) return;
    frameTimer_->stop();
    chartsTakeTurns_ = false;  // a new animated run measures its drawing anew
    poisson();
}

void TForm1::Button3TraceClick() { Trace(); }

void TForm1::OpenData() {
    if (!dataDialog_)
        dataDialog_ = new DataDialog(
            this, [this](present::DataSample sample) { return ShowDataSample(std::move(sample)); });
    dataDialog_->bringForward();
}

bool TForm1::ShowDataSample(present::DataSample sample) {
    if (!driver_.ShowData(std::move(sample))) return false;
    frameTimer_->stop();
    chartsTakeTurns_ = false;
    Drive();
    return true;
}

void TForm1::Trace() {
    // The charts of an animated run show it until it ends.
    if (!driver_.Replot()) return;
    Drive();
}

void TForm1::poisson() { Drive(); }

void TForm1::Drive() {
    for (;;) {
        switch (driver_.Advance(*this)) {
            case present::Next::Done:
                return;
            case present::Next::Frame:
                if (!frameTimer_->isActive()) frameTimer_->start();
                return;
            case present::Next::Yield: {
                // No frame of an animated run may come in the middle of its end.
                frameTimer_->stop();
                const QPointer<TForm1> alive(this);
                if (!Yield()) {
                    if (alive) driver_.Stop();
                    return;
                }
                break;
            }
        }
    }
}

void TForm1::NextFrame() {
    if (driver_.Animating()) Drive();
}

bool TForm1::Yield() {
    const QPointer<TForm1> alive(this);
    QCoreApplication::processEvents();
    return alive && !closing_;
}

void TForm1::ClearAllSeries() {
    for (const Series series : present::kAllSeries) series_[series].clear();
    ShowFit(QString());
    ShowChartLine(*chart2_, QLatin1String(present::kEstimateLine), QString());
    ShowTallyExtras(false);
    reader1_->clear();
    reader2_->clear();
    shownFit_.clear();
    DescribeCharts();
}

void TForm1::DescribeCharts() {
    const RunSummary& run = TheRunData().Summary;
    const bool values = series_[Series::Values].count() > 0;
    const bool tally = series_[Series::TallyBars].count() + series_[Series::TallyArea].count() > 0;
    chart1_->setAccessibleDescription(
        QString::fromStdString(present::ValuesChartDescription(values ? &run : nullptr)));
    chart2_->setAccessibleDescription(
        QString::fromStdString(present::TallyChartDescription(tally ? &run : nullptr, shownFit_)));
}

void TForm1::ShowFit(const QString& text) {
    ShowChartLine(*chart2_, QLatin1String(present::kFitLine), text);
}

present::RunInputs TForm1::ReadInputs() {
    present::RunInputs in;
    in.points = ReadSpinValue(*spinEdit1_);
    in.lambda = ReadSpinValue(*spinEdit2_);
    in.seed = seed_->imposed();
    in.traceAuto = radioGroup1_->itemIndex() == 0;
    in.speed = present::SpeedAt(live_->speed()->currentIndex());
    in.style = NumberStyleOf();
    return in;
}

double TForm1::NowMilliseconds() { return Milliseconds(); }

void TForm1::ShowBox(Box box, const std::string& text) { results_->show(box, text); }

void TForm1::ShowSeed(const std::string& text) { seed_->showSeed(QString::fromStdString(text)); }

void TForm1::ShowValues(const present::Points& values, const present::ChartFrame& frame) {
    Fill(Series::Values, values);
    FrameChart(*chart1_, frame);
    DescribeCharts();
    chart1_->replot(QCustomPlot::rpQueuedReplot);
}

void TForm1::ShowTally(const present::TallyPlot& plot, const present::ChartFrame& frame) {
    Fill(plot.tally, plot.tallyPoints);
    Fill(plot.poisson, plot.poissonPoints);
    Fill(plot.gauss, plot.gaussPoints);
    ShowLegendOf(series_, plot.tally, plot.gauss, plot.poisson);
    ShowFit(QString::fromStdString(plot.fitLine));
    ShowChartLine(*chart2_, QLatin1String(present::kEstimateLine),
                  QString::fromStdString(plot.estimateLine));
    ShowTallyExtras(true);
    FrameChart(*chart2_, frame);
    shownFit_ = plot.fitLine;
    DescribeCharts();
    chart2_->replot(QCustomPlot::rpQueuedReplot);
}

void TForm1::OfferTrace() {
    button3Trace_->setVisible(true);
    urnRun_ = TheRunData().Summary;
    // An open urn follows the runs; a closed one is filled when it opens.
    if (urn_ && urn_->isVisible()) urn_->setUrn(present::MakeUrnView(urnRun_));
    // So does an open process, its line kept where it was for the same run.
    if (process_ && process_->isVisible()) process_->showRun(TheRunData());
    // The class view names a pupil's run, and stops naming it after another.
    if (class_) class_->runEnded(TheRunData());
    // A run has just ended: a screen reader hears its figures, plotted or not.
    setAccessibleDescription(
        QString::fromStdString(present::RunEndAnnouncement(TheRunData(), NumberStyleOf())));
}

void TForm1::ShowLiveFrame(const present::LiveFrame& frame) {
    Fill(Series::Values, frame.newValues);
    for (const Series series : present::kAllSeries)
        if (series != Series::Values) series_[series].clearPointsOnly();
    Fill(frame.tally.tally, frame.tally.tallyPoints);
    Fill(frame.tally.poisson, frame.tally.poissonPoints);
    Fill(frame.tally.gauss, frame.tally.gaussPoints);
    ShowLegendOf(series_, frame.tally.tally, frame.tally.gauss, frame.tally.poisson);
    for (const auto& [box, text] : frame.figures) ShowBox(box, text);
    live_->showCount(QString::fromStdString(present::LiveCountText(frame.shown, frame.total)));
    // An open process grows with the windows drawn.
    if (process_ && process_->isVisible())
        process_->showGrowing(TheRunData(), frame.shown, frame.total);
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
    live_->show(running, paused,
                running ? QString::fromStdString(present::LiveCountText(driver_.Live().Shown(),
                                                                        driver_.Live().Total()))
                        : QString());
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
