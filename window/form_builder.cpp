// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls, built from the form table at their designed places,
// and their tab order.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include <QCoreApplication>
#include <QScreen>
#include <QShortcut>

#include "core/run_data.h"
#include "present/chart_layout.h"
#include "present/form.h"
#include "present/help.h"
#include "present/texts.h"
#include "present/urn_view.h"
#include "window/chart_reader.h"
#include "window/chart_tips.h"
#include "window/design_look.h"
#include "window/fitted_label.h"
#include "window/focus_tips.h"
#include "window/form_description.h"
#include "window/form_parts.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/ui_text.h"
#include "window/view_scale.h"

namespace velmarine {
namespace {

using namespace form;
using present::Box;
using present::Series;

}  // namespace

void TForm1::BuildControls() {
    // Labels first: the boxes they sit beside are drawn over them.
    for (const LabelPlace& l : kLabels) MakeLabel(this, l);

    button1Depart_ = MakeButton(this, kButton1DepartControl);
    button2Fin_ = MakeButton(this, kButton2FinControl);
    button3Trace_ = MakeButton(this, kButton3TraceControl);

    QStringList choices;
    for (const char* item : kRadioGroup1Items) choices.append(UiText(item));
    radioGroup1_ = new RadioGroup(UiText(kRadioGroup1Caption), choices, kRadioGroup1Columns, this);
    radioGroup1_->setObjectName(QLatin1String(kRadioGroup1.name));
    radioGroup1_->setGeometry(RectOf(kRadioGroup1));
    radioGroup1_->setItemIndex(kRadioGroup1Initial);

    spinEdit1_ = MakeSpin(this, kSpinEdit1);
    spinEdit2_ = MakeSpin(this, kSpinEdit2);

    results_ = std::make_unique<ResultsView>(*this);
    seed_ = std::make_unique<SeedView>(*this);
    live_ = std::make_unique<LiveView>(*this);

    // Real data, in the live count's place while no live run shows it.
    dataButton_ = MakeButton(this, present::form::kDataButtonControl);
    dataButton_->setAccessibleName(UiText(present::form::kDataButtonControl.caption));
    dataButton_->setToolTip(UiText(present::form::kDataButtonTip));
    connect(dataButton_, &QPushButton::clicked, this, &TForm1::OpenData);
    live_->shareCountPlace(*dataButton_);
    ShowLiveControls(false, false);
    BuildScaleKeys();

    chart1_ = MakeValuesChart(this, font(), series_);
    chart2_ = MakeTallyChart(this, font(), series_);
    // The tooltips read the stored run, which a chart with points shows: a
    // run clears the series, with no yield in between, right after it
    // overwrites the drawn values, and only the fill from the stored run
    // puts points back.
    ShowTipsOver(*chart1_, [this](double key) {
        return series_[Series::Values].count() > 0 ? ValueTip(TheRunData(), key) : QString();
    });
    ShowTipsOver(*chart2_, [this](double key) {
        return series_[Series::TallyBars].count() + series_[Series::TallyArea].count() > 0
                   ? TallyTip(TheRunData(), key)
                   : QString();
    });

    BuildReading();

    // The probability calculator and the table, over the tally chart.
    calculator_ = new ProbabilityCalculator(*this, *chart2_);
    binomial_ = new BinomialView(*chart2_, series_[present::Series::Binomial]);
    MenusView::Openers open;
    open.table = [this] { OpenTable(); };
    open.urn = [this] { OpenUrn(); };
    open.hasUrn = [this] { return present::HasUrn(urnRun_); };
    open.urnTip = [this] { return QString::fromStdString(present::UrnMenuTip(urnRun_)); };
    open.process = [this] { OpenProcess(); };
    open.hasProcess = [this] { return hasProcess(); };
    open.classView = [this] { OpenClass(); };
    menus_ = std::make_unique<MenusView>(*chart1_, *chart2_, std::move(open));

    // "Aide": every tip and the glossary, for a reader with no hover.
    helpButton_ = new QPushButton(UiText(present::help::kHelpCaption), this);
    helpButton_->setObjectName(QLatin1String(present::help::kHelpButton.name));
    helpButton_->setGeometry(RectOf(present::help::kHelpButton));
    helpButton_->setAccessibleName(helpButton_->text());
    helpButton_->setToolTip(UiText(present::help::kHelpTip));
    connect(helpButton_, &QPushButton::clicked, this, &TForm1::OpenHelp);
    // A control's tip shows when the keyboard brings the focus to it, not
    // on hover only; the charts' cursors show their own.
    QList<QWidget*> controls;
    for (QWidget* w : findChildren<QWidget*>())
        if (w != chart1_ && w != chart2_ && w->focusPolicy() != Qt::NoFocus) controls.append(w);
    ShowTipsOnKeyboardFocus(*this, controls);
}

void TForm1::BuildScaleKeys() {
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
