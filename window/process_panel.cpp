// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/process_panel.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "present/process_picture.h"
#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

namespace pv = present::views;

// Whether two summaries are of the same run or the same loaded data; an
// animated run's N grows with the values taken, so it is left out of the
// comparison while one is.
bool SameRun(const RunSummary& a, const RunSummary& b, bool growing) {
    // While a run grows its N changes each frame. For example, a growing run with N 40 and then N
    // 41, equal otherwise, is still the same run.
    return (growing || a.N == b.N) && a.Seed == b.Seed && a.Lambda == b.Lambda &&
           a.From == b.From && a.Name == b.Name && a.StartTick == b.StartTick;
}

}  // namespace

ProcessPanel::ProcessPanel(QWidget* parent)
    : ViewPanel(present::views::ViewId::Process, parent, QSize(780, 860)) {
    // Everything scrolls when the screen is lower than the view.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ProcessScroll"));
    // A resizable scroll widget lets the content take the full width and scroll only when the
    // window is lower than it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(scroll);
    inside->setObjectName(QStringLiteral("ProcessContent"));
    inside->setAutoFillBackground(false);
    scroll->setWidget(inside);
    content()->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(inside);
    layout->setContentsMargins(0, 0, 0, 0);

    // The lines by their object names, in the description's order.
    caption_ = ViewTextLabel(inside, "ProcessCaption");
    caption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The caption takes no focus and is left out of the tab chain below.
    caption_->setFocusPolicy(Qt::NoFocus);
    settingsLine_ = ViewTextLabel(inside, "ProcessSettings");
    loaded_ = ViewTextLabel(inside, "ProcessLoaded");
    windowsLine_ = ViewTextLabel(inside, "ProcessWindowsLine");
    gapLine_ = ViewTextLabel(inside, "ProcessGapLine");
    meanGapLine_ = ViewTextLabel(inside, "ProcessMeanGapLine");
    colouredLine_ = ViewTextLabel(inside, "ProcessColouredLine");
    restLine_ = ViewTextLabel(inside, "ProcessRestLine");
    readout_ = ViewTextLabel(inside, "ProcessReadout");
    layout->addWidget(caption_);
    layout->addWidget(settingsLine_);
    layout->addWidget(loaded_);

    // The controls, as the view describes them; the window has no sound.
    auto* controls = new QHBoxLayout;
    QWidget* previous = nullptr;
    // Choice controls fill window_ and Text controls fill thin_. Every other kind is skipped and
    // gets no label.
    for (const pv::Control& c : view().controls) {
        QWidget* control = nullptr;
        if (c.kind == pv::ControlKind::Choice) {
            window_ = new QComboBox(inside);
            for (const char* item : c.items) window_->addItem(UiText(item));
            const auto initial = std::find_if(c.items.begin(), c.items.end(), [&](const char* i) {
                return std::string_view(i) == c.initial;
            });
            // The item equal to the control's initial value is chosen; with none equal, the first
            // item is.
            window_->setCurrentIndex(
                initial == c.items.end() ? 0 : static_cast<int>(initial - c.items.begin()));
            control = window_;
        } else if (c.kind == pv::ControlKind::Text) {
            thin_ = new QLineEdit(inside);
            thin_->setText(UiText(c.initial));
            control = thin_;
        } else {
            continue;
        }
        control->setObjectName(QLatin1String(c.name));
        control->setAccessibleName(UiText(c.label));
        if (c.tip) control->setToolTip(UiText(c.tip));
        auto* label = new QLabel(UiText(c.label), inside);
        if (c.labelName) label->setObjectName(QLatin1String(c.labelName));
        label->setBuddy(control);
        controls->addWidget(label);
        controls->addWidget(control);
        controls->addSpacing(12);
        // Controls are tab-chained in the description's order; previous ends as the last one.
        if (previous) setTabOrder(previous, control);
        previous = control;
    }
    thinRefusal_ = new QLabel(inside);
    thinRefusal_->setObjectName(QStringLiteral("ProcessThinRefusal"));
    thinRefusal_->setWordWrap(true);
    // Red on white (6.6:1), in the palette, as the data panel's refusals.
    QPalette red = thinRefusal_->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    thinRefusal_->setPalette(red);
    thinRefusal_->setVisible(false);
    // The refusal label takes the spare row width (stretch 1), so a long message wraps beside the
    // controls.
    controls->addWidget(thinRefusal_, 1);
    controls->addStretch(0);
    layout->addLayout(controls);

    auto* lineTitle = new QLabel(UiText(present::kProcessLineTitle), inside);
    lineTitle->setObjectName(QStringLiteral("ProcessLineTitle"));
    layout->addWidget(lineTitle);
    line_ = new ProcessLine(inside);
    lineTitle->setBuddy(line_);
    layout->addWidget(line_);
    layout->addWidget(readout_);
    readout_->setAccessibleName(UiText(present::kProcessLineTitle));
    // The readout label mirrors the line's readout. Its accessible name falls back to the title
    // when the readout is empty.
    connect(line_, &ProcessLine::readoutChanged, this, [this](const QString& text) {
        readout_->setText(text);
        readout_->setAccessibleName(text.isEmpty() ? UiText(present::kProcessLineTitle) : text);
    });

    // The charts two by two, each with its lines under it.
    auto* grid = new QGridLayout;
    // linesOf[i] belongs to charts_[i]; the gaps chart has two lines.
    const std::array<std::vector<QLabel*>, 4> linesOf = {
        {{windowsLine_}, {gapLine_, meanGapLine_}, {colouredLine_}, {restLine_}}};
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        auto* cell = new QVBoxLayout;
        charts_[i] = new SmallChartView(inside);
        charts_[i]->hide();  // until made
        cell->addWidget(charts_[i], 1);
        for (QLabel* l : linesOf[i]) cell->addWidget(l);
        cell->addStretch(0);
        // Cells fill rows of two: 0 at (0, 0), 1 at (0, 1), 2 at (1, 0), 3 at (1, 1).
        grid->addLayout(cell, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    layout->addLayout(grid, 1);
    charts_[0]->setObjectName(QLatin1String(present::kProcessTallyChart));
    charts_[1]->setObjectName(QLatin1String(present::kProcessGapsChart));
    charts_[2]->setObjectName(QLatin1String(present::kProcessColouredChart));
    charts_[3]->setObjectName(QLatin1String(present::kProcessRestChart));

    // The keyboard's order: the controls, the line and its readout, the
    // settings' lines, then each chart and its lines.
    QWidget* last = previous ? previous : nullptr;
    const auto chain = [&](QWidget* w) {
        if (last) setTabOrder(last, w);
        last = w;
    };
    chain(line_);
    chain(readout_);
    chain(settingsLine_);
    chain(loaded_);
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        chain(charts_[i]);
        for (QLabel* l : linesOf[i]) chain(l);
    }
    chain(closeButton());

    if (const pv::Control* c = pv::ControlNamed(view(), present::kProcessThinName))
        thinText_ = present::Translated(c->initial);
    if (const auto p = present::ParseThinProbability(thinText_)) settings_.thin = *p;
    // The window length is read from the first control's items at the combo's index.
    if (const auto q = present::ParseWindowLength(present::Translated(
            view().controls.front().items[static_cast<std::size_t>(window_->currentIndex())])))
        settings_.quarters = *q;
    // Connected after the initial index and text are set, so construction starts no remake.
    connect(window_, &QComboBox::currentIndexChanged, this, &ProcessPanel::windowChosen);
    connect(thin_, &QLineEdit::editingFinished, this, &ProcessPanel::thinTyped);
    fitToFont();
}

void ProcessPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitToFont();
    ViewPanel::changeEvent(event);
}

void ProcessPanel::fitToFont() {
    const int line = fontMetrics().height();
    // Each chart is at least 14 font lines high.
    for (SmallChartView* chart : charts_) chart->setMinimumHeight(14 * line);
    readout_->setMinimumHeight(line);
    if (thin_) {
        const pv::Control* c = pv::ControlNamed(view(), present::kProcessThinName);
        // The p box is the control's width in characters (6 when unset), plus 2.
        const int chars = c && c->width > 0 ? c->width : 6;
        thin_->setFixedWidth((chars + 2) * fontMetrics().averageCharWidth());
    }
}

void ProcessPanel::windowChosen(int index) {
    // Combo indices map one-to-one onto kWindowQuarters. Out-of-range indices, such as −1 from an
    // emptied combo, change nothing.
    if (index < 0 || index >= static_cast<int>(kWindowQuarters.size())) return;
    settings_.quarters = kWindowQuarters[static_cast<std::size_t>(index)];
    remake();
}

void ProcessPanel::thinTyped() {
    const std::string typed = thin_->text().toStdString();
    const auto p = present::ParseThinProbability(typed);
    // A refused p shows why and sets the box's accessible description. settings_, the line and the
    // charts keep the last p taken.
    if (!p) {
        const QString why = UiText(present::kThinExpected);
        thinRefusal_->setText(why);
        thinRefusal_->setVisible(true);
        thin_->setAccessibleDescription(why);
        return;
    }
    thinRefusal_->clear();
    thinRefusal_->setVisible(false);
    thin_->setAccessibleDescription(QString());
    // An equal value typed differently, such as "0.50" after "0.5", still records the text, since
    // writeLink writes it back as typed.
    if (*p == settings_.thin && typed == thinText_) return;
    thinText_ = typed;
    settings_.thin = *p;
    line_->setThin(*p);
    remake();
}

void ProcessPanel::applyLink(const present::RunLink& link) {
    if (link.processQuarters) {
        // A window length not among kWindowQuarters is ignored. Otherwise setCurrentIndex reaches
        // windowChosen through the signal when the index changes.
        const auto at =
            std::find(kWindowQuarters.begin(), kWindowQuarters.end(), *link.processQuarters);
        if (at != kWindowQuarters.end())
            window_->setCurrentIndex(static_cast<int>(at - kWindowQuarters.begin()));
    }
    if (link.processThin) {
        // The text is set, then read as if typed, so a refused p shows its refusal.
        thin_->setText(QString::fromStdString(*link.processThin));
        thinTyped();
    }
}

void ProcessPanel::writeLink(present::RunLink& link) const {
    link.view = std::string(view().link);
    link.processQuarters = settings_.quarters;
    link.processThin = thinText_;
}

void ProcessPanel::showRun(const RunData& run) {
    // same is computed before growing_ is cleared. At the end of a grown run, N is ignored, the
    // line keeps its range, and the snapshot is copied again.
    const bool same = showsRun_ && SameRun(shownRun_, run.Summary, growing_);
    // One copy of the run for the tasks that make its view: 2.6 MB of new
    // pages take longer than a frame, so not at every change of a setting.
    if (!same || growing_ || !snapshot_) snapshot_ = std::make_shared<const RunData>(run);
    shownRun_ = run.Summary;
    showsRun_ = true;
    growing_ = false;
    // With no whole passed, the line stops growing and is clamped to the full run.
    line_->setSource(present::ProcessSourceOf(run), settings_.thin, !same);
    remake();
}

void ProcessPanel::showGrowing(const RunData& run, std::int32_t shown, std::int32_t total) {
    const bool same = showsRun_ && growing_ && SameRun(shownRun_, run.Summary, true);
    // The run's summary counts the values taken so far; no more are shown.
    present::ProcessSource source = present::ProcessSourceOf(run);
    // drawn is clamped to [0, counts]. before keeps one entry more than counts.
    const auto drawn = std::min(source.counts.size(), static_cast<std::size_t>(std::max(shown, 0)));
    source.counts.resize(drawn);
    source.before.resize(drawn + 1);
    if (!same) {
        // The previous run's lines and charts go; this run's come at its end.
        shownRun_ = run.Summary;
        showsRun_ = true;
        growing_ = true;
        // shownTicket_ catches up with askedTicket_, so ready() reports nothing pending while the
        // run grows.
        shownTicket_ = askedTicket_;
        for (QLabel* l : {caption_, settingsLine_, loaded_, windowsLine_, gapLine_, meanGapLine_,
                          colouredLine_, restLine_})
            ShowViewLine(*l, std::string());
        for (SmallChartView* chart : charts_) chart->hide();
    }
    // Only a new run resets the line; later frames of the same run keep and follow its range.
    line_->setSource(std::move(source), settings_.thin, !same, total);
}

void ProcessPanel::remake() {
    // Nothing is made without a run, or while one grows; showRun asks again at its end.
    if (!snapshot_ || growing_) return;
    const present::NumberStyle style = NumberStyleOf();
    // The task works on copies: a new run may start while it goes on, and
    // the panel may close. Every task of a run shares its snapshot.
    std::shared_ptr<const RunData> run = snapshot_;
    const present::ProcessSettings settings = settings_;
    // Each request takes a new ticket. A finished task shows its result only when no later request
    // was made and no run began growing meanwhile.
    const std::uint64_t ticket = ++askedTicket_;
    auto* watcher = new QFutureWatcher<Made>(this);
    connect(watcher, &QFutureWatcher<Made>::finished, this, [this, watcher, ticket] {
        // The watcher is parented to the panel and deleted later, after its result has been read.
        watcher->deleteLater();
        if (ticket != askedTicket_ || growing_) return;
        shownTicket_ = ticket;
        showMade(watcher->result());
    });
    // The task captures copies. The shared snapshot keeps the run alive if the panel changes runs
    // before the task ends.
    watcher->setFuture(QtConcurrent::run([run, settings, style] {
        Made made;
        made.view = present::MakeProcessView(*run, settings, style);
        made.charts = present::ProcessCharts(made.view, style);
        return made;
    }));
}

void ProcessPanel::showMade(const Made& made) {
    const present::ProcessView& v = made.view;
    ShowViewLine(*caption_, v.caption);
    ShowViewLine(*settingsLine_, v.settingsLine);
    ShowViewLine(*loaded_, v.loadedNote);
    ShowViewLine(*windowsLine_, v.windows.fitLine);
    ShowViewLine(*gapLine_, v.gapFitLine);
    ShowViewLine(*meanGapLine_, v.meanGapLine);
    ShowViewLine(*colouredLine_, v.colouredLine);
    ShowViewLine(*restLine_, v.restLine);
    setAccessibleDescription(QString::fromStdString(v.description));
    // Without a run there is no chart to show.
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        if (i < made.charts.size()) charts_[i]->setChart(made.charts[i]);
        charts_[i]->setVisible(i < made.charts.size());
    }
}

}  // namespace velmarine
