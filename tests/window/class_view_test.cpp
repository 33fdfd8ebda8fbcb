// SPDX-License-Identifier: GPL-3.0-or-later
// The "Classe" view in the window: opened from Chart1's menu and from a
// link, a bad code, count or number refused with what was typed kept, the
// rows, lines and charts as the layer makes them for a seeded class, the
// dots and segments read from the keyboard, another interval from the same
// draw, a pupil's row, number or link opening that pupil's run, loaded data
// refused, and Escape closing the view alone.

#include "present/class_view.h"

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QUrlQuery>
#include <qcustomplot.h>

#include "core/class_run.h"
#include "core/run_data.h"
#include "present/chart_looks.h"
#include "present/link.h"
#include "present/live_run.h"
#include "window/class_panel.h"
#include "window/data_dialog.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/radio_group.h"
#include "window/small_chart.h"
#include "window/ui_text.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// Splits a link fragment such as "eleves=12&lambda=4" into the pairs ("eleves","12") and
// ("lambda","4"), fully decoded and in the order they appear. Each item is appended, so a repeated
// name stays twice. The result goes straight into ReadRunLink, as a link from outside would.
present::LinkParameters PairsOf(const QString& fragment) {
    present::LinkParameters pairs;
    for (const auto& [name, value] : QUrlQuery(fragment).queryItems(QUrl::FullyDecoded))
        pairs.emplace_back(name.toStdString(), value.toStdString());
    return pairs;
}

// The view the layer makes of a class, drawn whole.
present::ClassView LayerView(const std::string& code, int pupils, int lambda, int n,
                             IntervalKind kind) {
    // Step is called with a budget of one million until it returns false, so the whole class is
    // drawn before MakeClassView reads it. The expected view is therefore never a partial draw,
    // and the panel must also have finished drawing before any comparison.
    ClassDraw draw(code, pupils, lambda, n);
    while (draw.Step(1'000'000)) {
    }
    return present::MakeClassView(draw, code, kind, NumberStyleOf());
}

// Sums SampleList from index 1 through Summary.N, so slot 0 is left out; with N = 20 it adds
// entries 1 to 20. The sum is checked against a class row's total and fed to PupilIntervalLine.
std::int64_t RunTotal() {
    std::int64_t total = 0;
    for (std::int32_t i = 1; i <= TheRunData().Summary.N; ++i) total += TheRunData().SampleList[i];
    return total;
}

}  // namespace

// Each slot with a _data twin runs once per QTest row of that table. form_ is the main window that
// WindowTest provides.
class ClassViewTest : public WindowTest {
    Q_OBJECT

private slots:
    void opens_data();
    void opens();
    void refused_data();
    void refused();
    void rowsAsTheLayer_data();
    void rowsAsTheLayer();
    void pupilsRun_data();
    void pupilsRun();
    void loadedDataHasNoClass();
    void escapeClosesOnlyTheView();

private:
    // Finds a child of the main window by object name. The link-button check relies on this giving
    // null when no child has that name.
    template <typename T>
    T* child(const char* name) const {
        return Child<T>(form_, QLatin1String(name));
    }
    // The class view is the panel whose object name is "ClassView".
    ClassPanel* panel() const { return child<ClassPanel>("ClassView"); }
    // A missing or hidden label reads as an empty string, so a line the view hides compares equal
    // to an empty expected text, as ClassError does after a good draw.
    QString line(const char* name) const {
        auto* label = child<QLabel>(name);
        return label && label->isVisible() ? label->text() : QString();
    }
    // SpinEdit2 holds λ and SpinEdit1 holds N, as pupilsRun reads them back. It also resets
    // RadioGroup1 and the animation speed to their first entries, so every test starts its run
    // from the same choices.
    void setForm(int lambda, int n) {
        child<QSpinBox>("SpinEdit2")->setValue(lambda);
        child<QSpinBox>("SpinEdit1")->setValue(n);
        child<RadioGroup>("RadioGroup1")->setItemIndex(0);
        child<QComboBox>("AnimationSpeed")->setCurrentIndex(0);
    }
    // "Classe…" in Chart1's menu, as a user picks it.
    bool pickMenuEntry();
    // Types the view's boxes and presses "Tirer la classe", then waits for
    // the draw (or the run) to end.
    void drawClass(const QString& code, const QString& pupils, const QString& pupil = {});
    // The rows, lines and charts say the layer's view.
    void compareWithLayer(const present::ClassView& expected);
};

// The menu's aboutToShow signal is fired by hand so the menu can set the entry's state and text as
// it would on opening. The helper gives false if the menu or entry is missing, disabled or wrongly
// worded, and callers wrap it in QVERIFY.
bool ClassViewTest::pickMenuEntry() {
    auto* chart1 = child<QCustomPlot>("Chart1");
    auto* menu = Child<QMenu>(chart1, QStringLiteral("ChartMenu"));
    auto* entry = Child<QAction>(chart1, QLatin1String(present::kOpenClass.name));
    if (!menu || !entry) return false;
    QMetaObject::invokeMethod(menu, "aboutToShow");
    if (!entry->isEnabled() || entry->text() != UiText(present::kOpenClass.text)) return false;
    entry->trigger();
    return true;
}

// All three boxes are set on every call, so leaving pupil out clears the pupil box. The wait
// covers both the panel's draw and the form being busy, because a pupil number starts a run on the
// form rather than a class draw.
void ClassViewTest::drawClass(const QString& code, const QString& pupils, const QString& pupil) {
    child<QLineEdit>(present::kClassCodeName)->setText(code);
    child<QLineEdit>(present::kClassPupilsName)->setText(pupils);
    child<QLineEdit>(present::kPupilNumberName)->setText(pupil);
    child<QPushButton>(present::kClassDrawName)->click();
    QVERIFY(QTest::qWaitFor([this] { return !panel()->drawing() && !form_->isBusy(); }, 60000));
}

void ClassViewTest::compareWithLayer(const present::ClassView& expected) {
    // The table must match the layer cell by cell over exactly six columns. Its row count must
    // equal the number of layer rows.
    auto* rows = child<QTableWidget>("ClassRows");
    QVERIFY(rows);
    QCOMPARE(rows->rowCount(), static_cast<int>(expected.rows.size()));
    QCOMPARE(rows->columnCount(), 6);
    for (int r = 0; r < rows->rowCount(); ++r)
        for (int c = 0; c < 6; ++c)
            QCOMPARE(
                rows->item(r, c)->text(),
                QString::fromStdString(
                    expected.rows[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)]));
    // Each line goes through line(), so a layer line that is empty must be hidden or blank on
    // screen.
    QCOMPARE(line("ClassCaption"), QString::fromStdString(expected.caption));
    QCOMPARE(line("ClassProgress"), QString::fromStdString(expected.progressLine));
    QCOMPARE(line("ClassMeansLine"), QString::fromStdString(expected.meansLine));
    QCOMPARE(line("ClassCoverageLine"), QString::fromStdString(expected.coverageLine));
    QCOMPARE(line("ClassFitLine"), QString::fromStdString(expected.fitLine));
    QCOMPARE(panel()->accessibleDescription(), QString::fromStdString(expected.description));
    // The layer always gives three small charts here. Each chart is found by its own name, must be
    // visible, and must carry one plottable per series.
    QCOMPARE(expected.charts.size(), std::size_t{3});
    for (const present::SmallChart& c : expected.charts) {
        auto* chart = child<SmallChartView>(c.name);
        QVERIFY2(chart && chart->isVisible(), c.name);
        QCOMPARE(chart->accessibleDescription(), QString::fromStdString(c.description));
        QCOMPARE(chart->plottableCount(), static_cast<int>(c.series.size()));
        // Every dot's and segment's label, in the series' order.
        std::vector<std::string> labels;
        for (const present::SmallSeries& s : c.series)
            labels.insert(labels.end(), s.labels.begin(), s.labels.end());
        QCOMPARE(chart->itemCount(), static_cast<int>(labels.size()));
        // Labels are compared in flattened order: all of the first series' labels, then the next
        // series'. Item i on screen must be label i of that joined list.
        for (std::size_t i = 0; i < labels.size(); ++i)
            QCOMPARE(chart->itemLabel(static_cast<int>(i)), QString::fromStdString(labels[i]));
    }
}

void ClassViewTest::opens_data() {
    // Interval 0 is the exact interval and 1 is Wald's, as the comparison at the end of opens maps
    // them. Drawn says whether rows are expected once the view has settled.
    QTest::addColumn<QString>("link");  // empty: from the menu
    QTest::addColumn<QString>("code");  // as the box then shows it
    QTest::addColumn<QString>("pupils");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("menu") << ""
                          << ""
                          << "30" << 0 << false;
    QTest::newRow("link with the view alone") << "vue=classe"
                                              << ""
                                              << "30" << 0 << false;
    // The lower-case "abc" in the link shows as "ABC" in the box.
    QTest::newRow("link with a class") << "vue=classe&classe=abc&eleves=12&lambda=4&n=20"
                                       << "ABC"
                                       << "12" << 0 << true;
    QTest::newRow("link with the approximate interval")
        << "vue=classe&classe=Z9K&eleves=7&intervalle=wald&lambda=1&n=5"
        << "Z9K"
        << "7" << 1 << true;
    // A count of 1001 is refused, so the pupils box keeps its default of 30. The class is still
    // drawn, with 30 pupils, from the link's code, λ and N.
    QTest::newRow("link with a bad count: the first one stays")
        << "vue=classe&classe=ABC&eleves=1001&lambda=4&n=20"
        << "ABC"
        << "30" << 0 << true;
}

void ClassViewTest::opens() {
    QFETCH(QString, link);
    QFETCH(QString, code);
    QFETCH(QString, pupils);
    QFETCH(int, interval);
    QFETCH(bool, drawn);

    // An empty link means the menu path. Otherwise the fragment goes through ReadRunLink and is
    // applied to the window as a link would be.
    if (link.isEmpty())
        QVERIFY(pickMenuEntry());
    else
        form_->applyLinkView(present::ReadRunLink(PairsOf(link)));
    ClassPanel* view = panel();
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->windowTitle(), UiText(present::kClassTitle));
    QCOMPARE(child<QLineEdit>(present::kClassCodeName)->text(), code);
    QCOMPARE(child<QLineEdit>(present::kClassPupilsName)->text(), pupils);
    QCOMPARE(child<QComboBox>(present::kClassIntervalName)->currentIndex(), interval);
    // The window has no address: no link button.
    QVERIFY(!child<QWidget>(present::kClassLinkName));
    // The draw may run after opening, so rows are only counted once drawing() turns false.
    QVERIFY(QTest::qWaitFor([view] { return !view->drawing(); }, 60000));
    QCOMPARE(child<QTableWidget>("ClassRows")->rowCount() > 0, drawn);
    if (drawn) {
        // λ and n are read back from the same link and dereferenced. Every drawn row in the table
        // carries both.
        const present::RunLink read = present::ReadRunLink(PairsOf(link));
        compareWithLayer(LayerView(code.toStdString(), pupils.toInt(), *read.lambda, *read.n,
                                   interval ? IntervalKind::Wald : IntervalKind::Exact));
    }

    // The link of what is on screen names the view, and closed, leaves it.
    present::RunLink shown;
    // writeLinkView fills the link of what is shown. With the view open it names "classe" and the
    // pupil count. Once the close button hides the view, neither the view nor the class code is
    // written.
    form_->writeLinkView(shown);
    QCOMPARE(shown.view, std::optional<std::string>("classe"));
    QCOMPARE(shown.pupils, std::optional<std::int32_t>(pupils.toInt()));
    view->closeButton()->click();
    QVERIFY(!view->isVisible());
    present::RunLink closed;
    form_->writeLinkView(closed);
    QVERIFY(!closed.view && !closed.classCode);
}

void ClassViewTest::refused_data() {
    // Refused names the control whose label starts the error line; its label widget is that name
    // plus "Label". Typed is the raw text the line quotes back.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("pupils");
    QTest::addColumn<QString>("pupil");
    QTest::addColumn<QString>("refused");  // the control named in the line
    QTest::addColumn<QString>("typed");    // the text it quotes

    // Codes "ABC" and "KEEP" pass elsewhere while "ab" and a 13-letter code fail, so these rows
    // probe both ends of the allowed length.
    QTest::newRow("code with a dash") << "A-B"
                                      << "30"
                                      << ""
                                      << "ClassCode"
                                      << "A-B";
    QTest::newRow("code too short") << "ab"
                                    << "30"
                                    << ""
                                    << "ClassCode"
                                    << "ab";
    QTest::newRow("code too long") << "ABCDEFGHIJKLM"
                                   << "30"
                                   << ""
                                   << "ClassCode"
                                   << "ABCDEFGHIJKLM";
    QTest::newRow("no code") << ""
                             << "30"
                             << ""
                             << "ClassCode"
                             << "";
    QTest::newRow("no pupils") << "ABC"
                               << "0"
                               << ""
                               << "ClassPupils"
                               << "0";
    QTest::newRow("too many pupils") << "ABC"
                                     << "1001"
                                     << ""
                                     << "ClassPupils"
                                     << "1001";
    QTest::newRow("pupils not a number") << "ABC"
                                         << "3,5"
                                         << ""
                                         << "ClassPupils"
                                         << "3,5";
    QTest::newRow("pupil 0") << "ABC"
                             << "30"
                             << "0"
                             << "PupilNumber"
                             << "0";
    QTest::newRow("pupil not a number") << "ABC"
                                        << "30"
                                        << "sept"
                                        << "PupilNumber"
                                        << "sept";
}

// A good class, KEEP with 5 pupils, is drawn first so there is something on screen to keep. The
// run seed is saved so a refused draw can be shown to start no run.
void ClassViewTest::refused() {
    QFETCH(QString, code);
    QFETCH(QString, pupils);
    QFETCH(QString, pupil);
    QFETCH(QString, refused);
    QFETCH(QString, typed);

    setForm(4, 20);
    QVERIFY(pickMenuEntry());
    drawClass(QStringLiteral("KEEP"), QStringLiteral("5"));
    const present::ClassView before = panel()->shown();
    QCOMPARE(before.rows.size(), std::size_t{5});
    const std::uint32_t seed = TheRunData().Summary.Seed;

    drawClass(code, pupils, pupil);
    // The line says why, with the label beside the box and what was typed.
    const char* expected =
        refused == QLatin1String("ClassPupils") || refused == QLatin1String("PupilNumber")
            ? present::kClassPupilsExpected
            : present::kClassCodeExpected;
    // The label's text is read from the widget, so the expected line follows whatever the label
    // says.
    const QString label =
        child<QLabel>((refused + QStringLiteral("Label")).toUtf8().constData())->text();
    QCOMPARE(line("ClassError"), QString::fromStdString(present::RefusedLine(
                                     label.toStdString(), typed.toStdString(), expected)));
    // What was typed stays, and so does the class on screen; no run was made.
    QCOMPARE(child<QLineEdit>(present::kClassCodeName)->text(), code);
    QCOMPARE(child<QLineEdit>(present::kClassPupilsName)->text(), pupils);
    QCOMPARE(child<QLineEdit>(present::kPupilNumberName)->text(), pupil);
    compareWithLayer(before);
    QCOMPARE(TheRunData().Summary.Seed, seed);

    // Put right, the line goes.
    drawClass(QStringLiteral("KEEP"), QStringLiteral("6"));
    QCOMPARE(line("ClassError"), QString());
    QCOMPARE(panel()->shown().rows.size(), std::size_t{6});
}

void ClassViewTest::rowsAsTheLayer_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("pupils");
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");

    QTest::newRow("ABC, 30 pupils, lambda 4, N 20") << "ABC" << 30 << 4 << 20;
    // One pupil and a lower-case code test the smallest class and code parsing. The 200-pupil row
    // is the largest draw and leans on the 60-second wait.
    QTest::newRow("lower case, 1 pupil") << "maths2b" << 1 << 49 << 1000;
    QTest::newRow("lambda 1, N 5, where Wald's interval falls short") << "TSC" << 40 << 1 << 5;
    QTest::newRow("200 pupils of 60000 values") << "LYCEE" << 200 << 50000 << 60000;
}

void ClassViewTest::rowsAsTheLayer() {
    QFETCH(QString, code);
    QFETCH(int, pupils);
    QFETCH(int, lambda);
    QFETCH(int, n);

    setForm(lambda, n);
    QVERIFY(pickMenuEntry());
    drawClass(code, QString::number(pupils));
    // The expected view is built from the parsed code, since the view shows the parsed form ("abc"
    // shows as "ABC" in opens). Every code in this table parses, so the dereference holds.
    const std::string parsed = *present::ParseClassCode(code.toStdString());
    compareWithLayer(LayerView(parsed, pupils, lambda, n, IntervalKind::Exact));
    // The seeds are the pupils' own.
    auto* rows = child<QTableWidget>("ClassRows");
    // Column 1 holds the seed, and row 0 is pupil 1, so its seed must be PupilSeed of the parsed
    // code and 1.
    QCOMPARE(rows->item(0, 1)->text(), QString::number(PupilSeed(parsed, 1)));

    // The other interval: the same draw, made again at once.
    child<QComboBox>(present::kClassIntervalName)->setCurrentIndex(1);
    QVERIFY(!panel()->drawing());
    compareWithLayer(LayerView(parsed, pupils, lambda, n, IntervalKind::Wald));

    // The keyboard reads the dots and the segments, from the first on.
    for (const char* name : {present::kClassMeansChart, present::kClassIntervalsChart}) {
        auto* chart = child<SmallChartView>(name);
        chart->setFocus();
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(chart->readingAt(), std::optional<int>(0));
        QTest::keyClick(chart, Qt::Key_End);
        QCOMPARE(chart->readingAt(), std::optional<int>(chart->itemCount() - 1));
        const QString reading = chart->itemLabel(chart->itemCount() - 1);
        QCOMPARE(
            child<QLabel>((QLatin1String(name) + QStringLiteral("Reading")).toUtf8().constData())
                ->text(),
            reading);
        QVERIFY(chart->accessibleName().endsWith(reading));
        QTest::keyClick(chart, Qt::Key_Escape);
        QCOMPARE(chart->readingAt(), std::nullopt);
        QVERIFY(panel()->isVisible());
    }
}

void ClassViewTest::pupilsRun_data() {
    // "enter" and "double click" pick a row of a drawn class, "number" types the pupil's number,
    // and any other value is a link fragment. A link without "vue" also opens the pupil's run.
    QTest::addColumn<QString>("how");  // "row", "number" or a link
    QTest::addColumn<int>("pupil");

    QTest::newRow("row activated by Enter") << "enter" << 7;
    QTest::newRow("row activated by a double click") << "double click" << 12;
    QTest::newRow("pupil's number typed") << "number" << 3;
    QTest::newRow("pupil's link") << "classe=ABC&eleve=7&lambda=4&n=20" << 7;
    QTest::newRow("pupil's link with the view")
        << "vue=classe&classe=abc&eleve=30&lambda=4&n=20" << 30;
}

void ClassViewTest::pupilsRun() {
    QFETCH(QString, how);
    QFETCH(int, pupil);

    setForm(4, 20);
    QVERIFY(pickMenuEntry());
    const bool fromRow = how == QLatin1String("enter") || how == QLatin1String("double click");
    if (fromRow) {
        drawClass(QStringLiteral("ABC"), QStringLiteral("30"));
        // The form meanwhile on other inputs: the row's λ and N come back.
        setForm(9, 300);
        auto* rows = child<QTableWidget>("ClassRows");
        rows->setFocus();
        // Row pupil − 1, because rows are zero-based: pupil 7 is row 6.
        rows->setCurrentCell(pupil - 1, 2);
        if (how == QLatin1String("enter")) {
            QTest::keyClick(rows, Qt::Key_Return);
        } else {
            // The cell is scrolled into view first so its rectangle lies on the viewport; pupil 12
            // of 30 may sit below the visible rows.
            rows->scrollToItem(rows->item(pupil - 1, 2));
            const QRect cell = rows->visualItemRect(rows->item(pupil - 1, 2));
            // A press, then the double click's event as the platform sends it.
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
            QMouseEvent dclick(QEvent::MouseButtonDblClick, QPointF(cell.center()),
                               rows->viewport()->mapToGlobal(QPointF(cell.center())),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(rows->viewport(), &dclick);
        }
    } else if (how == QLatin1String("number")) {
        // The code is typed in lower case, yet the seed below is PupilSeed of "ABC", so the typed
        // code is parsed before the pupil's seed is made.
        drawClass(QStringLiteral("abc"), QStringLiteral("30"), QString::number(pupil));
        // No class is drawn for a pupil.
        QCOMPARE(child<QTableWidget>("ClassRows")->rowCount(), 0);
    } else {
        // The form is set to 9 and 300 so the link's λ 4 and N 20 must override it.
        setForm(9, 300);
        form_->applyLinkView(present::ReadRunLink(PairsOf(how)));
    }
    QVERIFY(QTest::qWaitFor([this] { return !form_->isBusy(); }, 60000));

    // The form runs the pupil's run: λ, N and their seed, as the command
    // line's pupil does.
    const std::uint32_t seed = PupilSeed("ABC", pupil);
    QCOMPARE(child<QSpinBox>("SpinEdit2")->value(), 4);
    QCOMPARE(child<QSpinBox>("SpinEdit1")->value(), 20);
    QCOMPARE(child<QLineEdit>("SeedInput")->text(), QString::number(seed));
    QCOMPARE(TheRunData().Summary.Seed, seed);
    QCOMPARE(TheRunData().Summary.N, 20);
    QCOMPARE(TheRunData().Summary.Lambda, 4);
    // Only the row paths drew a class, so only they have a row total to match.
    if (fromRow)
        QCOMPARE(RunTotal(), panel()->shown().rows[static_cast<std::size_t>(pupil - 1)].total);
    // The caption names the pupil and the means line gives their interval.
    QCOMPARE(line("ClassCaption"), QString::fromStdString(present::PupilCaption("ABC", pupil)));
    QCOMPARE(line("ClassMeansLine"),
             QString::fromStdString(present::PupilIntervalLine(RunTotal(), 20, NumberStyleOf())));

    // Another run ends the pupil's lines.
    child<QLineEdit>("SeedInput")->setText(QStringLiteral("1"));
    child<QPushButton>("Button1Depart")->click();
    QVERIFY(QTest::qWaitFor([this] { return !form_->isBusy(); }, 60000));
    QCOMPARE(line("ClassCaption"),
             QString::fromStdString(fromRow ? panel()->shown().caption : std::string()));
}

// A class of 8 is drawn and kept. The data dialog then loads data set 1 with an empty input, and
// IsLoaded must hold on the summary.
void ClassViewTest::loadedDataHasNoClass() {
    setForm(4, 20);
    QVERIFY(pickMenuEntry());
    drawClass(QStringLiteral("ABC"), QStringLiteral("8"));
    const present::ClassView before = panel()->shown();

    child<QPushButton>("DataButton")->click();
    auto* dialog = form_->findChild<DataDialog*>(QStringLiteral("DataView"));
    QVERIFY(dialog);
    Child<QPlainTextEdit>(dialog, QStringLiteral("DataInput"))->setPlainText(QString());
    Child<QComboBox>(dialog, QStringLiteral("DataSet"))->setCurrentIndex(1);
    Child<QPushButton>(dialog, QStringLiteral("DataApply"))->click();
    QVERIFY(IsLoaded(TheRunData().Summary));

    // With loaded data a class draw is refused with kNoClassForData, and the class drawn before
    // stays unchanged on screen.
    drawClass(QStringLiteral("XYZ"), QStringLiteral("9"));
    QCOMPARE(line("ClassError"), UiText(present::kNoClassForData));
    compareWithLayer(before);
}

void ClassViewTest::escapeClosesOnlyTheView() {
    QVERIFY(pickMenuEntry());
    ClassPanel* view = panel();
    // The view must be the active window so the typed keys and Escape reach its box.
    QVERIFY(QTest::qWaitForWindowActive(view));
    auto* box = child<QLineEdit>(present::kClassCodeName);
    QVERIFY(FocusAndEmpty(box));
    QTest::keyClicks(box, QStringLiteral("CM2A"));
    QTest::keyClick(box, Qt::Key_Escape);
    // Escape in the code box hides only the panel; the main window stays visible.
    QVERIFY(!view->isVisible());
    QVERIFY(form_->isVisible());
    // The focus back on Chart1, whose menu opened it; what was typed stays.
    QTRY_VERIFY(child<QCustomPlot>("Chart1")->hasFocus());
    QCOMPARE(box->text(), QStringLiteral("CM2A"));
    // Reopening shows the same panel object, since view is still valid and visible, and the typed
    // text is still in the box.
    QVERIFY(pickMenuEntry());
    QVERIFY(view->isVisible());
    QCOMPARE(box->text(), QStringLiteral("CM2A"));
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(ClassViewTest)
#include "class_view_test.moc"
