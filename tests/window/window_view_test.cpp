// SPDX-License-Identifier: GPL-3.0-or-later
// The window beyond its design size and the ways of looking at its charts:
// charts that grow with the window, zoom, pan and reset, tooltips, the image
// copied to the clipboard, and the names a screen reader reads.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <qcustomplot.h>

#include "core/run_data.h"
#include "window/main_window.h"
#include "window/number_format.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

class WindowViewTest : public WindowTest {
    Q_OBJECT

private slots:
    void chartsFollowTheWindow_data();
    void chartsFollowTheWindow();
    void zoomPanAndReset_data();
    void zoomPanAndReset();
    void tooltips_data();
    void tooltips();
    void copyImage_data();
    void copyImage();
    void menuLeavesARunGoing();
    void accessibleNames_data();
    void accessibleNames();

private:
    QCustomPlot* chart(const QString& name) const { return Child<QCustomPlot>(form_, name); }
    void run(int lambda, int n, bool plot);
};

void WindowViewTest::run(int lambda, int n, bool plot) {
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit1"))->setValue(n);
    Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))->setItemIndex(plot ? 0 : 1);
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
}

void WindowViewTest::chartsFollowTheWindow_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("values");
    QTest::addColumn<QRect>("tally");

    // Away from the design size the charts share the width from x = -8 to the
    // right edge as 305 to 352, overlapping by one pixel, and both reach the
    // bottom edge.
    QTest::newRow("design size") << QSize(812, 612) << QRect(-8, 101, 305, 337)
                                 << QRect(296, 101, 352, 335);
    QTest::newRow("1600 x 1000") << QSize(1600, 1000) << QRect(-8, 101, 747, 899)
                                 << QRect(738, 101, 862, 899);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QRect(-8, 101, 896, 979)
                                 << QRect(887, 101, 1033, 979);
    QTest::newRow("one pixel beyond the design size")
        << QSize(813, 613) << QRect(-8, 101, 382, 512) << QRect(373, 101, 440, 512);
    QTest::newRow("one pixel taller than the design")
        << QSize(812, 613) << QRect(-8, 101, 381, 512) << QRect(372, 101, 440, 512);
    QTest::newRow("wider only") << QSize(1600, 500) << QRect(-8, 101, 747, 399)
                                << QRect(738, 101, 862, 399);
    QTest::newRow("taller only") << QSize(812, 1000) << QRect(-8, 101, 381, 899)
                                 << QRect(372, 101, 440, 899);
    QTest::newRow("lower: the charts shrink")
        << QSize(812, 420) << QRect(-8, 101, 381, 319) << QRect(372, 101, 440, 319);
}

void WindowViewTest::chartsFollowTheWindow() {
    QFETCH(QSize, client);
    QFETCH(QRect, values);
    QFETCH(QRect, tally);

    QWidget* chart1 = chart(QStringLiteral("Chart1"));
    QWidget* chart2 = chart(QStringLiteral("Chart2"));
    // Every other part of the window, where it sits at the design size.
    QList<QPair<QWidget*, QRect>> controls;
    for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != chart1 && w != chart2) controls.append({w, w->geometry()});
    QVERIFY(controls.size() >= 30);

    run(49, 1000, true);
    form_->resize(client);
    QTRY_COMPARE(form_->size(), client);
    QCOMPARE(chart1->geometry(), values);
    QCOMPARE(chart2->geometry(), tally);
    for (const auto& [w, place] : controls)
        QVERIFY2(w->geometry() == place, qPrintable(w->objectName()));
    // The binomial's box and label open its row under Chart2's title, above the plot.
    for (const char* name : {"BinomialN", "LabelBinomialN"}) {
        const auto* w = chart2->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(w && w->isVisible(), name);
        QVERIFY2(
            w->geometry().bottom() < static_cast<QCustomPlot*>(chart2)->axisRect()->rect().top(),
            name);
    }

    // Back at the design size, the designed places again.
    form_->resize(TForm1::kDesignSize);
    QTRY_COMPARE(form_->size(), TForm1::kDesignSize);
    QCOMPARE(chart1->geometry(), QRect(-8, 101, 305, 337));
    QCOMPARE(chart2->geometry(), QRect(296, 101, 352, 335));
    for (const auto& [w, place] : controls)
        QVERIFY2(w->parentWidget() == form_ && w->geometry() == place, qPrintable(w->objectName()));
}

void WindowViewTest::zoomPanAndReset_data() {
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<QString>("gesture");

    for (const char* name : {"Chart1", "Chart2"})
        for (const char* gesture : {"wheel in", "wheel out", "drag"})
            QTest::addRow("%s, %s", name, gesture)
                << QString::fromLatin1(name) << QString::fromLatin1(gesture);
}

void WindowViewTest::zoomPanAndReset() {
    QFETCH(QString, chartName);
    QFETCH(QString, gesture);

    run(49, 1000, true);
    QCustomPlot* c = chart(chartName);
    c->replot();
    const QCPRange x0 = c->xAxis->range();
    const QCPRange y0 = c->yAxis->range();
    const QPoint centre = c->axisRect()->rect().center();

    if (gesture.startsWith(QStringLiteral("wheel"))) {
        const int steps = gesture == QStringLiteral("wheel in") ? 1 : -1;
        QWheelEvent wheel(QPointF(centre), QPointF(c->mapToGlobal(centre)), QPoint(),
                          QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(c, &wheel);
        // Both axes zoom, in or out, about the pointer (Chart2's counts
        // about 0, where they stand).
        const double xScale = c->xAxis->range().size() / x0.size();
        const double yScale = c->yAxis->range().size() / y0.size();
        QVERIFY2(steps > 0 ? xScale < 0.95 : xScale > 1.05, qPrintable(QString::number(xScale)));
        QVERIFY2(steps > 0 ? yScale < 0.95 : yScale > 1.05, qPrintable(QString::number(yScale)));
    } else {
        const QPoint to = centre + QPoint(40, 30);
        QTest::mousePress(c, Qt::LeftButton, {}, centre);
        QTest::mouseMove(c, to);
        QTest::mouseRelease(c, Qt::LeftButton, {}, to);
        // Dragged right and down: the view moves to smaller keys and, on
        // Chart1, larger values, at the same scale; Chart2's counts stay on 0.
        QCOMPARE(c->xAxis->range().size(), x0.size());
        QCOMPARE(c->yAxis->range().size(), y0.size());
        QVERIFY(c->xAxis->range().lower < x0.lower);
        if (chartName == QStringLiteral("Chart2"))
            QCOMPARE(c->yAxis->range().lower, 0.0);
        else
            QVERIFY(c->yAxis->range().lower > y0.lower);
    }
    c->replot();

    QTest::mouseDClick(c, Qt::LeftButton, {}, centre);
    QCOMPARE(c->xAxis->range().lower, x0.lower);
    QCOMPARE(c->xAxis->range().upper, x0.upper);
    QCOMPARE(c->yAxis->range().lower, y0.lower);
    QCOMPARE(c->yAxis->range().upper, y0.upper);
    if (chartName == QStringLiteral("Chart2")) QCOMPARE(c->yAxis->range().lower, 0.0);
}

void WindowViewTest::tooltips_data() {
    QTest::addColumn<QString>("chartName");
    QTest::addColumn<bool>("plotted");
    QTest::addColumn<QString>("where");  // "low", "middle", "high", "beyond" or "title"
    QTest::addColumn<bool>("french");
    QTest::addColumn<bool>("shown");

    QTest::newRow("Chart2, inside the plot window")
        << "Chart2" << true << "middle" << false << true;
    QTest::newRow("Chart2, French figures") << "Chart2" << true << "middle" << true << true;
    QTest::newRow("Chart2, first value of the window")
        << "Chart2" << true << "low" << false << true;
    QTest::newRow("Chart2, last value of the window")
        << "Chart2" << true << "high" << false << true;
    QTest::newRow("Chart2, beyond the window") << "Chart2" << true << "beyond" << false << false;
    QTest::newRow("Chart2, over the title") << "Chart2" << true << "title" << false << false;
    QTest::newRow("Chart2, empty after a run without plot")
        << "Chart2" << false << "middle" << false << false;
    QTest::newRow("Chart1, a rank inside the run") << "Chart1" << true << "middle" << false << true;
    QTest::newRow("Chart1, first rank") << "Chart1" << true << "low" << false << true;
    QTest::newRow("Chart1, last rank") << "Chart1" << true << "high" << false << true;
    QTest::newRow("Chart1, beyond the last rank") << "Chart1" << true << "beyond" << false << false;
    QTest::newRow("Chart1, empty after a run without plot")
        << "Chart1" << false << "middle" << false << false;
}

void WindowViewTest::tooltips() {
    QFETCH(QString, chartName);
    QFETCH(bool, plotted);
    QFETCH(QString, where);
    QFETCH(bool, french);
    QFETCH(bool, shown);

    if (french) QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // A run with points in Chart2 from a plot before it, so that an empty
    // chart is one that was cleared.
    run(49, 1000, true);
    run(49, 1000, plotted);
    const RunData& data = TheRunData();
    const RunSummary& s = data.Summary;
    QVERIFY(s.PlotLow < s.PlotHigh);

    // The whole numbers the chart speaks of, and the one to point at. The
    // axis is set so that one number spans several pixels, and the pointer
    // is a quarter of a number off it: the tip names the nearest one.
    const bool values = chartName == QStringLiteral("Chart1");
    const int first = values ? 1 : s.PlotLow;
    const int last = values ? s.N : s.PlotHigh;
    const int target = where == QStringLiteral("low")      ? first
                       : where == QStringLiteral("high")   ? last
                       : where == QStringLiteral("beyond") ? last + 2
                       : values                            ? 312
                                                           : (first + last) / 2;
    const double offset = target == last ? 0.25 : values ? 0.3 : -0.3;
    QCustomPlot* c = chart(chartName);
    c->xAxis->setRange(target - 10, target + 10);
    c->replot();
    const QRect area = c->axisRect()->rect();
    const QPoint pos(qRound(c->xAxis->coordToPixel(target + offset)),
                     where == QStringLiteral("title") ? area.top() - 5 : area.center().y());
    QVERIFY(c->rect().contains(pos));

    QHelpEvent help(QEvent::ToolTip, pos, c->mapToGlobal(pos));
    QApplication::sendEvent(c, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    if (!shown) {
        QVERIFY2(tip.isEmpty(), qPrintable(tip));
        return;
    }

    // The numbers of the tip are those the chart shows at that place.
    QString expected;
    if (values) {
        const QPointF point = PointsOf(Series(form_, 1)).at(target - 1);
        QCOMPARE(point.x(), double(target));
        QCOMPARE(point.y(), double(data.SampleList[target]));
        expected = QStringLiteral("tirage %1\nvaleur %2").arg(target).arg(point.y());
    } else {
        // Lambda 49: bars, then Poisson and normal counts as points, read out
        // to four significant digits.
        const int at = target - s.PlotLow;
        const double tally = PointsOf(Series(form_, 2)).at(at).y();
        const double poisson = PointsOf(Series(form_, 5)).at(at).y();
        const double gauss = PointsOf(Series(form_, 6)).at(at).y();
        QCOMPARE(tally, double(data.Histogram[target]));
        expected = QStringLiteral("valeur %1\ntirages : %2\nPoisson : %3\nGauss : %4")
                       .arg(target)
                       .arg(tally)
                       .arg(SignificantText(poisson, 4), SignificantText(gauss, 4));
        if (french) QVERIFY2(expected.contains(QLatin1Char(',')), qPrintable(expected));
    }
    QCOMPARE(tip, expected);
}

void WindowViewTest::copyImage_data() {
    QTest::addColumn<QString>("chartName");
    QTest::newRow("Chart1") << "Chart1";
    QTest::newRow("Chart2") << "Chart2";
}

void WindowViewTest::copyImage() {
    QFETCH(QString, chartName);

    run(49, 1000, true);
    form_->resize(1600, 1000);
    QTRY_COMPARE(form_->size(), QSize(1600, 1000));
    QCustomPlot* c = chart(chartName);
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    QVERIFY(clipboard->image().isNull());

    // A right click brings the chart's menu, with its three actions, and
    // after a separator on the tally chart the table and the urn, on the
    // values chart the process and the class.
    const QPoint at = c->axisRect()->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, c->mapToGlobal(at));
    QApplication::sendEvent(c, &click);
    QMenu* menu = c->findChild<QMenu*>();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    const bool tally = c->objectName() == QLatin1String("Chart2");
    QCOMPARE(actions.size(), 6);
    QVERIFY(actions[3]->isSeparator());
    QCOMPARE(actions[4]->text(), tally ? QStringLiteral("Tableau…") : QStringLiteral("Processus…"));
    QCOMPARE(actions[5]->text(), tally ? QStringLiteral("Urne…") : QStringLiteral("Classe…"));
    QCOMPARE(actions[0]->text(), QStringLiteral("Copier l'image"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Copier les données"));
    QCOMPARE(actions[2]->text(), QStringLiteral("Enregistrer l'image…"));
    actions[0]->trigger();
    menu->close();

    const QImage image = clipboard->image();
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), c->size() * c->devicePixelRatio());
    // The picture holds the plotted run: the red of the points and bars.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() < 60 && colour.blue() < 60) ++red;
        }
    QVERIFY2(red > 100, qPrintable(QString::number(red)));
}

void WindowViewTest::menuLeavesARunGoing() {
    run(49, 1000, true);
    QCustomPlot* c = chart(QStringLiteral("Chart2"));
    QMenu* menu = c->findChild<QMenu*>();
    QVERIFY(menu);

    // The menu opens at the first yield of a run. A menu with a loop of its
    // own would hold the run there until it closes, which the second timer
    // does after a while.
    // The closing timer lives in this frame, so that it cannot fire into a
    // later test once this one has returned.
    bool closedByTimer = false;
    QTimer closer;
    closer.setSingleShot(true);
    connect(&closer, &QTimer::timeout, this, [&] {
        closedByTimer = menu->isVisible();
        menu->close();
    });
    QTimer::singleShot(0, this, [&] {
        closer.start(3000);
        const QPoint at = c->axisRect()->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, c->mapToGlobal(at));
        QApplication::sendEvent(c, &click);
    });
    run(49, 2000, true);

    QVERIFY(!closedByTimer);
    QVERIFY(menu->isVisible());
    QCOMPARE(TheRunData().Summary.N, 2000);
    QCOMPARE(PointsOf(Series(form_, 1)).size(), 2000);
    menu->close();
}

void WindowViewTest::accessibleNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spoken");

    const auto row = [](const char* name, const char* spoken) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(spoken);
    };
    row("Edit1", "nb d'échantillons tracés");
    row("Edit2", "moyenne experimentale");
    row("Edit3", "Durée s");
    row("Edit4", "ect exp");
    row("Edit5", "ect th");
    row("Edit6", "Min");
    row("Edit7", "Max");
    row("Edit8", "Largeur/8*ect");
    row("Edit9", "Bornes du générateur de nb aléa.. (mini)");
    row("Edit10", "Bornes du générateur de nb aléa.. (maxi)");
    row("Edit11", "Bornes autorisées du tracé (maxi)");
    row("Edit12", "Bornes autorisées du tracé (mini)");
    row("Edit13", "% de la population tracé");
    row("Edit14", "Durée du tracé");
    row("SpinEdit1", "nb de points demandés");
    row("SpinEdit2", "Moyenne");
    row("Chart1", "Liste des valeurs");
    row("Chart2", "Diagramme en batons des valeurs obtenues par le tirage aléatoire");
}

void WindowViewTest::accessibleNames() {
    QFETCH(QString, name);
    QFETCH(QString, spoken);

    QWidget* w = Child<QWidget>(form_, name);
    QVERIFY(w);
    // What a screen reader is given for the widget.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), spoken);
}

QTEST_MAIN(WindowViewTest)
#include "window_view_test.moc"
