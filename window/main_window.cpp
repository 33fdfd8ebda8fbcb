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
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QToolTip>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "core/urn_sampler.h"
#include "present/chart_layout.h"
#include "present/chart_looks.h"
#include "present/fit_table.h"
#include "present/form.h"
#include "present/inputs.h"
#include "present/texts.h"
#include "window/chart_export.h"
#include "window/chart_tips.h"
#include "window/design_look.h"
#include "window/fitted_label.h"
#include "window/form_description.h"
#include "window/number_format.h"

namespace velmarine {
namespace {

using namespace form;
using present::Box;
using present::Series;

// Milliseconds on a monotonic clock. Durations are differences taken modulo
// 2^32, so they are never negative, even across a wrap.
std::uint32_t Tick() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return static_cast<std::uint32_t>(clock.elapsed());
}

// Half the time of a frame of a 60 Hz display.
constexpr qint64 kHalfFrameMilliseconds = 8;

std::uint32_t MillisecondsSince(std::uint32_t startTick) {
    return static_cast<std::uint32_t>(Tick() - startTick);
}

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A label at its place, sized to its text, condensed if the text would run
// under the control to its right.
FittedLabel* MakeLabel(QWidget* parent, const LabelPlace& l) {
    auto* label = Named(new FittedLabel(QString::fromUtf8(l.text), parent), l.name);
    label->move(l.left, l.top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const ButtonPlace& b) {
    auto* button = Named(new QPushButton(QString::fromUtf8(b.caption), parent), b.place.name);
    button->setGeometry(RectOf(b.place));
    if (!b.initiallyVisible) button->setVisible(false);
    return button;
}

SpinEdit* MakeSpin(QWidget* parent, const SpinPlace& s) {
    auto* box = Named(new SpinEdit(parent), s.place.name);
    box->setGeometry(RectOf(s.place));
    box->setRange(s.minimum, s.maximum);
    box->setValue(s.initial);
    box->setAccessibleName(Text(present::form::LabelText(s.label)));
    box->setToolTip(QString::fromUtf8(s.tip));
    // A typed value outside the range is brought to the nearest bound, and
    // an empty box to the minimum, when the box loses the focus.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

}  // namespace

std::int32_t ReadSpinValue(const SpinEdit& box) { return box.shownValue(); }

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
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
    connect(buttonPause_, &QPushButton::clicked, this, &TForm1::ButtonPauseClick);
    connect(buttonStep_, &QPushButton::clicked, this, &TForm1::ButtonStepClick);
    connect(animationSpeed_, &QComboBox::currentIndexChanged, this, &TForm1::SpeedChanged);
    // Frames of an animated run, about sixty a second.
    frameTimer_ = Named(new QTimer(this), "FrameTimer");
    frameTimer_->setTimerType(Qt::PreciseTimer);
    frameTimer_->setInterval(16);
    connect(frameTimer_, &QTimer::timeout, this, &TForm1::LiveFrame);
    // Enter in either input box runs, as "Depart" does.
    for (SpinEdit* box : {spinEdit1_, spinEdit2_})
        connect(box, &SpinEdit::enterPressed, this, &TForm1::Button1DepartClick);
}

void TForm1::BuildControls() {
    // Labels first: the boxes they sit beside are drawn over them.
    for (const LabelPlace& l : kLabels) MakeLabel(this, l);

    button1Depart_ = MakeButton(this, kButton1DepartControl);
    button2Fin_ = MakeButton(this, kButton2FinControl);
    button3Trace_ = MakeButton(this, kButton3TraceControl);

    QStringList choices;
    for (const char* item : kRadioGroup1Items) choices.append(QString::fromUtf8(item));
    radioGroup1_ = Named(
        new RadioGroup(QString::fromUtf8(kRadioGroup1Caption), choices, kRadioGroup1Columns, this),
        kRadioGroup1.name);
    radioGroup1_->setGeometry(RectOf(kRadioGroup1));
    radioGroup1_->setItemIndex(kRadioGroup1Initial);

    spinEdit1_ = MakeSpin(this, kSpinEdit1);
    spinEdit2_ = MakeSpin(this, kSpinEdit2);

    for (const BoxPlace& b : kBoxes) {
        auto* box = new ResultBox(this);
        box->setObjectName(QString::fromStdString(present::ObjectName(b.box)));
        box->setGeometry(b.left, b.top, b.width, kBoxHeight);
        box->setAccessibleName(QString::fromStdString(present::form::AccessibleName(b.box)));
        box->setDescription(QString::fromUtf8(b.tip));
        edits_[b.box] = box;
        Show(b.box, b.initialText);
    }

    // Replay: an input for the seed, empty by default, and the seed a run used.
    for (const LabelPlace& l : {kSeedInputLabel, kSeedShownLabel}) MakeLabel(this, l);
    seedInput_ = Named(new QLineEdit(this), kSeedInput.name);
    seedInput_->setGeometry(RectOf(kSeedInput));
    seedInput_->setValidator(new SeedValidator(seedInput_));
    seedInput_->setAccessibleName(QString::fromUtf8(kSeedInputLabel.text));
    seedInput_->setToolTip(QString::fromUtf8(kSeedInputTip));
    // Enter here runs too: the seed is typed to replay a run.
    connect(seedInput_, &QLineEdit::returnPressed, this, &TForm1::Button1DepartClick);
    seedShown_ = Named(new ResultBox(this), kSeedShown.name);
    seedShown_->setGeometry(RectOf(kSeedShown));
    seedShown_->setAccessibleName(QString::fromUtf8(kSeedShownLabel.text));
    seedShown_->setDescription(QString::fromUtf8(kSeedShownTip));

    // The animation: its speed and the two buttons that act on a live run.
    FittedLabel* animationLabel = MakeLabel(this, kAnimationLabel);
    animationSpeed_ = Named(new QComboBox(this), kAnimationSpeed.name);
    animationLabel->setBuddy(animationSpeed_);
    animationSpeed_->setGeometry(RectOf(kAnimationSpeed));
    for (const char* item : present::kAnimationSpeedItems)
        animationSpeed_->addItem(QString::fromUtf8(item));
    animationSpeed_->setAccessibleName(QString::fromUtf8(kAnimationLabel.text));
    animationSpeed_->setToolTip(QString::fromUtf8(kAnimationSpeedTip));
    buttonPause_ = MakeButton(this, kButtonPauseControl);
    buttonPause_->setAccessibleName(QString::fromUtf8(kButtonPauseControl.caption));
    buttonPause_->setToolTip(QString::fromUtf8(kButtonPauseTip));
    buttonStep_ = MakeButton(this, kButtonStepControl);
    buttonStep_->setAccessibleName(QString::fromUtf8(kButtonStepControl.caption));
    buttonStep_->setToolTip(QString::fromUtf8(kButtonStepTip));
    ShowAnimationControls();

    chart1_ = MakeValuesChart(this, font(), series_);
    chart2_ = MakeTallyChart(this, font(), series_);
    // Copied and saved pictures say which run they show.
    for (QCustomPlot* chart : {chart1_, chart2_})
        SetImageCaption(*chart, [] {
            const RunSummary& s = TheRunData().Summary;
            return s.N == 0 ? QString() : ImageCaption(s.Lambda, s.N, s.Seed);
        });
    // The charts' tooltips are written here, where the run data is read.
    chart1_->installEventFilter(this);
    chart2_->installEventFilter(this);

    // The probability calculator and the table, over the tally chart.
    calculator_ = new ProbabilityCalculator(*this, *chart2_);
    AddTableAction(*chart2_, [this] { OpenTable(); });
    // Échap takes the calculator's range away, wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("ClearRange"));
    connect(escape, &QShortcut::activated, calculator_, &ProbabilityCalculator::clearRange);
}

void TForm1::OpenTable() {
    if (!table_) table_ = new FitTableWindow(this);
    ShowTallyExtras(series_[Series::TallyBars].count() + series_[Series::TallyArea].count() > 0);
    table_->show();
    table_->raise();
    table_->activateWindow();
}

void TForm1::ShowTallyExtras(bool plotted) {
    if (plotted)
        calculator_->showRun();
    else
        calculator_->clearRun();
    if (table_)
        table_->setTable(plotted ? present::MakeFitTable(TheRunData(), NumberStyleOf())
                                 : present::EmptyFitTable());
}

void TForm1::BuildTabOrder() {
    // The form table's order; the radio group's stop is its two choices.
    QList<QWidget*> order;
    for (const char* name : present::form::kTabOrder) {
        const std::string_view stop(name);
        if (stop == "RadioGroup1.0" || stop == "RadioGroup1.1")
            order.append(radioGroup1_->item(stop.back() - '0'));
        else
            order.append(findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly));
    }
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::PlaceCharts(const QSize& client) {
    const auto rect = [](const present::Rect& r) {
        return QRect(r.left, r.top, r.width, r.height);
    };
    const present::ChartRects places = present::ChartPlaces({client.width(), client.height()});
    chart1_->setGeometry(rect(places.values));
    chart2_->setGeometry(rect(places.tally));
}

bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) focusdepart();
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip && (watched == chart1_ || watched == chart2_)) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowChartTip(*static_cast<QCustomPlot*>(watched), help->pos(), help->globalPos());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::ShowChartTip(QCustomPlot& chart, const QPoint& pos, const QPoint& globalPos) {
    // A chart with points shows the stored run: a run clears the series, with
    // no yield in between, right after it overwrites the drawn values, and
    // only the fill from the stored run puts points back.
    const QRect plotArea = chart.axisRect()->rect();
    QString text;
    if (plotArea.contains(pos)) {
        const double key = chart.xAxis->pixelToCoord(pos.x());
        if (&chart == chart1_ && series_[Series::Values].count() > 0)
            text = ValueTip(TheRunData(), key);
        if (&chart == chart2_ &&
            series_[Series::TallyBars].count() + series_[Series::TallyArea].count() > 0)
            text = TallyTip(TheRunData(), key);
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The tip goes when the pointer leaves the plot area; moving inside it
    // brings the tip of the next value.
    QToolTip::showText(globalPos, text, &chart, plotArea);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A run or replot in progress stops at its next yield, an animated run at once.
    closing_ = true;
    live_.Stop();
    frameTimer_->stop();
    ShowAnimationControls();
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

void TForm1::Show(Box box, const std::string& text) {
    Edit(box)->showFigure(QString::fromStdString(text));
}

void TForm1::Fill(Series series, const present::Points& points) {
    ChartSeries& target = series_[series];
    for (const present::Point& p : points) target.addPoint(p.x, p.y);
}

void TForm1::focusdepart() { button1Depart_->setFocus(Qt::ActiveWindowFocusReason); }

void TForm1::Button2FinClick() { close(); }

void TForm1::Button1DepartClick() {
    if (busy_) return;  // nothing nested runs on the run data
    busy_ = true;
    // An animated run in progress gives way to the new one.
    live_.Stop();
    frameTimer_->stop();
    const QPointer<TForm1> alive(this);

    TheRunData().Summary.StartTick = Tick();
    for (const Box box : present::kAllBoxes) Show(box, present::kBlankText);
    seedShown_->showFigure(QString::fromUtf8(present::kBlankText));
    poisson();

    if (alive) busy_ = false;
}

void TForm1::Button3TraceClick() {
    // The charts of an animated run show it until it ends.
    if (busy_ || live_.Running()) return;
    busy_ = true;
    const QPointer<TForm1> alive(this);

    TempoX(1000);
    Trace();

    if (alive) busy_ = false;
}

void TForm1::TempoX(std::int32_t count) {
    for (std::int32_t pass = 0; pass < count; ++pass) {
        volatile std::int32_t countdown = 10000;
        while (countdown > 0) countdown = countdown - 1;
    }
}

bool TForm1::Yield() {
    const QPointer<TForm1> alive(this);
    QCoreApplication::processEvents();
    return alive && !closing_;
}

void TForm1::ClearAllSeries() {
    for (const Series series : present::kAllSeries) series_[series].clear();
    ShowFit(QString());
    ShowTallyExtras(false);
}

void TForm1::ShowFit(const QString& text) {
    ShowChartLine(*chart2_, QLatin1String(present::kFitLine), text);
}

void TForm1::poisson() {
    RunData& run = TheRunData();
    const std::int32_t lambda = ReadSpinValue(*spinEdit2_);
    const std::int32_t n = ReadSpinValue(*spinEdit1_);

    // A typed seed replays its run; without one every run differs.
    const std::uint32_t seed = ParseSeed(seedInput_->text()).value_or(ClockSeed());
    present::Draw(run, lambda, n, seed);
    seedShown_->showFigure(QString::fromStdString(present::SeedText(seed)));
    ClearAllSeries();

    const present::AnimationSpeed speed = present::SpeedAt(animationSpeed_->currentIndex());
    if (speed != present::AnimationSpeed::Off) {
        live_.Start(run, lambda, speed, Now());
        chartsTakeTurns_ = false;
        ShowAnimationControls();
        frameTimer_->start();
        LiveFrame();  // the first value at once
        return;
    }
    // One yield after every tallied value; a closing window abandons the run.
    if (!Tally(run.SampleList, n, run.Histogram, [this] { return Yield(); })) return;
    CompleteRun(lambda);
}

void TForm1::CompleteRun(std::int32_t lambda) {
    RunData& run = TheRunData();
    const RunFigures f = present::FinishRun(run, lambda);
    const present::NumberStyle style = NumberStyleOf();
    const present::PerBox<std::string> texts = present::FigureTexts(f, style);
    for (const Box box : present::kFillOrder)
        Show(box, box == Box::RunSeconds
                      ? present::FormatMilliseconds(MillisecondsSince(run.Summary.StartTick), style)
                      : texts[box]);
    button3Trace_->setVisible(true);

    if (radioGroup1_->itemIndex() == 0) {
        const std::uint32_t t0 = Tick();
        if (!FillCharts()) return;
        Show(Box::PlotSeconds, present::FormatMilliseconds(MillisecondsSince(t0), style));
    }
    Yield();
}

double TForm1::Now() { return Tick() / 1000.0; }

void TForm1::LiveFrame() {
    if (!live_.Running()) return;
    if (live_.Advance(Now()) > 0) ShowLiveProgress();
}

void TForm1::ShowLiveProgress() {
    if (live_.Complete()) {
        frameTimer_->stop();
        // The end of the run as the plain run ends, from the empty charts
        // the plain run's tally leaves.
        busy_ = true;
        const QPointer<TForm1> alive(this);
        ClearAllSeries();
        CompleteRun(TheRunData().Summary.Lambda);
        if (!alive) return;
        busy_ = false;
        live_.Stop();
        ShowAnimationControls();
        return;
    }
    const present::LiveFrame frame = live_.TakeFrame(NumberStyleOf());
    Fill(Series::Values, frame.newValues);
    for (const Series series : present::kAllSeries)
        if (series != Series::Values) series_[series].clearPointsOnly();
    Fill(frame.tally.tally, frame.tally.tallyPoints);
    Fill(frame.tally.poisson, frame.tally.poissonPoints);
    Fill(frame.tally.gauss, frame.tally.gaussPoints);
    for (const auto& [box, text] : frame.figures) Show(box, text);
    // The values march from left to right across the whole run's width;
    // the counts grow into the height the whole run will need.
    FitValuesChart(*chart1_);
    chart1_->xAxis->setRange(0.5, frame.total + 0.5);
    FitTallyChart(*chart2_);
    chart2_->yAxis->setRange(0, frame.tallyTop > 0 ? frame.tallyTop * 1.05 : 1);
    // Both charts are drawn each frame while that takes under half a frame;
    // past that (a large run, a slow machine) they take turns, each drawn
    // every other frame, so that a frame keeps within the display's. A
    // paused run shows both at once.
    QElapsedTimer drawing;
    drawing.start();
    const bool both = !chartsTakeTurns_ || live_.Paused();
    if (both || !tallyDrawnNext_) chart1_->replot(QCustomPlot::rpImmediateRefresh);
    if (both || tallyDrawnNext_) chart2_->replot(QCustomPlot::rpImmediateRefresh);
    tallyDrawnNext_ = !tallyDrawnNext_;
    if (both && drawing.elapsed() > kHalfFrameMilliseconds) chartsTakeTurns_ = true;
}

void TForm1::ShowAnimationControls() {
    const bool running = live_.Running();
    buttonPause_->setEnabled(running);
    buttonStep_->setEnabled(running);
    buttonPause_->setText(QString::fromUtf8(
        running && live_.Paused() ? kResumeCaption : kButtonPauseControl.caption));
}

void TForm1::ButtonPauseClick() {
    live_.TogglePause(Now());
    ShowAnimationControls();
    // Charts that took turns both show the values so far.
    chart1_->replot(QCustomPlot::rpQueuedReplot);
    chart2_->replot(QCustomPlot::rpQueuedReplot);
}

void TForm1::ButtonStepClick() {
    if (!live_.Running()) return;
    live_.Step(Now());
    ShowAnimationControls();
    ShowLiveProgress();
}

void TForm1::SpeedChanged(int index) {
    if (!live_.Running()) return;
    live_.SetSpeed(present::SpeedAt(index), Now());
}

void TForm1::Trace() {
    const std::uint32_t t0 = Tick();
    ClearAllSeries();
    if (!Yield()) return;
    if (!FillCharts()) return;
    Show(Box::PlotSeconds, present::FormatMilliseconds(MillisecondsSince(t0), NumberStyleOf()));
    Yield();
}

bool TForm1::FillCharts() {
    RunData& run = TheRunData();
    // The summary of the last completed run; no run can start while this one
    // plots, so it cannot change under the fill.
    Fill(Series::Values, present::ValuePoints(run));
    FitValuesChart(*chart1_);
    chart1_->replot(QCustomPlot::rpQueuedReplot);
    if (!Yield()) return false;

    // The normal curve is scaled by what the points box shows now, not by the
    // run's N.
    const present::TallyPlot plot =
        present::PlotTally(run, ReadSpinValue(*spinEdit1_), NumberStyleOf());
    Fill(plot.tally, plot.tallyPoints);
    Fill(plot.poisson, plot.poissonPoints);
    Fill(plot.gauss, plot.gaussPoints);
    ShowFit(QString::fromStdString(plot.fitLine));
    ShowTallyExtras(true);
    FitTallyChart(*chart2_);
    chart2_->replot(QCustomPlot::rpQueuedReplot);
    return true;
}

}  // namespace velmarine
