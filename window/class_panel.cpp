// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/class_panel.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <utility>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QStringList>
#include <QVBoxLayout>

#include "window/number_format.h"
#include "window/ui_text.h"

namespace velmarine {
namespace {

namespace pv = present::views;

// About as many values a step as a display frame's worth of drawing.
constexpr std::int64_t kValuesAStep = 1'000'000;

// The label a refusal names a control by: the one beside it.
std::string LabelOf(const pv::View& view, const char* name) {
    // When the view has no control of that name, the refusal falls back to the raw name string
    // instead of a translated label.
    const pv::Control* c = pv::ControlNamed(view, name);
    return c ? present::Translated(c->label) : std::string(name);
}

// The total of the values of a run, which its pupil's interval is of.
std::int64_t TotalOf(const RunData& run) {
    // Summed in 64 bits so that a long run's total cannot overflow; N of 0 or less leaves it at 0.
    std::int64_t total = 0;
    // SampleList is read from index 1 to N, so index 0 never counts; with N = 3 and values 2, 5, 4
    // the total is 11.
    for (std::int32_t i = 1; i <= run.Summary.N; ++i) total += run.SampleList[i];
    return total;
}

}  // namespace

// Builds the scrolled content, the controls from the view's description, the two-by-two grid of
// charts and rows, the keyboard chain and the stepper; fitToFont runs last because it needs rows_
// and the boxes already made.
ClassPanel::ClassPanel(QWidget* parent, Form form)
    : ViewPanel(present::views::ViewId::Class, parent, QSize(900, 800)), form_(std::move(form)) {
    // Everything scrolls when the screen is lower than the view.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ClassScroll"));
    // The inner widget follows the scroll area's size, so it fills the window and only scrolls
    // once the window is smaller than the content's minimum.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* inside = new QWidget(scroll);
    inside->setObjectName(QStringLiteral("ClassContent"));
    scroll->setWidget(inside);
    content()->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(inside);
    layout->setContentsMargins(0, 0, 0, 0);

    caption_ = ViewTextLabel(inside, "ClassCaption");
    // The interaction flags are set before the focus policy, which then overrides the focus QLabel
    // would take for selectable text; the caption stays out of the Tab chain.
    caption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    caption_->setFocusPolicy(Qt::NoFocus);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    progress_ = ViewTextLabel(inside, "ClassProgress");
    error_ = ViewTextLabel(inside, "ClassError");
    // Red on white (6.6:1), in the palette, as the data panel's refusals.
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
    error_->setPalette(red);
    meansLine_ = ViewTextLabel(inside, "ClassMeansLine");
    coverageLine_ = ViewTextLabel(inside, "ClassCoverageLine");
    fitLine_ = ViewTextLabel(inside, "ClassFitLine");
    // All six lines start hidden, before any view or pupil has given them text.
    for (QLabel* l : {caption_, progress_, error_, meansLine_, coverageLine_, fitLine_})
        l->setVisible(false);

    // The controls, as the view describes them; the window has no address.
    auto* controls = new QHBoxLayout;
    QWidget* previous = nullptr;
    // Controls are laid out in the view's order and chained for Tab in that order; a kind with no
    // case below makes no widget, label or tab link.
    for (const pv::Control& c : view().controls) {
        QWidget* control = nullptr;
        switch (c.kind) {
            case pv::ControlKind::Text:
            case pv::ControlKind::Whole: {
                auto* box = new QLineEdit(UiText(c.initial), inside);
                const std::string_view name = c.name;
                // Only these three names are kept in members; a box of any other name is laid out
                // but not read by draw, fitToFont or the link code.
                if (name == present::kClassCodeName)
                    code_ = box;
                else if (name == present::kClassPupilsName)
                    pupils_ = box;
                else if (name == present::kPupilNumberName)
                    pupil_ = box;
                // Enter in a box draws, as the button does.
                connect(box, &QLineEdit::returnPressed, this, &ClassPanel::draw);
                control = box;
                break;
            }
            case pv::ControlKind::Choice: {
                interval_ = new QComboBox(inside);
                for (const char* item : c.items) interval_->addItem(UiText(item));
                // The initial item is found by its text; when no item matches, the first one is
                // chosen.
                const auto initial =
                    std::find_if(c.items.begin(), c.items.end(),
                                 [&](const char* i) { return std::string_view(i) == c.initial; });
                interval_->setCurrentIndex(
                    initial == c.items.end() ? 0 : static_cast<int>(initial - c.items.begin()));
                control = interval_;
                break;
            }
            case pv::ControlKind::Button:
                drawButton_ = new QPushButton(UiText(c.label), inside);
                // Not auto-default, so Enter in a box is left to the box's returnPressed.
                drawButton_->setAutoDefault(false);
                connect(drawButton_, &QPushButton::clicked, this, &ClassPanel::draw);
                control = drawButton_;
                break;
            default:
                continue;
        }
        // The object name must stay the control's name: fitToFont finds each box's width in the
        // view by it.
        control->setObjectName(QLatin1String(c.name));
        control->setAccessibleName(UiText(c.label));
        if (c.tip) control->setToolTip(UiText(c.tip));
        if (c.labelName) {
            auto* label = new QLabel(UiText(c.label), inside);
            label->setObjectName(QLatin1String(c.labelName));
            // As the buddy, the label's mnemonic puts focus on the control.
            label->setBuddy(control);
            controls->addWidget(label);
        }
        controls->addWidget(control);
        controls->addSpacing(10);
        if (previous) setTabOrder(previous, control);
        previous = control;
    }
    controls->addStretch(1);
    layout->addWidget(caption_);
    layout->addLayout(controls);
    layout->addWidget(progress_);
    layout->addWidget(error_);

    // The charts and the rows two by two, each chart with its reading and
    // its line under it.
    auto* grid = new QGridLayout;
    // Lines, names and charts are paired by index.
    const std::array<QLabel*, 3> linesOf = {meansLine_, coverageLine_, fitLine_};
    const std::array<const char*, 3> names = {
        present::kClassMeansChart, present::kClassIntervalsChart, present::kClassTallyChart};
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        auto* cell = new QVBoxLayout;
        charts_[i] = new SmallChartView(inside);
        charts_[i]->setObjectName(QLatin1String(names[i]));
        readings_[i] = ViewTextLabel(inside, "");
        readings_[i]->setObjectName(QStringLiteral("%1Reading").arg(QLatin1String(names[i])));
        readings_[i]->setFocusPolicy(Qt::NoFocus);
        // With the label as context, the connection ends when the label is destroyed; the
        // accessible name follows the text so a screen reader reads the current reading.
        connect(charts_[i], &SmallChartView::readingChanged, readings_[i],
                [label = readings_[i]](const QString& text) {
                    label->setText(text);
                    label->setAccessibleName(text);
                });
        cell->addWidget(charts_[i], 1);
        cell->addWidget(readings_[i]);
        cell->addWidget(linesOf[i]);
        // Index i goes to row i / 2, column i % 2: chart 0 at (0,0), chart 1 at (0,1), chart 2 at
        // (1,0), leaving (1,1) to the rows.
        grid->addLayout(cell, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    rows_ = new QTableWidget(0, 6, inside);
    rows_->setObjectName(QStringLiteral("ClassRows"));
    // The header is one translated string with its six column titles separated by tabs.
    QStringList header =
        QString::fromStdString(present::Translated(present::kClassHeader)).split(QLatin1Char('\t'));
    rows_->setHorizontalHeaderLabels(header);
    rows_->setAccessibleName(header.join(QStringLiteral(", ")));
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setTabKeyNavigation(false);
    rows_->verticalHeader()->setVisible(false);
    // Any column of an activated row opens that row's pupil.
    connect(rows_, &QTableWidget::cellActivated, this, [this](int row, int) { rowActivated(row); });
    grid->addWidget(rows_, 1, 1);
    // Two columns of one width, whatever the rows' widths.
    rows_->horizontalHeader()->setStretchLastSection(true);
    // Ignored widths keep the table's and charts' contents from widening a column, so the equal
    // stretches below give both columns the same width.
    rows_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    for (SmallChartView* chart : charts_)
        chart->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    layout->addLayout(grid, 1);

    // The keyboard's order: the controls, the lines, each chart and its
    // line, the rows, then the close button.
    QWidget* last = previous;
    const auto chain = [&](QWidget* w) {
        if (last) setTabOrder(last, w);
        last = w;
    };
    chain(progress_);
    chain(error_);
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        chain(charts_[i]);
        chain(linesOf[i]);
    }
    chain(rows_);
    chain(closeButton());

    stepper_ = new QTimer(this);
    stepper_->setObjectName(QStringLiteral("ClassStepper"));
    // With a zero interval each step runs when the event loop is idle, so input and painting are
    // served between steps.
    stepper_->setInterval(0);
    connect(stepper_, &QTimer::timeout, this, &ClassPanel::step);
    // Connected only after the combo's initial index is set, so building the panel does not call
    // intervalChosen.
    connect(interval_, &QComboBox::currentIndexChanged, this, &ClassPanel::intervalChosen);
    fitToFont();
}

void ClassPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) fitToFont();
    ViewPanel::changeEvent(event);
}

// Sizes are in lines of the current font: with a 16-pixel line, each chart and the table are at
// least 192 pixels high and each row is 24.
void ClassPanel::fitToFont() {
    const QFontMetrics metrics = fontMetrics();
    const int line = metrics.height();
    for (SmallChartView* chart : charts_) chart->setMinimumHeight(12 * line);
    for (QLabel* reading : readings_) reading->setMinimumHeight(line);
    rows_->setMinimumHeight(12 * line);
    rows_->verticalHeader()->setDefaultSectionSize(line + line / 2);
    for (QLineEdit* box : {code_, pupils_, pupil_}) {
        if (!box) continue;
        const pv::Control* c = pv::ControlNamed(view(), box->objectName().toUtf8().constData());
        // A box is as wide as the view's width in characters plus two, or 8 average characters
        // when the view gives none.
        const int chars = c && c->width > 0 ? c->width : 6;
        box->setMinimumWidth((chars + 2) * metrics.averageCharWidth());
    }
}

IntervalKind ClassPanel::interval() const {
    // Index 1 is Wald; any other index, including -1 for an empty combo, is Exact, the same
    // mapping applyLink uses.
    return interval_->currentIndex() == 1 ? IntervalKind::Wald : IntervalKind::Exact;
}

void ClassPanel::refuse(const std::string& line) {
    ShowViewLine(*error_, line);
    // Focus moves to the error line so that the refusal is the next thing reached; no state of the
    // panel changes.
    error_->setFocus(Qt::OtherFocusReason);
}

void ClassPanel::draw() {
    // Checked in this order: the code, then a pupil's number, then the count of pupils, then
    // whether the form shows data; the first refusal ends the draw.
    const std::string codeText = code_->text().toStdString();
    const std::optional<std::string> code = present::ParseClassCode(codeText);
    if (!code)
        return refuse(present::RefusedLine(LabelOf(view(), present::kClassCodeName), codeText,
                                           present::kClassCodeExpected));
    // A pupil's number: that pupil's own run, no class.
    const std::string pupilText = pupil_->text().toStdString();
    // A box holding only spaces counts as empty and leads to the class.
    if (!QString::fromStdString(pupilText).trimmed().isEmpty()) {
        const std::optional<std::int32_t> pupil = present::ParsePupilCount(pupilText);
        // The pupil's number is parsed as a count of pupils and refused with the same expectation.
        if (!pupil)
            return refuse(present::RefusedLine(LabelOf(view(), present::kPupilNumberName),
                                               pupilText, present::kClassPupilsExpected));
        ShowViewLine(*error_, std::string());
        openPupil(*code, *pupil, form_.lambda(), form_.n());
        return;
    }
    const std::string pupilsText = pupils_->text().toStdString();
    const std::optional<std::int32_t> pupils = present::ParsePupilCount(pupilsText);
    if (!pupils)
        return refuse(present::RefusedLine(LabelOf(view(), present::kClassPupilsName), pupilsText,
                                           present::kClassPupilsExpected));
    // Only the class is refused for loaded data; a pupil's run above goes ahead.
    if (form_.showsData()) return refuse(present::Translated(present::kNoClassForData));
    ShowViewLine(*error_, std::string());

    // A new draw replaces one under way; the last view stays on screen until
    // this one is drawn.
    drawnCode_ = *code;
    // Assigning destroys any draw under way, and the running stepper carries on with the new one;
    // view_ keeps the last class until this one is done.
    draw_ = std::make_unique<ClassDraw>(*code, *pupils, form_.lambda(), form_.n());
    ShowViewLine(*progress_, present::ClassProgressLine(0, *pupils));
    stepper_->start();
}

void ClassPanel::step() {
    // Nothing to draw stops the timer instead of firing without end.
    if (!draw_) {
        stepper_->stop();
        return;
    }
    draw_->Step(kValuesAStep);
    // The progress line shows how many of the pupils are drawn so far.
    ShowViewLine(*progress_, present::ClassProgressLine(draw_->Drawn(), draw_->Pupils()));
    if (!draw_->Done()) return;
    stepper_->stop();
    // The code kept at draw time is used, not the box's text, which may have been edited since.
    view_ = present::MakeClassView(*draw_, drawnCode_, interval(), NumberStyleOf());
    // A class drawn ends the pupil's lines over it.
    showsPupil_ = false;
    showView();
}

void ClassPanel::intervalChosen(int) {
    // The same draw, the other interval: no value is drawn again.
    if (!draw_ || !draw_->Done()) return;
    view_ = present::MakeClassView(*draw_, drawnCode_, interval(), NumberStyleOf());
    showView();
}

void ClassPanel::showLines() {
    // Only the caption and the means line give way to the pupil's; the coverage and fit lines stay
    // the class's.
    ShowViewLine(*caption_, showsPupil_ ? pupilCaption_ : view_.caption);
    ShowViewLine(*meansLine_, showsPupil_ ? pupilLine_ : view_.meansLine);
    ShowViewLine(*coverageLine_, view_.coverageLine);
    ShowViewLine(*fitLine_, view_.fitLine);
}

void ClassPanel::showView() {
    ShowViewLine(*progress_, view_.progressLine);
    showLines();
    setAccessibleDescription(QString::fromStdString(view_.description));
    // A chart the view does not have is cleared, so no chart of an earlier class stays on screen.
    for (std::size_t i = 0; i < charts_.size(); ++i) {
        if (i < view_.charts.size())
            charts_[i]->setChart(view_.charts[i]);
        else
            charts_[i]->clearChart();
    }
    showRows();
}

void ClassPanel::showRows() {
    // The columns fit their contents once the rows are in: fitted at each
    // cell, a thousand rows would take every row's measure six thousand times.
    rows_->setUpdatesEnabled(false);
    // Interactive mode stops a fit-to-contents mode from measuring at every setItem; the single
    // resize below does the measuring once.
    rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    rows_->clearContents();
    rows_->setRowCount(static_cast<int>(view_.rows.size()));
    const QColor missed(0xb0, 0x00, 0x20);
    for (int r = 0; r < rows_->rowCount(); ++r) {
        const present::PupilRow& row = view_.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(row.cells[static_cast<std::size_t>(c)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A row that does not hold is drawn in the same red as the error line.
            if (!row.holds) item->setForeground(missed);
            rows_->setItem(r, c, item);
        }
    }
    rows_->resizeColumnsToContents();
    rows_->setUpdatesEnabled(true);
}

void ClassPanel::rowActivated(int row) {
    // Rows outside view_.rows are ignored.
    if (row < 0 || row >= static_cast<int>(view_.rows.size())) return;
    // The class's code, λ and N are taken from the view shown, not from the boxes, so the run
    // opened is that of the row's class even after the boxes change.
    openPupil(view_.code, view_.rows[static_cast<std::size_t>(row)].pupil, view_.lambda, view_.n);
}

void ClassPanel::openPupil(const std::string& code, std::int32_t pupil, std::int32_t lambda,
                           std::int32_t n) {
    // Recorded before the form runs, so that runEnded can recognise the run by its λ, N and seed.
    pupilRun_ = Pupil{code, pupil, lambda, n, PupilSeed(code, pupil)};
    form_.run(lambda, n, pupilRun_->seed);
}

void ClassPanel::runEnded(const RunData& run) {
    const RunSummary& s = run.Summary;
    // The run is the pupil's only when it is not loaded data and its λ, N and seed all match those
    // asked for.
    const bool pupils = pupilRun_ && !IsLoaded(s) && s.Lambda == pupilRun_->lambda &&
                        s.N == pupilRun_->n && s.Seed == pupilRun_->seed;
    if (pupils) {
        showsPupil_ = true;
        pupilCaption_ = present::PupilCaption(pupilRun_->code, pupilRun_->pupil);
        pupilLine_ = present::PupilIntervalLine(TotalOf(run), s.N, NumberStyleOf());
    } else {
        showsPupil_ = false;
    }
    // Cleared after each ended run, so only the first run to end after openPupil can be taken as
    // the pupil's.
    pupilRun_.reset();
    showLines();
}

void ClassPanel::applyLink(const present::RunLink& link) {
    if (link.classCode) code_->setText(QString::fromStdString(*link.classCode));
    if (link.pupils) pupils_->setText(QString::number(*link.pupils));
    if (link.interval)
        if (const auto kind = present::ParseIntervalKind(*link.interval))
            interval_->setCurrentIndex(*kind == IntervalKind::Wald ? 1 : 0);
    // Without a class code, the link only fills the controls and nothing is drawn.
    if (!link.classCode) return;
    if (link.pupil) {
        pupil_->setText(QString::number(*link.pupil));
        openPupil(*link.classCode, *link.pupil, link.lambda.value_or(form_.lambda()),
                  link.n.value_or(form_.n()));
        return;
    }
    // The pupil box is emptied so that draw takes the class path.
    pupil_->clear();
    draw();
}

void ClassPanel::writeLink(present::RunLink& link) const {
    link.view = std::string(view().link);
    // The code and the count are written only when they parse; the interval is always written, and
    // the pupil's number never is.
    if (const auto code = present::ParseClassCode(code_->text().toStdString()))
        link.classCode = *code;
    if (const auto pupils = present::ParsePupilCount(pupils_->text().toStdString()))
        link.pupils = *pupils;
    link.interval = present::IntervalKindName(interval());
}

}  // namespace velmarine
