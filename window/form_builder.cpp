// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls, built from the form table at their designed places,
// and their tab order.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>

#include "core/run_data.h"
#include "present/chart_layout.h"
#include "present/form.h"
#include "present/help.h"
#include "present/texts.h"
#include "present/urn_view.h"
#include "window/chart_export.h"
#include "window/chart_reader.h"
#include "window/chart_tips.h"
#include "window/design_look.h"
#include "window/fitted_label.h"
#include "window/form_description.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/ui_text.h"
#include "window/view_scale.h"

namespace velmarine {
namespace {

using namespace form;
using present::Box;
using present::Series;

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
    auto* label = Named(new FittedLabel(UiText(l.text), parent), l.name);
    label->move(l.left, l.top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const ButtonPlace& b) {
    auto* button = Named(new QPushButton(UiText(b.caption), parent), b.place.name);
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
    box->setToolTip(UiText(s.tip));
    // A typed value outside the range is brought to the nearest bound, and
    // an empty box to the minimum, when the box loses the focus.
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

}  // namespace

void TForm1::BuildControls() {
    // Labels first: the boxes they sit beside are drawn over them.
    for (const LabelPlace& l : kLabels) MakeLabel(this, l);

    button1Depart_ = MakeButton(this, kButton1DepartControl);
    button2Fin_ = MakeButton(this, kButton2FinControl);
    button3Trace_ = MakeButton(this, kButton3TraceControl);

    QStringList choices;
    for (const char* item : kRadioGroup1Items) choices.append(UiText(item));
    radioGroup1_ =
        Named(new RadioGroup(UiText(kRadioGroup1Caption), choices, kRadioGroup1Columns, this),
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
        box->setDescription(UiText(b.tip));
        edits_[b.box] = box;
        ShowBox(b.box, present::Translated(b.initialText));
    }

    // Replay: an input for the seed, empty by default, and the seed a run used.
    for (const LabelPlace& l : {kSeedInputLabel, kSeedShownLabel}) MakeLabel(this, l);
    seedInput_ = Named(new QLineEdit(this), kSeedInput.name);
    seedInput_->setGeometry(RectOf(kSeedInput));
    seedInput_->setValidator(new SeedValidator(seedInput_));
    seedInput_->setAccessibleName(UiText(kSeedInputLabel.text));
    seedInput_->setToolTip(UiText(kSeedInputTip));
    // Enter here runs too: the seed is typed to replay a run.
    connect(seedInput_, &QLineEdit::returnPressed, this, &TForm1::Button1DepartClick);
    seedShown_ = Named(new ResultBox(this), kSeedShown.name);
    seedShown_->setGeometry(RectOf(kSeedShown));
    seedShown_->setAccessibleName(UiText(kSeedShownLabel.text));
    seedShown_->setDescription(UiText(kSeedShownTip));
    // "Rejouer cette graine": the shown seed, imposed on the next runs.
    QPushButton* replay = MakeButton(this, kButtonReplayControl);
    replay->setAccessibleName(UiText(kButtonReplayName));
    replay->setToolTip(UiText(kButtonReplayTip));
    connect(replay, &QPushButton::clicked, this, [this] {
        const QString seed = seedShown_->text().trimmed();
        if (!seed.isEmpty()) seedInput_->setText(seed);
    });
    // A seed in the box is in force, every run using it: its tip says so and
    // its background marks it.
    connect(seedInput_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool imposed = !text.trimmed().isEmpty();
        seedInput_->setToolTip(UiText(imposed ? kSeedImposedTip : kSeedInputTip));
        QPalette look = palette();
        if (imposed) look.setColor(QPalette::Base, QColor(0xff, 0xf3, 0xc4));
        seedInput_->setPalette(look);
    });

    // The animation: its speed and the two buttons that act on a live run.
    FittedLabel* animationLabel = MakeLabel(this, kAnimationLabel);
    animationSpeed_ = Named(new QComboBox(this), kAnimationSpeed.name);
    animationLabel->setBuddy(animationSpeed_);
    animationSpeed_->setGeometry(RectOf(kAnimationSpeed));
    for (const char* item : present::kAnimationSpeedItems) animationSpeed_->addItem(UiText(item));
    animationSpeed_->setAccessibleName(UiText(kAnimationLabel.text));
    animationSpeed_->setToolTip(UiText(kAnimationSpeedTip));
    buttonPause_ = MakeButton(this, kButtonPauseControl);
    buttonPause_->setAccessibleName(UiText(kButtonPauseControl.caption));
    buttonPause_->setToolTip(UiText(kButtonPauseTip));
    buttonStep_ = MakeButton(this, kButtonStepControl);
    buttonStep_->setAccessibleName(UiText(kButtonStepControl.caption));
    buttonStep_->setToolTip(UiText(kButtonStepTip));
    // The view scale, for a projector.
    const auto scaleKey = [this](const char* name, QList<QKeySequence> keys, int step) {
        auto* shortcut = new QShortcut(this);
        shortcut->setObjectName(QLatin1String(name));
        shortcut->setKeys(keys);
        // From any of the program's windows: the scale is theirs too.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            const QScreen* shown = screen();
            const int width = shown ? shown->availableGeometry().width() : 0;
            setViewScale(present::ViewScaleAfter(scale_, step, width));
        });
    };
    scaleKey("ScaleUp",
             {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, +1);
    scaleKey("ScaleDown", {QKeySequence(QKeySequence::ZoomOut)}, -1);
    scaleKey("ScaleReset", {QKeySequence(Qt::CTRL | Qt::Key_0)}, 0);

    // The live run's progress, under its buttons.
    liveCount_ = Named(new QLabel(this), kLiveCount.name);
    liveCount_->setGeometry(RectOf(kLiveCount));
    liveCount_->setAlignment(Qt::AlignCenter);
    liveCount_->setAccessibleName(UiText(kLiveCountName));
    // Real data, in the count's place while no live run shows it.
    dataButton_ = MakeButton(this, present::form::kDataButtonControl);
    dataButton_->setAccessibleName(UiText(present::form::kDataButtonControl.caption));
    dataButton_->setToolTip(UiText(present::form::kDataButtonTip));
    connect(dataButton_, &QPushButton::clicked, this, &TForm1::OpenData);
    // The space bar pauses and resumes a live run, unless a text box takes it.
    pauseKey_ = new QShortcut(QKeySequence(Qt::Key_Space), this);
    pauseKey_->setObjectName(QStringLiteral("PauseKey"));
    connect(pauseKey_, &QShortcut::activated, this, &TForm1::ButtonPauseClick);
    ShowLiveControls(false, false);

    chart1_ = MakeValuesChart(this, font(), series_);
    chart2_ = MakeTallyChart(this, font(), series_);
    // Copied and saved pictures say which run they show.
    for (QCustomPlot* chart : {chart1_, chart2_})
        SetImageCaption(*chart, [] {
            const RunSummary& s = TheRunData().Summary;
            return s.N == 0 ? QString() : QString::fromStdString(present::CaptionOf(s));
        });
    // The charts' tooltips are written here, where the run data is read.
    chart1_->installEventFilter(this);
    chart2_->installEventFilter(this);

    BuildReading();

    // The probability calculator and the table, over the tally chart; Enter
    // on the focused chart opens the table too (TForm1::eventFilter).
    calculator_ = new ProbabilityCalculator(*this, *chart2_);
    binomial_ = new BinomialView(*chart2_, series_[present::Series::Binomial]);
    AddTableAction(*chart2_, [this] { OpenTable(); });
    AddUrnAction(
        *chart2_, [this] { OpenUrn(); }, [this] { return present::HasUrn(urnRun_); },
        [this] { return QString::fromStdString(present::UrnMenuTip(urnRun_)); });

    // "Aide": every tip and the glossary, for a reader with no hover.
    helpButton_ = Named(new QPushButton(UiText(present::help::kHelpCaption), this),
                        present::help::kHelpButton.name);
    helpButton_->setGeometry(RectOf(present::help::kHelpButton));
    helpButton_->setAccessibleName(helpButton_->text());
    helpButton_->setToolTip(UiText(present::help::kHelpTip));
    connect(helpButton_, &QPushButton::clicked, this, &TForm1::OpenHelp);
    // A control's tip shows when the keyboard brings the focus to it, not
    // on hover only; the charts' cursors show their own.
    for (QWidget* w : findChildren<QWidget*>())
        if (w != chart1_ && w != chart2_ && w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
}

void TForm1::BuildReading() {
    // Chart1's cursor walks the draws it shows, Chart2's the values of its tally.
    const auto shownKeys = [](const ChartSeries& series) -> std::optional<present::ValueSpan> {
        if (series.count() == 0) return std::nullopt;
        bool found = false;
        const QCPRange keys = series.plottable()->getKeyRange(found);
        if (!found) return std::nullopt;
        // Bars reach half their width beyond their keys.
        const double low = std::max(0.0, std::ceil(keys.lower - 1e-9));
        const double high = std::min<double>(kTableLast, std::floor(keys.upper + 1e-9));
        if (low > high) return std::nullopt;
        return present::ValueSpan{static_cast<std::int32_t>(low), static_cast<std::int32_t>(high)};
    };
    ChartReading values;
    values.span = [this, shownKeys] { return shownKeys(series_[Series::Values]); };
    values.height = [](std::int32_t i) { return double(TheRunData().SampleList[i]); };
    values.tip = [](double key) { return ValueTip(TheRunData(), key); };
    values.readout = [](double key) {
        return QString::fromStdString(present::ValueReadout(TheRunData(), key));
    };
    reader1_ = new ChartReader(*chart1_, std::move(values));
    reader1_->setObjectName(QStringLiteral("Chart1Reader"));

    ChartReading tally;
    tally.span = [this, shownKeys] {
        const ChartSeries& bars = series_[Series::TallyBars];
        return shownKeys(bars.count() > 0 ? bars : series_[Series::TallyArea]);
    };
    tally.height = [](std::int32_t k) { return double(TheRunData().Histogram[k]); };
    tally.tip = [](double key) { return TallyTip(TheRunData(), key); };
    tally.readout = [](double key) {
        return QString::fromStdString(present::TallyReadout(TheRunData(), key, NumberStyleOf()));
    };
    reader2_ = new ChartReader(*chart2_, std::move(tally));
    reader2_->setObjectName(QStringLiteral("Chart2Reader"));
    DescribeCharts();
}

void TForm1::setViewScale(double scale) {
    if (!(scale > 0) || scale == scale_) return;
    if (designed_.isEmpty())
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->isWindow() && w != chart1_ && w != chart2_) designed_.insert(w, w->geometry());
    scale_ = scale;
    // Everything beside the form: its other windows, menus and tips.
    ApplyViewScale(scale);
    QFont font = WindowFont();
    font.setPointSizeF(font.pointSizeF() * scale);
    setFont(font);
    for (QCustomPlot* chart : {chart1_, chart2_}) SetChartFont(*chart, font);
    for (auto it = designed_.cbegin(); it != designed_.cend(); ++it) {
        const QRect& r = it.value();
        const present::Rect s = present::Scaled({r.x(), r.y(), r.width(), r.height()}, scale);
        it.key()->setGeometry(s.left, s.top, s.width, s.height);
    }
    // The labels fit their text again, now that every box is in its place.
    QEvent fontChange(QEvent::FontChange);
    for (FittedLabel* label : findChildren<FittedLabel*>(Qt::FindDirectChildrenOnly))
        QCoreApplication::sendEvent(label, &fontChange);
    // The minimum grows with the scale, but never past the screen, so that
    // the window can still be placed and scaled back down.
    QSize minimum(qRound(kMinimumSize.width() * scale), qRound(kMinimumSize.height() * scale));
    if (const QScreen* shown = screen(); shown && scale > 1)
        minimum = minimum.boundedTo(shown->availableGeometry().size());
    setMinimumSize(minimum);
    if (!isMaximized() && !isFullScreen())
        resize(qRound(kDesignSize.width() * scale), qRound(kDesignSize.height() * scale));
    PlaceCharts(size());
}

void TForm1::BuildTabOrder() {
    // The form table's order; the radio group's stop is its two choices.
    QList<QWidget*> order;
    for (const char* name : present::form::kTabOrder) {
        const std::string_view stop(name);
        if (stop == "RadioGroup1.0" || stop == "RadioGroup1.1")
            order.append(radioGroup1_->item(stop.back() - '0'));
        else if (auto* direct =
                     findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly))
            order.append(direct);
        else  // a view's control, in its row under a chart's title
            order.append(findChild<QWidget*>(QLatin1String(name)));
    }
    // "Aide" after the table's stops, as the page has it after the form's controls.
    order.append(helpButton_);
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TForm1::PlaceCharts(const QSize& client) {
    const auto rect = [](const present::Rect& r) {
        return QRect(r.left, r.top, r.width, r.height);
    };
    const present::ChartRects places =
        present::ChartPlaces({client.width(), client.height()}, scale_);
    chart1_->setGeometry(rect(places.values));
    KeepValueLabelsInside(*chart1_, -places.values.left);
    chart2_->setGeometry(rect(places.tally));
    if (binomial_) binomial_->setScale(scale_);
}

}  // namespace velmarine
