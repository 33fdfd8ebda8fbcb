// SPDX-License-Identifier: GPL-3.0-or-later
// The window under abuse, through timers that fire inside the yields of a run
// or a replot: "Depart" and "Tracé" pressed again and again in the middle of
// them, "Fin" at random moments with the program's real event loop, and a
// hundred runs in a row watched for growing memory. The random choices are
// seeded, so a failure repeats.

#include <algorithm>
#include <fstream>
#include <numeric>
#include <random>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <qcustomplot.h>

#include "core/reference_curves.h"
#include "core/run_data.h"
#include "core/run_statistics.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// Values per run of the hundred runs: the largest N.
constexpr int kManyRunsValues = kValueLast;

// Resident memory of this process in bytes.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

int TalliedValues() {
    const HistogramArray& h = TheRunData().Histogram;
    return std::accumulate(h.begin(), h.begin() + kClearedLast + 1, 0);
}

// The window's parts that the tests press and set.
struct Window {
    explicit Window(TForm1* f) : form(f) {}
    QPushButton* button(const char* name) const {
        return Child<QPushButton>(form, QLatin1String(name));
    }
    QLineEdit* edit(int n) const { return Child<QLineEdit>(form, QStringLiteral("Edit%1").arg(n)); }
    SpinEdit* spin(int n) const {
        return Child<SpinEdit>(form, QStringLiteral("SpinEdit%1").arg(n));
    }
    void setInputs(int lambda, int n, bool plot) const {
        spin(2)->setValue(lambda);
        spin(1)->setValue(n);
        Child<RadioGroup>(form, QStringLiteral("RadioGroup1"))->setItemIndex(plot ? 0 : 1);
    }

    TForm1* form;
};

bool IsSeconds(const QString& text) {
    bool ok = false;
    const double seconds = ReadFigure(text, &ok);
    return ok && seconds >= 0 && seconds < 600;
}

}  // namespace

class WindowAbuseTest : public WindowTest {
    Q_OBJECT

public:
    WindowAbuseTest() : WindowTest(Opens::NoWindow) {}

private slots:
    void pressesInsideRunsAndReplots_data();
    void pressesInsideRunsAndReplots();
    void finAtRandomMoments();
    void hundredRunsInARow();

private:
    // The boxes and the series show exactly one completed run, the one in
    // the run data; plotted says whether the charts hold it.
    void verifyOneCompletedRun(const Window& w, bool plotted);
};

void WindowAbuseTest::verifyOneCompletedRun(const Window& w, bool plotted) {
    const RunData& data = TheRunData();
    const RunSummary& s = data.Summary;
    QVERIFY(s.N >= 2 && s.N <= kValueLast);
    QCOMPARE(TalliedValues(), s.N);
    const RunFigures f = ComputeRunFigures(data.SampleList, s.N, s.Lambda, data.Histogram);
    QCOMPARE(s.Mean, f.Mean);
    QCOMPARE(s.Std, f.Std);
    QCOMPARE(s.PlotLow, f.PlotLow);
    QCOMPARE(s.PlotHigh, f.PlotHigh);

    // The real figures as the layer rounds them from the run's exact sums.
    const auto shown = [](const Decimal15& figure) {
        return QString::fromStdString(present::FormatShown(figure, NumberStyleOf()));
    };
    const QString boxes[] = {
        QString(),
        IntegerText(f.InWindow),
        shown(f.Shown.Mean),
        QString(),  // the run time
        shown(f.Shown.Std),
        shown(f.Shown.TheoStd),
        RealText(f.Min),
        RealText(f.Max),
        WidthText(f.WidthSpan, f.WidthScale),
        IntegerText(f.GenLowShown),
        IntegerText(f.GenHighShown),
        IntegerText(f.WindowHigh),
        IntegerText(f.WindowLow),
        shown(f.Shown.InWindowShare),
    };
    for (int n = 1; n <= 13; ++n)
        if (n != 3)
            QVERIFY2(w.edit(n)->text() == boxes[n],
                     qPrintable(QStringLiteral("Edit%1 shows '%2', the run gives '%3'")
                                    .arg(n)
                                    .arg(w.edit(n)->text(), boxes[n])));
    QVERIFY2(IsSeconds(w.edit(3)->text()), qPrintable(w.edit(3)->text()));
    if (plotted)
        QVERIFY2(IsSeconds(w.edit(14)->text()), qPrintable(w.edit(14)->text()));
    else
        QCOMPARE(w.edit(14)->text(), QStringLiteral(" "));

    if (!plotted) {
        for (int n = 1; n <= 7; ++n) QCOMPARE(PointsOf(Series(w.form, n)).size(), 0);
        return;
    }
    const QList<QPointF> values = PointsOf(Series(w.form, 1));
    QCOMPARE(values.size(), s.N);
    for (int i = 1; i <= s.N; ++i)
        if (values[i - 1] != QPointF(i, data.SampleList[i]))
            QFAIL(qPrintable(QStringLiteral("Series1 point %1 differs").arg(i)));

    const int tally = s.Lambda < 5000 ? 2 : 3;
    const int poisson = s.Lambda < 50 ? 5 : 7;
    const int gauss = s.Lambda < 50 ? 6 : 4;
    const int pointsShown = ReadSpinValue(*w.spin(1));
    const int width = std::max(0, s.PlotHigh - s.PlotLow + 1);
    for (int n = 2; n <= 7; ++n) {
        const QList<QPointF> points = PointsOf(Series(w.form, n));
        if (n != tally && n != poisson && n != gauss) {
            QVERIFY2(points.isEmpty(), qPrintable(QStringLiteral("Series%1 not empty").arg(n)));
            continue;
        }
        QCOMPARE(points.size(), width);
        for (int k = s.PlotLow; k <= s.PlotHigh; ++k) {
            const double expected =
                n == tally     ? data.Histogram[k]
                : n == poisson ? static_cast<double>(PoissonCount(k, s.Mean, s.N))
                               : static_cast<double>(GaussCount(k, s.Mean, s.Std, pointsShown));
            const double stored = n == tally     ? data.Histogram[k]
                                  : n == poisson ? static_cast<double>(data.PoissonCurve[k])
                                                 : static_cast<double>(data.GaussCurve[k]);
            const QPointF p = points[k - s.PlotLow];
            if (p != QPointF(k, expected) || stored != expected)
                QFAIL(qPrintable(QStringLiteral("Series%1 at %2: %3, table %4, the run gives %5")
                                     .arg(n)
                                     .arg(k)
                                     .arg(p.y())
                                     .arg(stored)
                                     .arg(expected)));
        }
    }
}

void WindowAbuseTest::pressesInsideRunsAndReplots_data() {
    QTest::addColumn<QString>("command");  // "oui", "non", "Tracé" or "mixed"
    QTest::addColumn<unsigned>("seed");

    QTest::newRow("runs with the plot") << "oui" << 11u;
    QTest::newRow("runs without the plot") << "non" << 12u;
    QTest::newRow("replots") << "Tracé" << 13u;
    QTest::newRow("runs and replots mixed") << "mixed" << 14u;
    QTest::newRow("runs and replots mixed, other seed") << "mixed" << 15u;
}

void WindowAbuseTest::pressesInsideRunsAndReplots() {
    QFETCH(QString, command);
    QFETCH(unsigned, seed);

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Window w(&form);
    std::mt19937 random(seed);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int lambdas[] = {1, 49, 50, 4999, 5000, 50000};

    // A stored run, so that "Tracé" has something to replot from the start.
    w.setInputs(49, 1000, false);
    w.button("Button1Depart")->click();

    int presses = 0;
    for (int round = 0; round < 8; ++round) {
        const QStringList commands = {QStringLiteral("oui"), QStringLiteral("non"),
                                      QStringLiteral("Tracé")};
        const QString outer =
            command == QStringLiteral("mixed") ? commands[uniform(0, 2)] : command;
        const bool replot = outer == QStringLiteral("Tracé");
        const int lambda = lambdas[uniform(0, 5)];
        const int n = uniform(200, 4000);
        if (!replot) w.setInputs(lambda, n, outer == QStringLiteral("oui"));
        const RunSummary before = TheRunData().Summary;

        // Fires at every pass of the event loop, which during the command
        // means at each of its yields: presses "Depart" or "Tracé", or sets
        // another mean, which a nested run would take.
        int outside = 0;
        QTimer hammer;
        hammer.setInterval(0);
        connect(&hammer, &QTimer::timeout, &form, [&] {
            if (!form.isBusy()) {
                ++outside;
                return;
            }
            switch (uniform(0, 3)) {
                case 0:
                    w.button("Button1Depart")->click();
                    break;
                case 1:
                    w.button("Button3Trace")->click();
                    break;
                case 2:
                    w.spin(2)->setValue(uniform(1, 50000));
                    break;
                default:
                    break;
            }
            ++presses;
        });
        hammer.start();
        w.button(replot ? "Button3Trace" : "Button1Depart")->click();
        hammer.stop();

        QCOMPARE(outside, 0);
        QVERIFY(!form.isBusy());
        const RunSummary& after = TheRunData().Summary;
        if (replot) {
            // A replot draws nothing anew.
            QCOMPARE(after.N, before.N);
            QCOMPARE(after.Lambda, before.Lambda);
            QCOMPARE(after.Mean, before.Mean);
            QCOMPARE(after.StartTick, before.StartTick);
        } else {
            QCOMPARE(after.N, n);
            QCOMPARE(after.Lambda, lambda);
        }
        verifyOneCompletedRun(w, outer != QStringLiteral("non"));
        if (QTest::currentTestFailed()) {
            qInfo("round %d: %s, lambda %d, N %d", round, qPrintable(outer), lambda, n);
            return;
        }
    }
    // At least one press at each yield: a replot has three.
    QVERIFY(presses >= 8 * 3);
    qInfo("%d presses and changes inside the commands, none ran nested", presses);
}

void WindowAbuseTest::finAtRandomMoments() {
    // As in the program: closing the last window ends the event loop.
    QApplication::setQuitOnLastWindowClosed(true);
    std::mt19937 random(20240611u);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    int inTally = 0;
    int inPlot = 0;
    int inReplot = 0;
    int idle = 0;
    constexpr int kTrials = 20;
    for (int trial = 0; trial < kTrials; ++trial) {
        auto* form = new TForm1;
        const QPointer<TForm1> alive(form);
        const Window w(form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));

        const int kind = uniform(0, 2);  // 0: run with plot, 1: run without, 2: replot
        const int lambda = uniform(1, 50000);
        const int n = uniform(2, kValueLast);
        w.setInputs(lambda, n, kind == 0);
        if (kind == 2) {
            w.setInputs(lambda, n, false);
            w.button("Button1Depart")->click();
        }
        // The yields of the command: one per tallied value, one after Chart1
        // is filled, one at the end; a replot yields after the clear, after
        // Chart1 and at the end. "Fin" comes at one of them, or a little
        // after the command, when the window waits for the user.
        const int yields = kind == 2 ? 3 : n + (kind == 0 ? 2 : 1);
        // Half the trials aim at the last yields, around the plot.
        const int finAt =
            uniform(0, 1) ? uniform(0, yields + 2) : uniform(std::max(0, yields - 3), yields + 2);

        int passes = 0;
        bool busyAtFin = false;
        QTimer passCounter;
        passCounter.setInterval(0);
        connect(&passCounter, &QTimer::timeout, form, [&] {
            if (passes++ != finAt) return;
            passCounter.stop();
            busyAtFin = alive->isBusy();
            w.button("Button2Fin")->click();
        });
        QTimer::singleShot(0, form, [&] {
            passCounter.start();
            w.button(kind == 2 ? "Button3Trace" : "Button1Depart")->click();
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(60000);

        const int code = QApplication::exec();

        watchdog.stop();
        const QString where =
            QStringLiteral("trial %1: kind %2, lambda %3, N %4, Fin at pass %5 of %6 yields")
                .arg(trial)
                .arg(kind)
                .arg(lambda)
                .arg(n)
                .arg(finAt)
                .arg(yields);
        QVERIFY2(code == 0, qPrintable(where));  // ended by the closed window
        QVERIFY2(alive, qPrintable(where));
        QVERIFY2(!form->isVisible() && !form->isBusy(), qPrintable(where));
        QVERIFY2(passes == finAt + 1, qPrintable(where));
        if (!busyAtFin) {
            ++idle;
            verifyOneCompletedRun(w, kind != 1);
        } else if (kind == 2) {
            ++inReplot;
        } else if (finAt < n) {
            // The run stopped at the yield where "Fin" came: the tally holds
            // the values counted up to it, and no figure was written.
            ++inTally;
            QVERIFY2(TalliedValues() == finAt + 1, qPrintable(where));
            QVERIFY2(w.edit(2)->text() == QStringLiteral(" "), qPrintable(where));
        } else {
            ++inPlot;
        }
        delete form;
        if (QTest::currentTestFailed()) return;
    }
    qInfo(
        "%d trials ended by Fin: %d inside the tally, %d inside the plot, %d inside a replot, "
        "%d after the command",
        kTrials, inTally, inPlot, inReplot, idle);
}

void WindowAbuseTest::hundredRunsInARow() {
    // A soak of 23 s whose outcome depends on neither the locale nor the
    // pixel ratio: CTest runs it once per build (window_abuse_soak).
    if (!qEnvironmentVariableIsSet("VELMARINE_SOAK"))
        QSKIP("runs only in window_abuse_soak (VELMARINE_SOAK set)");
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Window w(&form);

    QElapsedTimer clock;
    clock.start();
    long at10 = 0;
    long at100 = 0;
    for (int run = 1; run <= 100; ++run) {
        // "oui" and "non" in turn, bars and area in turn every two runs.
        const bool plot = run % 2 == 1;
        w.setInputs(run % 4 < 2 ? 49 : 50000, kManyRunsValues, plot);
        w.button("Button1Depart")->click();
        QCOMPARE(TheRunData().Summary.N, kManyRunsValues);
        QCOMPARE(PointsOf(Series(&form, 1)).size(), plot ? kManyRunsValues : 0);
        if (run == 10) at10 = ResidentBytes();
        if (run == 100) at100 = ResidentBytes();
    }
    const double growthMB = static_cast<double>(at100 - at10) / (1024.0 * 1024.0);
    qInfo(
        "100 runs of %d values in %.1f s; resident memory %.1f MB after run 10, %.1f MB after "
        "run 100: growth %.2f MB",
        kManyRunsValues, clock.elapsed() / 1000.0, at10 / 1048576.0, at100 / 1048576.0, growthMB);
    verifyOneCompletedRun(w, false);
    // The address sanitizer holds freed memory back in quarantine, so the
    // resident size says nothing about leaks there.
    if (kAddressSanitizer) QSKIP("resident memory is not meaningful under the address sanitizer");
    QVERIFY2(growthMB < 5.0, qPrintable(QString::number(growthMB)));
}

QTEST_MAIN(WindowAbuseTest)
#include "window_abuse_test.moc"
