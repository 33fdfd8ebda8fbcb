// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the desktops that users have: dark colour themes, client
// areas from a small laptop to a 4K screen, and the keyboard and mouse habits
// of an ordinary form (Enter runs, scrolled boxes come back to their start,
// cut figures explain themselves).

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <qcustomplot.h>

#include "core/run_data.h"
#include "window/form_controls.h"
#include "window/main_window.h"
#include "window_test_support.h"

using namespace velmarine;
using namespace velmarine::testing;

namespace {

// What a dark desktop theme gives the application: light text on dark grey.
QPalette DarkPalette() {
    QPalette dark;
    const QColor lightText(0xe6, 0xe6, 0xe6);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::WindowText, lightText);
        dark.setColor(group, QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(group, QPalette::Text, lightText);
        dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::ButtonText, lightText);
        dark.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return dark;
}

// The colour a widget's text is drawn in and the colour right behind it. A
// label, a group box caption and a radio item are drawn straight on the
// window; boxes and buttons on their own face.
QPair<QColor, QColor> TextAndBackground(const QWidget* w) {
    const QPalette& p = w->palette();
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return {p.color(QPalette::Text), p.color(QPalette::Base)};
    if (qobject_cast<const QPushButton*>(w))
        return {p.color(QPalette::ButtonText), p.color(QPalette::Button)};
    return {p.color(QPalette::WindowText), w->window()->palette().color(QPalette::Window)};
}

}  // namespace

class WindowDesktopTest : public WindowTest {
    Q_OBJECT

public:
    WindowDesktopTest() : WindowTest(Opens::NoWindow) {}

private slots:
    void designedColours_data();
    void designedColours();
    void chartsFitTheClientArea_data();
    void chartsFitTheClientArea();
    void resultBoxesShowTheirStartAfterFocus();
    void cutFigureGetsATooltip();
    void enterInASpinBoxRuns_data();
    void enterInASpinBoxRuns();
    void radioIndicatorsWhole();
    void spinBoxesReadThroughTheirParser_data();
    void spinBoxesReadThroughTheirParser();

private:
    void makeForm();
    void run(int lambda, int n);
};

void WindowDesktopTest::makeForm() {
    form_ = new TForm1;
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void WindowDesktopTest::run(int lambda, int n) {
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit2"))->setValue(lambda);
    Child<QSpinBox>(form_, QStringLiteral("SpinEdit1"))->setValue(n);
    Child<QPushButton>(form_, QStringLiteral("Button1Depart"))->click();
}

void WindowDesktopTest::designedColours_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("name");

    // Every widget with a text of its own: labels, the group's caption and
    // its two items, the result boxes, the spin boxes and the buttons.
    QStringList names = {"RadioGroup1", "Button1Depart", "Button2Fin", "Button3Trace",
                         "SpinEdit1",   "SpinEdit2",     "radio 0",    "radio 1"};
    for (int n = 1; n <= 14; ++n) names << QStringLiteral("Edit%1").arg(n);
    for (const char* label :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label9", "Label10",
          "Largeur", "Label11", "Label12", "Label13", "Label15"})
        names << QLatin1String(label);
    for (const char* theme : {"system", "dark before", "dark while open"})
        for (const QString& name : names)
            QTest::addRow("%s, %s", theme, qPrintable(name)) << QString::fromLatin1(theme) << name;
}

void WindowDesktopTest::designedColours() {
    QFETCH(QString, theme);
    QFETCH(QString, name);

    if (theme == QStringLiteral("dark before")) QApplication::setPalette(DarkPalette());
    makeForm();
    if (theme == QStringLiteral("dark while open")) QApplication::setPalette(DarkPalette());

    const QWidget* w = name.startsWith(QStringLiteral("radio "))
                           ? Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"))
                                 ->item(name.back().digitValue())
                           : Child<QWidget>(form_, name);
    QVERIFY(w);
    QCOMPARE(form_->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(form_->autoFillBackground());

    const auto [text, background] = TextAndBackground(w);
    QVERIFY2(ContrastRatio(text, background) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2").arg(text.name(), background.name())));
    // The designed look itself: black text, on white except on a button.
    QCOMPARE(text, QColor(Qt::black));
    if (!qobject_cast<const QPushButton*>(w)) QCOMPARE(background, QColor(Qt::white));
    // The inactive window looks the same, and a disabled text stays readable.
    const QPalette& p = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        QCOMPARE(p.color(QPalette::Inactive, role), p.color(QPalette::Active, role));
        QVERIFY(ContrastRatio(p.color(QPalette::Disabled, role), QColor(0xe1, 0xe1, 0xe1)) >= 4.5);
    }
}

void WindowDesktopTest::chartsFitTheClientArea_data() {
    QTest::addColumn<QSize>("client");

    QTest::newRow("the minimum") << form::kMinimumSize;
    QTest::newRow("780 x 420, a laptop at 175 %") << QSize(780, 420);
    QTest::newRow("1093 x 560, a laptop at 125 %") << QSize(1093, 560);
    QTest::newRow("812 x 612, the design") << QSize(812, 612);
    QTest::newRow("812 x 613") << QSize(812, 613);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
    QTest::newRow("3840 x 2160") << QSize(3840, 2160);
    QTest::newRow("below the minimum") << QSize(400, 200);
}

void WindowDesktopTest::chartsFitTheClientArea() {
    QFETCH(QSize, client);

    makeForm();
    run(49, 1000);
    form_->resize(client);
    const QSize shown = client.expandedTo(form::kMinimumSize);
    QTRY_COMPARE(form_->size(), shown);
    QApplication::processEvents();

    const QRect area(QPoint(0, 0), shown);
    QList<QWidget*> controls;
    for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QCustomPlot*>(w) && w->isVisible()) controls.append(w);
    QVERIFY(controls.size() >= 30);
    // Every control whole inside the client area; the labels that start
    // above the window's edge by design are whole but for that row.
    for (const QWidget* w : controls) {
        const QRect place = w->geometry();
        QVERIFY2(place.right() < shown.width() && place.bottom() < shown.height() &&
                     place.left() >= 0 && place.top() >= -2,
                 qPrintable(w->objectName()));
    }

    for (const char* name : {"Chart1", "Chart2"}) {
        auto* chart = Child<QCustomPlot>(form_, QLatin1String(name));
        chart->replot(QCustomPlot::rpImmediateRefresh);
        // The plot area lies inside the window, and whatever of the chart lies
        // beyond the window's edges is blank: no axis or tick label is cut.
        const QRect plot = chart->axisRect()->rect().translated(chart->pos());
        QVERIFY2(area.contains(plot), qPrintable(QLatin1String(name)));
        const QImage image = chart->toPixmap(chart->width(), chart->height(), 1.0).toImage();
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (!area.contains(chart->pos() + QPoint(x, y)))
                    QVERIFY2(image.pixelColor(x, y) == QColor(Qt::white),
                             qPrintable(QStringLiteral("%1 cut at %2,%3")
                                            .arg(QLatin1String(name))
                                            .arg(x)
                                            .arg(y)));
        // A usable plot area, and a few ticks on each axis.
        QVERIFY(chart->axisRect()->rect().width() >= 150);
        QVERIFY(chart->axisRect()->rect().height() >= 120);
        for (const QWidget* w : controls)
            QVERIFY2(
                !chart->geometry().intersects(w->geometry()),
                qPrintable(QStringLiteral("%1 over %2").arg(QLatin1String(name), w->objectName())));
        if (shown != TForm1::kDesignSize) {
            QCOMPARE(chart->geometry().bottom(), shown.height() - 1);
            if (QLatin1String(name) == QLatin1String("Chart2"))
                QCOMPARE(chart->geometry().right(), shown.width() - 1);
        }
    }
}

void WindowDesktopTest::resultBoxesShowTheirStartAfterFocus() {
    makeForm();
    run(49, 1000);
    // Tab into each box, go to the end of its figure, and tab on.
    for (int n : {2, 4, 13}) {
        auto* box = Child<ResultBox>(form_, QStringLiteral("Edit%1").arg(n));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->cursorPosition(), box->text().size());
        QTest::keyClick(box, Qt::Key_Tab);
        QTRY_VERIFY(!box->hasFocus());
        QCOMPARE(box->cursorPosition(), 0);
    }
}

void WindowDesktopTest::cutFigureGetsATooltip() {
    makeForm();
    run(50000, 2000);
    auto* width = Child<ResultBox>(form_, QStringLiteral("Edit8"));
    auto* inWindow = Child<ResultBox>(form_, QStringLiteral("Edit1"));
    // "1298 / 1789" and the like do not fit the designed 49 pixels.
    QVERIFY(!width->figureFits());
    QVERIFY2(width->toolTip().endsWith(width->text().trimmed()), qPrintable(width->toolTip()));
    // "2000" fits, so its box says only what its figure is.
    QVERIFY(inWindow->figureFits());
    QVERIFY(!inWindow->toolTip().contains(inWindow->text().trimmed()));

    // The tip follows the figure: a short one takes it away again.
    width->showFigure(QStringLiteral("1"));
    QVERIFY(!width->toolTip().contains(QLatin1Char('1')));
}

void WindowDesktopTest::enterInASpinBoxRuns_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lambda");
    QTest::addColumn<int>("n");

    QTest::newRow("N, Return") << 1 << int(Qt::Key_Return) << "300" << 49 << 300;
    QTest::newRow("N, keypad Enter") << 1 << int(Qt::Key_Enter) << "2" << 49 << 2;
    QTest::newRow("lambda, Return") << 2 << int(Qt::Key_Return) << "7" << 7 << 1000;
    QTest::newRow("lambda, empty, Enter") << 2 << int(Qt::Key_Enter) << "" << 1 << 1000;
}

void WindowDesktopTest::enterInASpinBoxRuns() {
    QFETCH(int, number);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, lambda);
    QFETCH(int, n);

    makeForm();
    TheRunData().Summary = RunSummary{};
    auto* box = Child<SpinEdit>(form_, QStringLiteral("SpinEdit%1").arg(number));
    QVERIFY(FocusAndEmpty(box));
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key(key));

    QCOMPARE(TheRunData().Summary.N, n);
    QCOMPARE(TheRunData().Summary.Lambda, lambda);
    QVERIFY(Child<QPushButton>(form_, QStringLiteral("Button3Trace"))->isVisible());
}

void WindowDesktopTest::radioIndicatorsWhole() {
    makeForm();
    auto* group = Child<RadioGroup>(form_, QStringLiteral("RadioGroup1"));
    QCOMPARE(group->geometry(), QRect(72, 0, 111, 30));
    for (int i = 0; i < 2; ++i) {
        const QRadioButton* item = group->item(i);
        QVERIFY(group->rect().contains(item->geometry()));
        QStyleOptionButton option;
        option.initFrom(item);
        const QRect indicator =
            item->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, item);
        const int indicatorHeight =
            item->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, item);
        QVERIFY2(item->height() >= indicatorHeight,
                 qPrintable(QStringLiteral("%1 < %2").arg(item->height()).arg(indicatorHeight)));
        QVERIFY(item->rect().contains(indicator));
    }
}

void WindowDesktopTest::spinBoxesReadThroughTheirParser_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("typed");  // '#' stands for the locale's group separator
    QTest::addColumn<int>("value");

    QTest::newRow("N with a misplaced group separator") << 1 << "1#0000" << 10000;
    QTest::newRow("N with a group separator") << 1 << "12#345" << 12345;
    QTest::newRow("N below its minimum") << 1 << "1" << 2;
    QTest::newRow("N empty") << 1 << "" << 2;
    QTest::newRow("lambda plain") << 2 << "50000" << 50000;
    QTest::newRow("lambda with a group separator") << 2 << "4#999" << 4999;
}

void WindowDesktopTest::spinBoxesReadThroughTheirParser() {
    QFETCH(int, number);
    QFETCH(QString, typed);
    QFETCH(int, value);

    makeForm();
    auto* box = Child<SpinEdit>(form_, QStringLiteral("SpinEdit%1").arg(number));
    QVERIFY(FocusAndEmpty(box));
    // Typed in one go through the box's validator: the French group
    // separator is no key of its own.
    box->findChild<QLineEdit*>()->insert(
        QString(typed).replace(QLatin1Char('#'), box->locale().groupSeparator()));
    // Read while the box still has the focus, as a press of "Depart" by the
    // mouse does; the box then settles on the same value.
    QVERIFY2(ReadSpinValue(*box) == value, qPrintable(box->text().toUtf8().toHex(' ')));
    form_->setFocus();
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(box->value(), value);
}

QTEST_MAIN(WindowDesktopTest)
#include "window_desktop_test.moc"
