// SPDX-License-Identifier: GPL-3.0-or-later
// The charts read from the keyboard: the cursor's place after each key, its
// words for a screen reader and its tip, which are the hover's; the tally's
// zoom that keeps its counts on 0; the charts' descriptions and the
// announcement at the end of a run; the live run's count and the space bar;
// the help panel, the tips the keyboard's focus shows, and Enter on Chart2.

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <qcustomplot.h>

#include "core/poisson_fit.h"
#include "core/run_data.h"
#include "present/chart_layout.h"
#include "present/help.h"
#include "present/live_run.h"
#include "present/plot_window.h"
#include "present/texts.h"
#include "window/calculator.h"
#include "window/chart_export.h"
#include "window/chart_reader.h"
#include "window/chart_tips.h"
#include "window/charts.h"
#include "window/form_description.h"
#include "window/help_panel.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/radio_group.h"
#include "window/ui_text.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// The numbers a text says, in its order: "valeur 10 : 70 tirages ; Poisson
// 62,54" says 10, 70 and 62,54.
QStringList NumbersOf(const QString& text) {
    // Tests reading the main window's charts from the keyboard and the screen reader's view of the
    // window, on the full window the test fixture provides as form_. setUpTest makes that window
    // active before each test so key clicks and focus reach it. run sets the inputs, presses the
    // start button and, for an unanimated run, waits for it to end; the tests then drive keys,
    // wheel, mouse and help events and compare the widgets with texts and places computed by the
    // present functions for the same run. Each chart's cursor is held by a ChartReader child named
    // after the chart plus "Reader".
    static const QRegularExpression number(
        QStringLiteral("[0-9]+(?:[.,][0-9]+)?(?:[eE][-+]?[0-9]+)?"));
    QStringList numbers;
    // The decimal part takes a point or a comma, so either locale's numbers match; a grouped
    // number such as "1 000" would come out as two numbers.
    for (auto it = number.globalMatch(text); it.hasNext();) numbers << it.next().captured();
    return numbers;
}

// An empty string when no tip is shown, so it cannot match an expected tip.
QString ToolTipText() { return QToolTip::isVisible() ? QToolTip::text() : QString(); }

}  // namespace

class ChartReadingWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void cursorReadsAsTheHover_data();
    void cursorReadsAsTheHover();
    void escapeLeavesTheCursorFirst();
    void tabReachesTheCharts();
    void picturesLeaveTheReadingAidsOut();
    void tallyZoomKeepsCountsOnZero_data();
    void tallyZoomKeepsCountsOnZero();
    void descriptionsAndAnnouncement_data();
    void descriptionsAndAnnouncement();
    void liveCountAndSpaceBar();
    void viewScaleGrowsEverythingTogether_data();
    void viewScaleGrowsEverythingTogether();
    void helpFocusTipsAndEnterOnTheTally();

private:
    template <typename T>
    T* child(const char* name) const {
        return Child<T>(form_, QLatin1String(name));
    }
    // Charts and their readers are found by object name under the window.
    QCustomPlot* chart(const QString& name) const { return Child<QCustomPlot>(form_, name); }
    ChartReader* reader(const QString& chartName) const {
        return Child<ChartReader>(form_, chartName + QStringLiteral("Reader"));
    }
    // A run of the given inputs, plotted or not, to its end.
    bool run(int lambda, int n, unsigned seed, bool plot,
             present::AnimationSpeed speed = present::AnimationSpeed::Off);
    void setUpTest() override {
        // Key clicks and focus changes reach only the active window.
        QApplication::setActiveWindow(form_);
        QVERIFY(QTest::qWaitForWindowActive(form_));
    }
};

bool ChartReadingWindowTest::run(int lambda, int n, unsigned seed, bool plot,
                                 present::AnimationSpeed speed) {
    child<QSpinBox>("SpinEdit2")->setValue(lambda);
    child<QSpinBox>("SpinEdit1")->setValue(n);
    // Item 0 of the radio group plots the run, item 1 does not.
    child<RadioGroup>("RadioGroup1")->setItemIndex(plot ? 0 : 1);
    child<QLineEdit>("SeedInput")->setText(QString::number(seed));
    // The speed is used as the combo box index, so the box lists the speeds in the enum's order.
    child<QComboBox>("AnimationSpeed")->setCurrentIndex(static_cast<int>(speed));
    child<QPushButton>("Button1Depart")->click();
    // An animated run is not waited for; the result says whether the animation started.
    if (speed != present::AnimationSpeed::Off) return form_->isAnimating();
    // Waits up to 60 seconds for the run to finish; false on timeout.
    return QTest::qWaitFor([this] { return !form_->isAnimating() && !form_->isBusy(); }, 60000);
}

void ChartReadingWindowTest::cursorReadsAsTheHover_data() {
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<QList<int>>("keys");
    // Where the cursor ends: from the span's low end, or back from its high end.
    QTest::addColumn<bool>("fromHigh");
    QTest::addColumn<int>("offset");
    const QString values = QStringLiteral("Chart1");
    const QString tally = QStringLiteral("Chart2");
    using K = Qt::Key;
    // Chart1 spans draws 1..1000, a page being 100 of them.
    QTest::newRow("1: right starts at the first draw")
        << values << QList<int>{K::Key_Right} << false << 0;
    QTest::newRow("1: left starts at the last") << values << QList<int>{K::Key_Left} << true << 0;
    QTest::newRow("1: right right")
        << values << QList<int>{K::Key_Right, K::Key_Right} << false << 1;
    QTest::newRow("1: two pages down")
        << values << QList<int>{K::Key_Home, K::Key_PageDown, K::Key_PageDown} << false << 200;
    QTest::newRow("1: end, page up, left")
        << values << QList<int>{K::Key_End, K::Key_PageUp, K::Key_Left} << true << 101;
    QTest::newRow("1: left stops at the first")
        << values << QList<int>{K::Key_Home, K::Key_Left, K::Key_PageUp} << false << 0;
    QTest::newRow("1: right stops at the last")
        << values << QList<int>{K::Key_End, K::Key_Right, K::Key_PageDown} << true << 0;
    // Chart2 spans its plot window, value by value.
    QTest::newRow("2: home") << tally << QList<int>{K::Key_Home} << false << 0;
    QTest::newRow("2: end") << tally << QList<int>{K::Key_End} << true << 0;
    QTest::newRow("2: home right right")
        << tally << QList<int>{K::Key_Home, K::Key_Right, K::Key_Right} << false << 2;
    QTest::newRow("2: end left") << tally << QList<int>{K::Key_End, K::Key_Left} << true << 1;
    QTest::newRow("2: right stops at the high end")
        << tally << QList<int>{K::Key_End, K::Key_Right} << true << 0;
}

void ChartReadingWindowTest::cursorReadsAsTheHover() {
    QFETCH(QString, chartName);
    QFETCH(QList<int>, keys);
    QFETCH(bool, fromHigh);
    QFETCH(int, offset);

    QVERIFY(run(10, 1000, 2024u, true));
    const RunData& data = TheRunData();
    const bool values = chartName == QLatin1String("Chart1");
    const present::ValueSpan span = values
                                        ? present::ValueSpan{1, present::LastRankOf(data.Summary)}
                                        : present::PlotWindowOf(data.Summary).value();
    // E.g. on Chart1 with fromHigh and offset 101, expected is 1000 − 101 = 899.
    const int expected = fromHigh ? span.high - offset : span.low + offset;

    QCustomPlot* c = chart(chartName);
    const QString title = c->accessibleName();
    c->setFocus();
    QTRY_VERIFY(c->hasFocus());
    for (const int key : keys) QTest::keyClick(c, static_cast<Qt::Key>(key));
    // A cursor set to the value expected.
    QCOMPARE(reader(chartName)->cursor(), std::optional<std::int32_t>(expected));

    // The screen reader's words are present's, and say the tip's numbers.
    const QString readout =
        QString::fromStdString(values ? present::ValueReadout(data, expected)
                                      : present::TallyReadout(data, expected, NumberStyleOf()));
    QVERIFY(!readout.isEmpty());
    QCOMPARE(c->accessibleName(), readout);
    // While the cursor is placed, the accessible name is the readout, not the chart's title.
    QVERIFY(c->accessibleName() != title);
    const QString tip = values ? ValueTip(data, expected) : TallyTip(data, expected);
    QCOMPARE(ToolTipText(), tip);
    // The readout and the tip state the same numbers in the same order.
    QCOMPARE(NumbersOf(readout), NumbersOf(tip));

    // The cursor is drawn at its value, and in view.
    auto* line = c->findChild<QCPItemStraightLine*>(QStringLiteral("Cursor"));
    QVERIFY(line && line->visible());
    QCOMPARE(line->point1->coords().x(), double(expected));
    // The view includes the cursor's value.
    QVERIFY(c->xAxis->range().contains(expected));

    // A hover at the cursor's place shows the same tip, on a view close
    // enough that a pixel holds less than a value.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // A 21-value view gives each value many pixels, so the pixel of the cursor's value maps back
    // to that value.
    c->xAxis->setRange(expected - 10, expected + 10);
    c->replot();
    const QPoint pos(qRound(c->xAxis->coordToPixel(expected)), c->axisRect()->rect().center().y());
    QHelpEvent help(QEvent::ToolTip, pos, c->mapToGlobal(pos));
    // A synthetic tooltip event, as the mouse resting there would send.
    QApplication::sendEvent(c, &help);
    QCOMPARE(ToolTipText(), tip);
}

void ChartReadingWindowTest::escapeLeavesTheCursorFirst() {
    QVERIFY(run(10, 1000, 5u, true));
    QCustomPlot* c = chart(QStringLiteral("Chart2"));
    const QString title = c->accessibleName();
    const present::ValueSpan window = present::PlotWindowOf(TheRunData().Summary).value();
    auto* calculator = form_->findChild<BoundBox*>(QStringLiteral("RangeFrom"));
    QVERIFY(calculator);
    // A range bound is set one value above the window's low end, to show that Escape leaves it
    // alone.
    calculator->setBound(window.low + 1);
    c->setFocus();
    QTRY_VERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Home);
    QVERIFY(reader(QStringLiteral("Chart2"))->cursor());

    // The first Escape takes the cursor away, the range stays; so it does
    // after the next one, which has nothing left to close.
    QTest::keyClick(c, Qt::Key_Escape);
    QVERIFY(!reader(QStringLiteral("Chart2"))->cursor());
    QCOMPARE(c->accessibleName(), title);
    QVERIFY(!c->findChild<QCPItemStraightLine*>(QStringLiteral("Cursor"))->visible());
    QCOMPARE(calculator->bound(), std::optional<int>(window.low + 1));
    QTest::keyClick(c, Qt::Key_Escape);
    QCOMPARE(calculator->bound(), std::optional<int>(window.low + 1));

    // A new run takes the cursor away too.
    QTest::keyClick(c, Qt::Key_End);
    QVERIFY(reader(QStringLiteral("Chart2"))->cursor());
    // A run that plots nothing clears the cursor as well.
    QVERIFY(run(10, 1000, 6u, false));
    QVERIFY(!reader(QStringLiteral("Chart2"))->cursor());
    QCOMPARE(c->accessibleName(), title);
    // With nothing plotted, the keys place no cursor.
    c->setFocus();
    QTRY_VERIFY(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Home);
    QVERIFY(!reader(QStringLiteral("Chart2"))->cursor());
}

void ChartReadingWindowTest::tabReachesTheCharts() {
    for (const auto& [before, chartName] :
         {std::pair{"SpinEdit1", "Chart1"}, std::pair{"Button2Fin", "Chart2"}}) {
        QWidget* from = child<QWidget>(before);
        from->setFocus();
        // The focus may settle on a child of the control, such as a spin box's text field.
        QTRY_VERIFY(from->hasFocus() || from->isAncestorOf(QApplication::focusWidget()));
        // Tab goes to the widget that really holds the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), chart(QLatin1String(chartName)));
    }
}

void ChartReadingWindowTest::picturesLeaveTheReadingAidsOut() {
    QVERIFY(run(10, 1000, 8u, true));
    for (const QString& name : {QStringLiteral("Chart1"), QStringLiteral("Chart2")}) {
        QCustomPlot* c = chart(name);
        c->replot();
        // The picture is taken before any focus frame or cursor exists.
        const QImage plain = ChartImage(*c, QStringLiteral("caption"));
        c->setFocus();
        QTRY_VERIFY(c->hasFocus());
        QTest::keyClick(c, Qt::Key_End);
        QVERIFY(reader(name)->cursor());
        // On screen the focus frame and the cursor show.
        auto* frame = c->findChild<QCPItemRect*>(QStringLiteral("FocusFrame"));
        QVERIFY(frame && frame->visible());
        QVERIFY(c->findChild<QCPItemStraightLine*>(QStringLiteral("Cursor"))->visible());
        // With frame and cursor showing, the picture is unchanged: they are left out of it.
        QCOMPARE(ChartImage(*c, QStringLiteral("caption")), plain);
        // They stay on screen after the picture.
        QVERIFY(frame->visible());
        QVERIFY(c->findChild<QCPItemStraightLine*>(QStringLiteral("Cursor"))->visible());
    }
    // The frame follows the focus.
    child<QWidget>("Button1Depart")->setFocus();
    // Moving focus away hides Chart2's frame, the chart focused last.
    QTRY_VERIFY(!chart(QStringLiteral("Chart2"))
                     ->findChild<QCPItemRect*>(QStringLiteral("FocusFrame"))
                     ->visible());
}

void ChartReadingWindowTest::tallyZoomKeepsCountsOnZero_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<double>("topFactor");  // how the count axis's top changes
    QTest::newRow("+") << QStringLiteral("+") << present::kZoomInFactor;
    QTest::newRow("-") << QStringLiteral("-") << present::kZoomOutFactor;
    QTest::newRow("+ +") << QStringLiteral("++") << present::kZoomInFactor * present::kZoomInFactor;
    // A top factor of 0 means the count axis follows whatever factor the wheel applied to the
    // values.
    QTest::newRow("wheel up") << QStringLiteral("wheel up") << 0.0;
    QTest::newRow("wheel down") << QStringLiteral("wheel down") << 0.0;
    // A vertical drag leaves the count axis's top as it was.
    QTest::newRow("vertical drag") << QStringLiteral("drag") << 1.0;
}

void ChartReadingWindowTest::tallyZoomKeepsCountsOnZero() {
    QFETCH(QString, action);
    QFETCH(double, topFactor);

    QVERIFY(run(49, 1000, 77u, true));
    QCustomPlot* c = chart(QStringLiteral("Chart2"));
    c->replot();
    const QCPRange counts = c->yAxis->range();
    const QCPRange keys = c->xAxis->range();
    // The tally's count axis starts at 0 before any zoom.
    QCOMPARE(counts.lower, 0.0);
    c->setFocus();
    QTRY_VERIFY(c->hasFocus());
    const QPoint middle = c->axisRect()->rect().center();
    // The pointer's value: the wheel zooms about it.
    double about = c->xAxis->pixelToCoord(middle.x());
    if (action.startsWith(QLatin1Char('+')) || action.startsWith(QLatin1Char('-'))) {
        QTest::keyClick(c, Qt::Key_Home);
        QTest::keyClick(c, Qt::Key_PageDown);
        // Home then PageDown puts the cursor somewhere inside the window, and key zooms scale
        // about it.
        about = *reader(QStringLiteral("Chart2"))->cursor();
        // One key click per character, so "++" zooms in twice.
        for (const QChar key : action) QTest::keyClicks(c, QString(key));
    } else if (action.startsWith(QLatin1String("wheel"))) {
        // 120 is one wheel notch up; −120 one down.
        const int steps = action.endsWith(QLatin1String("up")) ? 120 : -120;
        QWheelEvent wheel(middle, c->mapToGlobal(middle), QPoint(), QPoint(0, steps), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &wheel);
    } else {
        // The drag moves 40 pixels straight down.
        const QPoint to = middle + QPoint(0, 40);
        QMouseEvent press(QEvent::MouseButtonPress, middle, c->mapToGlobal(middle), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent move(QEvent::MouseMove, to, c->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, to, c->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(c, &press);
        QApplication::sendEvent(c, &move);
        QApplication::sendEvent(c, &release);
    }
    const QCPRange zoomedCounts = c->yAxis->range();
    const QCPRange zoomedKeys = c->xAxis->range();
    // The counts stand on 0 whatever happened.
    QCOMPARE(zoomedCounts.lower, 0.0);
    if (topFactor > 0) {
        // E.g. with "+ +" the new top is the old top times the zoom-in factor squared.
        QVERIFY(qFuzzyCompare(zoomedCounts.upper, counts.upper * topFactor));
    } else {
        // The wheel scales the top and the values alike.
        const double factor = zoomedKeys.size() / keys.size();
        QVERIFY(factor != 1);
        QVERIFY(qFuzzyCompare(zoomedCounts.upper, counts.upper * factor));
    }
    if (action == QLatin1String("drag")) {
        QCOMPARE(zoomedKeys, keys);
    } else {
        // The values scale about the cursor, or the pointer: it stays in place.
        const double factor = zoomedKeys.size() / keys.size();
        // Scaling about a fixed value: new lower − about equals (old lower − about) × factor; keys
        // 30..70 about 50 at 0.8 give 34..66.
        QVERIFY(qAbs((zoomedKeys.lower - about) - (keys.lower - about) * factor) < 1e-9);
        QVERIFY(qAbs((zoomedKeys.upper - about) - (keys.upper - about) * factor) < 1e-9);
    }
}

void ChartReadingWindowTest::descriptionsAndAnnouncement_data() {
    QTest::addColumn<bool>("plot");
    QTest::addColumn<int>("speed");
    QTest::newRow("plotted") << true << int(present::AnimationSpeed::Off);
    QTest::newRow("not plotted") << false << int(present::AnimationSpeed::Off);
    QTest::newRow("live, plotted") << true << int(present::AnimationSpeed::Fastest);
}

void ChartReadingWindowTest::descriptionsAndAnnouncement() {
    QFETCH(bool, plot);
    QFETCH(int, speed);

    QCustomPlot* values = chart(QStringLiteral("Chart1"));
    QCustomPlot* tally = chart(QStringLiteral("Chart2"));
    const QString empty1 = values->accessibleDescription();
    const QString empty2 = tally->accessibleDescription();
    // Before any run, each chart's description is present's text for no summary.
    QCOMPARE(empty1, QString::fromStdString(present::ValuesChartDescription(nullptr)));
    QCOMPARE(empty2, QString::fromStdString(present::TallyChartDescription(nullptr, "")));

    const auto animation = static_cast<present::AnimationSpeed>(speed);
    run(49, 1000, 31u, plot, animation);
    // A live run returns as soon as it starts, so the end of every run is awaited here.
    QVERIFY(QTest::qWaitFor([this] { return !form_->isAnimating() && !form_->isBusy(); }, 60000));
    const RunData& data = TheRunData();
    const QString fit = QString::fromStdString(present::FitLine(
        FitPoisson(data.Histogram, data.Summary.N, data.Summary.Mean), NumberStyleOf()));
    // The sentence of the run's end, with its fit line, plotted or not.
    QCOMPARE(form_->accessibleDescription(),
             QString::fromStdString(present::RunEndAnnouncement(data, NumberStyleOf())));
    QVERIFY(form_->accessibleDescription().contains(fit));
    QVERIFY(form_->accessibleDescription().contains(QStringLiteral("N = 1000")));
    // A run that plots nothing leaves both charts' descriptions as they were before the run.
    if (!plot) {
        QCOMPARE(values->accessibleDescription(), empty1);
        QCOMPARE(tally->accessibleDescription(), empty2);
        return;
    }
    QCOMPARE(ChartLineText(*tally, QStringLiteral("FitLine")), fit);
    QCOMPARE(values->accessibleDescription(),
             QString::fromStdString(present::ValuesChartDescription(&data.Summary)));
    QCOMPARE(tally->accessibleDescription(), QString::fromStdString(present::TallyChartDescription(
                                                 &data.Summary, fit.toStdString())));
    // Both descriptions contain the same caption as the run's pictures.
    const QString caption = ImageCaption(49, 1000, 31u);
    QVERIFY(values->accessibleDescription().contains(caption));
    QVERIFY(tally->accessibleDescription().contains(caption));
}

void ChartReadingWindowTest::liveCountAndSpaceBar() {
    auto* count = child<QLabel>("LiveCount");
    auto* pause = child<QPushButton>("ButtonPause");
    QVERIFY(count && pause);
    // The count is placed at its designed rectangle.
    QCOMPARE(count->geometry(), form::RectOf(form::kLiveCount));
    QVERIFY(!count->accessibleName().isEmpty());
    // The count is hidden until a run is animated.
    QVERIFY(!count->isVisible());

    QVERIFY(run(49, 1000, 9u, true, present::AnimationSpeed::Ten));
    // The values chart's first series holds one point per draw shown so far.
    const auto shown = [this] { return int(PointsOf(Series(form_, 1)).size()); };
    QVERIFY(QTest::qWaitFor([&] { return shown() >= 2; }, 5000));
    QVERIFY(count->isVisible());
    // The count sits under the buttons, over no other control, and the
    // largest run's count fits in it.
    QVERIFY(count->fontMetrics().horizontalAdvance(
                QString::fromStdString(present::LiveCountText(60000, 60000))) <= count->width());
    for (QWidget* w : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != count && w->isVisible())
            QVERIFY2(!w->geometry().intersects(count->geometry()), qPrintable(w->objectName()));

    // The space bar pauses, wherever the focus is but in a text box.
    QWidget* depart = child<QWidget>("Button1Depart");
    depart->setFocus();
    QTRY_VERIFY(depart->hasFocus());
    QTest::keyClick(depart, Qt::Key_Space);
    QCOMPARE(pause->text(), UiText(form::kResumeCaption));
    QVERIFY(form_->isAnimating());  // Depart was not pressed
    const int k = shown();
    QCOMPARE(count->text(), QString::fromStdString(present::LiveCountText(k, 1000)));
    QCOMPARE(count->accessibleDescription(), count->text());
    // While paused, 200 ms pass with no new point.
    QTest::qWait(200);
    QCOMPARE(shown(), k);
    // A step adds one draw, and the count follows.
    child<QPushButton>("ButtonStep")->click();
    QCOMPARE(count->text(), QString::fromStdString(present::LiveCountText(k + 1, 1000)));
    QCOMPARE(count->accessibleDescription(), count->text());

    // In a text box the space is the box's.
    auto* seed = child<QLineEdit>("SeedInput");
    seed->setFocus();
    QTRY_VERIFY(seed->hasFocus());
    QTest::keyClick(seed, Qt::Key_Space);
    // The space typed in the seed box left the run paused.
    QCOMPARE(pause->text(), UiText(form::kResumeCaption));

    chart(QStringLiteral("Chart1"))->setFocus();
    QTRY_VERIFY(chart(QStringLiteral("Chart1"))->hasFocus());
    // Space on a focused chart resumes the run, so the button shows its pause caption again.
    QTest::keyClick(chart(QStringLiteral("Chart1")), Qt::Key_Space);
    QCOMPARE(pause->text(), UiText(form::kButtonPauseControl.caption));
    QVERIFY(QTest::qWaitFor([&] { return shown() > k + 1; }, 5000));

    // At the end the count goes, and the space bar is a button's again.
    child<QComboBox>("AnimationSpeed")->setCurrentIndex(int(present::AnimationSpeed::Fastest));
    QVERIFY(QTest::qWaitFor([this] { return !form_->isAnimating() && !form_->isBusy(); }, 60000));
    QVERIFY(!count->isVisible());
    QVERIFY(count->text().isEmpty());
    QVERIFY(count->accessibleDescription().isEmpty());
    // The pause shortcut is off once the run ends.
    QVERIFY(!child<QShortcut>("PauseKey")->isEnabled());
}

void ChartReadingWindowTest::viewScaleGrowsEverythingTogether_data() {
    QTest::addColumn<QList<int>>("keys");  // each a key pressed with Ctrl
    QTest::addColumn<double>("scale");
    QTest::newRow("Ctrl++") << QList<int>{Qt::Key_Plus} << 1.25;
    QTest::newRow("Ctrl+= twice") << QList<int>{Qt::Key_Equal, Qt::Key_Equal} << 1.5;
    // Eight presses reach the largest scale and stop there.
    QTest::newRow("up to the largest")
        << QList<int>(8, Qt::Key_Plus) << present::kViewScales.back();
    QTest::newRow("up, up, down") << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus} << 1.25;
    // The scale does not go below 1.
    QTest::newRow("down from 1") << QList<int>{Qt::Key_Minus} << 1.0;
    QTest::newRow("up thrice, Ctrl+0")
        << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_0} << 1.0;
}

void ChartReadingWindowTest::viewScaleGrowsEverythingTogether() {
    QFETCH(QList<int>, keys);
    QFETCH(double, scale);

    QVERIFY(run(49, 1000, 3u, true));
    QHash<QWidget*, QRect> designed;
    for (QWidget* w : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) designed.insert(w, w->geometry());
    const qreal designedPoints = form_->font().pointSizeF();
    for (const int key : keys)
        QTest::keyClick(form_, static_cast<Qt::Key>(key), Qt::ControlModifier);

    QCOMPARE(form_->viewScale(), scale);
    // The window size is the design size times the scale, rounded.
    const QSize size(qRound(form::kDesignSize.width() * scale),
                     qRound(form::kDesignSize.height() * scale));
    QTRY_COMPARE(form_->size(), size);
    QCOMPARE(form_->font().pointSizeF(), designedPoints * scale);
    // The charts' places come from present for the new size and scale.
    const present::ChartRects charts = present::ChartPlaces({size.width(), size.height()}, scale);
    for (const auto& [name, place] :
         {std::pair{"Chart1", charts.values}, std::pair{"Chart2", charts.tally}}) {
        QCustomPlot* c = chart(QLatin1String(name));
        QCOMPARE(c->geometry(), QRect(place.left, place.top, place.width, place.height));
        QCOMPARE(c->xAxis->tickLabelFont().pointSizeF(), designedPoints * scale);
    }
    for (auto it = designed.cbegin(); it != designed.cend(); ++it) {
        QWidget* w = it.key();
        // Charts are checked above against their own places.
        if (qobject_cast<QCustomPlot*>(w)) continue;
        const QRect& r = it.value();
        const present::Rect s = present::Scaled({r.x(), r.y(), r.width(), r.height()}, scale);
        // A label's width is its text's at the new size.
        if (qobject_cast<QLabel*>(w)) {
            QCOMPARE(w->pos(), QPoint(s.left, s.top));
            QCOMPARE(w->height(), s.height);
        } else {
            QCOMPARE(w->geometry(), QRect(s.left, s.top, s.width, s.height));
        }
        // Back at scale 1, every control is where it was designed.
        if (scale == 1) QCOMPARE(w->geometry(), r);  // back where it was designed
    }
    // The minimum size is back to the designed one at scale 1.
    if (scale == 1) QCOMPARE(form_->minimumSize(), form::kMinimumSize);
}

// "Aide" at its place opens the help with every box's tip and the glossary,
// and closes with Escape, giving the focus back; a control the keyboard
// focuses shows its tip, one the mouse focuses leaves that to the hover;
// Enter on the focused Chart2 opens the table, as its menu does.
void ChartReadingWindowTest::helpFocusTipsAndEnterOnTheTally() {
    auto* help = child<QPushButton>("HelpButton");
    QVERIFY(help);
    QCOMPARE(help->geometry(), form::RectOf(present::help::kHelpButton));
    QCOMPARE(help->text(), UiText(present::help::kHelpCaption));
    QCOMPARE(help->accessibleName(), help->text());
    QCOMPARE(help->toolTip(), UiText(present::help::kHelpTip));
    // No visible control overlaps the help button.
    for (QWidget* w : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != help && w->isVisible() && !w->isWindow())
            QVERIFY2(!w->geometry().intersects(help->geometry()), qPrintable(w->objectName()));

    // Tab as the focus reason acts as keyboard focus.
    help->setFocus(Qt::TabFocusReason);
    QTest::keyClick(help, Qt::Key_Space);
    auto* panel = form_->findChild<HelpPanel*>(QStringLiteral("HelpView"));
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    // Line separators become spaces and runs of whitespace collapse, so wrapping in the panel does
    // not hide a match.
    const auto flat = [](QString text) {
        return text.replace(QChar::LineSeparator, QLatin1Char(' ')).simplified();
    };
    const QString shown = flat(panel->plainText());
    const present::help::HelpTexts texts = present::help::Help();
    // More than twenty box tips and seven glossary entries.
    QVERIFY(texts.boxes.size() > 20 && texts.glossary.size() == 7);
    for (const auto* items : {&texts.boxes, &texts.glossary})
        for (const present::help::HelpItem& item : *items) {
            QVERIFY2(shown.contains(flat(QString::fromStdString(item.term))), item.term.c_str());
            QVERIFY2(shown.contains(flat(QString::fromStdString(item.text))), item.text.c_str());
        }
    // The panel takes the focus when it opens.
    QTRY_VERIFY(panel->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!panel->isVisible());
    // Closing the panel gives the focus back to the help button.
    QTRY_COMPARE(QApplication::focusWidget(), help);

    // Tab brings the focus, and the tip, to the next box.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // Mouse focus shows no tip.
    child<QWidget>("Edit2")->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(child<QWidget>("Edit2")->hasFocus());
    // A short wait gives any tip the time to appear before checking that none did.
    QTest::qWait(20);
    QCOMPARE(ToolTipText(), QString());
    // Tab is keyboard focus, so the next box's tip shows.
    QTest::keyClick(child<QWidget>("Edit2"), Qt::Key_Tab);
    QTRY_VERIFY(child<QWidget>("Edit3")->hasFocus());
    QTRY_COMPARE(ToolTipText(), child<QWidget>("Edit3")->toolTip());
    for (const char* name : {"SpinEdit2", "SeedInput", "AnimationSpeed", "ButtonReplay"}) {
        QWidget* w = child<QWidget>(name);
        QVERIFY2(!w->toolTip().isEmpty(), name);
        // Backtab counts as keyboard focus too.
        w->setFocus(Qt::BacktabFocusReason);
        QTRY_COMPARE(ToolTipText(), w->toolTip());
    }

    QVERIFY(run(49, 1000, 5u, true));
    QCustomPlot* tally = chart(QStringLiteral("Chart2"));
    tally->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tally->hasFocus());
    // Return on the focused tally opens the fit table window.
    QTest::keyClick(tally, Qt::Key_Return);
    auto* table = form_->findChild<FitTableWindow*>(QStringLiteral("TableView"));
    QVERIFY(table);
    QTRY_VERIFY(table->isVisible());
    table->close();
}

QTEST_MAIN(ChartReadingWindowTest)
#include "chart_reading_window_test.moc"
