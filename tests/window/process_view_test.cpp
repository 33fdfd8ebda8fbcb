// SPDX-License-Identifier: GPL-3.0-or-later
// The "Processus" view in the window: opened from Chart1's menu and from a
// link with its settings, the counts under the time line against the run's
// values, the keyboard's cursor and its readout, the wheel and the drag, a
// refused p, Escape, and the line growing with an animated run.

#include <cmath>
#include <string>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrlQuery>
#include <QWheelEvent>
#include <qcustomplot.h>

#include "core/run_data.h"
#include "present/chart_looks.h"
#include "present/link.h"
#include "present/live_run.h"
#include "present/process.h"
#include "present/process_picture.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/process_line.h"
#include "window/process_panel.h"
#include "window/radio_group.h"
#include "window/ui_text.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// A link's fragment as the pairs ReadRunLink reads.
present::LinkParameters PairsOf(const QString& fragment) {
    present::LinkParameters pairs;
    // QUrlQuery splits on & and =, and FullyDecoded undoes percent escapes:
    // "vue=processus&fenetre=2" gives ("vue", "processus") and ("fenetre", "2"), in that order.
    for (const auto& [name, value] : QUrlQuery(fragment).queryItems(QUrl::FullyDecoded))
        pairs.emplace_back(name.toStdString(), value.toStdString());
    return pairs;
}

}  // namespace

// Each slot drives the window in form_, supplied by WindowTest, and reaches its widgets by object
// name through child.
class ProcessViewTest : public WindowTest {
    Q_OBJECT

private slots:
    void opens_data();
    void opens();
    void countsUnderTheLine_data();
    void countsUnderTheLine();
    void cursorReadout_data();
    void cursorReadout();
    void wheelAndDrag_data();
    void wheelAndDrag();
    void badThinRefused_data();
    void badThinRefused();
    void escapeClosesOnlyTheView();
    void growsWithAnAnimatedRun();

private:
    template <typename T>
    T* child(const char* name) const {
        return Child<T>(form_, QLatin1String(name));
    }
    void run(int lambda, int n, unsigned seed,
             present::AnimationSpeed speed = present::AnimationSpeed::Off);
    // "Processus…" in Chart1's menu, as a user picks it, and its lines and
    // charts made; false when greyed.
    bool pickMenuEntry();
    // The view's lines and charts made for what was last asked.
    bool waitForTheView();
    // This is null until the view has been built, so callers check it, as opens does before
    // comparing.
    ProcessPanel* panel() const { return child<ProcessPanel>("ProcessView"); }
};

void ProcessViewTest::run(int lambda, int n, unsigned seed, present::AnimationSpeed speed) {
    // SpinEdit2 takes lambda and SpinEdit1 takes n; the combo index is the enum's value, so the
    // combo's entries must follow AnimationSpeed's order.
    child<QSpinBox>("SpinEdit2")->setValue(lambda);
    child<QSpinBox>("SpinEdit1")->setValue(n);
    child<RadioGroup>("RadioGroup1")->setItemIndex(0);
    child<QComboBox>("AnimationSpeed")->setCurrentIndex(static_cast<int>(speed));
    child<QLineEdit>("SeedInput")->setText(QString::number(seed));
    child<QPushButton>("Button1Depart")->click();
    // Only a run without animation is waited for, up to 60 s; an animated run returns at once, so
    // growsWithAnAnimatedRun can watch it unfold. A failed wait ends only this helper, with the
    // failure recorded.
    if (speed == present::AnimationSpeed::Off)
        QVERIFY(QTest::qWaitFor([this] { return !form_->isBusy(); }, 60000));
}

bool ProcessViewTest::pickMenuEntry() {
    auto* chart1 = child<QCustomPlot>("Chart1");
    auto* menu = Child<QMenu>(chart1, QStringLiteral("ChartMenu"));
    auto* entry = Child<QAction>(chart1, QLatin1String(present::kOpenProcess.name));
    if (!menu || !entry) return false;
    // aboutToShow lets the menu update its entries as on a real opening, so the enabled state
    // below reflects the current run.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    // Before any run the entry is greyed, which the "menu, before any run" row expects as false.
    if (!entry->isEnabled()) return false;
    // The entry must carry the interface's wording and tooltip, or it counts as not picked.
    if (entry->text() != UiText(present::kOpenProcess.text) ||
        entry->toolTip() != UiText(present::kProcessMenuTip))
        return false;
    entry->trigger();
    return waitForTheView();
}

bool ProcessViewTest::waitForTheView() {
    // A view counts as ready once its lines and charts are made; the wait gives up after 30 s and
    // returns false.
    return QTest::qWaitFor([this] { return panel() && panel()->ready(); }, 30000);
}

void ProcessViewTest::opens_data() {
    QTest::addColumn<bool>("ran");
    QTest::addColumn<QString>("link");  // empty: from the menu
    QTest::addColumn<bool>("opened");
    // quarters is the window length in quarters, derived from fenetre: no fenetre gives 4,
    // fenetre=2 gives 8, and fenetre=1/4 gives 1. thin is the colouring probability as the box
    // shows it.
    QTest::addColumn<int>("quarters");
    QTest::addColumn<QString>("thin");

    QTest::newRow("menu, before any run: greyed") << false << "" << false << 4 << "";
    QTest::newRow("menu") << true << "" << true << 4 << "0,5";
    QTest::newRow("link with T and p")
        << true << "vue=processus&fenetre=2&couleur=0,3" << true << 8 << "0,3";
    QTest::newRow("link, T as a fraction, p with a point")
        << true << "vue=processus&fenetre=1/4&couleur=0.25" << true << 1 << "0.25";
    QTest::newRow("link with the view alone") << true << "vue=processus" << true << 4 << "0,5";
    QTest::newRow("link, before any run") << false << "vue=processus&fenetre=2" << false << 4 << "";
    // A link naming another view must not open this one.
    QTest::newRow("link of another view") << true << "vue=urne&fenetre=2" << false << 4 << "";
}

void ProcessViewTest::opens() {
    QFETCH(bool, ran);
    QFETCH(QString, link);
    QFETCH(bool, opened);
    QFETCH(int, quarters);
    QFETCH(QString, thin);

    if (ran) run(49, 1000, 123456789);
    if (link.isEmpty())
        QCOMPARE(pickMenuEntry(), opened);
    else
        form_->applyLinkView(present::ReadRunLink(PairsOf(link)));
    // view may still be null here, so the visibility check below guards against it.
    ProcessPanel* view = panel();
    if (opened) QVERIFY(waitForTheView());
    QCOMPARE(view != nullptr && view->isVisible(), opened);
    if (!opened) return;

    // The controls and the lines say the settings, as the layer makes them.
    QCOMPARE(view->settings().quarters, quarters);
    QCOMPARE(child<QLineEdit>(present::kProcessThinName)->text(), thin);
    present::ProcessSettings settings;
    settings.quarters = quarters;
    // The box's text is parsed back, so the comparison holds whatever separator the link used.
    settings.thin = *present::ParseThinProbability(thin.toStdString());
    QCOMPARE(view->settings().thin, settings.thin);
    // The expected texts come from the same presentation layer, so this checks that the window
    // shows the layer's texts unchanged.
    const present::ProcessView expected =
        present::MakeProcessView(TheRunData(), settings, NumberStyleOf());
    QCOMPARE(child<QLabel>("ProcessSettings")->text(),
             QString::fromStdString(expected.settingsLine));
    QCOMPARE(child<QLabel>("ProcessWindowsLine")->text(),
             QString::fromStdString(expected.windows.fitLine));
    QCOMPARE(child<QLabel>("ProcessColouredLine")->text(),
             QString::fromStdString(expected.colouredLine));
    QCOMPARE(view->accessibleDescription(), QString::fromStdString(expected.description));
    // The four charts, each with its description; no sound in the window.
    const std::vector<present::SmallChart> charts =
        present::ProcessCharts(expected, NumberStyleOf());
    QCOMPARE(charts.size(), std::size_t{4});
    for (const present::SmallChart& c : charts) {
        auto* chart = child<QCustomPlot>(c.name);
        QVERIFY2(chart && chart->isVisible(), c.name);
        QCOMPARE(chart->accessibleDescription(), QString::fromStdString(c.description));
        // Each chart has as many plottables as its series.
        QCOMPARE(chart->plottableCount(), static_cast<int>(c.series.size()));
    }
    QVERIFY(!child<QWidget>(present::kProcessListenName));
    // The line opens on the first windows.
    QCOMPARE(view->line()->range(), present::InitialLineRange(view->line()->source()));

    // The link of what is on screen carries the view and its settings, and
    // reads back to them.
    present::RunLink shown;
    // writeLinkView fills the link from what is on screen now, not from the link last read.
    form_->writeLinkView(shown);
    const QString fragment = QString::fromStdString(present::RunLinkFragment(shown));
    QVERIFY2(fragment.startsWith(QStringLiteral("vue=processus&fenetre=")), qPrintable(fragment));
    const present::RunLink back = present::ReadRunLink(PairsOf(fragment));
    QCOMPARE(back.view, std::optional<std::string>("processus"));
    QCOMPARE(back.processQuarters, std::optional<std::int32_t>(quarters));
    QCOMPARE(back.processThin, std::optional<std::string>(thin.toStdString()));
    // For this link, the written fragment equals the one read, with the parameters in the same
    // order and the comma kept.
    if (link == QStringLiteral("vue=processus&fenetre=2&couleur=0,3")) QCOMPARE(fragment, link);

    // Closed, it leaves the link.
    view->closeButton()->click();
    QVERIFY(!view->isVisible());
    present::RunLink closed;
    form_->writeLinkView(closed);
    // With the view closed, the link loses the view and both of its settings.
    QVERIFY(!closed.view && !closed.processQuarters && !closed.processThin);
}

void ProcessViewTest::countsUnderTheLine_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");
    QTest::addColumn<uint>("seed");
    // Window w covers times [w-1, w), so 50.0 starts at window 51 and 500.5 starts halfway through
    // window 501.
    QTest::addColumn<double>("from");  // the range's start; its span is the opening one

    QTest::newRow("lambda 4, opening") << 4 << 200 << 7u << 0.0;
    QTest::newRow("lambda 4, windows 51 to 60") << 4 << 200 << 7u << 50.0;
    QTest::newRow("lambda 4, the last windows") << 4 << 200 << 7u << 195.0;
    QTest::newRow("lambda 49, opening") << 49 << 1000 << 123456789u << 0.0;
    QTest::newRow("lambda 49, halfway in a window") << 49 << 1000 << 123456789u << 500.5;
    QTest::newRow("lambda 50000, dense") << 50000 << 100 << 42u << 20.0;
    // With n = 3 the opening span holds more windows than the run has.
    QTest::newRow("three values: fewer windows than the opening") << 4 << 3 << 5u << 0.0;
}

void ProcessViewTest::countsUnderTheLine() {
    QFETCH(int, lambda);
    QFETCH(int, n);
    QFETCH(uint, seed);
    QFETCH(double, from);

    run(lambda, n, seed);
    QVERIFY(pickMenuEntry());
    ProcessLine* line = panel()->line();
    const present::LineRange opening = line->range();
    // Only the start moves; the span stays that of the opening range.
    line->setRange({from, from + (opening.to - opening.from)});
    const present::LinePicture& picture = line->picture();
    const RunData& data = TheRunData();
    QVERIFY(!picture.windows.empty());
    QCOMPARE(picture.windows.size(), picture.counts.size());
    std::int64_t total = 0;
    for (std::size_t i = 0; i < picture.windows.size(); ++i) {
        const std::int32_t w = picture.windows[i];
        QVERIFY(w >= 1 && w <= n);
        // A window is listed when it overlaps the range: it ends after from and starts before to.
        QVERIFY(w > picture.range.from && w - 1 < picture.range.to);
        // The count written under window w is the run's value w.
        QCOMPARE(picture.counts[i], data.SampleList[static_cast<std::size_t>(w)]);
        total += picture.counts[i];
    }
    // Whole windows on screen: every arrival drawn lies in one of them.
    if (picture.range.from == std::floor(picture.range.from) &&
        picture.range.to == std::floor(picture.range.to))
        QCOMPARE(picture.arrivals, total);
    // Drawn arrival times lie in the half-open range.
    for (const double t : picture.times) QVERIFY(t >= picture.range.from && t < picture.range.to);
    QCOMPARE(line->accessibleDescription(), QString::fromStdString(picture.description));
    QVERIFY(!line->grab().isNull());
}

void ProcessViewTest::cursorReadout_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("cursor");  // 0: the last window; -1: the one before

    // From no cursor, Right lands on the first window on screen, which is window 1 at the opening.
    QTest::newRow("right: the first window on screen") << 4 << QList<int>{Qt::Key_Right} << 1;
    QTest::newRow("lambda 50000: the first instants, then …")
        << 50000 << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2;
    QTest::newRow("right twice") << 4 << QList<int>{Qt::Key_Right, Qt::Key_Right} << 2;
    QTest::newRow("left at the first stays") << 4 << QList<int>{Qt::Key_Right, Qt::Key_Left} << 1;
    QTest::newRow("page down: a screen on")
        << 4 << QList<int>{Qt::Key_Right, Qt::Key_PageDown} << 1 + present::kLineFirstWindows;
    QTest::newRow("page down then up")
        << 4 << QList<int>{Qt::Key_Right, Qt::Key_PageDown, Qt::Key_PageUp} << 1;
    QTest::newRow("end") << 4 << QList<int>{Qt::Key_End} << 0;
    QTest::newRow("end, left") << 4 << QList<int>{Qt::Key_End, Qt::Key_Left} << -1;
    QTest::newRow("end, home") << 4 << QList<int>{Qt::Key_End, Qt::Key_Home} << 1;
    QTest::newRow("zoom in, out, then right")
        << 4 << QList<int>{Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Right} << 1;
}

void ProcessViewTest::cursorReadout() {
    QFETCH(int, lambda);
    QFETCH(QList<int>, keys);
    QFETCH(int, cursor);

    const int n = 300;
    run(lambda, n, 7);
    QVERIFY(pickMenuEntry());
    ProcessLine* line = panel()->line();
    // The panel must be the active window, or the key clicks would not reach the line.
    QVERIFY(QTest::qWaitForWindowActive(panel()));
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    for (const int key : keys) QTest::keyClick(line, static_cast<Qt::Key>(key));
    const int expected = cursor > 0 ? cursor : n + cursor;
    QCOMPARE(line->cursor(), expected);
    // The cursor's window is on screen, and read out in the readout line and
    // as the line's accessible name.
    QVERIFY(line->range().from <= expected - 1 && expected <= line->range().to);
    // The readout is capped at kReadoutTimesShown instants.
    const QString words = QString::fromStdString(present::WindowReadout(
        line->source(), expected, NumberStyleOf(), present::kReadoutTimesShown));
    QVERIFY(words.contains(QString::number(expected)));
    // Every instant of a window of a few, the first ones of fifty thousand.
    const bool whole = line->source().counts[static_cast<std::size_t>(expected - 1)] <=
                       present::kReadoutTimesShown;
    // The ellipsis marks exactly the readouts that were cut; an uncut one equals the uncapped
    // readout.
    QCOMPARE(!words.endsWith(QStringLiteral("…")), whole);
    if (whole)
        QCOMPARE(words, QString::fromStdString(
                            present::WindowReadout(line->source(), expected, NumberStyleOf())));
    QCOMPARE(child<QLabel>("ProcessReadout")->text(), words);
    QCOMPARE(line->accessibleName(), words);
    // Still open: the keys were the line's.
    QVERIFY(panel()->isVisible());
}

void ProcessViewTest::wheelAndDrag_data() {
    QTest::addColumn<QString>("gesture");
    QTest::newRow("wheel in") << "wheel in";
    QTest::newRow("wheel out") << "wheel out";
    QTest::newRow("drag left") << "drag left";
    QTest::newRow("plus key") << "plus";
}

void ProcessViewTest::wheelAndDrag() {
    QFETCH(QString, gesture);

    run(49, 1000, 123456789);
    QVERIFY(pickMenuEntry());
    ProcessLine* line = panel()->line();
    // A fixed range of 10 windows, so the changes below are measured from a known span.
    line->setRange({100, 110});
    const present::LineRange before = line->range();
    const double span = before.to - before.from;
    const QPoint at(line->width() / 4, line->height() / 2);
    const double instant = line->timeAt(at.x());
    if (gesture.startsWith(QStringLiteral("wheel"))) {
        const int steps = gesture == QStringLiteral("wheel in") ? 1 : -1;
        // One notch is 120 in angle delta; a positive y zooms in, a negative y zooms out.
        QWheelEvent wheel(QPointF(at), QPointF(line->mapToGlobal(at)), QPoint(),
                          QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(line, &wheel);
        const double scale = (line->range().to - line->range().from) / span;
        // A notch must change the span by more than 10% in its direction.
        QVERIFY2(steps > 0 ? scale < 0.9 : scale > 1.1, qPrintable(QString::number(scale)));
        // About the pointer: the instant under it stays there.
        QVERIFY(std::abs(line->timeAt(at.x()) - instant) < 1e-9 * span + 1e-9);
    } else if (gesture == QStringLiteral("plus")) {
        line->setFocus();
        QTest::keyClick(line, Qt::Key_Plus);
        // Plus halves the span exactly: 10 windows become 5.
        QCOMPARE(line->range().to - line->range().from, span / 2);
    } else {
        const QPoint to = at - QPoint(line->width() / 2, 0);
        QTest::mousePress(line, Qt::LeftButton, {}, at);
        QTest::mouseMove(line, to);
        QTest::mouseRelease(line, Qt::LeftButton, {}, to);
        // About half the width to the left: as much of a span later, at the
        // same scale.
        QCOMPARE(line->range().to - line->range().from, span);
        // The shift is the span times the fraction of the width dragged: about 10 × (w/2)/w = 5,
        // computed from the integer pixels. A drag to the left shows later times.
        const double shift = span * (at.x() - to.x()) / line->width();
        QVERIFY(std::abs(line->range().from - (before.from + shift)) < 1e-9);
    }
    // The rules hold: a picture of that range is what is drawn.
    QCOMPARE(line->picture().range, line->range());
}

void ProcessViewTest::badThinRefused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");

    // The probability must lie in [0, 1], both ends allowed; a comma is the decimal mark here.
    QTest::newRow("above 1") << "1,5" << false;
    QTest::newRow("negative") << "-0,1" << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("not a number") << "nan" << false;
    QTest::newRow("0,3") << "0,3" << true;
    QTest::newRow("1 itself") << "1" << true;
    QTest::newRow("0 itself") << "0" << true;
}

void ProcessViewTest::badThinRefused() {
    QFETCH(QString, typed);
    QFETCH(bool, taken);

    run(49, 1000, 123456789);
    QVERIFY(pickMenuEntry());
    const QString settingsBefore = child<QLabel>("ProcessSettings")->text();
    auto* box = child<QLineEdit>(present::kProcessThinName);
    QVERIFY(FocusAndEmpty(box));
    QTest::keyClicks(box, typed);
    // Return submits the typed text; the view then rebuilds before the checks.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(waitForTheView());
    auto* refusal = child<QLabel>("ProcessThinRefusal");
    QCOMPARE(refusal->isVisible(), !taken);
    if (taken) {
        const double p = *present::ParseThinProbability(typed.toStdString());
        QCOMPARE(panel()->settings().thin, p);
        QVERIFY(refusal->text().isEmpty());
    } else {
        // Refused, saying what is expected; the last good view stays.
        QCOMPARE(refusal->text(), UiText(present::kThinExpected));
        QCOMPARE(box->accessibleDescription(), UiText(present::kThinExpected));
        // 0.5 is the value the menu opens with, kept as the last accepted one.
        QCOMPARE(panel()->settings().thin, 0.5);
        QCOMPARE(child<QLabel>("ProcessSettings")->text(), settingsBefore);
        QCOMPARE(box->text(), typed);  // what was typed stays, to be mended
    }
    // No other label may show "nan"; only the refusal label is excused.
    for (QLabel* label : panel()->findChildren<QLabel*>())
        QVERIFY2(
            !label->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive) || label == refusal,
            qPrintable(label->objectName()));
}

void ProcessViewTest::escapeClosesOnlyTheView() {
    run(4, 300, 7);
    QVERIFY(pickMenuEntry());
    ProcessPanel* view = panel();
    QVERIFY(QTest::qWaitForWindowActive(view));
    auto* box = child<QLineEdit>(present::kProcessThinName);
    QVERIFY(FocusAndEmpty(box));
    QTest::keyClicks(box, QStringLiteral("0,7"));
    // Escape in the box closes the view without clearing what was typed.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    QVERIFY(form_->isVisible());
    // The focus back on Chart1, whose menu opened it; what was typed stays.
    QTRY_VERIFY(child<QCustomPlot>("Chart1")->hasFocus());
    QCOMPARE(box->text(), QStringLiteral("0,7"));

    // Again from the time line, after moving its cursor.
    QVERIFY(pickMenuEntry());
    QVERIFY(QTest::qWaitForWindowActive(view));
    view->line()->setFocus();
    QTest::keyClick(view->line(), Qt::Key_Right);
    QTest::keyClick(view->line(), Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    QVERIFY(form_->isVisible());
    QTRY_VERIFY(child<QCustomPlot>("Chart1")->hasFocus());
}

void ProcessViewTest::growsWithAnAnimatedRun() {
    const int n = 200;
    // Hundred animates the run, so run() returns before it ends.
    run(4, n, 11, present::AnimationSpeed::Hundred);
    QVERIFY(QTest::qWaitFor([this] { return form_->isAnimating(); }, 10000));
    QVERIFY(pickMenuEntry());
    ProcessLine* line = panel()->line();
    // While the run goes on, the line holds the windows drawn so far.
    const auto windows = [line] { return static_cast<int>(line->source().counts.size()); };
    QVERIFY(QTest::qWaitFor([&] { return !form_->isAnimating() || windows() > 0; }, 10000));
    const int early = windows();
    // The view was opened mid-run, so it must hold fewer than all n windows.
    QVERIFY(early < n);
    // A later update must add windows, showing that the line follows the run.
    QVERIFY(QTest::qWaitFor([&] { return !form_->isAnimating() || windows() > early; }, 10000));
    QVERIFY(QTest::qWaitFor([this] { return !form_->isAnimating() && !form_->isBusy(); }, 60000));
    QVERIFY(waitForTheView());
    // At its end, the whole run with its lines and charts.
    QCOMPARE(windows(), n);
    for (std::size_t w = 1; w <= static_cast<std::size_t>(n); ++w)
        QCOMPARE(line->source().counts[w - 1], TheRunData().SampleList[w]);
    QVERIFY(!child<QLabel>("ProcessSettings")->text().isEmpty());
    QVERIFY(child<QCustomPlot>(present::kProcessTallyChart)->plottableCount() > 0);
}

// This main builds a full application, since the tests show and drive widgets.
QTEST_MAIN(ProcessViewTest)
#include "process_view_test.moc"
