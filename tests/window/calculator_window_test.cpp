// SPDX-License-Identifier: GPL-3.0-or-later
// The probability calculator on the tally chart and the table behind the fit
// line, in the window: the controls at their places, the lines that the
// presentation layer writes, the Shift+drag that chooses a range without
// breaking the pan, the table's sums, sorting and copy, and the urn.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <qcustomplot.h>

#include "core/poisson_fit.h"
#include "core/run_data.h"
#include "core/urn_sampler.h"
#include "present/binomial.h"
#include "present/calculator.h"
#include "present/data_input.h"
#include "present/fit_table.h"
#include "present/form.h"
#include "present/urn_view.h"
#include "window/calculator.h"
#include "window/charts.h"
#include "window/data_dialog.h"
#include "window/fit_table_window.h"
#include "window/form_description.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window/radio_group.h"
#include "window/ui_text.h"
#include "window/urn_window.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

class CalculatorWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void controlsAtTheirPlaces();
    void rangeLineAndItsClearing();
    void escapeKeepsTheRange();
    void boundsOutsideThePlotWindowStayAsTyped();
    void shiftDragChoosesTheRangeAndPlainDragStillPans();
    void quantileLine_data();
    void quantileLine();
    void tableAddsUpSortsAndCopies();
    void urnShowsTheRunsSlotsAndClosesOnEscape();
    void loadedDataHasItsBinomialAndNoUrn();

private:
    void run(int lambda, int n, bool plot = true);
    QCustomPlot* chart2() const { return Child<QCustomPlot>(form_, QStringLiteral("Chart2")); }
    BoundBox* bound(const char* name) const { return Child<BoundBox>(form_, QLatin1String(name)); }
    QString line(const char* name) const { return ChartLineText(*chart2(), QLatin1String(name)); }
    void mouse(QEvent::Type type, double key, Qt::KeyboardModifiers modifiers);
};

void CalculatorWindowTest::run(int lambda, int n, bool plot) {
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit1"))->setValue(n);
    Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))->setItemIndex(plot ? 0 : 1);
    Child<QLineEdit>(form_, QStringLiteral("SeedInput"))->setText(QStringLiteral("123456789"));
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
}

// A mouse event at a key of the tally chart, in the middle of its plot area's height.
void CalculatorWindowTest::mouse(QEvent::Type type, double key, Qt::KeyboardModifiers modifiers) {
    QCustomPlot* chart = chart2();
    const QPointF at(chart->xAxis->coordToPixel(key), chart->axisRect()->rect().center().y());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, chart->mapToGlobal(at), button, held, modifiers);
    QApplication::sendEvent(chart, &event);
}

void CalculatorWindowTest::controlsAtTheirPlaces() {
    for (const present::form::CalculatorPlace& c : present::form::kCalculator) {
        auto* control = Child<QWidget>(form_, QLatin1String(c.place.name));
        auto* label = Child<QLabel>(form_, QLatin1String(c.label.name));
        QVERIFY2(control && label, c.place.name);
        QCOMPARE(control->geometry(), form::RectOf(c.place));
        QCOMPARE(label->text(), QString::fromUtf8(c.label.text));
        QCOMPARE(control->accessibleName(), label->text());
        QCOMPARE(control->toolTip(), QString::fromUtf8(c.tip));
        QCOMPARE(label->buddy(), control);
        // The label stands whole left of its box, and both above the charts.
        QVERIFY2(label->geometry().right() < control->geometry().left(), c.label.name);
        QVERIFY(control->geometry().bottom() < form::kChart2.top);
        QVERIFY(label->geometry().bottom() < form::kChart2.top);
    }
    // The binomial's box opens its view's row under Chart2's title, whole
    // inside the chart, its label left of it.
    {
        const present::form::RowControl& c = present::form::kBinomialN;
        auto* chart = Child<QCustomPlot>(form_, QStringLiteral("Chart2"));
        auto* box = Child<QLineEdit>(form_, QLatin1String(c.name));
        auto* label = Child<QLabel>(form_, QLatin1String(c.labelName));
        QVERIFY(chart && box && label);
        QCOMPARE(box->parentWidget(), chart);
        QCOMPARE(box->accessibleName(), label->text());
        QCOMPARE(label->buddy(), box);
        QVERIFY(label->geometry().right() < box->geometry().left());
        QVERIFY(chart->rect().contains(box->geometry()));
        QVERIFY(chart->rect().contains(label->geometry()));
        QVERIFY(box->text().isEmpty());
    }
    // Tab goes on from the shown seed to the calculator, in reading order.
    const QStringList expected = {QStringLiteral("SeedShown"), QStringLiteral("RangeFrom"),
                                  QStringLiteral("RangeTo"), QStringLiteral("QuantileInput"),
                                  QStringLiteral("BinomialN")};
    QStringList order;
    QWidget* start = Child<QWidget>(form_, QStringLiteral("SeedShown"));
    QWidget* w = start;
    do {
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != start);
    QCOMPARE(order, expected);

    // No run yet: no plot window for the bounds, no line.
    QVERIFY(!bound("RangeFrom")->isEnabled());
    QVERIFY(!bound("RangeTo")->isEnabled());
    QVERIFY(Child<QLineEdit>(form_, QStringLiteral("QuantileInput"))->isEnabled());
    QVERIFY(line("RangeLine").isEmpty());
}

void CalculatorWindowTest::rangeLineAndItsClearing() {
    run(49, 1000);
    BoundBox* from = bound("RangeFrom");
    BoundBox* to = bound("RangeTo");
    QVERIFY(from->isEnabled());
    // Every value a run can hold, below them the empty bound.
    QCOMPARE(from->minimum(), present::kBoundValues.minimum - 1);
    QCOMPARE(from->maximum(), present::kBoundValues.maximum);
    QVERIFY(!from->bound() && from->text().isEmpty());

    // Typed as a user types them.
    QVERIFY(FocusAndEmpty(from));
    QTest::keyClicks(from, QStringLiteral("42"));
    QVERIFY(line("RangeLine").isEmpty());  // one bound is no range
    QVERIFY(FocusAndEmpty(to));
    QTest::keyClicks(to, QStringLiteral("56"));
    const QString expected = QString::fromStdString(
        present::RangeLine(present::RangeOf(TheRunData(), 42, 56), NumberStyleOf()));
    QCOMPARE(line("RangeLine"), expected);
    const QString mark = QLocale().decimalPoint();
    QVERIFY(expected.startsWith(QStringLiteral("P(42 ≤ X ≤ 56) : loi 0") + mark +
                                QStringLiteral("7165 (attendu 716") + mark +
                                QStringLiteral("5) ; tirage ")));
    auto* shade = Child<QCPItemRect>(chart2(), QStringLiteral("RangeShade"));
    QVERIFY(shade && shade->visible());
    QCOMPARE(shade->topLeft->coords().x(), 41.5);
    QCOMPARE(shade->bottomRight->coords().x(), 56.5);
    // Under the fit line, drawn on the picture.
    chart2()->replot(QCustomPlot::rpImmediateRefresh);
    auto* fit = Child<QCPTextElement>(chart2(), QStringLiteral("FitLine"));
    auto* range = Child<QCPTextElement>(chart2(), QStringLiteral("RangeLine"));
    QVERIFY(fit && range);
    QVERIFY(range->outerRect().top() >= fit->outerRect().bottom());

    // Emptying a bound takes the range away.
    QVERIFY(FocusAndEmpty(from));
    QVERIFY(line("RangeLine").isEmpty());
    QVERIFY(!shade->visible());
    QTest::keyClick(to, Qt::Key_Tab);
    QVERIFY(!from->bound());

    // A new run clears the lines until it is plotted.
    from->setValue(42);
    to->setValue(56);
    run(49, 1000, false);
    QVERIFY(line("RangeLine").isEmpty());
    QVERIFY(!from->isEnabled());
}

// Escape closes what it is pressed in (a chart's cursor, the help panel)
// and never erases a typed range, wherever the focus is.
void CalculatorWindowTest::escapeKeepsTheRange() {
    run(49, 1000);
    BoundBox* from = bound("RangeFrom");
    BoundBox* to = bound("RangeTo");
    from->setBound(42);
    to->setBound(56);
    const QString ranged = line("RangeLine");
    QVERIFY(ranged.startsWith(QStringLiteral("P(42 ≤ X ≤ 56)")));
    auto* shade = Child<QCPItemRect>(chart2(), QStringLiteral("RangeShade"));
    const auto kept = [&](const char* where) {
        QVERIFY2(from->bound() == std::optional<int>(42) && to->bound() == std::optional<int>(56),
                 where);
        QVERIFY2(line("RangeLine") == ranged, where);
        QVERIFY2(shade->visible(), where);
    };
    for (const char* name : {"SeedInput", "RangeFrom", "RangeTo", "QuantileInput", "Edit2"}) {
        auto* w = Child<QWidget>(form_, QLatin1String(name));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        kept(name);
    }
    // On Chart2 the first Escape takes its cursor away, the next does nothing.
    QCustomPlot* chart = chart2();
    chart->setFocus();
    QTRY_VERIFY(chart->hasFocus());
    QTest::keyClick(chart, Qt::Key_Home);
    auto* cursor = chart->findChild<QCPItemStraightLine*>(QStringLiteral("Cursor"));
    QVERIFY(cursor && cursor->visible());
    QTest::keyClick(chart, Qt::Key_Escape);
    QVERIFY(!cursor->visible());
    kept("Chart2's cursor");
    QTest::keyClick(chart, Qt::Key_Escape);
    kept("Chart2");
    // The help panel closes on Escape; the range stays.
    Child<QPushButton>(form_, QStringLiteral("HelpButton"))->click();
    auto* panel = form_->findChild<QWidget*>(QStringLiteral("HelpView"));
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QTRY_VERIFY(QApplication::focusWidget() && panel->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!panel->isVisible());
    kept("the help panel");
}

// A new plot window neither moves nor empties a typed bound: with "de" 2
// and "à" 6, the horse kicks (plotted from 0 to 5) keep both, and the line
// gives the whole range's figures, saying that part of it is not plotted;
// the shade covers the part shown. A run far from the range keeps it too.
void CalculatorWindowTest::boundsOutsideThePlotWindowStayAsTyped() {
    run(49, 1000);
    BoundBox* from = bound("RangeFrom");
    BoundBox* to = bound("RangeTo");
    QVERIFY(FocusAndEmpty(from));
    QTest::keyClicks(from, QStringLiteral("2"));
    QVERIFY(FocusAndEmpty(to));
    QTest::keyClicks(to, QStringLiteral("6"));
    QTest::keyClick(to, Qt::Key_Tab);
    QCOMPARE(to->bound(), std::optional<int>(6));

    Child<QPushButton>(form_, QStringLiteral("DataButton"))->click();
    auto* dialog = form_->findChild<QDialog*>(QStringLiteral("DataView"));
    QVERIFY(dialog);
    auto* sets = Child<QComboBox>(dialog, QStringLiteral("DataSet"));
    const int kicks = sets->findText(UiText(present::ClassicSetById("chevaux")->title));
    QVERIFY(kicks > 0);
    sets->setCurrentIndex(kicks);
    Child<QPushButton>(dialog, QStringLiteral("DataApply"))->click();
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(TheRunData().Summary.PlotHigh, 5);

    QCOMPARE(from->bound(), std::optional<int>(2));
    QCOMPARE(to->bound(), std::optional<int>(6));
    QCOMPARE(to->text(), QStringLiteral("6"));
    const QString shown = line("RangeLine");
    QCOMPARE(shown, QString::fromStdString(
                        present::RangeLine(present::RangeOf(TheRunData(), 2, 6), NumberStyleOf())));
    QVERIFY2(shown.startsWith(QStringLiteral("P(2 ≤ X ≤ 6) : ")), qPrintable(shown));
    QVERIFY2(
        shown.endsWith(QStringLiteral(" (0 à 5)")) || shown.endsWith(QStringLiteral(" (0 to 5)")),
        qPrintable(shown));
    QVERIFY(!shown.contains(QStringLiteral("nan")));
    auto* shade = Child<QCPItemRect>(chart2(), QStringLiteral("RangeShade"));
    QVERIFY(shade->visible());
    QCOMPARE(shade->topLeft->coords().x(), 1.5);
    QCOMPARE(shade->bottomRight->coords().x(), 5.5);

    // A run whose plot window lies far above the range: kept, unshaded.
    run(5000, 1000);
    QCOMPARE(from->bound(), std::optional<int>(2));
    QCOMPARE(to->bound(), std::optional<int>(6));
    QVERIFY(line("RangeLine").startsWith(QStringLiteral("P(2 ≤ X ≤ 6) : ")));
    QVERIFY(!shade->visible());
}

void CalculatorWindowTest::shiftDragChoosesTheRangeAndPlainDragStillPans() {
    run(49, 1000);
    QCustomPlot* chart = chart2();
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QCPRange before = chart->xAxis->range();

    mouse(QEvent::MouseButtonPress, 41.8, Qt::ShiftModifier);
    mouse(QEvent::MouseMove, 50.2, Qt::ShiftModifier);
    QCOMPARE(bound("RangeTo")->bound(), std::optional<int>(50));  // follows the pointer
    mouse(QEvent::MouseMove, 56.3, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, 56.3, Qt::ShiftModifier);
    QCOMPARE(bound("RangeFrom")->bound(), std::optional<int>(42));
    QCOMPARE(bound("RangeTo")->bound(), std::optional<int>(56));
    QCOMPARE(chart->xAxis->range(), before);
    QVERIFY(line("RangeLine").startsWith(QStringLiteral("P(42 ≤ X ≤ 56)")));

    // Leftwards, and beyond the plot window: cut to it.
    mouse(QEvent::MouseButtonPress, 60.4, Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, 1e6, Qt::ShiftModifier);
    QCOMPARE(bound("RangeFrom")->bound(), std::optional<int>(60));
    QCOMPARE(bound("RangeTo")->bound(), std::optional<int>(TheRunData().Summary.PlotHigh));

    // Without Shift the drag pans, as before, and leaves the range alone.
    mouse(QEvent::MouseButtonPress, 40, Qt::NoModifier);
    mouse(QEvent::MouseMove, 45, Qt::NoModifier);
    mouse(QEvent::MouseButtonRelease, 45, Qt::NoModifier);
    QVERIFY(chart->xAxis->range().lower < before.lower - 2);
    QCOMPARE(bound("RangeFrom")->bound(), std::optional<int>(60));
}

void CalculatorWindowTest::quantileLine_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    const QString mark = QLocale().decimalPoint();
    QTest::newRow("0.95") << QStringLiteral("0") + mark + QStringLiteral("95") << true;
    QTest::newRow("close to 0") << QStringLiteral("1e-9") << true;
    QTest::newRow("close to 1") << QStringLiteral("0") + mark + QStringLiteral("999999") << true;
    QTest::newRow("the other mark")
        << QStringLiteral("0") + (mark == "," ? "." : ",") + QStringLiteral("5") << true;
    QTest::newRow("letters") << QStringLiteral("abc") << false;
    QTest::newRow("1") << QStringLiteral("1") << false;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("nan") << QStringLiteral("nan") << false;
    QTest::newRow("empty") << QString() << true;
}

void CalculatorWindowTest::quantileLine() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    auto* box = Child<QLineEdit>(form_, QStringLiteral("QuantileInput"));
    QVERIFY(FocusAndEmpty(box));
    QTest::keyClicks(box, typed);
    QVERIFY(line("QuantileLine").isEmpty());  // no run plotted yet
    run(49, 1000);
    const present::NumberStyle style = NumberStyleOf();
    const QString shown = line("QuantileLine");
    QCOMPARE(shown, QString::fromStdString(
                        present::QuantileLine(TheRunData(), typed.toStdString(), style)));
    QVERIFY(!shown.contains(QStringLiteral("nan")));
    if (!accepted) QCOMPARE(shown, QString::fromStdString(present::QuantileRefusal(style)));
    if (typed.isEmpty()) QVERIFY(shown.isEmpty());
    // The mark on Chart2 stands at the k the line names, and only then.
    auto* markLine = chart2()->findChild<QCPItemStraightLine*>(QStringLiteral("QuantileMark"));
    QVERIFY(markLine);
    const bool marked = accepted && !typed.isEmpty();
    QCOMPARE(markLine->visible(), marked);
    if (marked) {
        const auto k = present::QuantileMark(TheRunData(), typed.toStdString());
        QVERIFY(k);
        QCOMPARE(markLine->point1->coords().x(), double(*k));
        QCOMPARE(markLine->point2->coords().x(), double(*k));
        QVERIFY(shown.contains(QStringLiteral(" k = %1 ;").arg(*k)));
    }
    if (QTest::currentDataTag() == QByteArray("0.95")) {
        const QString mark = QLocale().decimalPoint();
        QVERIFY(shown.startsWith(QStringLiteral("quantile 0") + mark +
                                 QStringLiteral("95 : k = 61 ; P(X ≤ 61) : loi 0") + mark +
                                 QStringLiteral("9591 ; tirage ")));
    }
    // Shown with the range's line: the quantile's comes last.
    bound("RangeFrom")->setValue(42);
    bound("RangeTo")->setValue(56);
    if (!shown.isEmpty()) {
        chart2()->replot(QCustomPlot::rpImmediateRefresh);
        auto* range = Child<QCPTextElement>(chart2(), QStringLiteral("RangeLine"));
        auto* quantile = Child<QCPTextElement>(chart2(), QStringLiteral("QuantileLine"));
        QVERIFY(range && quantile);
        QVERIFY(quantile->outerRect().top() >= range->outerRect().bottom());
    }
}

void CalculatorWindowTest::tableAddsUpSortsAndCopies() {
    run(49, 1000);
    QCustomPlot* chart = chart2();
    auto* menu = chart->findChild<QMenu*>(QStringLiteral("ChartMenu"));
    auto* open = chart->findChild<QAction*>(QStringLiteral("OpenTable"));
    QVERIFY(menu && open);
    QCOMPARE(open->text(), QStringLiteral("Tableau…"));
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(open->isEnabled());
    open->trigger();
    auto* window = form_->findChild<FitTableWindow*>(QStringLiteral("TableView"));
    QVERIFY(window && window->isVisible());
    auto* classes = window->findChild<QTableWidget*>(QStringLiteral("FitClassTable"));
    auto* values = window->findChild<QTableWidget*>(QStringLiteral("FitValueTable"));
    QVERIFY(classes && values);
    // Above the table: it reads the run's mean, not lambda.
    auto* note = window->findChild<QLabel*>(QStringLiteral("FitTableNote"));
    QVERIFY(note && note->isVisible());
    QCOMPARE(note->text(), UiText(present::kFitTableNote));

    const RunData& data = TheRunData();
    const PoissonFit fit = FitPoisson(data.Histogram, data.Summary.N, data.Summary.Mean);
    QCOMPARE(classes->rowCount(), fit.Classes);
    QCOMPARE(values->rowCount(), data.Summary.PlotHigh - data.Summary.PlotLow + 1);
    const auto columnSum = [](const QTableWidget* table, int column) {
        double sum = 0;
        for (int r = 0; r < table->rowCount(); ++r) {
            bool ok = false;
            sum += ReadFigure(table->item(r, column)->text(), &ok);
            if (!ok) return -1.0;
        }
        return sum;
    };
    // Every value falls in one class; the window's rows hold the values plotted (Edit1).
    QCOMPARE(columnSum(classes, 1), 1000.0);
    bool ok = false;
    const double plotted =
        ReadFigure(Child<QLineEdit>(form_, QStringLiteral("Edit1"))->text(), &ok);
    QVERIFY(ok);
    QCOMPARE(columnSum(values, 1), plotted);

    // The contributions as copied make the chi-square that the fit line shows.
    const QString text = window->tableText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    double chi2 = 0;
    for (int i = 2; i < 2 + classes->rowCount(); ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        QCOMPARE(cells.size(), 4);
        chi2 += ReadFigure(cells[3], &ok);
        QVERIFY(ok);
    }
    const QString fitText = ChartLineText(*chart, QStringLiteral("FitLine"));
    QVERIFY2(fitText.contains(QStringLiteral("χ² = ") + SignificantText(chi2, 3) + " ;"),
             qPrintable(fitText));
    // Reals carry the locale's mark, and only it.
    const QChar other = QLocale().decimalPoint() == "," ? QLatin1Char('.') : QLatin1Char(',');
    for (int i = 2; i < 2 + classes->rowCount(); ++i) QVERIFY(!lines[i].contains(other));

    // Columns sort on their numbers, and the copy follows what is shown.
    QVERIFY(values->isSortingEnabled());
    values->sortItems(1, Qt::DescendingOrder);
    int most = 0;
    for (int k = data.Summary.PlotLow; k <= data.Summary.PlotHigh; ++k)
        most = std::max(most, data.Histogram[k]);
    QCOMPARE(values->item(0, 1)->text().toInt(), most);
    Child<QPushButton>(window, QStringLiteral("CopyTable"))->click();
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied, window->tableText());
    const QStringList copiedLines = copied.split(QLatin1Char('\n'));
    const int firstValueRow = 2 + classes->rowCount() + 1 + 1 + 2;
    QCOMPARE(copiedLines[firstValueRow].split(QLatin1Char('\t'))[0], values->item(0, 0)->text());

    // A run that is not plotted empties it.
    run(49, 1000, false);
    QCOMPARE(values->rowCount(), 0);
    QCOMPARE(classes->rowCount(), 0);
}

void CalculatorWindowTest::urnShowsTheRunsSlotsAndClosesOnEscape() {
    QCustomPlot* chart = chart2();
    auto* menu = chart->findChild<QMenu*>(QStringLiteral("ChartMenu"));
    auto* open = chart->findChild<QAction*>(QStringLiteral("OpenUrn"));
    QVERIFY(menu && open);
    QCOMPARE(open->text(), UiText(present::kOpenUrn.text));
    // No run, no urn; a run without its plot has one.
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(!open->isEnabled());
    run(1000, 1000, false);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(open->isEnabled());
    open->trigger();
    auto* window = form_->findChild<UrnWindow*>(QStringLiteral("UrnView"));
    QVERIFY(window && window->isVisible());
    auto* urnChart = Child<QCustomPlot>(window, QStringLiteral("UrnChart"));
    QVERIFY(!urnChart->accessibleName().isEmpty());
    QVERIFY(urnChart->accessibleDescription().contains(QStringLiteral("881")));
    QVERIFY(urnChart->focusPolicy() & Qt::TabFocus);

    // The bars are the urn's slots, value by value.
    const auto* bars = Child<QCPBars>(urnChart, QStringLiteral("UrnSlots"));
    auto urn = std::make_unique<Urn>();
    BuildUrn(1000, *urn);
    std::vector<int> counts(kUrnValueLast + 1, 0);
    for (int s = 1; s <= urn->m; ++s) ++counts[urn->slot[s]];
    QCOMPARE(bars->data()->size(), 1123 - 881 + 1);
    for (auto it = bars->data()->constBegin(); it != bars->data()->constEnd(); ++it)
        QCOMPARE(it->value, double(counts[static_cast<int>(it->key)]));
    QCOMPARE(Child<QCPGraph>(urnChart, QStringLiteral("UrnShares"))->data()->size(),
             bars->data()->size());

    // The figures say the run's redraws, as the layer writes them.
    const present::UrnView view = present::MakeUrnView(TheRunData().Summary);
    auto* figures = Child<QLabel>(window, QStringLiteral("UrnFigures"));
    QStringList lines;
    for (const std::string& line : view.figures) lines << QString::fromStdString(line);
    QCOMPARE(figures->text(), lines.join(QLatin1Char('\n')));
    QVERIFY(figures->text().contains(QString::number(TheRunData().Summary.UrnRedraws)));
    QCOMPARE(Child<QLabel>(window, QStringLiteral("UrnWhy"))->text(),
             QString::fromStdString(view.why));

    // The next run's urn replaces it; Échap closes the window.
    run(49, 1000, false);
    QVERIFY(Child<QLabel>(window, QStringLiteral("UrnCaption"))
                ->text()
                .startsWith(QStringLiteral("λ = 49 ;")));
    QCOMPARE(bars->data()->size(), 80 - 23 + 1);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* close = Child<QPushButton>(window, QStringLiteral("CloseUrn"));
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// Loaded data: the binomial's box overlays B(n, λ̂/n) and its line against
// P(λ̂); "Urne…" is greyed and its tip says why, as the layer writes it.
void CalculatorWindowTest::loadedDataHasItsBinomialAndNoUrn() {
    QCustomPlot* chart = chart2();
    auto* menu = chart->findChild<QMenu*>(QStringLiteral("ChartMenu"));
    auto* open = chart->findChild<QAction*>(QStringLiteral("OpenUrn"));
    QVERIFY(menu && open);
    run(4, 1000);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(open->isEnabled());
    QCOMPARE(open->toolTip(), QString::fromStdString(present::UrnMenuTip(TheRunData().Summary)));
    const QString runTip = open->toolTip();

    // The horse kicks, from "Données…".
    Child<QPushButton>(form_, QStringLiteral("DataButton"))->click();
    auto* dialog = form_->findChild<DataDialog*>(QStringLiteral("DataView"));
    QVERIFY(dialog);
    Child<QPlainTextEdit>(dialog, QStringLiteral("DataInput"))->setPlainText(QString());
    Child<QComboBox>(dialog, QStringLiteral("DataSet"))->setCurrentIndex(1);
    Child<QPushButton>(dialog, QStringLiteral("DataApply"))->click();
    QVERIFY(!form_->isBusy());
    QVERIFY(IsLoaded(TheRunData().Summary));

    auto* box = Child<QLineEdit>(form_, QStringLiteral("BinomialN"));
    box->setText(QStringLiteral("100"));
    const std::optional<present::BinomialOverlay> overlay =
        present::BinomialOverlayOf(TheRunData(), std::string_view("100"), NumberStyleOf());
    QVERIFY(overlay && !overlay->points.empty());
    QVERIFY(overlay->line.starts_with("B(100 ; 0"));
    QCOMPARE(line(present::kBinomialLine), QString::fromStdString(overlay->line));
    auto* series = Child<QCPGraph>(
        chart, QString::fromStdString(present::ObjectName(present::Series::Binomial)));
    QCOMPARE(series->data()->size(), static_cast<int>(overlay->points.size()));
    QCOMPARE(series->data()->constBegin()->value, overlay->points.front().y);
    // Below λ̂ = 0,61 the box is raised to 1 once left.
    box->setText(QStringLiteral("0"));
    QMetaObject::invokeMethod(box, "editingFinished");
    QCOMPARE(box->text(), QStringLiteral("1"));

    QMetaObject::invokeMethod(menu, "aboutToShow");
    QVERIFY(!open->isEnabled());
    QCOMPARE(open->toolTip(), QString::fromStdString(present::UrnMenuTip(TheRunData().Summary)));
    QVERIFY(open->toolTip() != runTip);
    QVERIFY(menu->toolTipsVisible());
    box->clear();
}

QTEST_MAIN(CalculatorWindowTest)
#include "calculator_window_test.moc"
