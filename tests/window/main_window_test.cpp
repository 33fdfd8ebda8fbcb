// SPDX-License-Identifier: GPL-3.0-or-later
// The real window on the offscreen platform: its start state, runs with and
// without plotting, the replot, the locale, and what happens when commands
// are pressed in the middle of a run.

#include "window/main_window.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <qcustomplot.h>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "window/number_format.h"
#include "window_test_support.h"

using namespace velmarine;
using velmarine::testing::PointsOf;
using velmarine::testing::ReadFigure;
using velmarine::testing::RealText;
using velmarine::testing::StartLocale;
using velmarine::testing::WindowTest;

namespace {

// Returns the caption the user sees, trying each widget kind in turn; a QLabel is checked before
// the button kinds. A widget of none of these kinds yields a marker rather than an empty string,
// so it can never match the empty texts expected for the result boxes.
QString TextOf(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
    if (auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
    return QStringLiteral("<no text>");
}

// The share of a run that was tallied, from the histogram.
int TalliedValues() {
    // Counts the values that reached the histogram by summing bins 0 through kClearedLast
    // inclusive, hence the "+ 1" on the end iterator. A finished run of N values gives N, so a
    // count below 60000 shows that a long run stopped inside its tally.
    const HistogramArray& h = TheRunData().Histogram;
    return std::accumulate(h.begin(), h.begin() + kClearedLast + 1, 0);
}

}  // namespace

// Drives the real window through its buttons and spin boxes, then checks the series, boxes and
// stored run data. Each slot with a _data twin runs once per row of that table.
class MainWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void startState_data();
    void startState();
    void startWindow();
    void focusGoesToDepartOnActivation();
    void tabOrder();
    void defaultRun();
    void boxesBlankInsideTheRun();
    void autoPlot_data();
    void autoPlot();
    void replot_data();
    void replot();
    void emptyPlotWindow();
    void frenchLocale_data();
    void frenchLocale();
    void nestedPressesRefused_data();
    void nestedPressesRefused();
    void stopInsideARun_data();
    void stopInsideARun();
    void spinClampsOnFocusLoss_data();
    void spinClampsOnFocusLoss();
    void emptySpinReadsAsMinimum_data();
    void emptySpinReadsAsMinimum();

private:
    // Looks up a child of the form by object name; the helpers below build names such as "Edit3"
    // or "SpinEdit1" from a number.
    template <typename T>
    T* child(const QString& name) const {
        return velmarine::testing::Child<T>(form_, name);
    }
    QLineEdit* edit(int n) const { return child<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
    QSpinBox* spin(int n) const { return child<QSpinBox>(QStringLiteral("SpinEdit%1").arg(n)); }
    QPushButton* button(const char* name) const { return child<QPushButton>(QLatin1String(name)); }
    QCPAbstractPlottable* series(int n) const { return velmarine::testing::Series(form_, n); }
    int pointCount(int n) const { return PointsOf(series(n)).size(); }
    // Gives the box the focus in the active window and deletes its text.
    bool focusAndEmpty(QSpinBox* box);
    // Sets lambda, then the number of values, then the plot choice; item 0 of the group is "oui"
    // (plot after the run) and item 1 is "non".
    void setInputs(int lambda, int n, bool plot);
    void run(int lambda, int n, bool plot);
    void verifyChartsShowRun(int tally, int poisson, int gauss, int pointsShown);
};

void MainWindowTest::setInputs(int lambda, int n, bool plot) {
    spin(2)->setValue(lambda);
    spin(1)->setValue(n);
    child<RadioGroup>(QStringLiteral("RadioGroup1"))->setItemIndex(plot ? 0 : 1);
}

// The click returns only once the run has finished or been stopped, so callers read TheRunData and
// the charts right after it. Timers queued with singleShot(0) fire inside the click, while the run
// yields to the event loop.
void MainWindowTest::run(int lambda, int n, bool plot) {
    setInputs(lambda, n, plot);
    button("Button1Depart")->click();
}

// Every series holds what the stored run gives, in the expected targets, and
// the others hold nothing.
void MainWindowTest::verifyChartsShowRun(int tally, int poisson, int gauss, int pointsShown) {
    const RunData& data = TheRunData();
    const RunSummary& s = data.Summary;
    QVERIFY2(s.PlotLow <= s.PlotHigh, "these runs have a plot window");

    // Series1 holds one point per value, with x from 1 to N and y from the 1-based SampleList.
    const QList<QPointF> values = PointsOf(series(1));
    QCOMPARE(values.size(), s.N);
    for (int i = 1; i <= s.N; ++i)
        if (values[i - 1] != QPointF(i, data.SampleList[i]))
            QFAIL(qPrintable(QStringLiteral("Series1 point %1 differs").arg(i)));

    // The window's bounds are both included, so PlotLow 30 and PlotHigh 68 give 39 points per
    // curve.
    const int width = s.PlotHigh - s.PlotLow + 1;
    double highest = 0;
    for (int n = 2; n <= 7; ++n) {
        const QList<QPointF> points = PointsOf(series(n));
        // Series outside the three chosen roles must be empty, which catches points left over from
        // an earlier run drawn in another style.
        if (n != tally && n != poisson && n != gauss) {
            QVERIFY2(points.isEmpty(), qPrintable(QStringLiteral("Series%1 not empty").arg(n)));
            continue;
        }
        QCOMPARE(points.size(), width);
        for (int k = s.PlotLow; k <= s.PlotHigh; ++k) {
            // Points are stored from PlotLow upward, so bin k sits at index k - PlotLow.
            const QPointF p = points[k - s.PlotLow];
            // The tally comes from the histogram and the Poisson count from the run's own N. The
            // normal count uses pointsShown, so a changed points box rescales only that curve.
            const double expected =
                n == tally     ? data.Histogram[k]
                : n == poisson ? static_cast<double>(PoissonCount(k, s.Mean, s.N))
                               : static_cast<double>(GaussCount(k, s.Mean, s.Std, pointsShown));
            // Exact equality holds because the window and this check compute the counts with the
            // same functions.
            if (p.x() != k || p.y() != expected)
                QFAIL(qPrintable(QStringLiteral("Series%1 at %2: %3, expected %4")
                                     .arg(n)
                                     .arg(k)
                                     .arg(p.y())
                                     .arg(expected)));
            // The tallest point drawn, checked below against the top of the value axis.
            highest = std::max(highest, p.y());
        }
    }
    // The curve tables hold what was plotted.
    for (int k = s.PlotLow; k <= s.PlotHigh; ++k) {
        // The curve tables kept in the run data must equal the y values plotted for the Poisson
        // and normal series.
        QCOMPARE(static_cast<double>(data.PoissonCurve[k]),
                 PointsOf(series(poisson))[k - s.PlotLow].y());
        QCOMPARE(static_cast<double>(data.GaussCurve[k]),
                 PointsOf(series(gauss))[k - s.PlotLow].y());
    }
    auto* chart2 = child<QCustomPlot>(QStringLiteral("Chart2"));
    // The value axis starts at zero and reaches at least the tallest point, so no bar or curve is
    // cut off.
    const QCPRange valueAxis = chart2->yAxis->range();
    QCOMPARE(valueAxis.lower, 0.0);
    QVERIFY(valueAxis.upper >= highest);
    // The legend names the series drawn, so that its icons look like them.
    QStringList legend;
    // Only plottable legend items are collected, in legend order. The expected order is tally,
    // then normal, then Poisson.
    for (int i = 0; i < chart2->legend->itemCount(); ++i)
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(chart2->legend->item(i)))
            legend.append(item->plottable()->objectName());
    QCOMPARE(legend, (QStringList{QStringLiteral("Series%1").arg(tally),
                                  QStringLiteral("Series%1").arg(gauss),
                                  QStringLiteral("Series%1").arg(poisson)}));
}

// One row per control: its object name, its text at start, its geometry and whether it is shown.
void MainWindowTest::startState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");  // labels size themselves: width and height -1
    QTest::addColumn<bool>("visible");

    // Rows are visible unless stated; the row name doubles as the object name looked up.
    const auto row = [](const char* name, const char* text, QRect geometry, bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(text) << geometry
                            << visible;
    };
    row("Button1Depart", "Depart", {187, 3, 75, 25});
    row("Button2Fin", "Fin", {263, 3, 75, 25});
    // "Tracé" is hidden until a run exists to replot; defaultRun checks that it appears
    // afterwards.
    row("Button3Trace", "Tracé", {7, 7, 60, 20}, false);
    row("ButtonReplay", "↺", {612, 52, 22, 21});
    row("RadioGroup1", "Tracé auto", {72, 0, 111, 30});
    // Labels get -1 for width and height, so only their top-left corner is compared.
    row("Label1", "nb d'échantillons tracés", {491, -1, -1, -1});
    row("Label2", "nb de points demandés", {11, 35, -1, -1});
    row("Label3", "Moyenne", {215, 35, -1, -1});
    row("Label4", "moyenne experimentale", {8, 58, -1, -1});
    row("Label5", "Durée s", {352, -2, -1, -1});
    row("Label6", "ect exp", {426, 36, -1, -1});
    row("Label7", "ect th", {471, 39, -1, -1});
    row("Label9", "Min", {198, 59, -1, -1});
    row("Label10", "Max", {273, 55, -1, -1});
    row("Largeur", "Largeur/8*ect", {351, 36, -1, -1});
    row("Label11", "Bornes du générateur de nb aléa..", {3, 78, -1, -1});
    row("Label12", "Bornes autorisées du tracé", {283, 78, -1, -1});
    row("Label13", "% de la population tracé", {507, 36, -1, -1});
    row("Label15", "Durée du tracé", {406, 0, -1, -1});
    // The result boxes start empty, except Edit6 to Edit10, which show their placeholder words.
    row("Edit1", "", {515, 12, 48, 21});
    row("Edit2", "", {130, 54, 59, 21});
    row("Edit3", "", {345, 11, 59, 21});
    row("Edit4", "", {416, 52, 40, 21});
    row("Edit5", "", {465, 52, 49, 21});
    row("Edit6", "Min", {221, 55, 46, 21});
    row("Edit7", "Max", {302, 55, 56, 21});
    row("Edit8", "largeur", {361, 55, 49, 21});
    row("Edit9", "mini nb alea autorisé", {169, 75, 40, 21});
    row("Edit10", "maxi nb alea autorisé", {211, 75, 66, 21});
    row("Edit11", "", {455, 75, 46, 21});
    row("Edit12", "", {413, 75, 40, 21});
    row("Edit13", "", {523, 52, 50, 21});
    row("Edit14", "", {406, 13, 69, 21});
}

void MainWindowTest::startState() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);

    const QWidget* w = child<QWidget>(name);
    QVERIFY(w);
    // TextOf picks the caption property that fits the widget's kind.
    QCOMPARE(TextOf(w), text);
    QCOMPARE(w->isVisible(), visible);
    // A negative width marks a label row, which is compared by position alone.
    if (geometry.width() < 0)
        QCOMPARE(w->pos(), geometry.topLeft());
    else
        QCOMPARE(w->geometry(), geometry);
}

void MainWindowTest::startWindow() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Velmarine"));
    QCOMPARE(form_->size(), TForm1::kDesignSize);
    QCOMPARE(child<QWidget>(QStringLiteral("Chart1"))->geometry(), QRect(-8, 101, 305, 337));
    QCOMPARE(child<QWidget>(QStringLiteral("Chart2"))->geometry(), QRect(296, 101, 352, 335));

    // Bounds and defaults of the two spin boxes: N from 2 to 60000 (default 1000), lambda from 1
    // to 50000 (default 49).
    QCOMPARE(spin(1)->minimum(), 2);
    QCOMPARE(spin(1)->maximum(), 60000);
    QCOMPARE(spin(1)->value(), 1000);
    QCOMPARE(spin(2)->minimum(), 1);
    QCOMPARE(spin(2)->maximum(), 50000);
    QCOMPARE(spin(2)->value(), 49);

    auto* radio = child<RadioGroup>(QStringLiteral("RadioGroup1"));
    QCOMPARE(radio->item(0)->text(), QStringLiteral("oui"));
    QCOMPARE(radio->item(1)->text(), QStringLiteral("non"));
    // Index 1 is "non": a run at start does not plot.
    QCOMPARE(radio->itemIndex(), 1);
    // Two columns: both choices on one row.
    QCOMPARE(radio->item(0)->y(), radio->item(1)->y());
    QVERIFY(radio->item(0)->x() < radio->item(1)->x());

    // All seven series exist from the start and hold no points.
    for (int n = 1; n <= 7; ++n) {
        QVERIFY2(series(n), qPrintable(QStringLiteral("Series%1").arg(n)));
        QCOMPARE(pointCount(n), 0);
    }
    QCOMPARE(series(1)->parentPlot()->objectName(), QStringLiteral("Chart1"));
    // Chart1 carries the values series and shows no legend.
    QVERIFY(!series(1)->parentPlot()->legend->visible());

    // Only the area, the normal line and the Poisson line are in the legend.
    const QCPLegend* legend = child<QCustomPlot>(QStringLiteral("Chart2"))->legend;
    QVERIFY(legend->visible());
    QStringList entries;
    for (int n = 2; n <= 7; ++n) {
        QCOMPARE(series(n)->parentPlot()->objectName(), QStringLiteral("Chart2"));
        if (legend->hasItemWithPlottable(series(n)))
            entries << QStringLiteral("Series%1 %2").arg(n).arg(series(n)->name());
    }
    // Only three of the six Chart2 series have legend entries, with the names "Manip", "Gauss" and
    // "Poisson".
    QCOMPARE(entries, QStringList({"Series3 Manip", "Series4 Gauss", "Series7 Poisson"}));
    QCOMPARE(legend->itemCount(), 3);
}

// The first pass checks focus on a plain activation. The second starts with the focus left on
// SpinEdit1 and another window active, so the window must move the focus back to "Depart" when
// reactivated.
void MainWindowTest::focusGoesToDepartOnActivation() {
    // A second top-level window, used only to take the activation away from the form.
    QWidget other;
    for (int pass = 0; pass < 2; ++pass) {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_));
        QCOMPARE(QApplication::focusWidget(), button("Button1Depart"));
        // Leave the focus elsewhere, let another window take the activation
        // and come back: the focus is on "Depart" again.
        spin(1)->setFocus();
        QCOMPARE(QApplication::focusWidget(), spin(1));
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
}

// The expected tab sequence, covering the named controls and the two radio choices.
void MainWindowTest::tabOrder() {
    const QStringList expected = {
        "Edit1",  "SpinEdit1", "Chart1",    "SpinEdit2",    "Button1Depart", "Button2Fin", "Chart2",
        "Edit2",  "Edit3",     "Edit4",     "Edit5",        "Edit6",         "Edit7",      "Edit8",
        "Edit9",  "Edit10",    "Edit13",    "Button3Trace", "oui",           "non",        "Edit11",
        "Edit12", "Edit14",    "SeedInput", "SeedShown",    "ButtonReplay",  "RangeFrom"};
    // The named controls and the two choices, in the order of the focus chain.
    QStringList order;
    // Walks the circular focus chain once, from Edit1 back to Edit1.
    QWidget* w = edit(1);
    do {
        const auto* radio = qobject_cast<const QRadioButton*>(w);
        // Radio buttons are identified by their text ("oui", "non") and every other widget by its
        // object name.
        const QString name = radio ? radio->text() : w->objectName();
        // Widgets not in the list are skipped, and a name met twice is kept only at its first
        // place.
        if (expected.contains(name) && !order.contains(name)) order << name;
        w = w->nextInFocusChain();
    } while (w != edit(1));
    QCOMPARE(order, expected);
}

// Runs with the default inputs (1000 values, lambda 49, no plot) and compares every box with
// figures recomputed from the stored samples.
void MainWindowTest::defaultRun() {
    button("Button1Depart")->click();

    const RunData& data = TheRunData();
    QCOMPARE(data.Summary.N, 1000);
    QCOMPARE(data.Summary.Lambda, 49);
    const RunFigures f = ComputeRunFigures(data.SampleList, 1000, 49, data.Histogram);
    // The sample is random, so its mean is only required to lie within 2 of lambda.
    QVERIFY(std::fabs(static_cast<double>(f.Mean) - 49) < 2);

    // The width box shows the spread Max - Min followed by a fixed " / 56".
    const QString widthText = QStringLiteral("%1 / 56").arg(f.Max - f.Min);
    // The boxes show the figures exactly rounded to 15 digits, as every face does.
    const auto shown = [](const auto& figure) {
        return QString::fromStdString(present::FormatShown(figure, NumberStyleOf()));
    };
    const struct {
        int box;
        QString text;
    } expected[] = {
        {1, QString::number(f.InWindow)},
        {2, shown(f.Shown.Mean)},
        {4, shown(f.Shown.Std)},
        {5, QStringLiteral("7")},
        {6, QString::number(f.Min)},
        {7, QString::number(f.Max)},
        {8, widthText},
        {9, QStringLiteral("15")},
        {10, QStringLiteral("112")},
        {11, QString::number(f.WindowHigh)},
        {12, QString::number(f.WindowLow)},
        {13, shown(f.Shown.InWindowShare)},
        {14, QStringLiteral(" ")},
    };
    // Each box must show exactly the text expected for it.
    for (const auto& e : expected)
        QVERIFY2(edit(e.box)->text() == e.text,
                 qPrintable(QStringLiteral("Edit%1 shows '%2', expected '%3'")
                                .arg(e.box)
                                .arg(edit(e.box)->text(), e.text)));
    // A long figure shows its leading digits: the box is scrolled to its start.
    for (int n = 1; n <= 14; ++n) QCOMPARE(edit(n)->cursorPosition(), 0);
    // The run time: a real number of seconds, not the blank.
    bool ok = false;
    // The run-time box is read back as a number; ok reports whether it parsed at all.
    const double seconds = ReadFigure(edit(3)->text(), &ok);
    QVERIFY2(ok && seconds >= 0 && seconds < 60, qPrintable(edit(3)->text()));

    QCOMPARE(data.Summary.PlotLow, f.PlotLow);
    QCOMPARE(data.Summary.PlotHigh, f.PlotHigh);
    // After a run, "Tracé" is shown so the stored run can be plotted.
    QVERIFY(button("Button3Trace")->isVisible());
    // No plot was asked for, so every series stays empty.
    for (int n = 1; n <= 7; ++n) QCOMPARE(pointCount(n), 0);
    QVERIFY(!form_->isBusy());
}

// The first run plots, leaving points on the charts. The timer then fires inside the second run at
// its first yield and records what the window shows mid-run.
void MainWindowTest::boxesBlankInsideTheRun() {
    run(49, 1000, true);
    QVERIFY(pointCount(1) > 0);

    QStringList texts;
    int points = -1;
    // If the run never yielded, this would fire only after the run, and the texts would hold final
    // figures instead of blanks.
    QTimer::singleShot(0, this, [&] {
        for (int n = 1; n <= 14; ++n) texts << edit(n)->text();
        // Starts at -1 above, so a timer that never fired leaves a visible -1 rather than a
        // passing 0.
        points = 0;
        for (int n = 1; n <= 7; ++n) points += pointCount(n);
    });
    run(49, 1000, false);
    QCOMPARE(texts, QStringList(14, QStringLiteral(" ")));
    QCOMPARE(points, 0);  // cleared before the tally
}

// The last three columns are the series numbers expected for the tally, Poisson and normal curves.
// The rows sit on each side of lambda 49/50 and 4999/5000, where the drawing style changes.
void MainWindowTest::autoPlot_data() {
    QTest::addColumn<int>("previousLambda");
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("tally");
    QTest::addColumn<int>("poisson");
    QTest::addColumn<int>("gauss");

    QTest::newRow("49 after 5000: bars, points") << 5000 << 49 << 1000 << 2 << 5 << 6;
    QTest::newRow("50 after 49: bars, lines") << 49 << 50 << 1000 << 2 << 7 << 4;
    QTest::newRow("4999 after 5000: bars, lines") << 5000 << 4999 << 1000 << 2 << 7 << 4;
    QTest::newRow("5000 after 49: area, lines") << 49 << 5000 << 1000 << 3 << 7 << 4;
    // The smallest lambda after the largest, with 2000 values.
    QTest::newRow("1 after 50000: bars, points") << 50000 << 1 << 2000 << 2 << 5 << 6;
    // The largest N and the largest lambda together.
    QTest::newRow("60000 values at 50000") << 49 << 50000 << 60000 << 3 << 7 << 4;
}

void MainWindowTest::autoPlot() {
    QFETCH(int, previousLambda);
    QFETCH(int, lambda);
    QFETCH(int, n);
    QFETCH(int, tally);
    QFETCH(int, poisson);
    QFETCH(int, gauss);

    // The run before fills other series; none of its points may stay.
    run(previousLambda, 1000, true);
    // A stale text in the plot-duration box proves the plot writes a fresh duration there.
    edit(14)->setText(QStringLiteral("stale"));
    run(lambda, n, true);
    QCOMPARE(TheRunData().Summary.Lambda, lambda);
    verifyChartsShowRun(tally, poisson, gauss, n);
    // Once the chart check has failed, the duration check would add nothing.
    if (QTest::currentTestFailed()) return;

    bool ok = false;
    const double seconds = ReadFigure(edit(14)->text(), &ok);
    QVERIFY2(ok && seconds >= 0, qPrintable(edit(14)->text()));
}

void MainWindowTest::replot_data() {
    QTest::addColumn<bool>("plotFirst");
    QTest::addColumn<int>("spinNumber");  // 0: no change
    QTest::addColumn<int>("newValue");

    // Each row runs once with lambda 49 and 1000 values; a spin number of 1 or 2 changes that box
    // before "Tracé" is pressed.
    QTest::newRow("same run as its automatic plot") << true << 0 << 0;
    QTest::newRow("after a run without plot") << false << 0 << 0;
    QTest::newRow("lambda box changed: the stored run") << true << 2 << 5000;
    QTest::newRow("points box changed: normal curve rescaled") << true << 1 << 2500;
}

void MainWindowTest::replot() {
    QFETCH(bool, plotFirst);
    QFETCH(int, spinNumber);
    QFETCH(int, newValue);

    run(49, 1000, plotFirst);
    const QList<QPointF> gaussBefore = PointsOf(series(6));
    const RunSummary before = TheRunData().Summary;
    // The changed box must not alter what "Tracé" draws, except the scale of the normal curve when
    // N changes.
    if (spinNumber) spin(spinNumber)->setValue(newValue);
    // A stale plot duration, which the replot must overwrite with a number.
    edit(14)->setText(QStringLiteral("stale"));

    button("Button3Trace")->click();

    const RunSummary& after = TheRunData().Summary;
    // The replot leaves the stored summary as the run made it.
    QCOMPARE(after.N, before.N);
    QCOMPARE(after.Lambda, before.Lambda);
    QCOMPARE(after.Mean, before.Mean);
    QCOMPARE(after.PlotLow, before.PlotLow);
    QCOMPARE(after.PlotHigh, before.PlotHigh);
    // Bars and points as for lambda 49; the Poisson curve keeps the run's N,
    // the normal curve follows the points box.
    const int pointsShown = spinNumber == 1 ? newValue : 1000;
    verifyChartsShowRun(2, 5, 6, pointsShown);
    if (QTest::currentTestFailed()) return;
    // Only a run that was plotted has a normal curve to compare. With the points box at 2500, each
    // normal count is 2500/1000 = 2.5 times the earlier one.
    if (plotFirst) {
        const QList<QPointF> gaussAfter = PointsOf(series(6));
        QCOMPARE(gaussAfter.size(), gaussBefore.size());
        for (qsizetype i = 0; i < gaussAfter.size(); ++i)
            QCOMPARE(gaussAfter[i].y(), gaussBefore[i].y() * pointsShown / 1000);
    }
    // Only the parse matters here; any non-negative number of seconds is accepted.
    bool ok = false;
    ReadFigure(edit(14)->text(), &ok);
    QVERIFY2(ok, qPrintable(edit(14)->text()));
}

// Replaces the stored run with one whose plot window is empty, then replots it directly.
void MainWindowTest::emptyPlotWindow() {
    run(49, 1000, true);
    QVERIFY(pointCount(2) > 0);

    // Two values of 300: the data range ends at 200, below its start at 299.
    RunData& data = TheRunData();
    // SampleList is 1-based, so these are the first two values.
    data.SampleList[1] = data.SampleList[2] = 300;
    data.Histogram.fill(0);
    data.Histogram[300] = 2;
    // Fields are positional: N 2, then two figures of 300, the floor for the standard deviation,
    // then PlotLow 299 above PlotHigh 200, then 0.
    data.Summary = RunSummary{2, 300, 300, kStdFloor, 299, 200, 0};
    // Calls the replot directly rather than through the button.
    form_->Trace();

    // The values series is still drawn, with one point per value.
    QCOMPARE(PointsOf(series(1)), QList<QPointF>({{1, 300}, {2, 300}}));
    // With no bins in the window, every curve is left empty rather than filled with bad points.
    for (int n = 2; n <= 7; ++n) QCOMPARE(pointCount(n), 0);
    QCOMPARE(child<QCustomPlot>(QStringLiteral("Chart2"))->yAxis->range().lower, 0.0);
}

// theoStd is the square root of lambda to 15 significant digits with a decimal comma: sqrt(50) =
// 7.0710678118654752 becomes "7,07106781186548", and sqrt(50000) = 223.606797749979 likewise.
void MainWindowTest::frenchLocale_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("theoStd");

    QTest::newRow("lambda 50") << 50 << 1000 << "7,07106781186548";
    QTest::newRow("lambda 50000, five-digit figures") << 50000 << 2000 << "223,606797749979";
}

void MainWindowTest::frenchLocale() {
    QFETCH(int, lambda);
    QFETCH(int, n);
    QFETCH(QString, theoStd);

    // Changes the default locale, which the window's number formatting follows from here on.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    run(lambda, n, true);
    QCOMPARE(edit(5)->text(), theoStd);
    const RunData& data = TheRunData();
    const RunFigures f = ComputeRunFigures(data.SampleList, n, lambda, data.Histogram);
    // The mean box must match the French number style applied to the recomputed mean.
    QCOMPARE(edit(2)->text(),
             QString::fromStdString(present::FormatShown(
                 f.Shown.Mean, NumberStyleOf(QLocale(QLocale::French, QLocale::France)))));
    // No box may show a decimal point, and none may show a narrow or ordinary no-break space used
    // as a group separator.
    for (int box = 1; box <= 14; ++box) {
        const QString text = edit(box)->text();
        QVERIFY2(!text.contains(QLatin1Char('.')), qPrintable(text));
        // No group separator, French or otherwise, inside a figure.
        QVERIFY2(!text.contains(QChar(0x202F)) && !text.contains(QChar(0x00A0)), qPrintable(text));
        // Edit8 is exempt from the space check because its text, such as "12 / 56", contains plain
        // spaces.
        if (box != 8) QVERIFY2(!text.contains(QLatin1Char(' ')), qPrintable(text));
    }
}

// Each row presses one button inside the run or replot started by the other.
void MainWindowTest::nestedPressesRefused_data() {
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("inner");

    QTest::newRow("Depart inside a run") << "Button1Depart"
                                         << "Button1Depart";
    QTest::newRow("Trace inside a run") << "Button1Depart"
                                        << "Button3Trace";
    QTest::newRow("Depart inside a replot") << "Button3Trace"
                                            << "Button1Depart";
    QTest::newRow("Trace inside a replot") << "Button3Trace"
                                           << "Button3Trace";
}

void MainWindowTest::nestedPressesRefused() {
    QFETCH(QString, outer);
    QFETCH(QString, inner);

    // A plotted run leaves a stored run and makes "Tracé" visible, so either button can serve as
    // the outer press.
    run(49, 1000, true);  // a stored run, and "Tracé" on show
    // The next run would be unplotted, so an outer "Depart" leaves Series1 empty.
    setInputs(49, 1000, false);

    bool busyInside = false;
    // Fires at the outer command's first yield. It records the busy flag, then sets N to 500 and
    // presses the inner button, which must be refused.
    QTimer::singleShot(0, this, [&] {
        busyInside = form_->isBusy();
        // A nested run would draw 500 values, a nested replot would fill the
        // series a second time.
        spin(1)->setValue(500);
        child<QPushButton>(inner)->click();
    });
    child<QPushButton>(outer)->click();

    QVERIFY(busyInside);
    // N is still 1000: the inner "Depart" did not start a run of 500, and an outer "Depart" read
    // its N before the change.
    QCOMPARE(TheRunData().Summary.N, 1000);
    // An outer replot redraws the stored 1000 values; an outer unplotted run draws none.
    QCOMPARE(pointCount(1), outer == QStringLiteral("Button3Trace") ? 1000 : 0);
    QVERIFY(!form_->isBusy());

    // The guard is released: the next run goes through.
    run(49, 700, false);
    QCOMPARE(TheRunData().Summary.N, 700);
}

void MainWindowTest::stopInsideARun_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("replot");

    QTest::newRow("Fin inside a run") << "Fin" << false;
    QTest::newRow("window closed inside a run") << "close" << false;
    QTest::newRow("window destroyed inside a run") << "destroy" << false;
    QTest::newRow("Fin inside a replot") << "Fin" << true;
    QTest::newRow("window destroyed inside a replot") << "destroy" << true;
}

void MainWindowTest::stopInsideARun() {
    QFETCH(QString, how);
    QFETCH(bool, replot);

    // 60000 values, the maximum, make the run long enough to yield. The replot rows first store
    // such a run without plotting, then replot it.
    if (replot) {
        run(49, 60000, false);
        edit(14)->setText(QStringLiteral("stale"));
    } else {
        setInputs(49, 60000, true);
    }

    // Fires at the first yield of the command and ends the window in one of three ways.
    QTimer::singleShot(0, this, [&] {
        if (how == QStringLiteral("Fin"))
            button("Button2Fin")->click();
        else if (how == QStringLiteral("close"))
            form_->close();
        else
            delete form_;
    });
    button(replot ? "Button3Trace" : "Button1Depart")->click();

    if (how == QStringLiteral("destroy")) {
        QVERIFY(form_.isNull());
        // The stored run data is still read after the window is gone; fewer than 60000 tallied
        // values shows the run stopped partway.
        if (!replot) QVERIFY(TalliedValues() < 60000);
        return;
    }
    // "Fin" and close both hide the window, and the busy flag is cleared.
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->isBusy());
    if (replot) {
        // Stopped at the yield after clearing: nothing was filled.
        QCOMPARE(edit(14)->text(), QStringLiteral("stale"));
        QCOMPARE(pointCount(1), 0);
    } else {
        // Stopped inside the tally: no figure, no replot offered.
        QVERIFY(TalliedValues() < 60000);
        QCOMPARE(edit(2)->text(), QStringLiteral(" "));
        QVERIFY(!button("Button3Trace")->isVisibleTo(form_));
    }
}

// Forwards to the shared helper, which reports whether the box got the focus and was emptied.
bool MainWindowTest::focusAndEmpty(QSpinBox* box) { return velmarine::testing::FocusAndEmpty(box); }

void MainWindowTest::spinClampsOnFocusLoss_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");

    // Rows give the box (1 for N, 2 for lambda), the keys typed after emptying it, and the value
    // expected once it loses the focus.
    QTest::newRow("N below its range") << 1 << "1" << 2;
    QTest::newRow("N left empty") << 1 << "" << 2;
    // The max is 60000, so the key that would turn 7000 into 70000 is refused, leaving 7000.
    QTest::newRow("N: the key leaving the range is refused") << 1 << "70000" << 7000;
    QTest::newRow("lambda below its range") << 2 << "0" << 1;
    QTest::newRow("lambda left empty") << 2 << "" << 1;
    QTest::newRow("lambda inside its range") << 2 << "123" << 123;
}

void MainWindowTest::spinClampsOnFocusLoss() {
    QFETCH(int, number);
    QFETCH(QString, typed);
    QFETCH(int, value);

    QSpinBox* box = spin(number);
    QVERIFY(focusAndEmpty(box));
    QTest::keyClicks(box, typed);
    // Moving the focus away makes the box settle its text into a value within range.
    edit(2)->setFocus();  // the box loses the focus

    QCOMPARE(box->value(), value);
    // The shown text is rewritten to match the settled value.
    QCOMPARE(box->text(), QString::number(value));
}

void MainWindowTest::emptySpinReadsAsMinimum_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("N") << 1;
    QTest::newRow("lambda") << 2;
}

// Empties one box and presses "Depart" without the box losing the focus.
void MainWindowTest::emptySpinReadsAsMinimum() {
    QFETCH(int, number);

    QSpinBox* box = spin(number);
    QVERIFY(focusAndEmpty(box));
    // The box really is empty when the run starts.
    QCOMPARE(box->text(), QString());
    // Pressed without taking the focus: the box never had its chance to fix
    // its text, and the run still reads the minimum.
    button("Button1Depart")->click();

    const RunSummary& s = TheRunData().Summary;
    // The emptied box is read as its minimum (N 2, lambda 1); the other keeps its default (1000 or
    // 49).
    QCOMPARE(s.N, number == 1 ? 2 : 1000);
    QCOMPARE(s.Lambda, number == 2 ? 1 : 49);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
