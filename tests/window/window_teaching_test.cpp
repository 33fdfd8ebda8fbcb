// SPDX-License-Identifier: GPL-3.0-or-later
// What the window offers a class beyond the run itself: replaying a run from
// its seed, the goodness-of-fit line, and the words that explain each box.

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <qcustomplot.h>

#include "core/poisson_fit.h"
#include "core/run_data.h"
#include "present/form.h"
#include "window/form_controls.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/ui_text.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// Everything a run leaves behind but its two durations.
struct RunPicture {
    // Held through a unique_ptr, the run's data lives on the heap, so a picture can be moved but
    // not copied.
    std::unique_ptr<RunData> data = std::make_unique<RunData>();
    // Texts of Edit boxes 1, 2 and 4 to 13, in that order.
    QStringList boxes;
    // The points of series 1 to 7.
    QList<QList<QPointF>> series;
    QString fit;
    QString seed;

    // Two pictures match when the samples, histogram, plot window, the curves inside that window
    // and every shown text all match. The bounds are compared before the curves, so the curve
    // comparison reads the same indexes on both sides. A window from 30 to 70 compares 41 values
    // of each curve; with PlotLow above PlotHigh there is nothing to compare and the curves count
    // as equal.
    bool operator==(const RunPicture& o) const {
        // The curve tables speak only over the plot window; the rest of them
        // is what earlier runs left.
        const RunSummary& s = data->Summary;
        const auto window = [&](const CurveArray& a, const CurveArray& b) {
            return s.PlotLow > s.PlotHigh ||
                   std::equal(a.begin() + s.PlotLow, a.begin() + s.PlotHigh + 1,
                              b.begin() + s.PlotLow);
        };
        return data->SampleList == o.data->SampleList && data->Histogram == o.data->Histogram &&
               s.PlotLow == o.data->Summary.PlotLow && s.PlotHigh == o.data->Summary.PlotHigh &&
               window(data->PoissonCurve, o.data->PoissonCurve) &&
               window(data->GaussCurve, o.data->GaussCurve) && boxes == o.boxes &&
               series == o.series && fit == o.fit && seed == o.seed;
    }
};

}  // namespace

class WindowTeachingTest : public WindowTest {
    Q_OBJECT

private slots:
    void sameSeedSameRun();
    void emptySeedRunsDiffer();
    void shownSeedReplaysItsRun();
    void replayButtonImposesTheShownSeed();
    void seedInputRefusesWhatIsNoSeed_data();
    void seedInputRefusesWhatIsNoSeed();
    void fitLineFollowsThePlot();
    void newControlsFitTheForm();
    void everyBoxExplainsItself();

private:
    void setUpTest() override;
    void type(QWidget* w, const QString& text);
    RunPicture run(int lambda, int n, const QString& seed);
    RunPicture shown() const;
    QString fitLine() const;
    QLineEdit* seedInput() const { return Child<QLineEdit>(form_, QStringLiteral("SeedInput")); }
    QLineEdit* seedShown() const { return Child<QLineEdit>(form_, QStringLiteral("SeedShown")); }
};

// Each test starts with the form as the active window, since typing into its boxes through type()
// needs them to take keyboard focus.
void WindowTeachingTest::setUpTest() { QApplication::setActiveWindow(form_); }

// The text goes in key by key, so the box filters it as it would a user's typing. An empty text
// leaves the box empty.
void WindowTeachingTest::type(QWidget* w, const QString& text) {
    QVERIFY(FocusAndEmpty(w));
    QTest::keyClicks(w, text);
}

// Item 0 of RadioGroup1 is chosen for a plot, so every run here draws its charts and fit line. The
// picture is taken right after the click.
RunPicture WindowTeachingTest::run(int lambda, int n, const QString& seed) {
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit1"))->setValue(n);
    Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))->setItemIndex(0);
    type(seedInput(), seed);
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
    return shown();
}

// Edit3 and Edit14 are skipped, leaving twelve boxes.
RunPicture WindowTeachingTest::shown() const {
    RunPicture picture;
    *picture.data = TheRunData();
    for (int box = 1; box <= 14; ++box)
        if (box != 3 && box != 14)
            picture.boxes << Child<QLineEdit>(form_, QStringLiteral("Edit%1").arg(box))->text();
    for (int n = 1; n <= 7; ++n) picture.series << PointsOf(Series(form_, n));
    picture.fit = fitLine();
    picture.seed = seedShown()->text();
    return picture;
}

// Empty when no FitLine element is found, which is how the tests see a cleared line.
QString WindowTeachingTest::fitLine() const {
    auto* line = Child<QCPTextElement>(form_, QStringLiteral("FitLine"));
    return line ? line->text() : QString();
}

// The run in between, with λ = 50000, n = 60000 and no seed, changes every table, so a match
// afterwards comes from the seed and not from leftovers. The spaces around the second seed must be
// ignored.
void WindowTeachingTest::sameSeedSameRun() {
    const RunPicture first = run(49, 1000, QStringLiteral("123456789"));
    QCOMPARE(first.seed, QStringLiteral("123456789"));
    QCOMPARE(TheRunData().Summary.Seed, 123456789u);
    // Another run in between, then the same seed with spaces around it.
    run(50000, 60000, QString());
    const RunPicture again = run(49, 1000, QStringLiteral(" 123456789 "));
    QVERIFY(first == again);
    QVERIFY(first.fit.startsWith(QStringLiteral("Poisson : χ² = ")));
}

// Without a typed seed, each run takes its own and shows it in SeedShown. Two such runs differ in
// seed and in samples, and both shown seeds read back as seeds.
void WindowTeachingTest::emptySeedRunsDiffer() {
    const RunPicture first = run(49, 1000, QString());
    const RunPicture second = run(49, 1000, QString());
    QVERIFY(first.seed != second.seed);
    QVERIFY(first.data->SampleList != second.data->SampleList);
    QVERIFY(ParseSeed(first.seed) && ParseSeed(second.seed));
}

// Typing back the seed that a free run showed must rebuild that run exactly.
void WindowTeachingTest::shownSeedReplaysItsRun() {
    const RunPicture clocked = run(1000, 5000, QString());
    const RunPicture replayed = run(1000, 5000, clocked.seed);
    QVERIFY(clocked == replayed);
}

// The replay button copies the shown seed into SeedInput and changes its tip and background to
// mark it as imposed, and a start then repeats the run. Clearing the box restores the tip and
// background of the free state.
void WindowTeachingTest::replayButtonImposesTheShownSeed() {
    const RunPicture clocked = run(1000, 5000, QString());
    const QColor free = seedInput()->palette().color(QPalette::Base);
    QCOMPARE(seedInput()->toolTip(), UiText(present::form::kSeedInputTip));
    auto* replay = Child<QPushButton>(form_, QStringLiteral("ButtonReplay"));
    QCOMPARE(replay->accessibleName(), UiText(present::form::kButtonReplayName));
    replay->click();
    // The seed is in force, and the box says so.
    QCOMPARE(seedInput()->text(), clocked.seed);
    QCOMPARE(seedInput()->toolTip(), UiText(present::form::kSeedImposedTip));
    QVERIFY(seedInput()->palette().color(QPalette::Base) != free);
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
    QVERIFY(shown() == clocked);
    // Emptied, the box is free again.
    seedInput()->clear();
    QCOMPARE(seedInput()->toolTip(), UiText(present::form::kSeedInputTip));
    QCOMPARE(seedInput()->palette().color(QPalette::Base), free);
}

// The box keeps only what can still be a seed up to 4294967295, so "4294967296" stops at its ninth
// digit, since a tenth would exceed that. Letters, a minus sign and a decimal point are dropped.
// Spaces around the digits stay, but once a space follows digits no digit may come after it, so "1
// 2" leaves "1 ".
void WindowTeachingTest::seedInputRefusesWhatIsNoSeed_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letters") << "12ab3"
                             << "123";
    QTest::newRow("a minus sign") << "-5"
                                  << "5";
    QTest::newRow("one past the largest seed") << "4294967296"
                                               << "429496729";
    QTest::newRow("the largest seed") << "4294967295"
                                      << "4294967295";
    QTest::newRow("spaces around") << " 7 "
                                   << " 7 ";
    QTest::newRow("a space inside") << "1 2"
                                    << "1 ";
    QTest::newRow("a decimal point") << "1.5"
                                     << "15";
}

// Each row's kept text must parse as a seed (" 7 " gives 7, "1 " gives 1), and the run started
// afterwards must carry that seed.
void WindowTeachingTest::seedInputRefusesWhatIsNoSeed() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    type(seedInput(), typed);
    QCOMPARE(seedInput()->text(), shown);
    // Whatever the box holds, a run reads it as a seed or as none.
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
    const auto seed = ParseSeed(shown);
    QVERIFY(seed.has_value());
    QCOMPARE(TheRunData().Summary.Seed, *seed);
}

// Before any run there is no fit line. After a plotted run, the line is exactly what FitLineText
// makes of FitPoisson over the run's histogram, size and mean.
void WindowTeachingTest::fitLineFollowsThePlot() {
    QCOMPARE(fitLine(), QString());
    const RunPicture plotted = run(49, 5000, QStringLiteral("42"));
    const RunData& data = TheRunData();
    QCOMPARE(plotted.fit,
             FitLineText(FitPoisson(data.Histogram, data.Summary.N, data.Summary.Mean)));

    // A run without plot clears the charts, and the line with them.
    Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))->setItemIndex(1);
    // With item 1 chosen no plot is drawn, and the line is gone.
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
    QCOMPARE(fitLine(), QString());
    // The replot brings it back, for the run now stored.
    Child<QPushButton>(form_, QStringLiteral("Button3Trace"))->click();
    QVERIFY(fitLine().startsWith(QStringLiteral("Poisson : χ² = ")));

    // Two values can never fill three classes.
    run(1, 2, QString());
    QCOMPARE(fitLine(), QStringLiteral("Poisson : χ² non calculable"));
    // A wide law and few values still get their figure.
    run(50000, 1000, QStringLiteral("7"));
    QVERIFY2(fitLine().contains(QStringLiteral("ddl = ")), qPrintable(fitLine()));
    QVERIFY(!fitLine().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
}

// The seed boxes start empty and are named by their accessible names, which their labels repeat
// word for word.
void WindowTeachingTest::newControlsFitTheForm() {
    const QWidget* input = seedInput();
    const QWidget* shown = seedShown();
    QVERIFY(input && shown);
    QCOMPARE(input->accessibleName(), QStringLiteral("graine imposée"));
    QCOMPARE(shown->accessibleName(), QStringLiteral("graine du tirage"));
    QCOMPARE(seedInput()->text(), QString());
    QCOMPARE(seedShown()->text(), QString());
    // Each under its label, in the free room right of the figures.
    for (const auto& [box, label] :
         {std::pair{input, "LabelSeedInput"}, std::pair{shown, "LabelSeedShown"}}) {
        const auto* l = Child<QLabel>(form_, QLatin1String(label));
        QCOMPARE(l->text(), box->accessibleName());
        // Each label is left-aligned with its box and its bottom lies at most 2 px below the box's
        // top edge, so it sits above the box. The boxes start at x = 580 or further right.
        QCOMPARE(l->x(), box->x());
        QVERIFY(l->geometry().bottom() <= box->y() + 2);
        QVERIFY(box->x() >= 580);
        // No other visible direct child of the form may overlap a box or its label; charts are
        // exempt.
        for (const QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != box && w != l && w->isVisible() && !qobject_cast<const QCustomPlot*>(w))
                QVERIFY2(!w->geometry().intersects(box->geometry()) &&
                             !w->geometry().intersects(l->geometry()),
                         qPrintable(w->objectName()));
    }
    // Their tab stops come after the designed ones.
    const auto nextStop = [](const QWidget* w) {
        QWidget* next = w->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        return next;
    };
    // SeedInput comes right after Edit14 in Tab order, and SeedShown right after SeedInput.
    QCOMPARE(nextStop(Child<QWidget>(form_, QStringLiteral("Edit14"))), input);
    QCOMPARE(nextStop(input), shown);
}

// Every numeric box and both seed boxes carry a tip whose first line has more than 20 characters.
void WindowTeachingTest::everyBoxExplainsItself() {
    QStringList names = {"SpinEdit1", "SpinEdit2", "SeedInput", "SeedShown"};
    for (int n = 1; n <= 14; ++n) names << QStringLiteral("Edit%1").arg(n);
    for (const QString& name : names) {
        // One line on the figure; a figure cut by its box follows on a second.
        const QString tip = Child<QWidget>(form_, name)->toolTip().section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(tip.size() > 20, qPrintable(name));
    }
    // The tips state the accepted ranges: n from 2 to 60000, λ from 1 to 50000 and the seed from 0
    // to 4294967295.
    QVERIFY(Child<QWidget>(form_, QStringLiteral("SpinEdit1"))->toolTip().contains("de 2 à 60000"));
    QVERIFY(Child<QWidget>(form_, QStringLiteral("SpinEdit2"))->toolTip().contains("de 1 à 50000"));
    QVERIFY(seedInput()->toolTip().contains("de 0 à 4294967295"));
}

QTEST_MAIN(WindowTeachingTest)
#include "window_teaching_test.moc"
