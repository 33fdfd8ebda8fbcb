// SPDX-License-Identifier: GPL-3.0-or-later
// The live run in the window: its controls, a run in progress that shows
// exactly the values drawn so far, and an end equal to the plain run of the
// same inputs and seed at every speed, with pauses, steps and a change of
// speed on the way.

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <qcustomplot.h>

#include "core/run_data.h"
#include "core/run_statistics.h"
#include "present/form.h"
#include "present/live_run.h"
#include "present/texts.h"
#include "window/charts.h"
#include "window/form_controls.h"
#include "window/form_description.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/radio_group.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// Everything a run leaves that must not depend on the animation.
struct Outcome {
    QStringList boxes;  // Edit1..Edit14 but the two durations, then the shown seed
    QList<QList<QPointF>> series;
    QString fitLine;
};

}  // namespace

class LiveRunWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void controlsAtTheirPlaces();
    void endsAsThePlainRun_data();
    void endsAsThePlainRun();
    void departStartsAnewAndFinCloses();

private:
    template <typename T>
    T* child(const char* name) const {
        return Child<T>(form_, QLatin1String(name));
    }
    void setInputs(int lambda, int n, unsigned seed, bool plot);
    void setSpeed(present::AnimationSpeed speed) {
        child<QComboBox>("AnimationSpeed")->setCurrentIndex(static_cast<int>(speed));
    }
    void depart() { child<QPushButton>("Button1Depart")->click(); }
    bool waitForTheEnd() {
        return QTest::qWaitFor([this] { return !form_->isAnimating() && !form_->isBusy(); }, 60000);
    }
    int valuesShown() const { return PointsOf(Series(form_, 1)).size(); }
    Outcome outcome() const;
    // The chart and the four boxes show the first k values and their figures.
    void checkInProgress(int lambda);
};

void LiveRunWindowTest::setInputs(int lambda, int n, unsigned seed, bool plot) {
    child<QSpinBox>("SpinEdit2")->setValue(lambda);
    child<QSpinBox>("SpinEdit1")->setValue(n);
    child<RadioGroup>("RadioGroup1")->setItemIndex(plot ? 0 : 1);
    child<QLineEdit>("SeedInput")->setText(QString::number(seed));
}

Outcome LiveRunWindowTest::outcome() const {
    Outcome o;
    for (const present::Box box : present::kAllBoxes)
        if (box != present::Box::RunSeconds && box != present::Box::PlotSeconds)
            o.boxes << child<ResultBox>(present::ObjectName(box).c_str())->text();
    o.boxes << child<ResultBox>("SeedShown")->text();
    for (int n = 1; n <= 7; ++n) o.series << PointsOf(Series(form_, n));
    o.fitLine = ChartLineText(*child<QCustomPlot>("Chart2"), QStringLiteral("FitLine"));
    return o;
}

void LiveRunWindowTest::checkInProgress(int lambda) {
    const int k = valuesShown();
    QVERIFY(k > 0);
    const RunData& run = TheRunData();
    QCOMPARE(run.Summary.N, k);
    const QList<QPointF> values = PointsOf(Series(form_, 1));
    for (int i = 1; i <= k; ++i) QCOMPARE(values[i - 1], QPointF(i, run.SampleList[i]));
    auto tally = std::make_unique<HistogramArray>();
    Tally(run.SampleList, k, *tally);
    const present::PerBox<std::string> texts =
        present::FigureTexts(ComputeRunFigures(run.SampleList, k, lambda, *tally), NumberStyleOf());
    for (const present::Box box : present::kLiveBoxes)
        QCOMPARE(child<ResultBox>(present::ObjectName(box).c_str())->text(),
                 QString::fromStdString(texts[box]));
    // Boxes that wait for the end of the run stay blank.
    QCOMPARE(child<ResultBox>("Edit1")->text(), QString::fromUtf8(present::kBlankText));
    // The tally holds the counts of those k values only.
    double counted = 0;
    for (int n = 2; n <= 3; ++n)
        for (const QPointF& p : PointsOf(Series(form_, n))) {
            QCOMPARE(p.y(), double((*tally)[static_cast<std::size_t>(p.x())]));
            counted += p.y();
        }
    QVERIFY(counted > 0 && counted <= k);
}

void LiveRunWindowTest::controlsAtTheirPlaces() {
    auto* speed = child<QComboBox>("AnimationSpeed");
    auto* label = child<QLabel>("LabelAnimation");
    QVERIFY(speed && label);
    QCOMPARE(speed->geometry(), form::RectOf(form::kAnimationSpeed));
    QCOMPARE(speed->count(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(speed->itemText(i), QString::fromUtf8(present::kAnimationSpeedItems[i]));
    QCOMPARE(speed->currentIndex(), 0);
    QCOMPARE(speed->accessibleName(), label->text());
    QCOMPARE(label->buddy(), speed);
    for (const auto* b : {&form::kButtonPauseControl, &form::kButtonStepControl}) {
        auto* button = child<QPushButton>(b->place.name);
        QVERIFY(button);
        QCOMPARE(button->geometry(), form::RectOf(b->place));
        QCOMPARE(button->text(), QString::fromUtf8(b->caption));
        QCOMPARE(button->accessibleName(), button->text());
        QVERIFY(!button->isEnabled());  // no animated run yet
    }
    // The new column overlaps no other control, and ends inside the window.
    const QRect column = speed->geometry()
                             .united(child<QWidget>("ButtonPause")->geometry())
                             .united(child<QWidget>("ButtonStep")->geometry())
                             .united(label->geometry());
    QVERIFY(column.right() < form::kDesignSize.width());
    for (QWidget* w : form_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == speed || w == label || w->objectName().startsWith(QLatin1String("ButtonPause")) ||
            w->objectName() == QLatin1String("ButtonStep") || !w->isVisible())
            continue;
        QVERIFY2(!w->geometry().intersects(column), qPrintable(w->objectName()));
    }
}

void LiveRunWindowTest::endsAsThePlainRun_data() {
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("plot");
    using S = present::AnimationSpeed;
    QTest::newRow("49, 300 at 1000/s") << 49 << 300 << 123456789u << int(S::Thousand) << true;
    QTest::newRow("1, 2 at 10/s") << 1 << 2 << 0u << int(S::Ten) << true;
    QTest::newRow("5000, 200 at 100/s") << 5000 << 200 << 99u << int(S::Hundred) << true;
    QTest::newRow("50000, 60000 fastest") << 50000 << 60000 << 31415u << int(S::Fastest) << true;
    QTest::newRow("49, 500 at 100/s, no plot") << 49 << 500 << 7u << int(S::Hundred) << false;
}

void LiveRunWindowTest::endsAsThePlainRun() {
    QFETCH(int, lambda);
    QFETCH(int, n);
    QFETCH(unsigned, seed);
    QFETCH(int, speed);
    QFETCH(bool, plot);

    setInputs(lambda, n, seed, plot);
    setSpeed(present::AnimationSpeed::Off);
    depart();
    QVERIFY(waitForTheEnd());
    const Outcome plain = outcome();

    // "au plus vite" straight to its end: about a second of frames, at least
    // 60 (the frame timer's ticks) unless they fell behind the clock, and a
    // run of 60000 ends within 1.5 s of "Depart". A busy machine stretches a
    // frame: the best of three runs.
    if (static_cast<present::AnimationSpeed>(speed) == present::AnimationSpeed::Fastest) {
        setSpeed(present::AnimationSpeed::Fastest);
        qint64 best = 0;
        for (int attempt = 0; attempt < 3 && (attempt == 0 || best > 1500); ++attempt) {
            QElapsedTimer clock;
            QList<qint64> ticks;
            const QMetaObject::Connection counting =
                connect(child<QTimer>("FrameTimer"), &QTimer::timeout, this,
                        [&ticks, &clock] { ticks << clock.elapsed(); });
            clock.start();
            depart();
            QVERIFY(form_->isAnimating());
            QVERIFY(waitForTheEnd());
            const qint64 ms = clock.elapsed();
            disconnect(counting);
            const QString what = QStringLiteral("%1 frames from %2 ms to %3 ms, the end at %4 ms")
                                     .arg(ticks.size())
                                     .arg(ticks.value(0))
                                     .arg(ticks.value(ticks.size() - 1))
                                     .arg(ms);
            qInfo("\"au plus vite\", N = %d: %s", n, qPrintable(what));
            const double late =
                1000 * (present::kFastestSeconds + present::kFastestLateSeconds / 2);
            QVERIFY2(ticks.size() >= present::kFastestFrames ||
                         ticks.value(ticks.size() - 1) - ticks.value(0) > late,
                     qPrintable(what));
            QVERIFY2(ms >= 1000 * present::kFastestSeconds - 10, qPrintable(what));
            best = attempt == 0 ? ms : std::min(best, ms);
            const Outcome animated = outcome();
            QCOMPARE(animated.boxes, plain.boxes);
            for (int s = 0; s < 7; ++s) QCOMPARE(animated.series[s], plain.series[s]);
            QCOMPARE(animated.fitLine, plain.fitLine);
        }
        if (n == 60000 && !kAddressSanitizer)
            QVERIFY2(best <= 1500, qPrintable(QString::number(best)));
    }

    // Paused, stepped and resumed on the way, then "au plus vite" to the end.

    setSpeed(static_cast<present::AnimationSpeed>(speed));
    depart();
    QVERIFY(form_->isAnimating());
    QVERIFY(QTest::qWaitFor([&] { return valuesShown() >= std::min(2, n - 1); }, 5000));
    auto* pause = child<QPushButton>("ButtonPause");
    pause->click();
    QCOMPARE(pause->text(), QStringLiteral("Reprendre"));
    checkInProgress(lambda);
    const int k = valuesShown();
    QTest::qWait(150);  // nothing arrives while paused
    QCOMPARE(valuesShown(), k);
    // One more value, and the run stays paused (the last value ends it).
    child<QPushButton>("ButtonStep")->click();
    if (k + 1 < n) QCOMPARE(valuesShown(), k + 1);
    if (form_->isAnimating()) {
        checkInProgress(lambda);
        pause->click();
        QCOMPARE(pause->text(), QStringLiteral("Pause"));
        QTest::qWait(30);
        setSpeed(present::AnimationSpeed::Fastest);
    }
    QVERIFY(waitForTheEnd());
    QVERIFY(!child<QPushButton>("ButtonPause")->isEnabled());
    const Outcome animated = outcome();
    QCOMPARE(animated.boxes, plain.boxes);
    for (int s = 0; s < 7; ++s) QCOMPARE(animated.series[s], plain.series[s]);
    QCOMPARE(animated.fitLine, plain.fitLine);
}

void LiveRunWindowTest::departStartsAnewAndFinCloses() {
    setInputs(49, 1000, 5, true);
    setSpeed(present::AnimationSpeed::Off);
    depart();
    QVERIFY(waitForTheEnd());
    const Outcome plain = outcome();

    setSpeed(present::AnimationSpeed::Hundred);
    depart();
    QVERIFY(QTest::qWaitFor([this] { return valuesShown() >= 3; }, 5000));
    // "Tracé" is refused while the values arrive.
    child<QPushButton>("Button3Trace")->click();
    QVERIFY(form_->isAnimating());
    QVERIFY(valuesShown() < 1000);
    // A new "Depart" starts the run from its first value.
    depart();
    QVERIFY(valuesShown() <= 2);
    QVERIFY(form_->isAnimating());
    setSpeed(present::AnimationSpeed::Off);  // the rest at once
    QVERIFY(waitForTheEnd());
    const Outcome animated = outcome();
    QCOMPARE(animated.boxes, plain.boxes);
    for (int s = 0; s < 7; ++s) QCOMPARE(animated.series[s], plain.series[s]);

    // "Fin" during an animated run closes the window and stops the run.
    setSpeed(present::AnimationSpeed::Ten);
    depart();
    QVERIFY(form_->isAnimating());
    child<QPushButton>("Button2Fin")->click();
    QVERIFY(!form_->isVisible());
    QVERIFY(!form_->isAnimating());
    QTest::qWait(50);
}

QTEST_MAIN(LiveRunWindowTest)
#include "live_run_window_test.moc"
